// vipUp: greets a rise in VIP level (opened by the store when a drop raises it): the banner animation
// with the level reached, that level's privileges (new and raised ones green) and its reward, which the
// VIP page claims. No buttons: the shade and the back key close it at once, without the closing
// animation. The banner's title scales in on the animation's "hit" event; when the skeleton cannot load
// (or ends without the event) the title stands at full scale.

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/config/VipCfg.h"
#include "game/data/DataViews.h"
#include "game/mall/MallOffers.h"
#include "game/mall/MallPage.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/WidgetUtils.h"
#include "game/ui/widget/ScrollViewGrid.h"

namespace zq {
namespace {

// Fills a one-time greeting from the player's current VIP level, which it reads from the data and
// not from open parameters. onEnter loads rows_, starts the banner, places the rewards and then
// refreshes the grid, which calls makeRow() for new rows and fillRow() for their contents. rows_
// therefore has to be complete before the refresh. init prepares what these steps share: the row
// template, the grid and the reward cells.
class vipUp final : public MallLeastPopup {
public:
    using MallLeastPopup::MallLeastPopup;

    void init() override {
        onTap("shadow", [this] { closeNow(); });
        title_ = child("title");
        if (eng::Node* tmpl = child("FileNode_1")) {
            // The layout's sample row becomes a widget that makeRow() can clone. It is hidden
            // because it is a pattern, not a row of the list.
            template_ = replaceNodeWithWidget(*tmpl);
            if (template_) template_->setVisible(false);
        }
        if (auto* sv = bind<eng::ScrollView>("listVip")) {
            list_ = &ScrollViewGrid::extend(*sv);
            list_->init(WidgetEnv::of(ctx()),
                        ScrollViewGrid::Settings{
                            .oneSize = {720, 30},
                            .create = [this](int) { return makeRow(); },
                            .set = [this](eng::Node& item, int i) { return fillRow(item, i); },
                            .pos = {.top = 20, .bottom = 5, .left = 360, .right = 360, .LR = 460, .TB = 20}});
        }
        for (int k = 1; k <= kVipRewardSlots; ++k) {
            eng::Node* slot = bind(fmt::format("nodeBagItem{}", k));
            slotCell(ctx(), slot, "bagItem", "nodeBagBg", "nodeItem_065", kVipRewardSlotScale);
            slotCell(ctx(), slot, "headBag01", "pnl01_headBag01", "nodeHero_065", kVipRewardSlotScale);
        }
    }

    void onEnter() override {
        if (ctx().sound) ctx().sound->playEffect(Value("34003"));
        // The title starts almost invisible, so this has to come before playBanner(), which is
        // handed the title to bring it to full scale.
        if (title_) title_->setScale(0.01f);
        const int64_t level = getUserVipLevel(ctx().data);
        // Cleared first, so that without config the list is empty instead of keeping the rows of
        // an earlier showing.
        rows_.clear();
        if (ctx().cfg) rows_ = VipCfg(*ctx().cfg, ctx().log).privileges(level);
        for (int k = 1; k <= kVipRewardSlots; ++k)
            if (eng::Node* slot = child(fmt::format("nodeBagItem{}", k))) slot->setVisible(false);
        setText("lblVipUp", ctx().lan("VIP等级到达") + std::to_string(level));
        setText("ttlVip", ctx().text.lan("VIP{1}特权", {Value(level)}));
        setText("ttlVip2", ctx().text.lan("VIP{1}奖励可领取", {Value(level)}));
        playBanner();
        const auto* row = ctx().cfg ? ctx().cfg->get_t_kd_cfg_vip_by(level) : nullptr;
        // Without a config row n is 0 and the loop, which reads row unchecked, does not run. A
        // longer reward list is cut to the number of slots.
        const size_t n = row ? std::min<size_t>(row->Reward.size(), kVipRewardSlots) : 0;
        for (size_t k = 1; k <= n; ++k) {
            eng::Node* slot = child(fmt::format("nodeBagItem{}", k));
            if (!slot) continue;
            const Gift& g = row->Reward[k - 1];
            fillGiftSlot(ctx(), slot, g, g.count, kVipRewardSlotScale);
            // The place across depends on how many rewards are shown, so it is set on each entry.
            // Here k counts from 1, and the gift is Reward[k - 1].
            slot->setPosition(bannerSlotX(n, k), -69);
            slot->setVisible(true);
        }
        // The rows are added with a delay, so the jump to the top waits for the end callback; made
        // earlier, it would run before the list is complete.
        if (list_)
            list_->refresh(static_cast<int>(rows_.size()),
                           {.isSet = true, .isDelay = true, .endCallBack = [this] {
                                if (auto* sv = dynamic_cast<eng::ScrollView*>(child("listVip")))
                                    sv->jumpToTop();
                            }});
    }
    void onReturn() override { closeNow(); }

private:
    // Both the shade and the return key come through here; the panel is closed by the name it is
    // registered under.
    void closeNow() {
        if (ctx().panels) ctx().panels->close("vipUp", true);
    }

    void playBanner() { playLevelUpBanner(ctx(), child("imgVictory"), spine_, title_); }

    eng::NodePtr makeRow() {
        if (!template_) return eng::Node::create();
        eng::NodePtr row = template_->clone();
        // The clone comes from a hidden template, so it has to be shown. It then grows from a
        // fifth of its size to full size in 0.2 seconds.
        row->setVisible(true);
        row->setScale(0.2f);
        row->runAction(eng::ScaleTo::create(0.2f, 1));
        return row;
    }

    bool fillRow(eng::Node& item, int i) {
        // The grid counts items from 1, so item 1 shows rows_[0]; an item past the end is left
        // unfilled.
        const size_t at = static_cast<size_t>(i) - 1;
        if (eng::Node* bg = item.findChildByName("imgBg_m")) bg->setVisible(false);
        if (at < rows_.size()) fillVipPrivilegeRow(ctx(), &item, rows_[at], false);
        return true;
    }

    eng::Node* title_ = nullptr;
    std::shared_ptr<eng::Widget> template_;
    std::shared_ptr<eng::SkeletonNode> spine_;
    ScrollViewGrid* list_ = nullptr;
    std::vector<VipPrivilege> rows_;
};

}  // namespace

void registerVipUp(PanelFactory& panels) {
    panels.add<vipUp>("vipUp");
}

}  // namespace zq
