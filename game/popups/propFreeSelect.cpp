// propFreeSelect: uses a free-select hero card for the one hero the player picks.
//   {gid (the card), callback(item id, count, action type, items)}
// The heroes the card offers under the faction tab (tags 1 to 6; a second tap on the selected tab shows
// every faction again), by their order; one may be chosen, and shows in the preview. Confirm sends
// "ReqItemUse" {item_gid, amount 1, param [hero]}; an OK reply shows its drops in commonGet (mode 5), hands
// its items to the callback, and closes. Without a choice confirm toasts "请选择1名头目".

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/net/api/GameApis.h"
#include "game/popups/HeroPickGrid.h"
#include "game/popups/HeroPickers.h"
#include "game/popups/PopupsFeature.h"
#include "game/rules/GiftOps.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/Tabs.h"

namespace zq {

namespace {

// Two fields drive the display, filter_ and chosen_. rebuild() derives the hero list, the preview
// and the grid from them, so opening, a tab change and a tap each end in it. A new change to
// either field while the popup is shown has to do the same, or the screen and the confirmed hero
// would differ.
class propFreeSelect final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        // The clock and push-state functions are left empty, and calling an empty std::function
        // throws, so rules run through this context must not ask for the time or the push state.
        rules_ = std::make_unique<RuleContext>(*ctx().cfg, ctx().data, ctx().text, std::function<double()>{},
                                               std::function<const PushState*()>{}, ctx().log);
        grid_ = std::make_unique<HeroPickGrid>(ctx(), [this](int number) { onTapHero(number); });
        pnlList_ = bind("pnlList");
        nodePreview_ = bind("nodePreview");
        pnlTabs_ = bind("pnlTabs");
        // A head that fails to load is only logged; the popup still opens and the grid works
        // without it.
        if (eng::LayoutLoad head = createWidget(ctx().layouts, "headBag01"))
            nodePreview_->addChild(head.root);
        else
            ctx().error("propFreeSelect: " + head.error);
        onTap("imgShade", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
        // Table index 0 names lblTab1, index 5 names lblTab6. A label that is absent or is no Text
        // is skipped.
        for (size_t i = 0; i < ForceTypeTable.size(); ++i)
            if (auto* label =
                    dynamic_cast<eng::Text*>(pnlTabs_->findChildByName(fmt::format("lblTab{}", i + 1))))
                label->setString(ctx().lan(ForceTypeNameTable(ForceTypeTable[i])));
        // A tab change replaces the filter and the list but leaves chosen_ alone, so the preview
        // and confirm keep the hero picked under another tab.
        Tabs::extend(*pnlTabs_).init(Tabs::Settings{.onSelect =
                                                        [this](int tag, const Value&) {
                                                            filter_ = freeSelectFilter(tag);
                                                            rebuild(false);
                                                        },
                                                    .isCanCancel = true,
                                                    .sound = ctx().sound});
    }

    // Every opening starts with no choice and the filter for tag 0, the same state as no tab
    // selected. The grid is created before rebuild(), which loads the heads into it.
    void onEnter() override {
        chosen_.reset();
        filter_ = freeSelectFilter(0);
        Tabs::extend(*pnlTabs_).setTab(0, true);
        grid_->create(*pnlList_, 720, 400);
        rebuild(false);
    }

    void onExit() override {
        chosen_.reset();
        grid_->clear();
    }

    void onReturn() override { close(); }

private:
    // keepOffset is true after a tap, where the list stays the same and should not jump, and false
    // when the filter may have changed its contents.
    void rebuild(bool keepOffset) {
        heroes_ = freeSelectHeroes(*rules_, filter_);
        std::vector<HeadParams> heads;
        heads.reserve(heroes_.size());
        // Heads are pushed in the order of heroes_, which onTapHero relies on to turn a cell
        // number back into a hero. An empty chosen_ equals no gid, so without a choice no head is
        // marked.
        for (int64_t gid : heroes_)
            heads.push_back(HeadParams{.gid = gid, .numLevel = 1, .isSelected = chosen_ == gid});
        nodePreview_->setVisible(chosen_.has_value());
        if (chosen_ && ctx().cells)
            fillHeroHead(*ctx().cells, nodePreview_->findChildByName("pnl01_headBag01"),
                         HeadParams{.gid = *chosen_, .numLevel = 1});
        grid_->reload(std::move(heads), keepOffset);
    }

    // Cell numbers count from 1, so a tap on cell 3 reads heroes_[2]. Tapping the chosen hero
    // clears the choice and tapping another replaces it, which keeps at most one chosen.
    void onTapHero(int number) {
        const int64_t gid = heroes_[static_cast<size_t>(number - 1)];
        if (chosen_ == gid)
            chosen_.reset();
        else
            chosen_ = gid;
        rebuild(true);
    }

    void confirm() {
        if (!chosen_) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("请选择1名头目"), 1);
            return;
        }
        if (!ctx().apis) return;
        // Read before sending and captured by value, so the callback reports the card this request
        // was made for.
        const int64_t card = params().getInt("gid");
        ctx().apis->ItemApi.ItemUse(whileShown([this, card](const RpcRet& ret, const Value& msg) {
                                        // A refused use leaves the popup open with its choice
                                        // intact, so the player can confirm again.
                                        if (ret.retcode != WCODE::OK) return;
                                        if (const Value drops = msg.get("drops"); !drops.isNil())
                                            showCommenGetByInfoDrop(
                                                [this](std::string_view panel, PanelParams p) {
                                                    if (ctx().panels) ctx().panels->open(panel, std::move(p));
                                                },
                                                drops, 5);
                                        const Value items = msg.get("items");
                                        // The callback and the items are taken into locals before
                                        // close() takes the panel away; the callback then runs
                                        // with the popup already closed.
                                        PanelCallback done = callback("callback");
                                        close();
                                        // For card 7001 the list is {7001, 1, an empty value,
                                        // items}. A reply without items closes the popup but does
                                        // not run the callback.
                                        if (!items.isNil() && done)
                                            done(Value::list({Value(card), Value(1), Value(), items}));
                                    }),
                                    card, 1, std::nullopt, std::vector<int64_t>{*chosen_});
    }

    std::unique_ptr<RuleContext> rules_;
    std::unique_ptr<HeroPickGrid> grid_;
    // The heroes last loaded into the grid, in cell order.
    std::vector<int64_t> heroes_;
    // Empty means no choice; no gid is reserved as a marker.
    std::optional<int64_t> chosen_;
    // Holds the result of freeSelectFilter, not the tab's tag.
    int64_t filter_ = 0;
    eng::Node* pnlList_ = nullptr;
    eng::Node* nodePreview_ = nullptr;
    eng::Node* pnlTabs_ = nullptr;
};

}  // namespace

void registerPropFreeSelect(FeatureRegistry& registry) {
    registry.panels.add<propFreeSelect>("propFreeSelect");
}

}  // namespace zq
