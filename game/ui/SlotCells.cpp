/*
 * Moves one named part out of a freshly loaded template into a slot, and finds it again by its new
 * name on later calls.
 */
#include "game/ui/SlotCells.h"

#include "game/ui/ResLoaders.h"

namespace zq {

eng::Widget* slotCell(const PanelContext& ctx, eng::Node* slot, std::string_view templ, std::string_view root,
                      std::string_view name, float scale) {
    if (!slot) return nullptr;
    if (auto* have = dynamic_cast<eng::Widget*>(slot->getChildByName(name))) return have;
    eng::LayoutLoad load = createWidget(ctx.layouts, templ);
    if (!load) return nullptr;
    auto* cell = dynamic_cast<eng::Widget*>(load.root->findChildByName(root));
    if (!cell) return nullptr;
    // Holds a reference across the move, since the cell leaves its old parent before the slot
    // takes it.
    auto keep = cell->shared_from_this();
    cell->removeFromParent(false);
    cell->setName(std::string(name));
    cell->setAnchorPoint({0.5f, 0.5f});
    cell->setScale(scale);
    cell->setPosition(0, 0);
    slot->addChild(keep);
    return cell;
}

}  // namespace zq
