#pragma once
// PanelFactory: how a panel name becomes a panel object. Each feature folder registers its panels in its
// one registration function, which the Game calls with the FeatureRegistry:
//
//     void registerHeroFeature(FeatureRegistry& r) {
//         r.panels.add<heroList>("heroList");
//         r.panels.add<heroInfo>("heroInfo");
//     }
//
// A panel opens only when both its popInfo row and its factory exist. What else a feature brings (routes,
// push subscriptions, red dots, its registrations elsewhere) goes into the same registry.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/OwnerHandle.h"
#include "game/ui/FeatureRows.h"
#include "game/ui/FuncTypeRow.h"
#include "game/ui/JumpRows.h"
#include "game/ui/RouteRow.h"

namespace zq {

class Panel;
struct FeatureServices;
struct PanelContext;
struct PushEvents;
struct PushState;

class PanelFactory {
public:
    using Make = std::function<std::shared_ptr<Panel>(PanelContext&)>;

    // A name registered twice keeps its first factory and answers false.
    bool add(std::string name, Make make);
    template <class T>
    bool add(std::string name) {
        return add(std::move(name),
                   [](PanelContext& ctx) -> std::shared_ptr<Panel> { return std::make_shared<T>(ctx); });
    }
    const Make* find(std::string_view name) const;
    std::vector<std::string> names() const;
    size_t size() const { return makers_.size(); }

private:
    std::map<std::string, Make, std::less<>> makers_;
};

// A red dot a feature lights for its function type (its tile on a hub menu), worked out at each ask.
struct RedDotSource {
    int64_t funcType = 0;
    std::function<bool()> lit = {};
};

// What a feature subscribes to among the push handlers' events, run once the Game's network layer is built.
// The handles it adds to `keep` go with that layer, and its subscriptions with them.
using PushHookSetup =
    std::function<void(PushEvents& events, PushState& state, std::vector<OwnerHandle>& keep)>;

// What a feature folder hands the Game: its panels, its ways in (routes, function types, task and goal
// jumps), its push hooks, its red dots and the handles of what it registered in the Game's neighbours. The
// Game adds the ways in to its router, function dispatcher and jump table, keeps the push hooks and red dots
// for its life and drops the handles when it goes, before the managers they refer to. A feature adds its
// ways in from its own folder: each row keeps the file it was added from.
struct FeatureRegistry {
    PanelFactory& panels;
    FeatureRows<RouteRow> routes = {};
    FeatureRows<FuncTypeRow> funcTypes = {};
    FeatureRows<TaskJumpRow> taskJumps = {};
    FeatureRows<InvestJumpRow> investJumps = {};
    // The Game's services (FeatureServices.h); null where a test registers panels alone, which then get
    // hooks that do nothing.
    const FeatureServices* services = nullptr;
    std::vector<PushHookSetup> pushHooks = {};
    std::vector<RedDotSource> redDots = {};
    std::vector<OwnerHandle> owned = {};
};

}  // namespace zq
