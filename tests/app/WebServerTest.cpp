/*
 * Runs a real web server on a loopback port over a temporary folder and checks its answers byte by
 * byte, then checks how the serve command reports bad options. The fixture writes the site, starts
 * the server and keeps the port it was given; helpers send a raw request over a socket and return
 * the whole answer as one string, headers and body together. Tests then search that string or cut
 * the body off after the blank line. The compression test also rewrites files while the server
 * runs, to see that changed content is noticed. The command tests need no fixture, since each of
 * their cases ends in an error.
 */
#include "app/ServeCommand.h"
#include "app/WebServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fw::app {
namespace {

namespace fs = std::filesystem;

// One raw exchange, so the test sees the status line and headers as a browser does.
std::string Exchange(int port, const std::string& request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port numbers travel in network byte order.
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        // Starts with no HTTP status line, so a failed connection shows up as a failed status
        // check in the calling test.
        return "no connection";
    }
    // MSG_NOSIGNAL turns a write to a connection the server has already closed into an error
    // return; otherwise SIGPIPE would end the whole test process.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buf[4096];
    // Reads until the server closes the connection, so this depends on the server closing after
    // its answer rather than keeping it open. The byte count is passed to append because bodies
    // may contain zero bytes.
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
    close(fd);
    return answer;
}

std::string Get(int port, const std::string& path, const std::string& method = "GET") {
    return Exchange(port, method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

// Gives every test its own files and a running server. Only the site subfolder is served; root
// itself lies outside it.
class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. A leftover folder from an earlier process with the same id is removed first.
        root = fs::temp_directory_path() / ("fw-serve-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "site");
        Write(root / "site" / "index.html", "<!doctype html><title>page</title>");
        // The explicit length is needed because the text begins with a zero byte; built from the
        // literal alone the string would be empty.
        Write(root / "site" / "fortwave.wasm", std::string("\0asm\1\0\0\0", 8));
        Write(root / "site" / "fortwave.data", "packed");
        // Sits one level above the served folder, so that a request climbing out with ".." would
        // have a real file to find.
        Write(root / "secret.txt", "outside");
        std::string error;
        // Port 0 lets the system choose a free port, and Start returns the one in use. The files
        // are written before this call.
        port = server.Start("127.0.0.1", 0, root / "site", error);
        // A fatal failure here makes GoogleTest skip the test body, so no test talks to port -1;
        // TearDown still runs.
        ASSERT_GT(port, 0) << error;
    }
    void TearDown() override {
        // The server is stopped before its files are deleted.
        server.Stop();
        fs::remove_all(root);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete when
    // Write returns. An existing file is replaced, and binary mode keeps the bytes unchanged.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

    fs::path root;
    WebServer server;
    int port = -1;
};

TEST_F(WebServerTest, ServesTheBuildWithTheTypesABrowserNeeds) {
    // The second row carries a query string, which must not become part of the file name: it gets
    // the same page as "/".
    struct Case {
        const char* path;
        const char* type;
        std::string body;
    } cases[] = {
        {"/", "text/html; charset=utf-8", "<!doctype html><title>page</title>"},
        {"/index.html?v=2", "text/html; charset=utf-8", "<!doctype html><title>page</title>"},
        {"/fortwave.wasm", "application/wasm", std::string("\0asm\1\0\0\0", 8)},
        {"/fortwave.data", "application/octet-stream", "packed"},
    };
    for (const Case& c : cases) {
        std::string answer = Get(port, c.path);
        // rfind with position 0 matches only at the very start, so this is a prefix test.
        EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << c.path << "\n" << answer;
        EXPECT_NE(answer.find(std::string("Content-Type: ") + c.type + "\r\n"), std::string::npos) << c.path;
        EXPECT_NE(answer.find("Content-Length: " + std::to_string(c.body.size()) + "\r\n"), std::string::npos);
        ASSERT_NE(answer.find("\r\n\r\n"), std::string::npos);
        // The four bytes skipped are the blank line that ends the headers. Comparing the rest as a
        // whole also catches extra bytes after the body.
        EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), c.body) << c.path;
    }
}

TEST_F(WebServerTest, RefusesWhatIsNotInTheFolderOrNotAGet) {
    // The first two rows ask for the same outside file, once plainly and once with the dots
    // percent-encoded, so the check has to hold after decoding too. In the last row the path alone
    // is ten bytes over the request limit.
    struct Case {
        std::string request;
        const char* status;
    } cases[] = {
        {"GET /../secret.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 400 "},
        {"GET /%2e%2e/secret.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 400 "},
        {"GET /missing.js HTTP/1.1\r\n\r\n", "HTTP/1.1 404 "},
        {"POST /index.html HTTP/1.1\r\n\r\n", "HTTP/1.1 405 "},
        {"GET /" + std::string(WebServer::kMaxRequestBytes + 10, 'a') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 431 "},
    };
    for (const Case& c : cases) {
        std::string answer = Exchange(port, c.request);
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.request.substr(0, 40) << "\n" << answer.substr(0, 80);
        // Looks for the content of secret.txt, so a leak is caught whatever the status line says.
        EXPECT_EQ(answer.find("outside"), std::string::npos);
    }
    // The server is still there for the next request.
    EXPECT_EQ(Get(port, "/").rfind("HTTP/1.1 200 OK", 0), 0u);
}

TEST_F(WebServerTest, HeadAnswersTheHeadersAlone) {
    std::string answer = Get(port, "/fortwave.data", "HEAD");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    // "packed" is 6 bytes long: the length describes the body a GET would bring, although none
    // follows here.
    EXPECT_NE(answer.find("Content-Length: 6\r\n"), std::string::npos);
    EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "");
}

// Unpacks a gzip body in one call. On failure it returns a short text that matches no expected
// body, so the comparison in the caller fails.
std::string Inflate(const std::string& gz) {
    z_stream z{};
    // 15 is the largest window and adding 16 makes zlib accept the gzip wrapper only, so a plain
    // body or a bare zlib stream is rejected.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return "no inflater";
    // One MiB is ample for the largest body used here, 23008 bytes. With Z_FINISH the whole output
    // has to fit, or the result is not Z_STREAM_END.
    std::string out(1 << 20, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    z.avail_in = static_cast<uInt>(gz.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : "not gzip";
}

// An empty encoding leaves the header out altogether, which is a different request from sending it
// with an empty value.
std::string GetWith(int port, const std::string& path, const std::string& encoding) {
    return Exchange(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                              (encoding.empty() ? "" : "Accept-Encoding: " + encoding + "\r\n") + "\r\n");
}

std::string BodyOf(const std::string& answer) {
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? "" : answer.substr(end + 4);
}

// The build goes compressed to a client that takes gzip, in the same bytes once inflated;
// pictures, refusals and files that would not shrink go as they are.
TEST_F(WebServerTest, CompressesTheBuildForAClientThatAcceptsGzipOncePerFileVersion) {
    // Long runs of one byte shrink well, so the size comparison further down has a wide margin.
    const std::string module = std::string("\0asm\1\0\0\0", 8) + std::string(20000, 'm');
    const std::string script = "var Module = {};\n" + std::string(5000, ';');
    Write(root / "site" / "fortwave.wasm", module);
    Write(root / "site" / "fortwave.js", script);
    Write(root / "site" / "picture.png", std::string(5000, 'p'));
    // The gzip wrapper alone takes 18 bytes, so a file of one byte can only grow.
    Write(root / "site" / "tiny.js", "x");
    // The encoding name is matched in any letter case, and "gzip;q=0" means that the client
    // refuses gzip even though the word appears.
    struct Case {
        const char* path;
        const char* encoding;
        bool gzip;
        std::string body;
    } cases[] = {
        {"/fortwave.wasm", "gzip, deflate, br", true, module},
        {"/fortwave.js", "GZIP", true, script},
        {"/fortwave.js", "br;q=1, gzip;q=0", false, script},
        {"/fortwave.js", "", false, script},
        {"/picture.png", "gzip", false, std::string(5000, 'p')},
        {"/tiny.js", "gzip", false, "x"},
    };
    for (const Case& c : cases) {
        const std::string answer = GetWith(port, c.path, c.encoding);
        const std::string what = std::string(c.path) + " with '" + c.encoding + "'";
        ASSERT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << what;
        const std::string body = BodyOf(answer);
        // The length must be that of the bytes sent, compressed or not, and not the size of the
        // file on disk.
        EXPECT_NE(answer.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos) << what;
        EXPECT_EQ(answer.find("Content-Encoding: gzip\r\n") != std::string::npos, c.gzip) << what;
        EXPECT_EQ(c.gzip ? Inflate(body) : body, c.body) << what;
        if (c.gzip) {
            EXPECT_LT(body.size(), c.body.size()) << what;
        }
    }
    // Asked again, the module is not compressed again; changed, it is, and the new bytes go out.
    const int made = server.Compressions();
    // The count was taken after the loop above, which already compressed this module, so the
    // checks below compare against it rather than a fixed number.
    EXPECT_EQ(Inflate(BodyOf(GetWith(port, "/fortwave.wasm", "gzip"))), module);
    EXPECT_EQ(server.Compressions(), made);
    // The new version differs in length as well as content: 23008 bytes against 20008.
    const std::string rebuilt = module + std::string(3000, 'n');
    Write(root / "site" / "fortwave.wasm", rebuilt);
    EXPECT_EQ(Inflate(BodyOf(GetWith(port, "/fortwave.wasm", "gzip"))), rebuilt);
    EXPECT_EQ(server.Compressions(), made + 1);
}

// Status 2 stands for arguments that cannot be read, status 1 for readable ones the server cannot
// start with. The port 70000 is above the highest possible, 65535. The rows with status 1 give
// port 0, so that a port already in use cannot be the reason for the failure.
TEST(ServeCommandTest, BadOptionsAndAMissingFolderSayWhyWithoutServing) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--port", "70000"}, 2, "--port wants a number"},
        {{"--port"}, 2, "--port wants a value"},
        {{"--loud", "yes"}, 2, "unexpected '--loud'"},
        {{"--host", "phone.local", "--port", "0", "--dir", "."}, 1, "--host wants an IPv4 address"},
        {{"--dir", "/nonexistent/fw-build-web", "--port", "0"}, 1, "build the browser version first"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunServeCommand(c.args, out, err), c.status) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        // Errors go to the error stream only.
        EXPECT_EQ(out.str(), "");
    }
}

} // namespace
} // namespace fw::app
