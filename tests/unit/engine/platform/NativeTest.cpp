#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeSupport.h"

#include "TestTmp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

using nlohmann::json;

// Runs one bridge call and returns its answers as parsed JSON. The callback captures the local
// vector by reference, so a bridge needs a new callback before it is polled again; calling this
// helper again installs one.
std::vector<json> answersOf(NativeBridge& bridge, const std::function<void()>& call) {
    std::vector<json> got;
    bridge.setScriptCallBack([&](const std::string& text) { got.push_back(json::parse(text)); });
    call();
    // Checked between call() and poll(), since an answer given inside the call would re-enter
    // script code that is still running it.
    EXPECT_TRUE(got.empty()) << "answers never come back inside the call";
    bridge.poll();
    return got;
}

TEST(DesktopNativeBridge, LoginAnswersWithTheConfiguredAccount) {
    DesktopNativeBridge::Config config;
    config.accountId = 4242;
    config.loginKey = "k-123";
    config.serverId = 3;
    config.serverPort = 7001;
    DesktopNativeBridge bridge(config);
    auto got = answersOf(bridge, [&] { bridge.initSdk("https://accounts.example/", "1.0.3"); });
    ASSERT_EQ(got.size(), 1u);
    const json& a = got[0];
    EXPECT_EQ(a["action"], "login");
    EXPECT_EQ(a["errcode"], 0);
    EXPECT_EQ(a["server_status"], 1);
    EXPECT_EQ(a["account_id"], 4242);
    EXPECT_EQ(a["login_key"], "k-123");
    EXPECT_EQ(a["server_id"], 3);
    EXPECT_EQ(a["serverip"], "127.0.0.1");
    EXPECT_EQ(a["server_port"], 7001);
    EXPECT_FALSE(a.contains("gg_client")) << "no binding step on the desktop";
}

TEST(DesktopNativeBridge, AnswersEveryAskedCallAndGivesDesktopDefaults) {
    // An empty config has no account, which is why the login case below expects errcode 1. One
    // bridge serves all the cases in turn, so state set by one is seen by the next.
    DesktopNativeBridge bridge({});
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* action;
        // The answers do not share one name for their result: bind and switch report it under
        // "code", the others under "errcode".
        const char* codeField;
        int code;
    };
    // bindPlatform chooses its action by its argument, "bind" for GG and "switch" for CFB. A
    // server id that is no number still gets an answer, with errcode 1, so a script waiting for it
    // is not left hanging.
    const Case cases[] = {
        {"login without an account", [&] { bridge.initSdk("", ""); }, "login", "errcode", 1},
        {"user info", [&] { bridge.getUserInfo("0"); }, "getuserinfo", "errcode", 0},
        {"bind", [&] { bridge.bindPlatform("GG"); }, "bind", "code", 4},
        {"switch", [&] { bridge.bindPlatform("CFB"); }, "switch", "code", 20001},
        {"server select", [&] { bridge.gameserver_select("5"); }, "server_select", "errcode", 0},
        {"server select of no number", [&] { bridge.gameserver_select("x5"); }, "server_select", "errcode", 1},
        {"server list", [&] { bridge.gameserver_list("1"); }, "getserver", "errcode", 0},
    };
    for (const auto& c : cases) {
        auto got = answersOf(bridge, c.call);
        // Exactly one answer per call; the assert also guards the got[0] lookups below.
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0]["action"], c.action) << c.name;
        EXPECT_EQ(got[0][c.codeField], c.code) << c.name;
    }
    EXPECT_EQ(bridge.getVerName(), "0");
    EXPECT_EQ(bridge.getLanguage(), "en");
    EXPECT_EQ(bridge.getCountry(), "TJF");
    bridge.copyToClipboard("copied");
    EXPECT_EQ(bridge.clipboard(), "copied");
}

TEST(DesktopNativeBridge, ServerSelectChangesTheNextLogin) {
    DesktopNativeBridge::Config config;
    config.accountId = 1;
    DesktopNativeBridge bridge(config);
    // The answer is ignored here; what counts is that the chosen server stays in the bridge and
    // replaces the configured one at the next login.
    answersOf(bridge, [&] { bridge.gameserver_select("9"); });
    auto got = answersOf(bridge, [&] { bridge.initSdk("", ""); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["server_id"], 9);
}

TEST(RecordingNativeBridge, RecordsCallsAndDeliversQueuedAnswersOnPoll) {
    RecordingNativeBridge bridge;
    // setScriptCallBack returns this value, which is how the 2 is expected below.
    bridge.buildFlavour = 2;
    std::vector<std::string> got;
    EXPECT_EQ(bridge.setScriptCallBack([&](const std::string& text) {
        got.push_back(text);
        // Queuing from inside the callback shows that poll() works on the answers present when it
        // starts. If it ran until the queue was empty, this line would keep it going for ever.
        bridge.answer("queued from inside");  // waits for the next poll
    }), 2);
    bridge.removeImgView(1);
    bridge.removeImgView(std::nullopt);
    bridge.recordEvent("loading_1");
    bridge.CountlyInfo("7", "1", "huawei", "1.0", "12");
    bridge.answer(R"({"action":"login","errcode":"0"})");
    EXPECT_TRUE(got.empty());
    bridge.poll();
    EXPECT_EQ(got, std::vector<std::string>{R"({"action":"login","errcode":"0"})"});
    // The second poll delivers the answer queued during the first, making two, and again queues
    // one that stays undelivered.
    bridge.poll();
    EXPECT_EQ(got.size(), 2u);
    using Call = RecordingNativeBridge::Call;
    // Calls are kept in order with their arguments as strings. An absent optional becomes an empty
    // argument list, so it differs from a call with "1". answer() and poll() belong to the test
    // side and are not recorded.
    EXPECT_EQ(bridge.calls(), (std::vector<Call>{{"setScriptCallBack", {}},
                                                 {"removeImgView", {"1"}},
                                                 {"removeImgView", {}},
                                                 {"recordEvent", {"loading_1"}},
                                                 {"CountlyInfo", {"7", "1", "huawei", "1.0", "12"}}}));
}

TEST(DesktopNativeSupport, ReadsPackagedFilesAndRecordsRestartRequests) {
    std::string dir = test::freshDir("native");
    // The file is written below the scratch folder, and the search path set next lets the support
    // object find it by its relative name.
    FileUtils::writeFile(dir + "/tbin/cmd.pb", "schema bytes");
    FileUtils files;
    files.setSearchPaths({dir});
    DesktopNativeSupport support(files, false);
    EXPECT_EQ(support.IsRelease(), 0);
    EXPECT_EQ(support.GetFileData("tbin/cmd.pb"), "schema bytes");
    EXPECT_FALSE(support.GetFileData("tbin/none.pb"));
    EXPECT_FALSE(support.GetFileData("../native/tbin/cmd.pb"));
    int cancelled = 0;
    support.setUnscheduleHandler([&] { ++cancelled; });
    support.UnScheduleAll();
    EXPECT_EQ(cancelled, 1);
    // takeRestartRequest reads and clears the request: false before RestartGame, true once after
    // it, then false again, so one request cannot restart the game twice.
    EXPECT_FALSE(support.takeRestartRequest());
    support.RestartGame();
    EXPECT_TRUE(support.takeRestartRequest());
    EXPECT_FALSE(support.takeRestartRequest());
    EXPECT_EQ(DesktopNativeSupport(files, true).IsRelease(), 1);
}

TEST(DesktopLogWindow, KeepsTheLastLinesWritesAndShowsThem) {
    std::string path = test::freshDir("logwindow") + "/log.txt";
    std::vector<std::string> shown;
    // The last argument is the number of lines kept. With 3, logging four lines pushes out "one",
    // and both the file and the window get "two", "three", "four" in that order.
    DesktopLogWindow window(path, [&](const std::vector<std::string>& lines) { shown = lines; }, 3);
    for (const char* line : {"one", "two", "three", "four"}) window.logError(line);
    window.writeAllRecordToFile();
    window.showErrorWindow();
    EXPECT_EQ(FileUtils::readFile(path), "two\nthree\nfour\n");
    EXPECT_EQ(shown, (std::vector<std::string>{"two", "three", "four"}));
}

}  // namespace
}  // namespace eng
