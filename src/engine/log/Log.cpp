/*
 * Sends each message to a stderr logger and then to the registered listeners. The logger and the
 * listener table are function-local statics made on first use, so logging works during static
 * initialisation too. LogCapture is a listener bound to an object's lifetime.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>

namespace fw {
namespace {

struct LogState {
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    bool quiet = false;
};

LogState& State() {
    static LogState state;
    return state;
}

// Diagnostics go to stderr so that tools whose stdout is their answer
// (save get, tables check) stay clean to read from scripts.
spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("fortwave");
        l->set_pattern("[%H:%M:%S.%e] [%l] %v");
        return l;
    }();
    return *logger;
}

void Emit(LogLevel level, const std::string& text) {
    auto& s = State();
    switch (level) {
    case LogLevel::Info:
        // Quiet mutes the console only; listeners still get the line.
        if (!s.quiet) Logger().info("{}", text);
        break;
    case LogLevel::Warn:
        if (!s.quiet) Logger().warn("{}", text);
        break;
    case LogLevel::Error:
        Logger().error("{}", text);
        break;
    }
    // Copy so a listener may remove itself while being called.
    auto listeners = s.listeners;
    // The map is ordered by id, so listeners run in the order they were added.
    for (auto& [id, listener] : listeners) listener(level, text);
}

} // namespace

void Log::Info(const std::string& text) { Emit(LogLevel::Info, text); }
void Log::Warn(const std::string& text) { Emit(LogLevel::Warn, text); }
void Log::Error(const std::string& text) { Emit(LogLevel::Error, text); }

int Log::AddListener(Listener listener) {
    auto& s = State();
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

LogCapture::LogCapture() {
    // The listener captures this object's address, so the capture must not be copied and its
    // destructor has to remove the listener.
    id_ = Log::AddListener([this](LogLevel level, const std::string& text) { lines.emplace_back(level, text); });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& [level, text] : lines)
        if (text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace fw
