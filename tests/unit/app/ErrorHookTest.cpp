// The error hook: console lines, the crash report and its bounds, what each build flavour shows, the
// protected calls, and the JSON front end failing through it.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "game/core/JsonFront.h"

namespace zq {
namespace {

// Feeds errors into the hook through direct calls, protected calls, timers and the JSON front end,
// and checks what comes out: console lines, windows and reports. A recorder takes the place of the
// network and keeps each request with its answered callback, so a test decides when a report
// counts as answered. That makes the bound on waiting reports testable step by step. Each test
// builds its own host, so no queue or console line carries over.
struct SentReport {
    Value request;
    std::function<void()> answered;
};

struct ReportRecorder {
    std::vector<SentReport> sent;
    // The sink keeps a pointer to this recorder, which therefore has to outlive it. The tests
    // declare the recorder before the handle, so the handle is destroyed first.
    ErrorHook::ReportSink sink() {
        return [this](Value request, std::function<void()> answered) {
            sent.push_back({std::move(request), std::move(answered)});
        };
    }
};

TEST(ErrorHook, EveryErrorIsPrintedAndSentAsItsOwnReport) {
    test::TestHost host("hook-reports");
    ErrorHook& hook = host.runtime.errors;
    ReportRecorder net;
    OwnerHandle installed = hook.setReportSink(net.sink());

    hook.trackback("attempt to index nil", "scheduler");
    hook.trackback("attempt to index nil", "scheduler");
    ASSERT_EQ(net.sent.size(), 2u) << "two identical errors send two reports";

    const Value& report = net.sent[0].request;
    // The second argument of trackback becomes the only line under the traceback heading.
    EXPECT_EQ(report.getString("log"), "attempt to index nil\nstack traceback:\n\tscheduler");
    EXPECT_FALSE(report.has("script_version")) << "no device record yet";
    ASSERT_TRUE(report.get("device").isTable());
    // Without a device record the field is still there, as an empty table and not as nil.
    EXPECT_EQ(report.get("device").size(), 0u);
    EXPECT_TRUE(
        host.consoleHas("[__G__TRACKBACK__] _CPP_RELEASE :\t0\t errorMessage :\tattempt to index nil"));

    // The record is read when an error is reported, so only the report after this line carries it.
    // Several fields change their name on the way: device_id is sent as sn, deviceType as name and
    // carrier as carriers, while app_version goes out twice, once as script_version and once
    // inside device.
    host.runtime.InfoDevice = DeviceRecord{.country = "FR",
                                           .app_version = "1.39",
                                           .carrier = "op",
                                           .deviceType = "Pixel",
                                           .device_id = "sn-1",
                                           .language = "fr",
                                           .os_version = "14",
                                           .platform = "android",
                                           .resolution = "1080x2340"};
    hook.trackback("later");
    const Value& withDevice = net.sent.back().request;
    EXPECT_EQ(withDevice.getString("script_version"), "1.39") << "the wire field of the app version";
    const Value device = withDevice.get("device");
    EXPECT_EQ(device.getString("sn"), "sn-1");
    EXPECT_EQ(device.getString("name"), "Pixel");
    EXPECT_EQ(device.getString("carriers"), "op");
    EXPECT_EQ(device.getString("market"), "google");
    EXPECT_EQ(device.getString("app_version"), "1.39");
}

TEST(ErrorHook, ReportsWaitForTheNetworkLayerWithinABound) {
    test::TestHost host("hook-bound");
    ErrorHook& hook = host.runtime.errors;
    // No sink is set yet, so 16 of the 20 reports wait and the other 4 are counted as dropped.
    for (int i = 0; i < 20; ++i) hook.trackback("every frame");
    EXPECT_EQ(hook.queuedReports(), 16u) << "reports before any report path wait, up to the bound";
    EXPECT_EQ(hook.reportsDropped(), 4u);

    ReportRecorder net;
    // Setting the sink hands over the waiting reports within the call itself. Sending frees no
    // room: a report counts until it is answered, so the count is still 16 and the next error is
    // not sent.
    OwnerHandle installed = hook.setReportSink(net.sink());
    EXPECT_EQ(net.sent.size(), 16u) << "waiting reports go out once the path exists";
    hook.trackback("one more");
    EXPECT_EQ(net.sent.size(), 16u) << "unanswered reports still count";

    // Four answers bring the count from 16 to 12. The next error then goes out as the 17th request
    // and makes the count 13.
    for (int i = 0; i < 4; ++i) net.sent[static_cast<size_t>(i)].answered();
    hook.trackback("after answers");
    EXPECT_EQ(net.sent.size(), 17u);
    EXPECT_EQ(hook.queuedReports(), 13u);

    hook.forgetOutstanding();  // the queues were emptied: those reports will never be answered
    EXPECT_EQ(hook.queuedReports(), 0u);
    // Report 5 was not among the four answered above, so this is its first answer. The count has
    // to stay at 0 and not go below it.
    net.sent[5].answered();  // a late answer of a forgotten report changes nothing
    EXPECT_EQ(hook.queuedReports(), 0u);
}

TEST(ErrorHook, AFailureInsideTheReportPathDoesNotRecurse) {
    test::TestHost host("hook-reentry");
    ErrorHook& hook = host.runtime.errors;
    int calls = 0;
    // This sink fails in two ways, by raising an error through the hook and then by throwing. Both
    // must end as console lines without calling the sink again, or the hook would call itself
    // without end.
    OwnerHandle installed = hook.setReportSink([&](Value, std::function<void()>) {
        ++calls;
        hook.trackback("the report path failed too");  // an error raised while the hook runs
        throw std::runtime_error("socket gone");
    });
    hook.trackback("first");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(host.consoleHas("error inside the error hook, not reported:\tthe report path failed too"));
    EXPECT_TRUE(host.consoleHas("error inside the error hook, not reported:\tsocket gone"));
    // The mark that the hook is running has to be cleared even though the sink left by an
    // exception, or this error would not reach it.
    hook.trackback("second");
    EXPECT_EQ(calls, 2) << "the hook is usable again afterwards";
}

TEST(ErrorHook, WhatEachBuildShows) {
    struct Case {
        const char* name;
        TargetPlatform platform;
        int release;
        bool messageWindow;
        bool logWindow;
        const char* marker;
    };
    // The message window belongs to the Android release alone and the log window to the debug
    // build alone. The iPhone release shows neither, yet prints the same marker as the Android
    // one.
    const Case cases[] = {
        {"release on Android", TargetPlatform::Android, 1, true, false, "报错1"},
        {"release on iPhone", TargetPlatform::IPhone, 1, false, false, "报错1"},
        {"debug", TargetPlatform::Linux, 0, false, true, "报错2"},
    };
    for (const Case& c : cases) {
        test::TestHost host("hook-show", {.platform = c.platform, .release = c.release});
        ReportRecorder net;
        OwnerHandle installed = host.runtime.errors.setReportSink(net.sink());
        host.runtime.errors.trackback("boom", "touch");
        EXPECT_EQ(net.sent.size(), 1u) << c.name << ": every flavour sends the report";
        EXPECT_TRUE(host.consoleHas(c.marker)) << c.name;
        EXPECT_EQ(host.messageShown.size(), c.messageWindow ? 1u : 0u) << c.name;
        EXPECT_EQ(!host.shown.empty(), c.logWindow) << c.name;
        if (c.logWindow) {
            EXPECT_NE(host.shown.back().find("boom"), std::string::npos) << c.name;
        }
    }
}

TEST(ErrorHook, ProtectedCallsReportOrStaySilent) {
    test::TestHost host("hook-pcall");
    ErrorHook& hook = host.runtime.errors;
    ReportRecorder net;
    OwnerHandle installed = hook.setReportSink(net.sink());

    EXPECT_TRUE(hook.pcall([] {}));
    // The exception becomes a false result and one report, with "timer" in the place of
    // trackback's second argument.
    EXPECT_FALSE(hook.pcall([] { throw std::runtime_error("bad row"); }, "timer"));
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_NE(net.sent[0].request.getString("log").find("bad row\nstack traceback:\n\ttimer"),
              std::string::npos);

    EXPECT_FALSE(ErrorHook::sys_pcall([] { throw std::runtime_error("quiet"); }));
    EXPECT_EQ(net.sent.size(), 1u) << "sys_pcall reports nothing";

    // The director's callbacks report through the same hook, and the frame goes on.
    host.director.setErrorHook(hook.engineHook());
    int after = 0;
    // Both timers are due in the same step. The first one throws and the second must still run,
    // which leaves 2 reports in all: one from pcall above and one from here.
    host.director.getScheduler().scheduleOnce([](float) { throw std::runtime_error("in a timer"); }, 0);
    host.director.getScheduler().scheduleOnce([&](float) { ++after; }, 0);
    host.director.step(1.0 / 60);
    EXPECT_EQ(net.sent.size(), 2u);
    EXPECT_EQ(after, 1);
}

TEST(JsonFront, AMalformedTextCostsOneReportAndNothingElse) {
    test::TestHost host("json");
    ReportRecorder net;
    OwnerHandle installed = host.runtime.errors.setReportSink(net.sink());
    JsonFront json(host.runtime.errors);

    EXPECT_FALSE(json.decode("{").has_value());
    EXPECT_EQ(net.sent.size(), 1u) << "one crash report";

    std::optional<Value> ok = json.decode(R"({"b":[1,2.5,"x",true,null],"a":{"n":-7}})");
    ASSERT_TRUE(ok.has_value()) << "the game goes on";
    EXPECT_EQ(net.sent.size(), 1u);
    // The list is written with five entries, but the null at its end reads as nil and leaves a
    // length of 4. Encoding therefore gives the text back without it.
    EXPECT_EQ(ok->get("b").len(), 4) << "null reads as nil";
    EXPECT_EQ(ok->get("a").getInt("n"), -7);
    EXPECT_EQ(json.encode(*ok).value_or(""), R"({"b":[1,2.5,"x",true],"a":{"n":-7}})");

    // A table that contains itself and an infinite number have no JSON form. Each costs one
    // report, which takes the count from 1 to 3.
    Value cycle = Value::newTable();
    cycle.set("self", cycle);
    EXPECT_FALSE(json.encode(cycle).has_value());
    EXPECT_FALSE(json.encode(Value(std::numeric_limits<double>::infinity())).has_value());
    EXPECT_EQ(net.sent.size(), 3u);
    // Undoes the self-reference, so the table does not go on holding itself once the local is
    // gone.
    cycle.erase("self");

    // The brackets are balanced, so the text is valid JSON and is refused for its depth alone.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    EXPECT_FALSE(json.decode(deep).has_value()) << "nesting is bounded";
    // An empty table could be a list or an object; it is written as an object.
    EXPECT_EQ(json.encode(Value::newTable()).value_or(""), "{}");
    Value keyed = Value::newTable();
    keyed.set(3, Value("c"));
    EXPECT_EQ(json.encode(keyed).value_or(""), R"({"3":"c"})") << "a list with a gap is an object";
}

}  // namespace
}  // namespace zq
