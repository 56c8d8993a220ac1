/*
 * Turns the words after "serve" into a host, a port and a folder, starts a WebServer with them and
 * blocks until its thread ends. The arguments are checked before the server is made, so status 2
 * means a bad command line and 1 a server that could not start. The URLs are printed between Start
 * and Wait, because Start returns the port that was really bound.
 */
#include "app/ServeCommand.h"

#include "app/WebServer.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <charconv>

namespace fw::app {
namespace {

constexpr const char* kServeUsage = "usage: fortwave serve [--port N] [--host ADDR] [--dir build-web]\n";

// The machine's own IPv4 addresses other than loopback: what a phone on the same network types.
std::vector<std::string> NetworkAddresses() {
    std::vector<std::string> found;
    ifaddrs* list = nullptr;
    // On failure the list is empty: the phone lines are left out and serving goes on.
    if (getifaddrs(&list) != 0)
        return found;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface may have no address at all, so the null test must come before the family is
        // read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        if (std::string(text).rfind("127.", 0) != 0)
            found.push_back(text);
    }
    freeifaddrs(list);
    return found;
}

} // namespace

int RunServeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string host = "127.0.0.1", dir = "build-web";
    int port = 8000;
    // Options come in pairs, so an odd count leaves the last word without a value. Past this test
    // args[i + 1] is in range.
    if (args.size() % 2 != 0) {
        err << "fortwave serve: " << args.back() << " wants a value\n" << kServeUsage;
        return 2;
    }
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& v = args[i + 1];
        if (args[i] == "--port") {
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
            // from_chars stops at the first character that does not fit: "80x" gives 80 with end
            // before the x, and the end test refuses it. Port 0 passes, and the system then picks
            // a free one.
            if (ec != std::errc() || end != v.data() + v.size() || port < 0 || port > 65535) {
                err << "fortwave serve: --port wants a number from 0 to 65535, not '" << v << "'\n" << kServeUsage;
                return 2;
            }
        } else if (args[i] == "--host") {
            host = v;
        } else if (args[i] == "--dir") {
            dir = v;
        } else {
            err << "fortwave serve: unexpected '" << args[i] << "'\n" << kServeUsage;
            return 2;
        }
    }
    WebServer server;
    std::string problem;
    int bound = server.Start(host, port, dir, problem);
    if (bound < 0) {
        err << "fortwave serve: " << problem << "\n";
        return 1;
    }
    out << "fortwave serve: serving " << dir << " on http://" << (host == "0.0.0.0" ? "127.0.0.1" : host) << ":"
        << bound << "/" << std::endl;
    if (host == "0.0.0.0")
        for (const std::string& a : NetworkAddresses())
            out << "fortwave serve: on a phone on the same network, open http://" << a << ":" << bound << "/"
                << std::endl;
    server.Wait();
    return 0;
}

} // namespace fw::app
