/*
 * Checks that parseCommandLine turns an argument list into LaunchOptions or reports an error.
 * Accepting tests assert ok() first, with the error text as the message, and then read the
 * options. Refusing tests look only at ok().
 */
#include "game/core/CommandLine.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Takes the list by value so that tests can pass braces directly. The views point at string
// literals, which live as long as the program.
CommandLineResult parse(std::vector<std::string_view> args) {
    return parseCommandLine(args);
}

TEST(CommandLine, ReadsEveryOption) {
    auto r = parse({"--headless",
                    "--frames",
                    "10",
                    "--fast",
                    "--software",
                    "--screenshot",
                    "out.png",
                    "--server",
                    "127.0.0.1:7701",
                    "--account",
                    "1001",
                    "--login-key",
                    "k",
                    "--res",
                    "r",
                    "--writable",
                    "w",
                    "--log-level",
                    "debug",
                    "--open",
                    "heroList",
                    "--open",
                    R"(tips:{"from":2})",
                    "--script",
                    "s.json",
                    "--script-until",
                    "3",
                    "--fixtures",
                    "--list-panels"});
    ASSERT_TRUE(r.ok()) << r.error;
    const LaunchOptions& o = r.options;
    EXPECT_EQ(o.display, DisplayMode::Headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_TRUE(o.fast);
    EXPECT_TRUE(o.software);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.serverHost, "127.0.0.1");
    EXPECT_EQ(o.serverPort, 7701);
    EXPECT_EQ(o.account, 1001);
    EXPECT_EQ(o.loginKey, "k");
    EXPECT_EQ(o.resDir, "r");
    EXPECT_EQ(o.writableDir, "w");
    EXPECT_EQ(o.logLevel, 10);
    // A repeated --open adds to the list and keeps the order given. The text after the panel name,
    // JSON with its own colon and quotes, is passed on untouched.
    EXPECT_EQ(o.open, (std::vector<std::string>{"heroList", R"(tips:{"from":2})"}));
    EXPECT_EQ(o.script, "s.json");
    EXPECT_EQ(o.scriptUntil, "3");
    EXPECT_TRUE(o.fixtures);
    EXPECT_TRUE(o.listPanels);
}

TEST(CommandLine, MonkeySeedTakesTheWholeUnsignedRange) {
    auto r = parse({"--monkey", "18446744073709551615", "--fixtures", "--open", "fixturePage"});
    ASSERT_TRUE(r.ok()) << r.error;
    // The largest 64-bit unsigned value would not fit a signed parse. The seed is optional, so an
    // absent option stays distinct from a seed of 0.
    EXPECT_EQ(r.options.monkey, 18446744073709551615ull);
    EXPECT_FALSE(parse({}).options.monkey.has_value());
}

TEST(CommandLine, BracketedIpv6Server) {
    // The brackets mark where the address ends, as it contains colons itself: "[::1]:9000" gives
    // host "::1" without brackets and port 9000.
    auto r = parse({"--server", "[::1]:9000"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.serverHost, "::1");
    EXPECT_EQ(r.options.serverPort, 9000);
}

// The resource host speaks https; plain http only where the command line says so on purpose.
TEST(CommandLine, APlainHttpResourceHostNeedsItsFlag) {
    auto https = parse({"--resource-host", "https://127.0.0.1:8443/", "--ca-file", "c.pem"});
    ASSERT_TRUE(https.ok()) << https.error;
    EXPECT_EQ(https.options.resourceHost, "https://127.0.0.1:8443/");
    EXPECT_FALSE(https.options.allowPlainHttp);
    // The same address as in the next call, which passes only because of the flag. The scheme
    // alone causes the refusal.
    EXPECT_FALSE(parse({"--resource-host", "http://127.0.0.1:8080/"}).ok());
    auto plain = parse({"--resource-host", "http://127.0.0.1:8080/", "--allow-plain-http"});
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_TRUE(plain.options.allowPlainHttp);
    EXPECT_FALSE(parse({"--resource-host", "ftp://127.0.0.1/"}).ok());
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
    // Besides unknown options, missing values and bad numbers, some rows test limits: port 0 and
    // 70000 fall outside 1 to 65535, and ":{}" has arguments but no panel name. Others test
    // combinations: --monkey and --script exclude each other, and --script-until needs --script.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--server", "host"},
        {"--server", "h:0"},
        {"--server", "h:70000"},
        {"--account", "0"},
        {"--log-level", "x"},
        {"--screenshot"},
        {"--res"},
        {"--open"},
        {"--open", ":{}"},
        {"--script"},
        {"--monkey"},
        {"--monkey", "-3"},
        {"--monkey", "seven"},
        {"--monkey", "7", "--script", "s.json"},
        {"--script-until", "3"},
        {"--script", "s.json", "--script-until"},
    };
    for (const auto& args : bad) {
        auto r = parse(args);
        // Reading args[0] requires each row above to hold at least one argument; an empty row
        // would be read out of bounds here.
        EXPECT_FALSE(r.ok()) << "accepted: " << args[0] << (args.size() > 1 ? args[1] : "");
    }
}

}  // namespace
}  // namespace zq
