// GameApp's orders, checked against a recorder of every step it drives, and its own state: languages,
// power saving, restarts.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "game/app/GameApp.h"

namespace zq {
namespace {

class RecordingServices final : public AppServices {
public:
    explicit RecordingServices(test::TestHost& host, TargetPlatform platform = TargetPlatform::Linux)
        : host_(host), platform_(platform) {}

    std::vector<std::string> steps;
    int deviceCode = 0;
    std::string sdk = "en";
    bool cfgFails = false;

    int release() const override { return 0; }
    TargetPlatform platform() const override { return platform_; }
    eng::Director& director() override { return host_.director; }
    eng::KeyValueStore& settings() override { return *host_.store; }
    const PrintSink& console() const override { return console_; }
    Define& define() override { return define_; }
    GDisplay& gdisplay() override { return display_; }
    void reportError(std::string_view m) override { rec("reportError " + std::string(m)); }

    std::optional<int> platfomInit() override { return rec("platfomInit"), std::nullopt; }
    std::string getAPKVerName() override { return rec("getAPKVerName"), "1.0"; }
    void deletePatchFolder() override { rec("deletePatchFolder"); }
    void showFrameStats(bool on) override { rec(on ? "showFrameStats on" : "showFrameStats off"); }
    int deviceLanguageCode() override { return rec("deviceLanguageCode"), deviceCode; }
    std::string getSdkLanguage() override { return rec("getSdkLanguage"), sdk; }
    void languageChosen(std::string_view code) override { rec("languageChosen " + std::string(code)); }
    void netRpcInit() override { rec("netRpc.Init"); }
    Status cfgLoad() override {
        rec("cfgMgr.load");
        if (cfgFails) return Error{"config load failed"};
        return {};
    }
    void gsoundInit() override { rec("gsound.init"); }

    void netRpcClearAll() override { rec("netRpc.ClearAll"); }
    void netRpcClose() override { rec("netRpc.Close"); }
    void removeDownloadCallback() override { rec("download.setCallBackFunc"); }
    void markBattleReleased() override { rec("battleMgr._release"); }
    void endBattlePanel() override { rec("battle.onReturnEx"); }
    void closeAllPanels(bool force) override {
        rec(force ? "pnlMgr.closeAll true" : "pnlMgr.closeAll false");
    }
    void clearFullPanels() override { rec("fullPanelMgr.clear"); }
    void clearPopPanels() override { rec("popPanelMgr.clear"); }
    void clearAllPanels() override { rec("allPanelMgr.clear"); }
    void resetBars() override { rec("pnlMgr.resetData"); }
    void dataDelAll() override { rec("dataMgr.delAll"); }
    void gsoundStopAll() override { rec("gsound.stopAll"); }
    void gsoundUnloadAll() override { rec("gsound.unloadAll"); }
    void exitCityScene() override { rec("city.onExit"); }
    void clearLoginValues() override { rec("login values"); }
    void chatClearAll() override { rec("ChatMgr.ClearAllForChat"); }
    void clearUnionData() override { rec("clearUnionData"); }
    void specialHandlerClear() override { rec("specialHandlerMgr.clear"); }
    void removeSpriteFrames(std::string_view sheet) override {
        rec("removeSpriteFrames " + std::string(sheet));
    }
    void releaseUnusedSpriteFrames() override { rec("releaseUnusedSpriteFrames"); }
    void collectGarbage() override { rec("collectgarbage"); }
    void rebuildCfgIndexes() override { rec("cfg indexes"); }
    void switchScene(std::string_view name, const Value&) override { rec("switch " + std::string(name)); }
    void reloadEntry() override { rec("unRequrie + start"); }
    void exitProcess() override { rec("exit"); }

private:
    int rec(std::string s) {
        steps.push_back(std::move(s));
        return 0;
    }
    test::TestHost& host_;
    TargetPlatform platform_;
    PrintSink console_{[](std::string_view) {}};
    Define define_;
    GDisplay display_;
};

const std::vector<std::string> kLanguageSteps = {"deviceLanguageCode", "languageChosen en"};

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(GameApp, StartRunsInitInItsOrderThenTheLoginScene) {
    test::TestHost host("app-init");
    host.director.setFrameSize({1080, 2340});
    RecordingServices s(host);
    GameApp app(s);
    ASSERT_TRUE(app.start());
    const std::vector<std::string> expected = concat({
        {"platfomInit", "getAPKVerName", "deletePatchFolder", "showFrameStats on"},
        kLanguageSteps,
        {"netRpc.Init", "cfgMgr.load", "gsound.init", "switch login"},
    });
    EXPECT_EQ(s.steps, expected);
    EXPECT_TRUE(app.mdisplayfps) << "debug builds show the frame statistics";
    EXPECT_FALSE(app.isSaveElectricity());
    EXPECT_DOUBLE_EQ(host.director.getAnimationInterval(), 1.0 / 60);
    EXPECT_DOUBLE_EQ(s.gdisplay().height, 1560);
    EXPECT_DOUBLE_EQ(s.define().visibleSize.height, 1560);
    EXPECT_EQ(host.store->getStringForKey("APKVerName"), "1.0");
    EXPECT_EQ(host.store->getIntegerForKey("lang", -1), 0) << "the choice is stored";

    RecordingServices second(host);
    GameApp again(second);
    ASSERT_TRUE(again.start("city"));
    EXPECT_EQ(second.steps[2], "showFrameStats on") << "the same version deletes no patches";
    EXPECT_EQ(second.steps.back(), "switch city");
}

TEST(GameApp, AFailedTableLoadStopsStartUpBeforeTheScene) {
    test::TestHost host("app-init-fail");
    RecordingServices s(host);
    s.cfgFails = true;
    GameApp app(s);
    EXPECT_FALSE(app.start());
    EXPECT_EQ(s.steps.back(), "cfgMgr.load") << "no sound set-up, no scene switch";
}

TEST(GameApp, SoftRestartTearsDownInItsOrder) {
    test::TestHost host("app-soft");
    RecordingServices s(host);
    GameApp app(s);
    ASSERT_TRUE(app.start());
    s.steps.clear();
    app.restartSoft();
    const std::vector<std::string> expected = concat({
        {"netRpc.ClearAll", "netRpc.Close", "download.setCallBackFunc", "battleMgr._release",
         "battle.onReturnEx", "pnlMgr.closeAll true", "fullPanelMgr.clear", "popPanelMgr.clear",
         "allPanelMgr.clear", "pnlMgr.resetData", "dataMgr.delAll", "gsound.stopAll", "gsound.unloadAll",
         "city.onExit", "login values", "ChatMgr.ClearAllForChat", "clearUnionData"},
        kLanguageSteps,
        {"specialHandlerMgr.clear", "releaseUnusedSpriteFrames", "collectgarbage", "cfg indexes",
         "switch login"},
    });
    EXPECT_EQ(s.steps, expected);
}

TEST(GameApp, FullRestartTearsDownInItsOrderThenRunsTheEntryAgain) {
    test::TestHost host("app-reload");
    RecordingServices s(host);
    GameApp app(s);
    ASSERT_TRUE(app.start());
    s.steps.clear();
    app.restartReload();
    std::vector<std::string> expected = concat({
        {"pnlMgr.closeAll true", "fullPanelMgr.clear", "popPanelMgr.clear", "allPanelMgr.clear",
         "pnlMgr.resetData", "dataMgr.delAll", "gsound.stopAll", "gsound.unloadAll", "city.onExit",
         "login values", "netRpc.Close", "ChatMgr.ClearAllForChat", "clearUnionData"},
        kLanguageSteps,
        {"specialHandlerMgr.clear"},
    });
    for (std::string_view sheet : kReloadSheets)
        expected.push_back("removeSpriteFrames " + std::string(sheet));
    expected.insert(expected.end(), {"releaseUnusedSpriteFrames", "unRequrie + start"});
    EXPECT_EQ(s.steps, expected) << "no queue emptying, no downloader or battle step, no index rebuild";
}

TEST(GameApp, LanguageChangesTakeEffectAtTheSoftRestart) {
    test::TestHost host("app-lan");
    RecordingServices s(host);
    s.deviceCode = 2;  // a French device
    GameApp app(s);
    ASSERT_TRUE(app.start());
    EXPECT_EQ(app.getLan(), 0);
    EXPECT_EQ(app.getChatLan(), 21);
    EXPECT_EQ(host.store->getIntegerForKey("lang", -1), 0);

    app.setLan(20);
    EXPECT_EQ(app.getLan(), 0) << "without a restart the new language waits";
    EXPECT_EQ(host.store->getIntegerForKey("lang", -1), 20);
    host.store->setIntegerForKey("chatLanType", 1);
    app.restartSoft();
    EXPECT_EQ(app.getLan(), 20);
    EXPECT_EQ(app.getCurLanCode(), "zh_TW");
    EXPECT_EQ(app.getCurLanName(), "繁体中文");
    EXPECT_EQ(app.getChatLan(), 1) << "a stored chat language is taken once lang is set";

    s.steps.clear();
    app.setLan(21, true);
    EXPECT_EQ(host.store->getIntegerForKey("lang", -1), 20) << "21 is no UI language";
    EXPECT_EQ(app.getLan(), 20);
    EXPECT_EQ(app.getChatLan(), 1);
    EXPECT_EQ(s.steps.back(), "switch login") << "the restart ran";
}

TEST(GameApp, PowerSavingAndExit) {
    test::TestHost host("app-power");
    RecordingServices s(host);
    GameApp app(s);
    ASSERT_TRUE(app.start());
    app.setSaveElectricity(true);
    EXPECT_TRUE(app.isSaveElectricity());
    EXPECT_DOUBLE_EQ(host.director.getAnimationInterval(), 1.0 / 30);
    app.setSaveElectricity(false);
    EXPECT_DOUBLE_EQ(host.director.getAnimationInterval(), 1.0 / 60);
    app.exit();
    EXPECT_TRUE(host.director.isEndRequested());
    EXPECT_EQ(s.steps.back(), "exit");
}

}  // namespace
}  // namespace zq
