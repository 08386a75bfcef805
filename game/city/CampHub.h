#pragma once
// What the hub sub-menus and the faction district screens reach of the game: the rules, the chat cache
// (lender names), the unlock rule and dispatcher, the tutorial, the bonds and boss push state, the router
// and the red dots of the tiles and faction tabs. registerCityFeature fills one; a hook left empty
// answers no dot and opens nothing.

#include <functional>
#include <memory>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class FeatureOffers;

class ChatMgr;
class FuncDispatcher;
class GuideLines;
class RuleContext;
struct PushState;

// The camp's lending button: shown while the offer stands and says the lending is open; a tap opens the
// lending page. Offered by the feature the lent heroes belong to (the dispatch missions).
class CampLendingOffer {
public:
    virtual ~CampLendingOffer() = default;
    virtual bool lendingOpen() const = 0;
    virtual void openLending() const = 0;
};

struct CampHubHooks {
    const RuleContext* rules = nullptr;
    const ChatMgr* chat = nullptr;
    const FuncDispatcher* funcs = nullptr;
    GuideLines* guideLines = nullptr;
    std::function<PushState*()> push = {};
    // The fetch-then-open router.
    std::function<void(std::string_view name, const Value& params)> openPnl = {};
    // A menu tile's red dot, by the tile's function type.
    std::function<bool(FuncType tile)> tileDot = {};
    // The faction tabs' dots.
    std::function<bool(int64_t force)> campRed = {};
    std::function<bool(int64_t force)> campBossRed = {};
    // Closes any tutorial tip on screen.
    std::function<void()> closeGuideTips = {};
    // The lending button's CampLendingOffer, looked up when used.
    const FeatureOffers* offers = nullptr;
};

// menuLayer1 to 3, campBuild, campBuildPop01 and techUpPop over these hooks (none: hooks that do nothing).
// The first registration of a name stands.
void registerCampPanels(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks);

// Each panel's own registration, called by registerCampPanels.
void registerMenuLayer1(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks);
void registerMenuLayer2(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks);
void registerMenuLayer3(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks);
void registerCampBuild(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks);
void registerCampBuildPop01(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks);
void registerTechUpPop(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks);

}  // namespace zq
