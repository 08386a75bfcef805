#pragma once
// Moves the table of a shown panel (its "myTableView" child) straight to a content offset, the way a long
// fling would leave it: the scroll benchmarks of whole screens share it so each frame does the same work.

#include "engine/ui/ScrollView2D.h"
#include "game/ui/Panel.h"

namespace bench {

// `travelled` grows without end; the offset wraps inside `range` points. Nothing for a missing panel.
inline void scrollPanelTable(zq::Panel* panel, float travelled, int range) {
    if (!panel) return;
    eng::Node* list = panel->node().findChildByName("myTableView");
    if (!list) return;
    for (const auto& c : list->getChildren())
        if (auto* view = dynamic_cast<eng::ScrollView2D*>(c.get()))
            view->setContentOffset({0, -static_cast<float>(static_cast<int>(travelled) % range)});
}

}  // namespace bench
