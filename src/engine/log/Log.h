#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fw {

enum class LogLevel { Info, Warn, Error };

// One place for diagnostics, so tests can watch what the game reports without
// scraping stderr.
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& text);
    static void Warn(const std::string& text);
    static void Error(const std::string& text);

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // Quiet keeps routine lines off the console in headless tools; errors still print.
    static void SetQuiet(bool quiet);
};

// Collects every line logged while it lives; tests read `lines`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& fragment) const;

    std::vector<std::pair<LogLevel, std::string>> lines;

private:
    int id_;
};

} // namespace fw
