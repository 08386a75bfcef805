// The facade's login answer: the values it copies, what counts as success, and the once-per-install rule of
// the funnel events.

#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NativeBridge.h"
#include "game/login/PlatformFacade.h"

namespace zq {
namespace {

// Records what the facade shows, opens and restarts; the player is 1002 and a text its source text filled.
struct FacadeFixture final : PlatformHost {
    // The facade gets the addresses of the fixture's own members, and the store's pointer is taken
    // while the members are being built. This works because store, fields, device and handlers are
    // declared before facade and so exist by then.
    explicit FacadeFixture(TargetPlatform p = TargetPlatform::Android)
        : store(eng::KeyValueStore::open(":memory:")),
          facade(PlatformFacade::Deps{
              .bridge = &bridge,
              .platform = p,
              .settings = store.get(),
              .fields = &fields,
              .device = &device,
              .otherHandler = &handlers,
              .host = this,
              .accountServiceUrl = "https://accounts/",
              .log = {}}) {
        facade.platfomInit();
        // Every result the facade reports to the login goes through this handler, so outcomes
        // holds how often it was told and with what.
        handle = handlers.set("platform_login", [this](const Value& ok) {
            outcomes.push_back(ok.truthy());
            return Value();
        });
    }
    void toast(const std::string& t) override { toasts.push_back(t); }
    // Returns the source text with its parameters filled in and no translation, so the
    // expectations can quote the source texts.
    std::string lan(std::string_view text, const LanParams& params) const override {
        return gsubStringByParams(text, params);
    }
    // The dialog is stored with its callbacks, and a test presses a button by calling one of them.
    void showConfirmTips(ConfirmTipsParams d) override { dialogs.push_back(std::move(d)); }
    void closeWaiting() override { ++waitingClosed; }
    void restartSoft() override { ++restarts; }
    int64_t userId() override { return 1002; }
    void openPanel(std::string_view n, const Value&) override { opened.emplace_back(n); }
    Value notice() const override { return Value(); }
    void onPay(std::string_view) override {}

    eng::RecordingNativeBridge bridge;
    std::unique_ptr<eng::KeyValueStore> store;
    LoginFields fields;
    std::optional<DeviceRecord> device;
    OtherHandler handlers;
    std::vector<std::string> toasts, opened;
    std::vector<bool> outcomes;
    std::vector<ConfirmTipsParams> dialogs;
    int waitingClosed = 0, restarts = 0;
    PlatformFacade facade;
    // Queues one answer and delivers it at once. Tests that want several answers in the same poll
    // call the bridge directly.
    void send(const std::string& json) {
        bridge.answer(json);
        bridge.poll();
    }
    // The codes passed to bindPlatform, in call order, without the other calls in between.
    std::vector<std::string> bound() const {
        std::vector<std::string> codes;
        for (const auto& c : bridge.calls())
            if (c.method == "bindPlatform") codes.push_back(c.args.at(0));
        return codes;
    }
    // Declared after handlers, so it is released while the table it belongs to still exists.
    OwnerHandle handle;
};

TEST(PlatformFacade, LoginAnswers) {
    FacadeFixture f;
    // The error code and the account id come as texts and the server id as a number, and both
    // forms have to work.
    f.bridge.answer(R"({"action":"login","errcode":"0","server_status":1,"account_id":"1002","login_key":"k",
                        "server_id":3,"serverip":"127.0.0.1","server_port":8001,"deviceType":"pc"})");
    f.bridge.poll();
    ASSERT_EQ(f.outcomes, std::vector<bool>{true});
    EXPECT_EQ(f.fields.account_id.asInt(), 1002) << "a text of digits counts as its number";
    EXPECT_EQ(f.fields.server_port.asInt(), 8001);
    EXPECT_TRUE(f.fields.gg_client.isNil()) << "an absent field stays absent, not 0";
    EXPECT_FALSE(f.fields.haveGoogleFcm.truthy());
    // The device record is empty until a login answer has brought one.
    ASSERT_TRUE(f.device);
    EXPECT_EQ(f.device->deviceType, "pc");

    f.bridge.answer(R"({"action":"login","errcode":0,"server_status":2})");
    f.bridge.poll();
    EXPECT_EQ(f.outcomes.back(), false);
    // A closed server opens the notice panel and shows no toast, which is why the toast list at
    // the end of the test holds one text only.
    EXPECT_EQ(f.opened, std::vector<std::string>{"notice"});
    EXPECT_EQ(f.fields.account_id.asInt(), 1002) << "a closed server keeps the other values";

    // An answer without an error code counts as a failed login, not as success by default. The
    // text that is no JSON follows in the same poll and must neither raise the number of outcomes
    // nor stop the polling.
    f.bridge.answer(R"({"action":"login"})");
    f.bridge.answer("not json");
    f.bridge.poll();
    EXPECT_EQ(f.outcomes.size(), 3u) << "the broken answer is dropped";
    EXPECT_EQ(f.outcomes.back(), false);
    EXPECT_EQ(f.toasts, std::vector<std::string>{"登入失败"});
}

TEST(PlatformFacade, FunnelEventsOncePerInstallOnAndroidOnly) {
    FacadeFixture android;
    android.facade.recordEvent("loading_1");
    android.facade.recordEvent("loading_1");
    int sent = 0;
    for (const auto& c : android.bridge.calls()) sent += c.method == "recordEvent";
    EXPECT_EQ(sent, 1);
    // The mark is stored under the event's own name, and it is what blocks the second sending.
    EXPECT_EQ(android.store->getIntegerForKey("loading_1", 0), 1);

    FacadeFixture desktop(TargetPlatform::Linux);
    desktop.facade.recordEvent("loading_1");
    // Off Android not even the mark is written.
    EXPECT_FALSE(desktop.store->hasKey("loading_1"));
    EXPECT_FALSE(desktop.facade.platfomInit().has_value()) << "no build flavour off Android";
}

TEST(PlatformFacade, VersionGates) {
    FacadeFixture f;
    auto last = [&] { return f.bridge.calls().back(); };
    // The version is changed on the bridge between calls to the same facade, so each call must ask
    // for it again and not remember the first answer.
    f.bridge.verName = "1.39";
    f.facade.removeImgView(1);
    // Below 1.40 the call is still made, but without its argument.
    EXPECT_TRUE(last().args.empty());
    f.bridge.verName = "1.40";
    f.facade.removeImgView(1);
    EXPECT_EQ(last().args, std::vector<std::string>{"1"});
    f.bridge.verName = "1.33";
    f.bridge.clearCalls();
    f.facade.GotoGooglePlay();
    // At 1.33 the call must not reach the bridge at all; the gate opens with 1.34.
    for (const auto& c : f.bridge.calls()) EXPECT_NE(c.method, "GotoGooglePlay");
    f.bridge.verName = "1.34";
    f.facade.GotoGooglePlay();
    EXPECT_EQ(last().method, "GotoGooglePlay");
    // Written shorter, but the same number as 1.40, so the argument is passed again.
    f.bridge.verName = "1.4";
    f.facade.removeImgView(1);
    EXPECT_EQ(last().args, std::vector<std::string>{"1"});
    f.bridge.clearCalls();
    f.bridge.verName = "1.38";
    f.facade.copyToClipboard("a");
    f.bridge.verName = "1.39";
    f.facade.copyToClipboard("b");
    f.bridge.verName = "new";
    f.facade.copyToClipboard("c");
    f.facade.GotoGooglePlay();
    std::vector<std::string> copied;
    for (const auto& c : f.bridge.calls()) {
        EXPECT_NE(c.method, "GotoGooglePlay") << "a version that is no number lies below every gate";
        if (c.method == "copyToClipboard") copied.push_back(c.args.at(0));
    }
    // Of the three attempts just the one made at 1.39 got through: 1.38 lies below that gate, and
    // "new" is no number.
    EXPECT_EQ(copied, std::vector<std::string>{"b"});
}

TEST(PlatformFacade, BindAnswers) {
    // endsStep says whether the answer finishes the bind step, in which case the login is told to
    // go on.
    struct Case {
        std::string json;
        std::string toast;
        bool endsStep;
    };
    // Codes come as numbers and as texts, and some answers have none. The codes for an account
    // that is already bound leave the step open, while a cancel, a plain failure or an unknown
    // code ends it; 3003 arrives as errcode and leaves it open.
    const std::vector<Case> cases = {
        {R"({"action":"bind","code":"20003"})", "当前账号已绑定过Google，绑定失败！", false},
        {R"({"action":"bind","code":20002})", "当前账号已绑定过Facebook，绑定失败！", false},
        {R"({"action":"bind","code":20004})", "当前账号已绑定过Game center，绑定失败！", false},
        {R"({"action":"bind","code":20005})", "当前Facebook账号已绑定过其他设备，绑定失败！", false},
        {R"({"action":"bind","code":20007})", "当前Game center账号已绑定过其他设备，绑定失败！", false},
        {R"({"action":"bind","code":2})", "取消", true},
        {R"({"action":"bind","code":4})", "绑定账号失败", true},
        {R"({"action":"bind","code":3001})", "绑定失败", true},
        {R"({"action":"bind","code":9999})", "绑定失败", true},
        {R"({"action":"bind","code":"-3"})", "绑定失败", true},
        {R"({"action":"bind"})", "绑定失败", true},
        {R"({"action":"bind","errcode":3003})", "切换账户失败", false},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, because isBind and the recorded lists would carry over.
        FacadeFixture f;
        // Set to 0 because an absent value means that the binding is unknown, and the step does
        // not end on that.
        f.fields.gg_client = Value(int64_t{0});
        f.send(c.json);
        EXPECT_EQ(f.waitingClosed, 1) << c.json;
        EXPECT_EQ(f.toasts, std::vector<std::string>{c.toast}) << c.json;
        EXPECT_EQ(f.facade.isBind, c.endsStep) << c.json;
        // When the step ends, the login hears one truthy result; otherwise it hears nothing.
        EXPECT_EQ(f.outcomes, c.endsStep ? std::vector<bool>{true} : std::vector<bool>{}) << c.json;
    }

    FacadeFixture ok;
    ok.send(R"({"action":"bind","code":0})");
    EXPECT_EQ(ok.toasts, std::vector<std::string>{"绑定成功"});
    // After a successful bind the facade asks for the user's data again, with the player's id
    // passed as text.
    EXPECT_EQ(ok.bridge.calls().back(), (eng::RecordingNativeBridge::Call{"getUserInfo", {"1002"}}));

    // The account in the dialog is plain text; confirming logs into it, cancelling ends the bind step.
    FacadeFixture taken;
    taken.fields.gg_client = Value(int64_t{0});
    // The account name is deliberately the same as one of the interface texts, to show that it is
    // put into the dialog as it stands.
    taken.send(R"({"action":"bind","code":20006,"account":"绑定成功"})");
    ASSERT_EQ(taken.dialogs.size(), 1u);
    EXPECT_EQ(taken.dialogs[0].strContent, "点击确认将退出当前帐号并登陆绑定成功账号");
    EXPECT_EQ(taken.dialogs[0].strTitle, "提示");
    taken.dialogs[0].confirmCallback();
    EXPECT_EQ(taken.bound(), std::vector<std::string>{"CFB2"});
    EXPECT_FALSE(taken.facade.isBind);
    // A player would press just one of the buttons. Calling both on one dialog, confirm first,
    // shows that confirming leaves the step open and that cancelling is what ends it.
    taken.dialogs[0].cancelCallback();
    EXPECT_TRUE(taken.facade.isBind);
}

TEST(PlatformFacade, SwitchAndServerAnswers) {
    FacadeFixture f;
    // Both ids are the text "7", so the account has not changed and nothing restarts. The next
    // answer has the text "7" against the number 7, which counts as a change.
    f.send(R"({"action":"switch","code":0,"account_id":"7","account_id_ori":"7"})");
    EXPECT_EQ(f.restarts, 0);
    f.send(R"({"action":"switch","code":0,"account_id":"7","account_id_ori":7})");
    EXPECT_EQ(f.restarts, 1) << "the accounts are compared as they stand";
    f.send(R"({"action":"switch","code":"20001"})");
    f.send(R"({"action":"switch","code":30001})");
    f.send(R"({"action":"switch","code":77})");
    f.send(R"({"action":"exchange_fb","code":0})");
    f.send(R"({"action":"exchange_fb","code":50001})");
    f.send(R"({"action":"exchange_gg","code":1})");
    f.send(R"({"action":"server_select","errcode":1})");
    // Comparing the whole list also checks the order, and with fewer toasts than answers it shows
    // that not every answer produces one.
    EXPECT_EQ(f.toasts, (std::vector<std::string>{"切换账户失败", "要切换的账号不存在",
                                                  "当前游戏账号是游客，没有绑定过账号，需先绑定",
                                                  "切换账号失败", "切换账号失败", "切换服务器失败"}));
    EXPECT_EQ(f.waitingClosed, 6);
    f.send(R"({"action":"server_select","errcode":0})");
    // One restart came from the switch and one from the server selection that succeeded.
    EXPECT_EQ(f.restarts, 2);

    // 50001 offers a new game only after a switch code, and the code is forgotten after every switch answer.
    f.facade.platformBindPlatform("GG");
    f.send(R"({"action":"switch","code":50001})");
    EXPECT_TRUE(f.dialogs.empty());
    f.facade.platformBindPlatform("CFB");
    f.send(R"({"action":"switch","code":50001})");
    ASSERT_EQ(f.dialogs.size(), 1u);
    // The code is already forgotten while the dialog is still open, yet confirming it below still
    // binds with CFB1.
    EXPECT_FALSE(f.facade.plarform());
    f.dialogs[0].confirmCallback();
    EXPECT_EQ(f.bound(), (std::vector<std::string>{"GG", "CFB", "CFB1"}));
}

TEST(PlatformFacade, UserInfoAndServerListAnswers) {
    FacadeFixture f;
    std::vector<std::string> heard;
    Value data;
    // The handles are kept in a, b and c until the end of the test, so the handlers stay
    // registered for all the answers sent.
    auto a =
        f.handlers.set("getuserinfo", [&](const Value&) { return heard.push_back("getuserinfo"), Value(); });
    auto b = f.handlers.set("setGoogleFcm",
                            [&](const Value&) { return heard.push_back("setGoogleFcm"), Value(); });
    auto c = f.handlers.set("getserver", [&](const Value& d) { return data = d, Value(); });
    // The player had no known binding before this answer, so a gg_client of 7 cannot count as
    // newly bound. fb_client is a text that is no number.
    f.send(R"({"action":"getuserinfo","code":5,"gg_client":7,"fb_client":"x","googlefcm":"tok"})");
    EXPECT_FALSE(f.facade.isBind) << "an unknown binding is not 0";
    EXPECT_TRUE(f.fields.fb_client.isNil()) << "a number that does not read stays absent";
    EXPECT_EQ(f.fields.googlefcm.asString(), "tok");
    // The token is announced before the user data.
    EXPECT_EQ(heard, (std::vector<std::string>{"setGoogleFcm", "getuserinfo"}));
    EXPECT_EQ(f.outcomes, std::vector<bool>{true});

    // Put back to a known 0, so that the 7 in the next answer is a change from unbound to bound.
    f.fields.gg_client = Value(int64_t{0});
    f.send(R"({"action":"getuserinfo","gg_client":7})");
    EXPECT_TRUE(f.facade.isBind);
    EXPECT_EQ(f.fields.gg_client.asInt(), 7);

    f.send(R"({"action":"getserver","errcode":1,"data":[1]})");
    // The failed answer carries a list too, but it must not reach the handler.
    EXPECT_TRUE(data.isNil());
    f.send(R"({"action":"getserver","errcode":0,"data":[1,2]})");
    // Tables count from 1, so index 2 is the second of the two values.
    EXPECT_EQ(data.get(2).asInt(), 2);
}

TEST(PlatformFacade, IosLoginAnswer) {
    FacadeFixture f(TargetPlatform::IPhone);
    // Not part of the iOS answer, and so used to show that the answer clears just the fields it
    // knows.
    f.fields.gg_alias = Value("kept");
    // An error code other than 0 changes no field and reports no result to the login, not even a
    // failed one.
    f.facade.callBackIos(
        Value::record({{"errcode", Value("5")}, {"action", Value("login")}, {"account_id", Value(9)}}));
    EXPECT_TRUE(f.fields.account_id.isNil());
    EXPECT_TRUE(f.outcomes.empty());
    // This answer names the key app_key, which has to arrive as login_key, and it gives the port
    // as a text.
    f.facade.callBackIos(Value::record({{"errcode", Value("0")},
                                        {"action", Value("login")},
                                        {"account_id", Value(9)},
                                        {"app_key", Value("key")},
                                        {"server_port", Value("8001")},
                                        {"gc_client", Value(4)}}));
    EXPECT_EQ(f.fields.server_port.asInt(), 8001);
    EXPECT_EQ(f.fields.login_key.asString(), "key");
    EXPECT_EQ(f.fields.gc_client.asInt(), 4);
    EXPECT_TRUE(f.fields.server_id.isNil()) << "an absent field clears its value";
    EXPECT_EQ(f.fields.gg_alias.asString(), "kept");
    EXPECT_EQ(f.outcomes, std::vector<bool>{true});
    // 8000.5 has to become 8001; rounding to the nearest even number would give 8000.
    f.facade.callBackIos(
        Value::record({{"errcode", Value(0)}, {"action", Value("login")}, {"server_port", Value(8000.5)}}));
    EXPECT_EQ(f.fields.server_port.asInt(), 8001) << "half up";

    // Only the login goes through the iOS bridge.
    f.bridge.clearCalls();
    // High enough for the version gates tested above, so what stops the calls below is the
    // platform and not the version.
    f.bridge.verName = "2.0";
    // The bridge would answer 2.0; on iOS it is not asked, and the fallback "0" comes back.
    EXPECT_EQ(f.facade.getAPKVerName(), "0");
    f.facade.GotoGooglePlay();
    f.facade.copyToClipboard("x");
    f.facade.platformBindPlatform("GC");
    EXPECT_TRUE(f.bridge.calls().empty());
}

TEST(PlatformFacade, DesktopMembers) {
    FacadeFixture f(TargetPlatform::Linux);
    // Again far above the gates, which leaves the platform as the reason for the missing calls.
    f.bridge.verName = "9";
    f.facade.GotoGooglePlay();
    f.facade.lianxi();
    f.facade.platformURL("https://x");
    // The recorded calls were not cleared after the fixture was built, so those made while the
    // facade was set up are still in the list and have to be allowed for.
    for (const auto& c : f.bridge.calls()) EXPECT_EQ(c.method, "setScriptCallBack") << "not on a desktop";

    // With no bridge, store or host given, each of these members must fall back to a fixed answer
    // instead of using what is not there.
    PlatformFacade none(PlatformFacade::Deps{});
    EXPECT_EQ(none.getSdkCountry(), "TJF");
    EXPECT_EQ(none.getSdkLanguage(), "en");
    EXPECT_EQ(none.getAPKVerName(), "0");
    EXPECT_FALSE(none.platfomInit());
}

}  // namespace
}  // namespace zq
