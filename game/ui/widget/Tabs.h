#pragma once
// Tabs: a container of check boxes in a layout made into a tab group. At most one tab selected, the click
// sound "32005" on every tap before anything else, a select callback and select and cancel effects, an
// optional selected-look child (tag 1001) that gives a selected tab its look, and optionally a group in
// which a second tap on the selected tab clears the selection.
//
// A tab's identity is its check box's tag (whole numbers from 1; 0 means no tab). In mode 1 the tabs are
// the container's direct check boxes, in child order; in mode 2 the container's child at position i (from
// 1) holds the tab, its child tagged i. A tap calls onSelect with params {isTouch = true}; a screen's own
// setTab passes what it likes (usually nothing), so a screen can tell a tap from its own selection. The
// container's node tag is the tag of the last tab tapped. Callbacks follow the child order: the cancel
// effects of the tabs before the chosen one run before its onSelect, those after it after its
// onSelectEffect.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/Controls.h"
#include "game/core/GSound.h"
#include "game/core/Value.h"
#include "game/ui/widget/NodeComponent.h"

namespace zq {

class Tabs : public NodeComponent {
public:
    static constexpr std::string_view kComponent = "Tabs";
    static constexpr int kSelectedLookTag = 1001;
    static constexpr std::string_view kClickEffect = "32005";

    using SelectFn = std::function<void(int tag, const Value& params)>;
    using EffectFn = std::function<void(eng::CheckBox& tab, const Value& params)>;

    struct Settings {
        SelectFn onSelect = {};
        EffectFn onSelectEffect = {};
        EffectFn onCancelEffect = {};
        int mode = 1;
        bool isCanCancel = false;
        GSound* sound = nullptr;  // the click sound of taps
    };

    // Attaches the behaviour to the container (once; again finds it).
    static Tabs& extend(eng::Node& container);

    // Keeps the settings and installs a listener on every tab, replacing its earlier one.
    void init(Settings settings);
    // Selects the tabs tagged `tag` and unselects the others; noCall changes only the states. Nothing before
    // init or in a mode other than 1 and 2.
    void setTab(int tag, bool noCall = false, const Value& params = Value());

    // The tabs in order (mode 1: the direct check boxes; mode 2: each child's check box tagged by position).
    std::vector<std::shared_ptr<eng::CheckBox>> tabs() const;
    bool isInit() const { return init_; }

private:
    void onTabEvent(eng::CheckBox& tab, eng::CheckBoxEvent event);
    void applyLook(eng::CheckBox& tab, bool selected) const;

    Settings settings_;
    bool init_ = false;
};

}  // namespace zq
