// The desktop road into the game against the stand-in server: the command line's server, account and login
// key take the client through the login and the first keep-alive, each step logged.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "game/core/CommandLine.h"
#include "game/net/DesktopLogin.h"
#include "tests/e2e/support/ClientStack.h"
#include "tests/e2e/support/StandinHarness.h"

namespace e2e {
namespace {

using zq::DesktopLogin;

// Fixture that runs one desktop login against a server of its own. SetUp starts that server, run()
// parses a command line and pumps the client until the login reports an outcome, and the test then
// reads what the callback and the log hook left in the members.
struct Desktop : ::testing::Test {
    StandinHarness harness;
    ClientStack client;
    zq::LogHook log{[this](zq::LogHook::Level level, std::string_view line) {
        if (level == zq::LogHook::Level::Info) infoLines.emplace_back(line);
    }};
    std::vector<std::string> infoLines;
    // Empty until the callback has spoken, so "no answer yet" stays distinct from a reported
    // failure; run() pumps on exactly that.
    std::optional<bool> ok;
    zq::Value reply;
    // Declared after client and log because its initialiser uses both, and members are built in
    // declaration order.
    DesktopLogin road{client.rpc(), client.loginApi(), [this](const zq::LoginValues& v) { client.login = v; },
                      log};

    void SetUp() override { ASSERT_TRUE(harness.start()) << harness.logTail(); }
    void run(const std::vector<std::string_view>& args) {
        zq::CommandLineResult parsed = zq::parseCommandLine(args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        road.start(DesktopLogin::fromLaunchOptions(parsed.options), [this](bool success, const zq::Value& r) {
            // Checked before ok is overwritten, so a second report during the pump fails the test
            // instead of replacing the first.
            EXPECT_FALSE(ok.has_value()) << "told once";
            ok = success;
            reply = r;
        });
        ASSERT_TRUE(client.pumpUntil([&] { return ok.has_value(); })) << harness.logTail();
    }
};

TEST_F(Desktop, DialsLogsInAndCompletesTheFirstKeepAlive) {
    const std::string server = harness.address();
    run({"--server", server, "--account", "1001", "--login-key", "standin-1001"});
    EXPECT_TRUE(*ok);
    EXPECT_EQ(road.state(), DesktopLogin::State::Done);
    EXPECT_TRUE(reply.getTable("user").isTable()) << "the caller gets the login reply";
    // Exactly one of each request, so a repeated login or keep-alive fails here too.
    EXPECT_EQ(harness.server().requests("ReqUserLogin").size(), 1u);
    EXPECT_EQ(harness.server().requests("ReqClientKeepAlive").size(), 1u);
    const std::vector<std::string> steps = {"dialling", "connected, logging in as account 1001", "logged in",
                                            "first keep-alive answered"};
    // The index advances only when a line holds the step now awaited, so other lines may come
    // between but the order counts. Were "logged in" written before "connected, logging in as
    // account 1001", it would be passed over and the index would stop at 2 of 4.
    size_t at = 0;
    for (const std::string& line : infoLines)
        if (at < steps.size() && line.find(steps[at]) != std::string::npos) ++at;
    EXPECT_EQ(at, steps.size()) << "every step is logged at info level, in order";
    // The account number may be logged but the key may not, so the search is for the whole key,
    // which a bare 1001 does not match.
    for (const std::string& line : client.logLines)
        EXPECT_EQ(line.find("standin-1001"), std::string::npos) << line;
    for (const std::string& line : infoLines) EXPECT_EQ(line.find("standin-1001"), std::string::npos) << line;
    EXPECT_EQ(client.login.account_id, 1001) << "the recovery paths can log in again";
    EXPECT_EQ(client.login.login_key, "standin-1001");
}

TEST_F(Desktop, StopsWithAReasonWhenTheRoadCannotGoOn) {
    struct Case {
        const char* name;
        // Owns its strings, since the views handed to the parser point into them.
        std::vector<std::string> args;
        const char* reason;
    };
    const std::string server = harness.address();
    // A loopback port nothing listens on: bind one, then let it go.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind picks a free one, which getsockname then reads back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const std::string closed = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    ::close(fd);

    // The first case is refused by the server's reply, the next three each leave out one option,
    // and the last fails to connect. "result 1001" includes the word because the account is also
    // 1001 and its number alone could match another line.
    const std::vector<Case> cases = {
        {"a wrong login key",
         {"--server", server, "--account", "1001", "--login-key", "wrong"},
         "result 1001"},
        {"no login key", {"--server", server, "--account", "1001"}, "no login key"},
        {"no account", {"--server", server, "--login-key", "k"}, "no account"},
        {"no server", {"--account", "1001", "--login-key", "k"}, "no game server"},
        {"nothing listening",
         {"--server", closed, "--account", "1001", "--login-key", "k"},
         "could not connect"},
    };
    // A new client for each case keeps one failure from colouring the next; the server is shared.
    for (const Case& c : cases) {
        ClientStack fresh;
        std::vector<std::string> lines;
        // Keeps lines of every level, unlike the fixture's hook, so the reason is found wherever
        // it is logged.
        zq::LogHook caseLog{[&](zq::LogHook::Level, std::string_view l) { lines.emplace_back(l); }};
        DesktopLogin r(fresh.rpc(), fresh.loginApi(), {}, caseLog);
        std::vector<std::string_view> args(c.args.begin(), c.args.end());
        zq::CommandLineResult parsed = zq::parseCommandLine(args);
        // A missing option still parses; it is the login that must report it.
        ASSERT_TRUE(parsed.ok()) << c.name << ": " << parsed.error;
        std::optional<bool> result;
        r.start(DesktopLogin::fromLaunchOptions(parsed.options),
                [&](bool success, const zq::Value&) { result = success; });
        ASSERT_TRUE(fresh.pumpUntil([&] { return result.has_value(); })) << c.name;
        EXPECT_FALSE(*result) << c.name;
        EXPECT_EQ(r.state(), DesktopLogin::State::Failed) << c.name;
        bool found = false;
        for (const auto& l : lines) found = found || l.find(c.reason) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": expected the reason " << c.reason;
    }
}

}  // namespace
}  // namespace e2e
