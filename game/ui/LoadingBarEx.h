#pragma once
// LoadingBarEx and MoreLB: progress bars with an effect at their moving edge.
//
// LoadingBarEx keeps the layout's effect node (the bar's child tagged 99999) at the fill edge of a loading
// bar: at (p x w / 100, h / 2) for a bar filling from the left, ((100 - p) x w / 100, h / 2) from the
// right, shrunk to p / 20 below 20 % and hidden at 100 %. It polls the percent every 0.02 s while the bar is
// on the stage and moves the effect only when the percent changed; every entry on the stage places it
// again. The layout binding attaches it to every loading bar that has the tagged child.
//
// MoreLB is a bar of several segments laid end to end (the node's children tagged 1, 2, 3 ... up to the
// first missing tag), filled in order by changing their widths, with an optional effect animation at the
// fill edge. The segments and their full widths are taken once, when it is attached.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Controls.h"
#include "game/ui/widget/NodeComponent.h"

namespace zq {

class LoadingBarEx : public NodeComponent {
public:
    static constexpr std::string_view kComponent = "LoadingBarEx";
    static constexpr int kEffectTag = 99999;
    static constexpr float kWatchInterval = 0.02f;

    // Gives the bar this behaviour in place (once; again finds it) and returns the bar.
    static eng::LoadingBar& extend(eng::LoadingBar& bar);

    // Forgets the remembered percent and starts the watch again.
    void autoEffect();
    // Places the effect for the bar's current percent; a bar without the effect child is left alone.
    void onChange();

protected:
    void onEnter() override { autoEffect(); }
    void onExit() override { stopWatch(); }

private:
    void stopWatch();
    eng::LoadingBar* bar() const { return dynamic_cast<eng::LoadingBar*>(host()); }

    float last_ = -1;
    eng::Node::TimerId watch_ = 0;
};

class MoreLB : public NodeComponent {
public:
    static constexpr std::string_view kComponent = "MoreLB";
    // Makes the effect animation `name` playing `actName` (the toolkit's animation loader), or null.
    using EffectMaker = std::function<eng::NodePtr(std::string_view name, std::string_view actName)>;

    // Attaches the behaviour to the node, runs init and then setPer(0), and returns the node's MoreLB.
    static MoreLB& extend(eng::Node& target, std::string_view eff = {}, std::string_view actName = {},
                          const EffectMaker& makeEffect = {});

    // Collects the segments and their widths; with an effect name, makes the effect and adds it to the node.
    void init(std::string_view eff, std::string_view actName, const EffectMaker& makeEffect);
    // Fills the bar to `per` percent, clamped into 0..100; nothing without segments.
    void setPer(float per);

    const std::vector<eng::WeakNode>& barList() const { return barList_; }
    const std::vector<float>& lenList() const { return lenList_; }
    float allLen() const { return allLen_; }
    eng::Node* eff() const { return eff_.lock().get(); }

private:
    std::vector<eng::WeakNode> barList_;
    std::vector<float> lenList_;
    float allLen_ = 0;
    eng::WeakNode eff_;
};

}  // namespace zq
