// The facade's login answer: the values it copies, what counts as success, and the once-per-install rule of
// the funnel events.

#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NativeBridge.h"
#include "game/login/PlatformFacade.h"

namespace zq {
namespace {

struct FacadeFixture {
    explicit FacadeFixture(TargetPlatform p = TargetPlatform::Android)
        : store(eng::KeyValueStore::open(":memory:")),
          facade(PlatformFacade::Deps{
              .bridge = &bridge,
              .platform = p,
              .settings = store.get(),
              .fields = &fields,
              .device = &device,
              .otherHandler = &handlers,
              .toast = [this](const std::string& t) { toasts.push_back(t); },
              .openPanel = [this](std::string_view n, const Value&) { opened.emplace_back(n); },
              .notice = {},
              .accountServiceUrl = "https://accounts/",
              .log = {}}) {
        facade.platfomInit();
        handle = handlers.set("platform_login", [this](const Value& ok) {
            outcomes.push_back(ok.truthy());
            return Value();
        });
    }
    eng::RecordingNativeBridge bridge;
    std::unique_ptr<eng::KeyValueStore> store;
    LoginFields fields;
    std::optional<DeviceRecord> device;
    OtherHandler handlers;
    std::vector<std::string> toasts, opened;
    std::vector<bool> outcomes;
    PlatformFacade facade;
    OwnerHandle handle;
};

TEST(PlatformFacade, LoginAnswers) {
    FacadeFixture f;
    f.bridge.answer(R"({"action":"login","errcode":"0","server_status":1,"account_id":"1002","login_key":"k",
                        "server_id":3,"serverip":"127.0.0.1","server_port":8001,"deviceType":"pc"})");
    f.bridge.poll();
    ASSERT_EQ(f.outcomes, std::vector<bool>{true});
    EXPECT_EQ(f.fields.account_id.asInt(), 1002) << "a text of digits counts as its number";
    EXPECT_EQ(f.fields.server_port.asInt(), 8001);
    EXPECT_TRUE(f.fields.gg_client.isNil()) << "an absent field stays absent, not 0";
    EXPECT_FALSE(f.fields.haveGoogleFcm.truthy());
    ASSERT_TRUE(f.device);
    EXPECT_EQ(f.device->deviceType, "pc");

    f.bridge.answer(R"({"action":"login","errcode":0,"server_status":2})");
    f.bridge.poll();
    EXPECT_EQ(f.outcomes.back(), false);
    EXPECT_EQ(f.opened, std::vector<std::string>{"notice"});
    EXPECT_EQ(f.fields.account_id.asInt(), 1002) << "a closed server keeps the other values";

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
    EXPECT_EQ(android.store->getIntegerForKey("loading_1", 0), 1);

    FacadeFixture desktop(TargetPlatform::Linux);
    desktop.facade.recordEvent("loading_1");
    EXPECT_FALSE(desktop.store->hasKey("loading_1"));
    EXPECT_FALSE(desktop.facade.platfomInit().has_value()) << "no build flavour off Android";
}

TEST(PlatformFacade, VersionGates) {
    FacadeFixture f;
    auto last = [&] { return f.bridge.calls().back(); };
    f.bridge.verName = "1.39";
    f.facade.removeImgView(1);
    EXPECT_TRUE(last().args.empty());
    f.bridge.verName = "1.40";
    f.facade.removeImgView(1);
    EXPECT_EQ(last().args, std::vector<std::string>{"1"});
    f.bridge.verName = "1.33";
    f.bridge.clearCalls();
    f.facade.GotoGooglePlay();
    for (const auto& c : f.bridge.calls()) EXPECT_NE(c.method, "GotoGooglePlay");
    f.bridge.verName = "1.34";
    f.facade.GotoGooglePlay();
    EXPECT_EQ(last().method, "GotoGooglePlay");
}

}  // namespace
}  // namespace zq
