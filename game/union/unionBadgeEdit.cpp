// unionBadgeEdit {avatar = the badge chosen at opening (1 when absent), callback}: the badges 1 to
// UnionFlagLimit in a grid with a check mark on the chosen one; the large preview keeps the opening badge.
// Confirm hands the chosen badge to the callback and closes; without a callback it does nothing.

#include "game/core/Define.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/ScrollViewGrid.h"
#include "game/union/UnionFeature.h"

namespace zq {
namespace {

using namespace rows;

// With its gap, a cell takes 105 + 9 = 114 px of a row.
constexpr float kCell = 105, kGap = 9, kLeft = 8;

// chosen_ is the state behind the check marks and the value that confirm() hands over. The preview
// is drawn in onEnter and choose() leaves it alone.
class unionBadgeEdit final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        setText(root(), "title", ctx().lan("联盟徽章"));
        setText(root(), "btn01Text", ctx().lan("确定"));
        preview_ = bind<eng::Widget>("badge");
        onTouchEnded(bind<eng::Widget>("btn01"), [this] { confirm(); });
        if (auto* sv = bind<eng::ScrollView>("list")) {
            view_ = sv;
            sv->setScrollBarEnabled(false);
            grid_ = &ScrollViewGrid::extend(*sv);
            // The grid's index serves directly as the badge number, counted from 1. makeCell
            // builds a cell without knowing its badge; fillCell assigns one.
            grid_->init(WidgetEnv::of(ctx()),
                        ScrollViewGrid::Settings{
                            .oneSize = {kCell, kCell},
                            .create = [this](int) { return makeCell(); },
                            .set = [this](eng::Node& item, int i) { return fillCell(item, i); },
                            .pos = {.top = kGap, .bottom = kGap, .left = kLeft, .LR = kGap, .TB = kGap}});
        }
    }

    void onEnter() override {
        // chosen_ has to be set before the refresh, since fillCell compares it with the cell's
        // badge to place the check mark.
        chosen_ = params().getInt("avatar", 1);
        setUnionFlagPic(preview_, chosen_);
        if (grid_) grid_->refresh(UnionFlagLimit, {.isSet = true});
        if (view_) view_->jumpToTop();
    }

    int64_t chosen() const { return chosen_; }

private:
    eng::NodePtr makeCell() {
        bool made = false;
        auto holder = eng::Widget::create();
        holder->setContentSize({kCell, kCell});
        eng::Widget* cell = rowIn(ctx(), *holder, "unionBadge", "pnl01", &made);
        // The handler reads the tag at the moment of the tap, so it reports the badge that
        // fillCell assigned after the cell was made.
        if (cell && made)
            cellTouch(cell, [this](eng::Widget& w) { choose(w.getTag()); }, {}, ctx().touchEnv());
        return holder;
    }

    bool fillCell(eng::Node& item, int i) {
        item.setName("badge" + std::to_string(i));
        auto* cell = dynamic_cast<eng::Widget*>(item.getChildByName("pnl01"));
        if (!cell) return false;
        cell->setTag(i);
        if (auto* pic = widgetIn(cell, "nodeBadge")) setUnionFlagPic(pic, i);
        show(cell, "nodeCk", i == chosen_);
        return false;
    }

    void choose(int64_t badge) {
        chosen_ = badge;
        if (!grid_) return;
        for (int i = 1; i <= UnionFlagLimit; ++i)
            if (eng::Node* item = grid_->getItem(i))
                if (auto* cell = item->getChildByName("pnl01")) show(cell, "nodeCk", i == chosen_);
    }

    void confirm() {
        PanelCallback done = callback("callback");
        if (!done) return;
        // The callback gets the badge before the panel closes. Leaving through btnClose or shadow
        // closes without reporting the choice.
        done(Value(chosen_));
        close();
    }

    eng::Widget* preview_ = nullptr;
    eng::ScrollView* view_ = nullptr;
    ScrollViewGrid* grid_ = nullptr;
    int64_t chosen_ = 1;
};

}  // namespace

void registerUnionBadgeEdit(PanelFactory& panels) {
    panels.add<unionBadgeEdit>("unionBadgeEdit");
}

}  // namespace zq
