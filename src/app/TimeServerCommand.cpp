#include "app/TimeServerCommand.h"

#include "game/services/TimeClient.h"
#include "game/services/TimeServer.h"

#include <charconv>

namespace fw {

int RunTimeServerCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int port = 0;
    bool parsed = false;
    if (args.size() == 2 && args[0] == "--port") {
        const std::string& text = args[1];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
        parsed = ec == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535;
    }
    if (!parsed) {
        err << "fortwave timeserver: wants --port N with N from 1 to 65535\n"
            << "usage: fortwave timeserver --port N\n";
        return 2;
    }
    TimeServer server;
    if (server.Start(port) < 0) {
        err << "fortwave timeserver: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    out << "fortwave timeserver: serving http://127.0.0.1:" << port << TimeClient::kPath << std::endl;
    server.Wait();
    return 0;
}

} // namespace fw
