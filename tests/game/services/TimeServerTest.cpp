/*
 * Tests the time client, the small time server and the HTTP fetch beneath them, over real loopback
 * sockets. Requests return a task at once and finish on another thread, so the tests pump the main
 * queue with AwaitTask before reading a result. Well-behaved answers come from the real server,
 * broken ones from a raw socket server that sends fixed bytes. The host is read from a preference,
 * and a scenario hook can script the answer instead, which is why the hook is cleared after each
 * test.
 */
#include "RawHttpServer.h"
#include "ServicesFixture.h"

#include "app/Cli.h"
#include "engine/prefs/PrefStore.h"
#include "game/data/Variable.h"
#include "game/services/HttpFetch.h"
#include "game/services/TimeClient.h"
#include "game/services/TimeServer.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

using namespace fw;

namespace {

class TimeServerTest : public ServicesTest {
protected:
    // The base tear-down clears the ads mode but not this answer, which would otherwise reach the
    // next test's fetch.
    void TearDown() override {
        ScenarioHooks::Get().timeServerAnswer.reset();
        ServicesTest::TearDown();
    }
    // The preference is written before the fetch, since the client takes its host from there.
    static Task<CivilDateTime> FetchFrom(const std::string& host) {
        PlayerPrefs::SetString(Variable::SettingTimeServer, host);
        return TimeClient::Fetch();
    }
};

} // namespace

TEST(TimeServerParse, OnlyTheExactFormNamingARealTime) {
    const auto good = TimeClient::Parse("12/22/2026 10:00:05");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->year, 2026);
    EXPECT_EQ(good->month, 12);
    EXPECT_EQ(good->day, 22);
    EXPECT_EQ(good->second, 5);
    // November ends on day 334 in a common year, and 334 + 22 = 356.
    EXPECT_EQ(good->dayOfYear, 356);
    // 2028 is a leap year, so the 29th of February exists and is day 31 + 29 = 60.
    EXPECT_EQ(TimeClient::Parse("02/29/2028 23:59:59")->dayOfYear, 60);
    // Near misses in form (missing time, other separators, stray space or line end, a sign in
    // place of a digit) and well-formed texts that name no real time, such as the 29th of February
    // in 2026.
    for (const char* bad : {"", "12/22/2026", "2026-12-22 10:00:00", "12/22/2026 10:00:00\n", " 12/22/2026 10:00:00",
                            "12-22-2026 10:00:00", "13/01/2026 00:00:00", "00/10/2026 00:00:00",
                            "02/29/2026 00:00:00", "04/31/2026 00:00:00", "12/22/2026 24:00:00",
                            "12/22/2026 10:60:00", "1x/22/2026 10:00:00", "+2/22/2026 10:00:00",
                            "<html>not found</html>"}) {
        EXPECT_FALSE(TimeClient::Parse(bad)) << '"' << bad << '"';
    }
}

TEST(TimeServerParse, FormatIsTheFormParseReads) {
    // Single-digit parts show that Format keeps the leading zeros.
    const CivilDateTime when = *TimeClient::Parse("01/02/2027 03:04:05");
    EXPECT_EQ(TimeClient::Format(when), "01/02/2027 03:04:05");
    EXPECT_TRUE(TimeClient::Parse(TimeServer::LocalTimeText()));
}

TEST_F(TimeServerTest, TheLocalServerAnswersTheClientWithTheTimeOfDay) {
    TimeServer server;
    // Port 0 asks the system for a free port, and Start returns the one it got.
    const int port = server.Start(0);
    ASSERT_GT(port, 0);
    Task<CivilDateTime> fetch = FetchFrom("127.0.0.1:" + std::to_string(port));
    EXPECT_FALSE(fetch.IsDone()) << "the answer never arrives inside the call";
    ASSERT_TRUE(AwaitTask(fetch));
    ASSERT_FALSE(fetch.Failed()) << fetch.Error();
    const CivilDateTime now = *TimeClient::Parse(TimeServer::LocalTimeText());
    // The server's clock was read a little earlier than this one, so up to five seconds of
    // difference is allowed.
    EXPECT_LE(std::abs(LocalClock::ToCivilSeconds(now) - LocalClock::ToCivilSeconds(fetch.Result())), 5);

    Task<std::string> other = HttpGet("127.0.0.1:" + std::to_string(port), "/api/other.php", 3.0, 4096);
    ASSERT_TRUE(AwaitTask(other));
    EXPECT_TRUE(other.Failed());
    EXPECT_EQ(other.Error(), "status 404");
}

TEST_F(TimeServerTest, IdleConnectionsNeitherStarveARequestNorStayOpen) {
    TimeServer server;
    const int port = server.Start(0);
    ASSERT_GT(port, 0);
    std::vector<int> idle;
    // These clients connect and send nothing. If each held a worker or blocked the accept loop,
    // the request below would run out of its five seconds.
    for (int i = 0; i < 300; ++i) {
        idle.push_back(ConnectLoopback(port));
        ASSERT_GE(idle.back(), 0);
    }
    Task<std::string> get = HttpGet("127.0.0.1:" + std::to_string(port), TimeClient::kPath, 5.0, 4096);
    ASSERT_TRUE(AwaitTask(get, 20.0));
    ASSERT_FALSE(get.Failed()) << get.Error();
    EXPECT_TRUE(TimeClient::Parse(get.Result()));
    // The server hangs up on each of them: a read ends with the end of the stream
    // (the receive limit only keeps a server that never closes from holding the test).
    const timeval limit{20, 0};
    int closed = 0;
    for (int fd : idle) {
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char byte = 0;
        // A result of 0 is an orderly end of stream. A timeout or a reset gives -1 and is not
        // counted, so the total reaches 300 only when the server closed all of them properly.
        closed += ::recv(fd, &byte, 1, 0) == 0;
        ::close(fd);
    }
    EXPECT_EQ(closed, 300);
}

TEST_F(TimeServerTest, BadAnswersAreFailuresNotCrashes) {
    struct Case {
        const char* name;
        std::string reply;
    };
    // The oversized body is 19 characters of valid time plus 5000 spaces, 5019 bytes in all. The
    // error status carries a valid time too, so it must be the status that makes it fail.
    const std::vector<Case> cases = {
        {"garbage", "this is not http at all"},
        {"a body that is not a time", RawHttpServer::Ok("hello")},
        {"a time with a line end", RawHttpServer::Ok("12/22/2026 10:00:00\n")},
        {"over 4 KiB", RawHttpServer::Ok("12/22/2026 10:00:00" + std::string(5000, ' '))},
        {"an error status", "HTTP/1.1 500 Oops\r\nContent-Length: 19\r\n\r\n12/22/2026 10:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpServer server(c.reply);
        Task<CivilDateTime> fetch = FetchFrom(server.host());
        ASSERT_TRUE(AwaitTask(fetch));
        EXPECT_TRUE(fetch.Failed());
    }
    // The same raw server with a proper answer succeeds, which shows that the failures above come
    // from the replies and not from the set-up.
    RawHttpServer fine(RawHttpServer::Ok("12/22/2026 10:00:00"));
    Task<CivilDateTime> fetch = FetchFrom(fine.host());
    ASSERT_TRUE(AwaitTask(fetch));
    ASSERT_FALSE(fetch.Failed()) << fetch.Error();
    EXPECT_EQ(fetch.Result().dayOfYear, 356);
}

TEST_F(TimeServerTest, AServerThatNeverAnswersTimesOut) {
    // An empty reply makes the server read the request and keep the connection open in silence.
    RawHttpServer silent("");
    Task<CivilDateTime> fetch = FetchFrom(silent.host());
    harness->Frames(3);
    EXPECT_FALSE(fetch.IsDone()) << "the frames go on while the request waits";
    ASSERT_TRUE(AwaitTask(fetch, 8.0));
    EXPECT_TRUE(fetch.Failed());
}

TEST_F(TimeServerTest, AServerThatNeverFinishesItsAnswerFailsAtTheDeadline) {
    std::string manyHeaders = "HTTP/1.1 200 OK\r\n";
    // 100000 lines of 11 bytes are about 1.1 MB of headers. The answer after them is complete and
    // valid, so the failure has to come from a limit on headers.
    for (int i = 0; i < 100000; ++i) manyHeaders += "X-Many: 1\r\n";
    manyHeaders += "Content-Length: 19\r\n\r\n12/22/2026 10:00:00";
    struct Case {
        const char* name;
        std::string reply, endless;
        std::chrono::milliseconds pause;
        const char* says;
    };
    // The dripping case sends a line every 100 ms, so a timeout that restarts with each read would
    // never fire; a deadline over the whole request does. The endless body has no Content-Length,
    // so its size shows only while it is being read.
    const std::vector<Case> cases = {
        {"headers dripping a line at a time", "HTTP/1.1 200 OK\r\n", "X-Drip: 1\r\n", std::chrono::milliseconds(100),
         "in time"},
        {"a hundred thousand headers", manyHeaders, "", std::chrono::milliseconds(0), "headers"},
        {"a body without end", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n", std::string(65536, 'x'),
         std::chrono::milliseconds(0), "longer than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpServer server(c.reply, c.endless, c.pause);
        Task<std::string> get = HttpGet(server.host(), TimeClient::kPath, 1.0, 4096);
        // Far past the deadline: a request still open by then is held by its server.
        if (!AwaitTask(get, 20.0)) {
            // A plain failure and not an assertion, so the remaining cases still run.
            ADD_FAILURE() << "the request is still open";
            continue;
        }
        EXPECT_TRUE(get.Failed());
        EXPECT_NE(get.Error().find(c.says), std::string::npos) << get.Error();
    }
}

TEST(HttpFetchExit, TheProgramExitsWhileARequestWaitsOnItsServer) {
    // The threadsafe style runs the statement in a freshly started copy of the test program, so
    // threads left by other tests do not disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Only a listener, no thread: the connection is made and never answered.
            int port = 0;
            ListenLoopback(port);
            Task<std::string> get = HttpGet("127.0.0.1:" + std::to_string(port), "/", 3600.0, 4096);
            std::exit(get.IsDone() ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TimeServerTest, NoHostOrAScenarioAnswer) {
    struct Case {
        const char* name;
        std::optional<std::string> scripted;
        bool ok;
    };
    // The first case has neither a script nor a stored host, as the save is fresh. The nonsense
    // text fails because a scripted answer must still parse as a time.
    for (const auto& c : {Case{"no host set", std::nullopt, false}, Case{"scenario fail", "fail", false},
                          Case{"scenario date", "12/22/2026 10:00:00", true},
                          Case{"scenario nonsense", "tomorrow", false}}) {
        SCOPED_TRACE(c.name);
        ScenarioHooks::Get().timeServerAnswer = c.scripted;
        Task<CivilDateTime> fetch = TimeClient::Fetch();
        // Even an outcome known at once is delivered later, so callers can rely on the task being
        // open when Fetch returns.
        EXPECT_FALSE(fetch.IsDone());
        ASSERT_TRUE(AwaitTask(fetch));
        EXPECT_EQ(!fetch.Failed(), c.ok);
    }
}

TEST(TimeServerCommand, RefusesABadPort) {
    // No option, an option without a value, a word, zero, and a number above the highest port,
    // 65535. Exit code 2 comes back before any serving starts, or this test would not end.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"timeserver"}, {"timeserver", "--port"}, {"timeserver", "--port", "http"},
          {"timeserver", "--port", "0"}, {"timeserver", "--port", "70000"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(app::RunCli(args, out, err), 2);
    }
}
