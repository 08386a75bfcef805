// unionBossFirst {data (the boss's best record), bossName, bossType}: who dealt the union's best damage to
// the boss in one fight and the extra reward of its tier, or a call to attack while nobody holds it.

#include "engine/ui/Text.h"
#include "game/chat/ChatRules.h"
#include "game/config/CfgMgr.h"
#include "game/rules/UnionRules.h"
#include "game/ui/Panel.h"
#include "game/union/UnionFeature.h"

namespace zq {
namespace {

class unionBossFirst final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        content_ = bind<eng::Text>("lblContent");
        reward1_ = bind<eng::Text>("number01");
        reward2_ = bind<eng::Text>("number02");
        bar1_ = bind<eng::Widget>("bar01");
        bar2_ = bind<eng::Widget>("bar01_0");
        if (auto* t = bind<eng::Text>("buyText")) t->setString(ctx().lan("确定"));
        onTap("btnBuy", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        if (!ctx().cfg) return;
        const UnionBossBest best = unionBossBest(*ctx().cfg, params().get("data"), params().getInt("bossType"));
        const std::string boss = params().getString("bossName");
        reward1_->setString(std::to_string(best.reward1));
        reward2_->setString(std::to_string(best.reward2));
        if (content_)
            content_->setString(
                best.holder ? ctx().text.lan("当前{1}单场对{2}造成最高累计伤害{3},活动结束后你可额外领取到的奖励是：",
                                             {Value(plainUtf8(*best.holder)), Value(boss),
                                              Value(std::to_string(best.score))})
                            : ctx().text.lan("请尽快攻打{1},活动结束后可领取额外奖励", {Value(boss)}));
        for (eng::Widget* bar : {bar1_, bar2_})
            if (bar) bar->setVisible(best.holder.has_value());
    }

private:
    eng::Text* content_ = nullptr;
    eng::Text* reward1_ = nullptr;
    eng::Text* reward2_ = nullptr;
    eng::Widget* bar1_ = nullptr;
    eng::Widget* bar2_ = nullptr;
};

}  // namespace

void registerUnionBossFirst(PanelFactory& panels) {
    panels.add<unionBossFirst>("unionBossFirst");
}

}  // namespace zq
