#pragma once
// FeatureServices: what a Game lends the registration functions of its feature folders beside the panel
// factory: the router, the function locks, the tutorial, the push state, the per-user settings, the request
// builders, the rules (catalogue, store, words and server clock), the chat and union managers several
// features read, the UI language, the features' own state, the shared bars, the store's red-dot events and
// the go buttons' jumps; then, in blocks by the features that read them, what the campaign, chat, mail and
// friends, the city hub, the scenes, the help popup, the bars and the cells, and the fights and hero screens
// reach of the Game. The Game builds one before the features register and keeps it for its life, so what a
// registration captures of it lasts as long as the panels and hooks it registers.
//
// Sections
//   What every feature may read
//   The campaign, chat, mail and friends
//   The city hub, the login scene, the help popup, the bars and the cells
//   Battle, arena, labyrinth, hero and summon

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class KeyValueStore;
}  // namespace eng

namespace zq {

class CellEnv;
class ChatMgr;
class FeatureStates;
class FuncDispatcher;
class GameScene;
class GuideLines;
class MailMgr;
class HelpPages;
class NotEnoughTips;
class PanelRouter;
class Random;
class RedDotEvents;
class RuleContext;
class ScreenBars;
class TutorialService;
class UserSettings;
class Value;
class newHeroMgr;
class pnlMgr;
struct BattleHost;
struct CityDotSources;
struct GameApis;
struct PushState;
struct TaskJumpEnv;
struct UnionMgr;

struct FeatureServices {
    // ---- What every feature may read ----------------------------------------------------------------------
    // openPnl: the features that open from fresh server data.
    PanelRouter& router;
    // The function-unlock rule, and the tip that names the stage opening a shut function.
    std::function<bool(int64_t funcType)> isUnlocked;
    std::function<void(int64_t funcType)> showUnlockTip;
    // The steps a screen asks for: the Game's tutorial driver, and the same as a service.
    GuideLines& guideLines;
    TutorialService& tutorial;
    // Ends the step on screen and removes a stray highlight from the running scene.
    std::function<void()> closeGuideTips;
    // The push handlers' state; null while no network layer is wired.
    std::function<PushState*()> push;
    UserSettings& settings;
    GameApis& requests;
    const RuleContext& rules;
    // Friends' and union members' names and the friend list.
    ChatMgr& chat;
    // The union's reminders and where its member actions are reported.
    UnionMgr& unionMgr;
    // The UI language number (0, 1 or 20).
    std::function<int64_t()> uiLan;
    // What each feature keeps between its screens and pushes, one object per type of its own.
    FeatureStates& states;
    // The bars every page carries: the red points their tabs and corner menus ask for, and their redraw.
    ScreenBars& bars;
    // The store's red-dot events, on which a feature recomputes its cached dots.
    RedDotEvents& redDotEvents;
    // What the go buttons of tasks and investments jump to (TaskJumps.h). It reaches into the city, the
    // campaign, the shops and the union, so the application builds it.
    std::function<TaskJumpEnv()> taskJumps;

    // ---- The campaign, chat, mail and friends -------------------------------------------------------------
    // A function button's tap: its feature when unlocked, its unlock tip otherwise (the campaign's buttons).
    std::function<void(int64_t funcType)> clickFuncType;
    // A function's feature opened as its street building opens it (the chat's way into the union).
    std::function<void(int64_t funcType)> openStreetFunc;
    // The chat language (0 en, 1 cn, 20 tw, 21 other) and the device's language code a translation asks for.
    std::function<int64_t()> chatLan;
    std::function<std::string()> deviceLang;
    // A hero's shown name (none without its row), and the friend button's news (applications, points, loans).
    std::function<std::optional<std::string>(int64_t heroId)> heroName;
    std::function<bool()> friendNews;
    // The mailbox: its mails and unread count.
    MailMgr& mail;
    // The native layer: the installed app version, the clipboard and the browser.
    std::function<std::string()> apkVersion;
    std::function<void(const std::string& text)> copyToClipboard;
    std::function<void(const std::string& url)> openUrl;
    // The community page the welcome mail's button opens (a setting).
    std::function<std::string()> communityUrl;

    // ---- The city hub, the login scene, the help popup, the bars and the cells ----------------------------
    // The city hub is its overlay, camp menus and scene; the cells come with the not-enough tips.
    // The panel manager: the panel context the city map and the corner taps use, and panels by name.
    pnlMgr& panelMgr;
    // Every way into a function by its type: the hub tiles and the not-enough tips' go buttons.
    FuncDispatcher& funcs;
    // The game's seeded draws (the city's bubbles, cars and ambient timers), so tests repeat.
    Random& random;
    // Adds a scene to the Game's scene table under its name.
    std::function<void(std::string name, std::function<std::shared_ptr<GameScene>(const Value& params)> make)>
        addScene;
    // Whether a tutorial animation plays on screen (the city map's lock line snaps back then).
    std::function<bool()> isPlayingGuideAnim;
    // The help popup's pages, read on first use and kept through soft restarts.
    const HelpPages& helpPages;
    // The standard cells' and the not-enough tips' hooks into the features.
    CellEnv& cells;
    NotEnoughTips& notEnough;
    // The device's own settings, one for every account on it (the blood setting).
    eng::KeyValueStore& deviceSettings;
    // What the city's red dots read of the game (several features' dot states and the push state).
    std::function<CityDotSources()> cityDots;
    // A hub tile's red dot as the feature folders registered it; false for a tile none lights.
    std::function<bool(int64_t funcType)> featureRedDot;
    // The number of unread mails.
    std::function<int64_t()> unreadMails;
    // Takes back the borrowed heroes whose loan ran out (the city overlay's refresh).
    std::function<void()> checkLoansExpired;
    // The native layer: the account's user info, and an event of the start-up funnel.
    std::function<void()> getUserInfo;
    std::function<void(const std::string& key)> recordEvent;
    // The native login's push-token flag (nullopt: no answer yet), its token, and the token's way to the
    // game server (nothing without a network layer).
    std::function<std::optional<bool>()> haveGoogleFcm;
    std::function<void(bool have)> setHaveGoogleFcm;
    std::function<std::string()> googlefcm;
    std::function<void(const std::string& token)> sendPushToken;

    // ---- Battle, arena, labyrinth, hero and summon --------------------------------------------------------
    // What the fight playback reaches of the Game beyond these services (BattleFeature.h).
    std::function<BattleHost()> battleHost = {};
    // Plays a fight report as a showcase (the hero trial); false when nothing can play it.
    std::function<bool(const Value& rawReport)> playShowcase = {};
    // Back to the city page (a bottom page is panelMgr's, a function's button clickFuncType above).
    std::function<void()> goToCityPage = {};
    // The new-hero marks; null while no network layer is wired.
    std::function<newHeroMgr*()> newHeroes = {};
    // The mall on its gold-pack tab, over the page it is asked from or from the city page.
    std::function<void()> openDiamondShop = {};
    std::function<void()> goToDiamondShop = {};
};

}  // namespace zq
