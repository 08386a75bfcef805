#include "game/ui/LayoutBinding.h"

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/ui/widget/LoadingBarEx.h"

namespace zq {

eng::Node* BoundChildren::get(std::string_view name) const {
    auto it = nodes_.find(name);
    if (it == nodes_.end()) return nullptr;
    return it->second.lock().get();
}

void iterChild(BoundChildren& root, eng::Node& widget, const TextLookup* text) {
    // A copy: localising never changes the tree, but a target may be the tree itself.
    const std::vector<eng::NodePtr> children = widget.getChildren();
    for (const eng::NodePtr& child : children) {
        if (!child->getName().empty()) root.set(child->getName(), child);
        // Only plain texts: button titles, bitmap-font labels and input fields keep their layout text.
        if (auto* label = dynamic_cast<eng::Text*>(child.get()); text && label && child->kind() == "Text") {
            if (!label->getString().empty() && text->isTextIdKey(label->getString()))
                label->setString(text->lan(label->getString()));
        }
        // A loading bar that carries a tip effect (its child tagged 99999) keeps the effect at its fill edge.
        if (auto* bar = dynamic_cast<eng::LoadingBar*>(child.get()); bar && bar->getChildByTag(kBindStopTag))
            LoadingBarEx::extend(*bar);
        if (child->getTag() == kBindStopTag || child->getCustomProperty() == kBindStopProperty) continue;
        iterChild(root, *child, text);
    }
}

void releaseChild(eng::Node& widget) {
    for (const eng::NodePtr& child : widget.getChildren()) {
        const std::string& property = child->getCustomProperty();
        if (property.rfind("spine", 0) != 0) continue;
        if (property.size() > 5 && property[5] != ':') continue;
        child->removeChildByName("nodeSpine", true);
    }
}

eng::LayoutLoad createWidget(const eng::LayoutReader& reader, std::string_view name, int loadType,
                             eng::Size visible) {
    eng::LayoutLoad load = reader.load(name);
    if (!load || loadType == 2) return load;
    load.root->setAnchorPoint({0, 0});
    load.root->setPosition(0, 0);
    load.root->setContentSize(visible);
    load.root->doLayout();
    return load;
}

}  // namespace zq
