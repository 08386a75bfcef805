#pragma once
// PanelFactory: how a panel name becomes a panel object. Each feature folder registers its panels in its
// one registration function, which the Game calls with the FeatureRegistry:
//
//     void registerHeroFeature(FeatureRegistry& r) {
//         r.panels.add<heroList>("heroList");
//         r.panels.add<heroInfo>("heroInfo");
//     }
//
// A panel opens only when both its popInfo row and its factory exist.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/RouteRow.h"

namespace zq {

class Panel;
struct PanelContext;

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

// What a feature folder hands the Game: its panels and its routes (and, as they come, its push hooks). The
// Game adds the routes to its router's table once the features are registered.
struct FeatureRegistry {
    PanelFactory& panels;
    std::vector<RouteRow> routes = {};
};

}  // namespace zq
