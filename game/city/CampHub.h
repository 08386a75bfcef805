#pragma once
// What the hub sub-menus and the faction district screens reach of the game: the rules, the chat cache
// (lender names), the unlock rule and dispatcher, the tutorial, the bonds and boss push state, the router
// and the red dots of the tiles and faction tabs. registerCityFeature implements them over the Game's
// services; NoCampHubHooks answers for a registry without them.

#include <memory>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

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

class CampHubHooks {
public:
    virtual ~CampHubHooks() = default;
    // The rules; null: no step is checked, no unlock holds and the rule-drawn parts stay as laid out.
    virtual const RuleContext* rules() const = 0;
    // The chat cache, for the lenders' names; null: none known.
    virtual const ChatMgr* chat() const = 0;
    // The unlock rule and the function buttons' taps; null: the rules' own unlock check, no tap.
    virtual const FuncDispatcher* funcs() const = 0;
    // The tutorial driver; null: no step.
    virtual GuideLines* guideLines() const = 0;
    // The bonds and boss push state; null: none yet.
    virtual PushState* push() const = 0;
    // The fetch-then-open router.
    virtual void openPnl(std::string_view name, const Value& params) const = 0;
    // A menu tile's red dot, by the tile's function type.
    virtual bool tileDot(FuncType tile) const = 0;
    // The faction tabs' dots.
    virtual bool campRed(int64_t force) const = 0;
    virtual bool campBossRed(int64_t force) const = 0;
    // Closes any tutorial tip on screen.
    virtual void closeGuideTips() const = 0;
    // The lending button's offer, looked up when used; null: the button hides.
    virtual const CampLendingOffer* lending() const = 0;
};

// Nothing found, no dot, nothing opens.
class NoCampHubHooks final : public CampHubHooks {
public:
    const RuleContext* rules() const override { return nullptr; }
    const ChatMgr* chat() const override { return nullptr; }
    const FuncDispatcher* funcs() const override { return nullptr; }
    GuideLines* guideLines() const override { return nullptr; }
    PushState* push() const override { return nullptr; }
    void openPnl(std::string_view, const Value&) const override {}
    bool tileDot(FuncType) const override { return false; }
    bool campRed(int64_t) const override { return false; }
    bool campBossRed(int64_t) const override { return false; }
    void closeGuideTips() const override {}
    const CampLendingOffer* lending() const override { return nullptr; }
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
