#pragma once
// FeatureServices: what a Game lends the registration functions of its feature folders beside the panel
// factory: the router, the function locks, the tutorial, the push state, the per-user settings, the request
// builders, the rules (catalogue, store, words and server clock), the chat and union managers several
// features read, the UI language, the features' own state, the shared bars, the store's red-dot events and
// the go buttons' jumps. The Game builds one before the features register and keeps it for its
// life, so what a registration captures of it lasts as long as the panels and hooks it registers.

#include <cstdint>
#include <functional>

namespace zq {

class ChatMgr;
class FeatureStates;
class GuideLines;
class PanelRouter;
class RedDotEvents;
class RuleContext;
class ScreenBars;
class TutorialService;
class UserSettings;
class Value;
class newHeroMgr;
struct BattleHost;
struct GameApis;
struct PushState;
struct TaskJumpEnv;
struct UnionMgr;

struct FeatureServices {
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

    // Battle, arena, labyrinth, hero and summon:
    // What the fight playback reaches of the Game beyond these services (BattleFeature.h).
    std::function<BattleHost()> battleHost = {};
    // Plays a fight report as a showcase (the hero trial); false when nothing can play it.
    std::function<bool(const Value& rawReport)> playShowcase = {};
    // The page moves: back to the city page, the bottom bar's layer of a tag, a function's button tapped.
    std::function<void()> goToCityPage = {};
    std::function<void(int64_t bottomTag)> showLayerByBottomTag = {};
    std::function<void(int64_t funcType)> clickFuncButton = {};
    // The new-hero marks; null while no network layer is wired.
    std::function<newHeroMgr*()> newHeroes = {};
    // The mall on its gold-pack tab.
    std::function<void()> openDiamondShop = {};
};

}  // namespace zq
