/*
 * Turns taps and setTab calls into one selection pass over the container's check boxes. init must
 * run first: it stores the settings and hooks the tabs it finds, whose events go through
 * onTabEvent to setTab. The tabs are gathered from the container again on each pass, so no cached
 * list can go stale.
 */
#include "game/ui/widget/Tabs.h"

namespace zq {

Tabs& Tabs::extend(eng::Node& container) {
    return attachComponent<Tabs>(container);
}

std::vector<std::shared_ptr<eng::CheckBox>> Tabs::tabs() const {
    std::vector<std::shared_ptr<eng::CheckBox>> out;
    eng::Node* container = host();
    if (!container) return out;
    int position = 0;
    for (const eng::NodePtr& child : container->getChildren()) {
        // Component nodes sit among the children but take no position: with children A, component,
        // B, mode 2 looks in B for tag 2.
        if (isComponentNode(*child)) continue;
        ++position;
        if (settings_.mode == 2) {
            if (auto* tab = dynamic_cast<eng::CheckBox*>(child->getChildByTag(position)))
                out.push_back(std::static_pointer_cast<eng::CheckBox>(tab->shared_from_this()));
        } else if (auto tab = std::dynamic_pointer_cast<eng::CheckBox>(child)) {
            out.push_back(std::move(tab));
        }
    }
    return out;
}

void Tabs::init(Settings settings) {
    settings_ = std::move(settings);
    if (settings_.mode != 2) settings_.mode = 1;
    init_ = true;
    // Held weakly, so a tab that outlives the component ignores its events. Tabs added to the
    // container later get no listener until init runs again.
    std::weak_ptr<eng::Node> weak = shared_from_this();
    for (const auto& tab : tabs()) {
        tab->addEventListener([weak](eng::CheckBox& sender, eng::CheckBoxEvent event) {
            auto self = std::static_pointer_cast<Tabs>(weak.lock());
            if (self) self->onTabEvent(sender, event);
        });
    }
}

void Tabs::onTabEvent(eng::CheckBox& tab, eng::CheckBoxEvent event) {
    auto keep = shared_from_this();
    if (settings_.sound) settings_.sound->playEffect(Value(std::string(kClickEffect)));
    const Value touched = Value::record({{"isTouch", Value(true)}});
    if (event == eng::CheckBoxEvent::Selected) {
        if (eng::Node* container = host()) container->setTag(tab.getTag());
        setTab(tab.getTag(), false, touched);
        return;
    }
    // A tap on the selected tab.
    if (settings_.mode == 1 && settings_.isCanCancel) {
        if (eng::Node* container = host()) container->setTag(tab.getTag());
        setTab(0, false, touched);
        return;
    }
    // The tap cannot cancel the selection here, so the selected state is put back without running
    // any select or cancel callback.
    tab.setSelected(true);
}

void Tabs::applyLook(eng::CheckBox& tab, bool selected) const {
    eng::Node* look = tab.getChildByTag(kSelectedLookTag);
    if (!look) return;
    look->setVisible(selected);
    tab.setBackgroundVisible(!selected);
    if (!selected) {
        tab.setTouchEnabled(true);
    } else {
        // A selected tab that cannot be cancelled takes no touch until another is chosen. Tabs
        // without the look child returned above and stay touchable.
        tab.setTouchEnabled(settings_.mode == 1 && settings_.isCanCancel);
    }
}

void Tabs::setTab(int tag, bool noCall, const Value& params) {
    if (!init_ || (settings_.mode != 1 && settings_.mode != 2)) return;
    auto keep = shared_from_this();
    // Callbacks may change the settings; this pass keeps the ones it started with.
    const Settings s = settings_;
    for (const auto& tab : tabs()) {
        const bool selected = tab->getTag() == tag;
        tab->setSelected(selected);
        // The cancel effect runs on tabs that were not selected before, too: with tabs 1 to 3,
        // setTab(2) cancels both 1 and 3.
        if (!noCall) {
            if (selected) {
                if (s.onSelect) s.onSelect(tab->getTag(), params);
                if (s.onSelectEffect) s.onSelectEffect(*tab, params);
            } else if (s.onCancelEffect) {
                s.onCancelEffect(*tab, params);
            }
        }
        applyLook(*tab, selected);
    }
    // Tag 0 matches no tab, so the loop has unselected them all and the screen hears of it once,
    // here.
    if (tag == 0 && s.isCanCancel && !noCall && s.onSelect) s.onSelect(0, params);
}

}  // namespace zq
