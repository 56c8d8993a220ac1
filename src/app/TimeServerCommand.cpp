/*
 * Reads a required port and an optional fixed time, starts a TimeServer on that port and blocks
 * until it ends. Every argument is checked before the server is made, so status 2 means a bad
 * command line and 1 a port that could not be taken.
 */
#include "app/TimeServerCommand.h"

#include "game/services/TimeClient.h"
#include "game/services/TimeServer.h"

#include <charconv>
#include <optional>

namespace fw {

int RunTimeServerCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int port = 0;
    bool parsed = false;
    std::optional<CivilDateTime> at;
    bool atBad = false;
    // Stops before a last word without a partner; the odd count is refused after the loop.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--port") {
            const std::string& text = args[i + 1];
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
            // `parsed` becomes true only here, which is what makes --port required.
            parsed = ec == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535;
        } else if (args[i] == "--at") {
            at = LocalClock::ParseIso(args[i + 1]);
            atBad = !at;
        } else {
            parsed = false;
            break;
        }
    }
    if (args.size() % 2 != 0) parsed = false;
    // Comes before the port test, so a bad date gets its own message even when the port is wrong
    // too.
    if (atBad) {
        err << "fortwave timeserver: --at wants an ISO date and time such as 2026-12-22T10:00:00\n";
        return 2;
    }
    if (!parsed) {
        err << "fortwave timeserver: wants --port N with N from 1 to 65535\n"
            << "usage: fortwave timeserver --port N [--at YYYY-MM-DDTHH:MM:SS]\n";
        return 2;
    }
    TimeServer server;
    // Set before Start, so the first request already gets the fixed time.
    if (at) server.AnswerFixed(*at);
    if (server.Start(port) < 0) {
        err << "fortwave timeserver: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    out << "fortwave timeserver: serving http://127.0.0.1:" << port << TimeClient::kPath << std::endl;
    server.Wait();
    return 0;
}

} // namespace fw
