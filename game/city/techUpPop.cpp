// techUpPop: raises one faction tech by a level. Open parameters {data {techId, index, level}} and the
// callback "callBack" {techId, index}. It shows the level's effect and the next one, up to two costs with
// what the player holds (red when short), or "MAX" at the top level. The button refuses (and looks dimmed)
// at the top level, before the level row's stage is cleared, and when a cost is short; without its level row
// the popup draws nothing and the button refuses, so nothing is sent. Ready: "ReqKingdomTechAction" {1,
// tech_id}; an OK reply runs the callback, redraws at the reply's level and toasts. The popup stays open.

#include <fmt/format.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/city/CampHub.h"
#include "game/config/TechCfg.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/Icons.h"
#include "game/ui/Panel.h"

namespace zq {

namespace {

constexpr eng::Color4B kHeldColor{253, 234, 190, 255};
constexpr eng::Color4B kShortColor{255, 0, 0, 255};

// tech_, index_ and level_ come from the open parameters. Afterwards only level_ changes, from an
// upgrade reply, and both the drawing and the check read it, so the two agree on which level is
// being raised.
class techUpPop final : public Panel {
public:
    techUpPop(PanelContext& ctx, std::shared_ptr<const CampHubHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        imgTechIcon_ = bind<eng::Widget>("imgTechIcon");
        lblTechName_ = bind<eng::Text>("lblTechName");
        lblCurName_ = bind<eng::Text>("lblCurName");
        lblCurValue_ = bind<eng::Text>("lblCurValue");
        lblNextValue_ = bind<eng::Text>("lblNextValue");
        imgArrow_ = bind("imgArrow");
        imgMax_ = bind("imgMax");
        lblUpgrade_ = bind<eng::Text>("lblUpgrade");
        btnUpgrade_ = bind<eng::Widget>("btnUpgrade");
        // The node names count from 1 and the array from 0: nodeCost1 lands in costs_[0].
        for (int i = 1; i <= 2; ++i) costs_[i - 1] = bind("nodeCost" + std::to_string(i));
        onTap("imgShade", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnCancel", [this] { close(); });
        onTap("btnUpgrade", [this] { upgrade(); });
    }

    void onEnter() override {
        const Value data = params().getTable("data");
        tech_ = data.getInt("techId");
        index_ = data.getInt("index");
        level_ = data.getInt("level");
        // draw() only ever sets this flag to true, so it is cleared first. Otherwise a second
        // entry with a level that has no row would keep the go-ahead of the first.
        drawn_ = false;
        draw();
    }

    void onReturn() override { close(); }

private:
    // Redraws the whole popup from tech_ and level_, on entry and after each reply that carries a
    // tech table. The early returns come before the first node is touched, so a missing row leaves
    // the nodes as they were.
    void draw() {
        if (!ctx().cfg || !hooks_->rules()) return;
        const CfgIndexes& idx = ctx().cfg->indexes();
        const auto* tech = idx.getCurTechInfoByTechId(tech_);
        const auto rows = techPopupRows(idx, tech_, level_);
        if (!tech || !rows || !rows->current) {
            ctx().log.info(fmt::format("techUpPop: tech {} has no row for level {}", tech_, level_));
            return;
        }
        drawn_ = true;
        const bool max = rows->max;
        setTechIconByPic(imgTechIcon_, tech->Pic);
        lblTechName_->setString(ctx().text.lan(tech->Name));
        // The casts give the braced list one element type, which the loop needs. These nodes
        // describe the step to a next level, so they go when there is none.
        for (eng::Node* n : {static_cast<eng::Node*>(lblCurName_), static_cast<eng::Node*>(lblCurValue_),
                             static_cast<eng::Node*>(lblNextValue_), imgArrow_})
            if (n) n->setVisible(!max);
        if (imgMax_) imgMax_->setVisible(max);
        lblUpgrade_->setString(max ? "MAX" : ctx().lan("升级"));
        // Called ahead of the early return for the top level, so the button is dimmed there too.
        drawButton();
        // Both cost nodes are hidden first and shown again one by one below. Without this a level
        // with fewer costs, or the top level, would still show those of the level before.
        for (size_t i = 0; i < costs_.size(); ++i)
            if (costs_[i]) costs_[i]->setVisible(false);
        if (max) return;
        const EffectStr cur = getOneEffectStr(*hooks_->rules(), rows->current->Effect,
                                              static_cast<double>(rows->current->EffectParam), 1);
        lblCurName_->setString(cur.name);
        lblCurValue_->setString(cur.value);
        if (lblNextValue_)
            lblNextValue_->setString(rows->next
                                         ? getOneEffectStr(*hooks_->rules(), rows->next->Effect,
                                                           static_cast<double>(rows->next->EffectParam), 1)
                                               .value
                                         : "");
        // Counts the nodes used, not the costs visited. A cost with category 0 is passed over
        // without taking a node, so in a list of category 0 then category 1 the second cost goes
        // to nodeCost1. Once both nodes are taken, further costs are not drawn.
        size_t shown = 0;
        for (const Gift& cost : rows->costs) {
            if (cost.category <= 0 || shown >= costs_.size() || !costs_[shown]) continue;
            eng::Node* node = costs_[shown++];
            node->setVisible(true);
            if (auto* icon = dynamic_cast<eng::Widget*>(node->findChildByName("imgCostIcon"))) {
                // An item without a props row still gets an icon, the fallback one.
                const auto* props = ctx().cfg->get_t_kd_cfg_props_by(cost.id);
                setItemIconPic(icon, props ? props->Pic : kItemIconFallback);
            }
            auto* need = dynamic_cast<eng::Text*>(node->findChildByName("lblNeed"));
            auto* have = dynamic_cast<eng::Text*>(node->findChildByName("lblHave"));
            const int64_t held = getItemNum(ctx().data, cost.id);
            if (need) need->setString(getFormatUnit(cost.count) + "/");
            if (have) {
                have->setString(getFormatUnit(held));
                // Compares the raw amounts, not the shortened texts. Holding exactly the cost is
                // enough: 100 of 100 keeps the normal colour, 99 of 100 turns red.
                have->setTextColor(held < cost.count ? kShortColor : kHeldColor);
                adaptLabelByParent(have);
            }
        }
    }

    // Works the verdict out afresh on each call from the current block progress, tech_, level_ and
    // item counts; nothing is cached. Progress without a clr_node counts as 0. It dereferences
    // cfg, so callers must test that first, as drawButton() and upgrade() do.
    TechUpgradeCheck check() const {
        const int64_t clr = getBlockProgress(ctx().data).clr_node.value_or(0);
        return techUpgradeCheck(*ctx().cfg, ctx().cfg->indexes(), tech_, level_, clr,
                                [this](const Gift& g) { return getItemNum(ctx().data, g.id); });
    }

    // The button looks dimmed whenever it would refuse (its tap still says why).
    void drawButton() {
        if (!btnUpgrade_ || !ctx().cfg) return;
        const bool ready = check().refusal == TechRefusal::None;
        btnUpgrade_->setColor(ready ? eng::Color3B{255, 255, 255} : eng::Color3B{128, 128, 128});
    }

    // Asks check() again instead of relying on the dimmed look, because the holdings may have
    // changed since the last draw and a dimmed button still takes taps.
    void upgrade() {
        if (!drawn_ || !ctx().cfg || !hooks_->rules()) return;
        // The local variable hides the method of the same name, hence the explicit this.
        const TechUpgradeCheck check = this->check();
        if (check.refusal != TechRefusal::None) {
            // The refusal brings its own text key, and nodeLabel fills that text's argument.
            if (ctx().hooks.showToast)
                ctx().hooks.showToast(ctx().text.lan(check.toast, {Value(check.nodeLabel)}), 1);
            return;
        }
        if (!ctx().apis) return;
        ctx().apis->UserApi.KingdomTechAction(
            whileShown([this](const RpcRet& ret, const Value& body) {
                // Any other code leaves the level, the drawing and the opener as they were, with
                // no toast from here.
                if (ret.retcode != WCODE::OK) return;
                // Runs before level_ is updated and passes only the tech and its index, so the
                // opener does not learn the new level from this call.
                if (auto cb = callback("callBack"))
                    cb(Value::record({{"techId", Value(tech_)}, {"index", Value(index_)}}));
                const Value tech = body.getTable("tech");
                // An OK reply without a tech table keeps the old level and drawing but still runs
                // the toast below. The level is taken from the reply, not counted up locally.
                if (tech.isTable()) {
                    level_ = tech.getInt("level");
                    draw();
                }
                if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(kTechToastDone), 1);
            }),
            1, tech_);
    }

    std::shared_ptr<const CampHubHooks> hooks_;
    int64_t tech_ = 0, index_ = 0, level_ = 0;
    // True once a draw has found the row of the level; until then upgrade() returns without a
    // toast or a request.
    bool drawn_ = false;
    // Filled by bind() in init() and not deleted by this class. draw() tests several of them for
    // null before use.
    eng::Widget* imgTechIcon_ = nullptr;
    eng::Text* lblTechName_ = nullptr;
    eng::Text* lblCurName_ = nullptr;
    eng::Text* lblCurValue_ = nullptr;
    eng::Text* lblNextValue_ = nullptr;
    eng::Widget* btnUpgrade_ = nullptr;
    eng::Node* imgArrow_ = nullptr;
    eng::Node* imgMax_ = nullptr;
    eng::Text* lblUpgrade_ = nullptr;
    std::array<eng::Node*, 2> costs_{};
};

}  // namespace

void registerTechUpPop(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks) {
    // Each popup gets a copy of the captured pointer, so the hooks stay alive as long as any popup
    // or the lambda does.
    panels.add("techUpPop", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<techUpPop>(ctx, hooks);
    });
}

}  // namespace zq
