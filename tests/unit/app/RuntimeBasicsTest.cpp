// The runtime's small pieces: tolerant formatting, log lines, the protobuf library's lines, per-user
// settings, otherHandler keys and the native entry.

#include <gtest/gtest.h>

#include <regex>

#include "AppFixture.h"
#include "engine/core/BuildPaths.h"
#include "game/core/GameLog.h"
#include "game/core/WFormat.h"
#include "game/net/PbPack.h"

namespace zq {
namespace {

// Checks small runtime services through their public calls, without starting a Game. The log tests
// hand in a sink that appends to a vector and read the lines back; tests that need a console, a
// clock or a store take them from a test host and move its clock themselves. The handler and
// native entry tests turn on OwnerHandle: a registration lasts until its handle is reset or leaves
// its scope. Where cases stand in a table, the row's name or tag goes into the failure message.
TEST(WFormat, ToleratesMissingAndOddArguments) {
    struct Case {
        const char* name;
        std::string got;
        std::string expected;
    };
    // Two rows are easy to misread. "%05.1f" of 3.7 gives "003.0": the fraction is dropped first,
    // then one decimal is written and zeros fill up to five characters. And 9007199254740993 is 2
    // to the 53rd plus 1, the first whole number a double cannot hold, so a detour through double
    // would print a different last digit.
    const Case cases[] = {
        {"%d drops the fraction", wformat("%d", {Value(3.7)}), "3"},
        {"%f without argument is 0", wformat("%f", {}), "0.000000"},
        {"%s of a number is its plain text", wformat("%s", {Value(2.5)}), "2.5"},
        {"missing %s prints nil", wformat("%s %s", {Value("a")}), "a nil"},
        {"nil and false print nil", wformat("%s|%s", {Value(), Value(false)}), "nil|nil"},
        {"%f keeps six decimals", wformat("x=%f", {Value(1.25)}), "x=1.250000"},
        {"%d of a text number", wformat("%d", {Value("42")}), "42"},
        {"%d of a word prints the word", wformat("[%d]", {Value("abc")}), "[abc]"},
        {"width on a number text", wformat("%05.1f", {Value(3.7)}), "003.0"},
        {"doubled percent is a percent sign", wformat("100%% %s", {Value("done")}), "100% done"},
        {"extra arguments are ignored", wformat("%s", {Value(1), Value(2)}), "1"},
        {"large integers keep their digits", wformat("%d", {Value(int64_t{9007199254740993})}),
         "9007199254740993"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(LogModule, LinesHaveTheirFormAndHonourTheThreshold) {
    std::vector<std::string> lines;
    // Both the sink and the time source are passed in, so the test needs no console and no real
    // clock. The pattern below fixes only the form of the time, not its value.
    Log log(PrintSink{[&](std::string_view l) { lines.emplace_back(l); }}, [] { return test::kWallStart; });
    const std::regex form(R"(\[INFO\|\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\] x=7)");

    log.info("x=%d", 7);
    ASSERT_EQ(lines.size(), 1u) << "every line is written once";
    EXPECT_TRUE(std::regex_match(lines[0], form)) << lines[0];

    lines.clear();
    log.debug("hidden");
    log.trace("hidden");
    EXPECT_TRUE(lines.empty()) << "the default threshold is LNOTICE (11)";

    struct Case {
        const char* tag;
        std::function<void()> call;
    };
    // At LTRACE all six levels pass, so each call can be matched with its tag.
    log.set_loglevel(Log::LTRACE);
    // The fatal row has to stay last: the vector is cleared before each call, so after the loop it
    // holds what fatal wrote, and the checks on the call stack read just that.
    const Case cases[] = {
        {"[TRACE|", [&] { log.trace("t"); }}, {"[DEBUG|", [&] { log.debug("d"); }},
        {"[INFO|", [&] { log.info("i"); }},   {"[WARN|", [&] { log.warn("w"); }},
        {"[ERROR|", [&] { log.error("e"); }}, {"[FAT|", [&] { log.fatal("f"); }},
    };
    for (const Case& c : cases) {
        lines.clear();
        c.call();
        ASSERT_GE(lines.size(), 1u) << c.tag;
        // With position 0, rfind can match only at the start, which makes this a prefix test.
        EXPECT_EQ(lines[0].rfind(c.tag, 0), 0u) << lines[0];
    }
    EXPECT_EQ(lines.size(), 2u) << "fatal adds the call stack";
    EXPECT_NE(lines.back().find("stack traceback:"), std::string::npos);
    EXPECT_NE(lines.back().find("RuntimeBasicsTest.cpp"), std::string::npos)
        << "the stack starts at the caller";

    log.set_loglevel(Log::LERROR);
    lines.clear();
    log.warn("w");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(log.get_loglevel(), Log::LERROR);

    log.set_net(true);
    EXPECT_TRUE(log.bnet());
    EXPECT_EQ(log.logsvrPort(), 11001);
    EXPECT_EQ(log.device(), "INVALID DEVICE");
    // Only the switch goes back; the address still answers afterwards.
    log.set_net(false);
    EXPECT_FALSE(log.bnet());
    EXPECT_EQ(log.logsvrIp(), "127.0.0.1") << "switching off keeps the address";
}

TEST(ProtobufLog, AFloodOfLibraryLinesIsCutToTwentyAMinuteAndTheRestCounted) {
    test::TestHost host("ProtobufLogFlood");
    // The library's lines are logged at debug level, so with a higher threshold there would be
    // nothing to count.
    host.runtime.log.set_loglevel(Log::LDEBUG);
    pbpack pb;
    ASSERT_TRUE(pb.initFile((std::string(ZQ_GEN_DIR) + "/tbin/cmd.pb")));
    // InfoGameUser.name holding two bytes that are not UTF-8: the library writes a line for each such parse.
    // The client's own decoder keeps such bytes silently, so the library's path is driven directly: it still
    // decodes the types the compiled tables leave to it.
    const std::string bad("\x12\x02\xff\xfe", 4);
    // Picks the library's lines out of the whole console and checks their level on the way. The
    // notice about dropped lines names libprotobuf as well, so it is counted here too.
    const auto libraryLines = [&] {
        std::vector<std::string> lines;
        for (size_t i = 0; i < host.console.size(); ++i) {
            if (host.console[i].find("libprotobuf") == std::string::npos) continue;
            EXPECT_EQ(host.console[i].rfind("[DEBUG|", 0), 0u) << "at debug level: " << host.console[i];
            lines.push_back(host.console[i]);
        }
        return lines;
    };
    // Lines written while the host and the message types were set up must not enter the count.
    host.console.clear();
    // Ten thousand steps of 0.0001 seconds make one second, so the whole flood falls into the
    // first line's minute: 20 lines pass and 9,980 are dropped.
    for (int i = 0; i < 10'000; ++i) {
        ASSERT_TRUE(pb.unpackByLibrary(bad, "ProtoGame.InfoGameUser")) << "the body itself still decodes";
        host.clock->advance(1e-4);
    }
    std::vector<std::string> lines = libraryLines();
    ASSERT_EQ(lines.size(), 20u) << "at most 20 library lines in a minute";
    EXPECT_NE(lines[0].find("invalid UTF-8"), std::string::npos) << lines[0];

    // The count of those dropped comes before the next line let through.
    host.clock->advance(58);
    // The clock is now at 59 seconds, so this line is dropped as well and the count becomes 9,981.
    pb.unpackByLibrary(bad, "ProtoGame.InfoGameUser");
    EXPECT_EQ(libraryLines().size(), 20u) << "still within the minute of the first line";
    // This makes 61 seconds, past the minute of the first line. The next parse adds two lines, the
    // count of the dropped and its own, so 20 become 22.
    host.clock->advance(2);
    pb.unpackByLibrary(bad, "ProtoGame.InfoGameUser");
    lines = libraryLines();
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_NE(lines[20].find("9981 more lines dropped"), std::string::npos) << lines[20];
    EXPECT_NE(lines[21].find("invalid UTF-8"), std::string::npos) << lines[21];
}

TEST(DebugLog, PrintsOnlyInDebugMode) {
    std::vector<std::string> lines;
    PrintSink sink{[&](std::string_view l) { lines.emplace_back(l); }};
    // Both loggers write to the same sink, so the silence of this one comes from its flag alone.
    DebugLog off(sink, false);
    off.dlog({Value("a")});
    off.elog({Value("a")});
    off.nlog({Value("a")});
    EXPECT_TRUE(lines.empty());

    DebugLog on(sink, true);
    on.dlog({Value("a"), Value(), Value(3)});
    on.nlog({Value("msg")});
    on.elog({Value("bad")});
    // Three calls give four lines, because elog writes two: where it was called from, then the
    // message. Of the first only the beginning is compared, as the rest depends on the place of
    // the call.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a\tnil\t3");
    EXPECT_EQ(lines[1], "[网络消息日志]>>\tmsg");
    EXPECT_EQ(lines[2].rfind("[错误日志] 1>> from: ", 0), 0u);
    EXPECT_EQ(lines[3], "[错误日志] 2>>\tbad");
}

TEST(AppUserDefault, PrefixesKeysOnceTheLoginNamedTheUser) {
    test::TestHost host("user-default");
    AppUserDefault& ud = host.runtime.userDefault;
    // The store beneath is read directly, to see under which key a value was really written.
    eng::KeyValueStore& store = *host.store;

    EXPECT_TRUE(ud.setBoolForKey("NewHero", true));
    EXPECT_TRUE(store.hasKey("NewHero")) << "no prefix before the login reply";

    // From here on "NewHero" is stored as "42_NewHero". The value written before the login stays
    // under the bare key, as a separate entry.
    ud.resetPath(42);
    EXPECT_EQ(ud.Path(), "42_");
    EXPECT_TRUE(ud.setIntegerForKey("NewHero", 5));
    EXPECT_EQ(store.getIntegerForKey("42_NewHero"), 5);
    // These keys stay bare even with a user set; with a prefix, a read before login would look
    // under another key than the one written after it.
    for (std::string_view key : AppUserDefault::kUnprefixedKeys) {
        EXPECT_EQ(ud.resetKey(key), key) << "sound keys are read before login";
        EXPECT_TRUE(ud.setBoolForKey(key, false));
        EXPECT_TRUE(store.hasKey(key));
    }

    EXPECT_FALSE(ud.getBoolForKey("missing", false));
    EXPECT_TRUE(ud.getBoolForKey("missing", true)) << "a given default answers for a missing key";
    // When no default is given, a missing key reads as the type's empty value: 0 or an empty
    // string.
    EXPECT_EQ(ud.getIntegerForKey("missing"), 0);
    EXPECT_EQ(ud.getStringForKey("missing"), "");
    EXPECT_EQ(ud.getFloatForKey("missing", 1.5), 1.5);

    EXPECT_FALSE(ud.setStringForKey("NewHero", std::nullopt)) << "a missing value is refused";
    EXPECT_FALSE(ud.setBoolForKey("Other", std::nullopt));
    EXPECT_EQ(store.getIntegerForKey("42_NewHero"), 5) << "and the stored value stays";
    EXPECT_FALSE(store.hasKey("42_Other"));

    // Without a user the prefix is dropped and keys are used as given again.
    ud.resetPath(std::nullopt);
    EXPECT_EQ(ud.resetKey("NewHero"), "NewHero");
}

TEST(OtherHandler, KeysLiveAsLongAsTheirOwnersHandle) {
    OtherHandler handlers;
    int refreshed = 0;
    {
        // The handle lives in this inner block, while the counter the handler changes is declared
        // outside it and outlives the handler.
        OwnerHandle key = handlers.set("heroList_refresh", [&](const Value& arg) {
            refreshed += static_cast<int>(arg.asInt(1));
            return Value();
        });
        EXPECT_TRUE(handlers.has("heroList_refresh"));
        // The handler returns an empty Value and the call still has a value: the optional says
        // whether a handler ran, not what it returned.
        EXPECT_TRUE(handlers.call("heroList_refresh", Value(2)).has_value());
        EXPECT_EQ(refreshed, 2);
    }
    EXPECT_FALSE(handlers.has("heroList_refresh")) << "the owner is gone, so is its key";
    EXPECT_FALSE(handlers.call("heroList_refresh").has_value()) << "a missing key is skipped";

    OwnerHandle first = handlers.set("tower_close", [](const Value&) { return Value(1); });
    OwnerHandle second = handlers.set("tower_close", [](const Value&) { return Value(2); });
    // The key now belongs to the second handler. Dropping the older handle must notice this and
    // leave the key alone, or replacing a handler would remove the new one as soon as the old
    // owner went.
    first.reset();
    ASSERT_TRUE(handlers.has("tower_close")) << "an owner replaced under its key removes nothing";
    EXPECT_EQ(handlers.call("tower_close")->asInt(), 2);

    // Declared before it is assigned, so that the handler can capture it and drop its own
    // registration while it is running. The call must still deliver the handler's result.
    OwnerHandle self;
    self = handlers.set("vip_refresh", [&](const Value&) {
        self.reset();  // a callback may drop its own key
        return Value(true);
    });
    EXPECT_TRUE(handlers.call("vip_refresh")->asBool());
    EXPECT_FALSE(handlers.has("vip_refresh"));
}

TEST(NativeEntries, RVNRunAnswersAsTheNativeSideReadsIt) {
    NativeEntries entries;
    // The handles are kept in variables because an entry goes with its handle. The dots in a path
    // make namespaces, so "zq" and "zq.debug" come to exist through the entries below them.
    OwnerHandle version = entries.add(
        "zq.getAPKVerName", [](const std::vector<Value>&) { return std::vector<Value>{Value("1.39")}; });
    OwnerHandle echo = entries.add("zq.debug.echo", [](const std::vector<Value>& args) { return args; });
    OwnerHandle none =
        entries.add("zq.nothing", [](const std::vector<Value>&) { return std::vector<Value>{}; });

    struct Case {
        const char* name;
        std::string path;
        std::vector<Value> args;
        std::string expected;
    };
    // Results come back as a JSON array. ERROR 1 means that the path leads nowhere, which includes
    // an empty path and one that goes on past a function; ERROR 2 means that it ends at a
    // namespace.
    const std::vector<Case> cases = {
        {"a function's results", "zq.getAPKVerName", {}, R"(["1.39"])"},
        {"arguments pass through", "zq.debug.echo", {Value("a"), Value(2)}, R"(["a",2])"},
        {"no results", "zq.nothing", {}, "[]"},
        {"a missing part", "zq.missing", {}, R"({"ERROR":1})"},
        {"a missing root", "nope.getAPKVerName", {}, R"({"ERROR":1})"},
        {"a function before the last part", "zq.getAPKVerName.x", {}, R"({"ERROR":1})"},
        {"a namespace", "zq", {}, R"({"ERROR":2})"},
        {"an inner namespace", "zq.debug", {}, R"({"ERROR":2})"},
        {"empty", "", {}, R"({"ERROR":1})"},
    };
    for (const Case& c : cases) EXPECT_EQ(entries.RVNRun(c.path, c.args), c.expected) << c.name;

    // With all three handles dropped nothing is left below "zq", so the path that answered ERROR 2
    // above now answers ERROR 1.
    version.reset();
    echo.reset();
    none.reset();
    EXPECT_EQ(entries.size(), 0u);
    EXPECT_EQ(entries.RVNRun("zq"), R"({"ERROR":1})") << "a namespace lasts while something is below it";
}

}  // namespace
}  // namespace zq
