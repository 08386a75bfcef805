#pragma once
// The shown rows of an arena list ("item" cells of its table) in their order on the screen, top first; the
// screen tests and the end-to-end road read the lists through it.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/ui/ScreenDriver.h"

namespace zq::test {

inline std::vector<eng::Node*> arenaRows(const ScreenDriver& screen, const std::string& panel) {
    std::vector<eng::Node*> out;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        for (const auto& c : n.getChildren()) {
            if (c->getName() == "item" && c->isVisible())
                out.push_back(c.get());
            else
                walk(*c);
        }
    };
    if (eng::Node* root = screen.find(panel)) walk(*root);
    std::sort(out.begin(), out.end(), [](eng::Node* a, eng::Node* b) {
        return a->convertToWorldSpace({0, 0}).y > b->convertToWorldSpace({0, 0}).y;
    });
    return out;
}

}  // namespace zq::test
