/*
 * Blocks touches under a node by adding a named child whose listener claims them, and unblocks by
 * stripping the listeners and removing the child.
 */
#include "game/ui/ShieldLayer.h"

#include "engine/core/EventDispatcher.h"
#include "engine/ui/Widget.h"
#include "game/core/Define.h"

namespace zq {

void openShieldLayer(eng::Node& node, std::string_view name) {
    if (node.getChildByName(name)) return;
    auto shield = eng::Widget::create();
    auto listener = eng::TouchListener::create();
    listener->setSwallowTouches(true);
    // Claims each touch without testing its position, since the shield is given no size.
    listener->onTouchBegan = [](const eng::Touch&) { return true; };
    shield->addEventListener(listener);
    node.addChild(shield, ShieldLayerZOrder, std::string(name));
}

void closeShieldLayer(eng::Node& node, std::string_view name) {
    eng::Node* shield = node.getChildByName(name);
    if (!shield) return;
    shield->removeAllEventListeners();
    node.removeChild(shield, true);
}

}  // namespace zq
