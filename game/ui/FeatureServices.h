#pragma once
// FeatureServices: what a Game lends the registration functions of every feature folder beside the panel
// factory: the router, the panel manager, the request builders, the rules (catalogue, store, words and
// server clock), the per-user settings, the features' own state, the shared bars, the store's red-dot
// events, the tutorial, and the table of what the features and the Game offer one another
// (FeatureOffers.h; the Game's own offers are in HostOffers.h). The Game builds one before the features
// register and keeps it for its life, so what a registration captures of it lasts as long as the panels
// and hooks it registers.

#include "game/ui/FeatureOffers.h"

namespace zq {

class FeatureStates;
class PanelRouter;
class RedDotEvents;
class RuleContext;
class ScreenBars;
class TutorialService;
class UserSettings;
class pnlMgr;
struct GameApis;

struct FeatureServices {
    // openPnl: the features that open from fresh server data.
    PanelRouter& router;
    // The panel manager: panels by name, the bottom pages and the panel context.
    pnlMgr& panelMgr;
    GameApis& requests;
    const RuleContext& rules;
    UserSettings& settings;
    // What each feature keeps between its screens and pushes, one object per type of its own.
    FeatureStates& states;
    // The bars every page carries: the red points their tabs and corner menus ask for, and their redraw.
    ScreenBars& bars;
    // The red-dot events of the store, on which a feature recomputes its cached dots.
    RedDotEvents& redDotEvents;
    // The steps a screen asks for.
    TutorialService& tutorial;
    // What one feature offers another, by interface.
    FeatureOffers& offers;
};

}  // namespace zq
