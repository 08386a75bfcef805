/*
 * Carries out start-up, language choice, frame-rate switching and the restarts as ordered calls on
 * the AppServices reference, keeping only a few results itself. start runs init and switches scene
 * only if it succeeds; init in turn runs initDisplay and initLan and stops at the first failure.
 * Both restarts share closeEveryPanel and dropPlayerState, then call initLan again, so the
 * languages are chosen afresh from the stored settings.
 */
#include "game/app/GameApp.h"

#include "engine/platform/KeyValueStore.h"
#include "game/core/AppVersion.h"
#include "game/core/Language.h"

namespace zq {

bool GameApp::start(std::string_view sceneName, const Value& sceneParam) {
    if (!init()) return false;
    s_.switchScene(sceneName.empty() ? "login" : sceneName, sceneParam);
    return true;
}

Status GameApp::init() {
    mdisplayfps = s_.release() != 1;
    platformLogin = s_.platfomInit();
    checkAppVersion(s_.settings(), s_.getAPKVerName(), [this] { s_.deletePatchFolder(); });
    // The intervals have to be set before initDisplay, which calls setSaveElectricity(false) and
    // so hands mfps to the director.
    mfps = kNormalInterval;
    minMfps = kSavingInterval;
    curMfps = mfps;
    if (Status display = initDisplay(); !display) {
        // A display failure is reported here because initDisplay only returns it; a cfgLoad
        // failure below is passed on without a second report.
        s_.reportError(display.error().message);
        return display;
    }
    initLan();
    s_.netRpcInit();
    if (Status cfg = s_.cfgLoad(); !cfg) return cfg;
    s_.gsoundInit();
    return {};
}

Status GameApp::initDisplay() {
    Result<GDisplay> metrics =
        initResolution(s_.director(), Define::uiDesignWidth, Define::uiDesignHeight, s_.console());
    if (!metrics) return metrics.error();
    s_.gdisplay() = metrics.value();
    s_.showFrameStats(mdisplayfps);
    setSaveElectricity(false);
    setDefineDisplay(s_.define(), s_.director(), s_.platform());
    return {};
}

void GameApp::initLan() {
    eng::KeyValueStore& settings = s_.settings();
    const int64_t storedLang = settings.getIntegerForKey(kLangKey, kLanUnset);
    const int64_t storedChat = settings.getIntegerForKey(kChatLanKey, kLanUnset);
    const int device = s_.deviceLanguageCode();
    // The native language text only tells the two Chinese apart.
    const std::string sdk =
        storedLang == kLanUnset && device == kLanChinese ? s_.getSdkLanguage() : std::string();
    const LanChoice choice =
        chooseLanguages(storedLang, storedChat, device, sdk, s_.platform() == TargetPlatform::Windows);
    lanType = choice.lanType;
    chatLanType = choice.chatLanType;
    // Unless it is kChatLanOther, the choice is written back, so the next run of initLan finds it
    // stored. The restart argument must stay false: restartSoft calls initLan, so true here would
    // recurse without end.
    setLan(lanType, false);
    s_.languageChosen(getCurLanCode());
}

void GameApp::setLan(int64_t code, bool restart) {
    // Only the storing is skipped for this code; a requested restart still happens. lanType does
    // not change here but when initLan next reads the settings.
    if (code != kChatLanOther) {
        s_.settings().setIntegerForKey(kLangKey, code);
        s_.settings().flush();
    }
    if (restart) restartSoft();
}

std::string_view GameApp::getCurLanName() const {
    return getLanName(lanType);
}
std::string_view GameApp::getCurLanCode() const {
    return getLanCode(lanType);
}

void GameApp::closeEveryPanel() {
    s_.closeAllPanels(true);
    s_.clearFullPanels();
    s_.clearPopPanels();
    s_.clearAllPanels();
    s_.resetBars();
}

void GameApp::dropPlayerState() {
    s_.dataDelAll();
    s_.gsoundStopAll();
    s_.gsoundUnloadAll();
    s_.exitCityScene();
    s_.clearLoginValues();
}

void GameApp::restartSoft() {
    s_.netRpcClearAll();
    s_.netRpcClose();
    s_.removeDownloadCallback();
    s_.markBattleReleased();
    s_.endBattlePanel();
    closeEveryPanel();
    dropPlayerState();
    s_.chatClearAll();
    s_.clearUnionData();
    initLan();
    s_.specialHandlerClear();
    s_.releaseUnusedSpriteFrames();
    s_.collectGarbage();
    s_.rebuildCfgIndexes();
    s_.switchScene("login", Value());
}

void GameApp::restartReload() {
    closeEveryPanel();
    dropPlayerState();
    s_.netRpcClose();
    s_.chatClearAll();
    s_.clearUnionData();
    initLan();
    s_.specialHandlerClear();
    for (std::string_view sheet : kReloadSheets) s_.removeSpriteFrames(sheet);
    s_.releaseUnusedSpriteFrames();
    s_.reloadEntry();
}

void GameApp::exit() {
    s_.director().end();
    s_.exitProcess();
}

void GameApp::setSaveElectricity(bool on) {
    curMfps = on ? minMfps : mfps;
    s_.director().setAnimationInterval(curMfps);
}

}  // namespace zq
