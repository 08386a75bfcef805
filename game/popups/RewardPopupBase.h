#pragma once
// What the three reward popups share: the rules they read (over the panel's catalogue, store and texts),
// their grid and the tip a tapped cell shows.

#include <memory>

#include "engine/assets/Skeleton.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/data/RuleContext.h"
#include "game/popups/RewardGrid.h"
#include "game/rules/GiftOps.h"
#include "game/tutorial/GuideTips.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {

class RewardPopupBase : public Panel {
public:
    using Panel::Panel;

protected:
    void initGrid() {
        rules_ = std::make_unique<RuleContext>(*ctx().cfg, ctx().data, ctx().text, std::function<double()>{},
                                               std::function<const PushState*()>{}, ctx().log);
        grid_ = std::make_unique<RewardGrid>(ctx(), *rules_, [this](const Gift& gift, eng::Node& tapped) {
            showCommonInfoTipsByGift(*rules_, openFn(),
                                     GiftTipParams{.gift = gift, .node = &tapped, .nodeSize = {}, .pos = {}});
        });
    }
    OpenPanelFn openFn() const {
        return [this](std::string_view panel, PanelParams params) {
            if (ctx().panels) ctx().panels->open(panel, std::move(params));
        };
    }
    void endGuideStep() const { closeGuideTips(ctx().guideLines, ctx().director.getRunningScene()); }
    GiftList showList() const { return giftsFromValue(params().getTable("showList")); }

    std::unique_ptr<RuleContext> rules_;
    std::unique_ptr<RewardGrid> grid_;
};

}  // namespace zq
