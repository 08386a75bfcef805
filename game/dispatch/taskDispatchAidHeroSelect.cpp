// taskDispatchAidHeroSelect: the choice of one own hero of 3 stars or more, not lent yet, to lend, by camp
// tab (a second tap on the selected tab shows every camp). Confirm lends the chosen hero, redraws the
// lending slots and closes; without a choice it does nothing.

#include <fmt/format.h>

#include "game/core/Define.h"
#include "game/dispatch/DispatchAssign.h"
#include "game/dispatch/DispatchKeys.h"
#include "game/dispatch/DispatchPanel.h"
#include "game/net/api/GameApis.h"
#include "game/popups/HeroPickGrid.h"
#include "game/popups/HeroPickers.h"
#include "game/ui/FactionPics.h"
#include "game/ui/widget/Tabs.h"

namespace zq {
namespace {

// A change of camp or choice ends in redraw, which rebuilds shown_ from heroes_, so that the
// grid's cell numbers and shown_ stay in step. The pick is remembered by seqno and not by cell
// number, because a hero's number changes with the camp on show.
class taskDispatchAidHeroSelect final : public DispatchPanel {
public:
    using DispatchPanel::DispatchPanel;

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
        grid_ = std::make_unique<HeroPickGrid>(ctx(), [this](int number) { tapHero(number); },
                                               HeroPickGrid::Style{.scale = 0.75f});
        if (eng::Node* area = bind("pnlList"))
            grid_->create(*area, area->getContentSize().width, area->getContentSize().height);
        if (eng::Node* tabs = bind("pnlTabs")) {
            for (size_t i = 0; i < ForceTypeTable.size(); ++i)
                // The camp's emblem stands on the tab; the tab keeps its own off and on pictures.
                if (auto* emblem =
                        dynamic_cast<eng::Widget*>(tabs->findChildByName(fmt::format("imgCamp{}", i + 1))))
                    setForceTypePic(emblem, num(ForceTypeTable[i]));
            tabs_ = &Tabs::extend(*tabs);
            tabs_->init({.onSelect = [this](int tag, const Value&) {
                             // ForceTypeAll is folded to 0, the value camp_ also gets on entry, so
                             // both ways of showing every camp pass dispatchFiltered the same
                             // argument.
                             camp_ = freeSelectFilter(tag) == num(ForceType::ForceTypeAll) ? 0 : freeSelectFilter(tag);
                             redraw(false);
                         },
                         .isCanCancel = true,
                         .sound = ctx().sound});
        }
    }

    void onEnter() override {
        chosen_.reset();
        // Assigning heroes_ frees the records that shown_ may still point to from an earlier
        // entry, so shown_ must be rebuilt by redraw before a cell or a tap reads it.
        heroes_ = rules() ? dispatchLendCandidates(*rules()) : std::vector<DispatchHero>{};
        camp_ = 0;
        if (tabs_) tabs_->setTab(0, true);
        if (eng::Node* blank = child("pnlBlank")) blank->setVisible(heroes_.empty());
        setText("lblBlank", ctx().lan("无头目可用"));
        redraw(false);
    }

private:
    // keepOffset is false on entry and on a camp change, where the list is a new one, and true
    // after a tap, where just the selection mark moves and the scroll position should stay.
    void redraw(bool keepOffset) {
        shown_ = dispatchFiltered(heroes_, camp_);
        if (!grid_) return;
        grid_->reload(shown_.size(),
                      [this](int number) {
                          // Cell numbers start at 1, so number 1 reads shown_[0]. An empty chosen_
                          // equals no seqno, and then no cell is marked.
                          const DispatchHero& h = *shown_[static_cast<size_t>(number - 1)];
                          return HeadParams{.seqno = h.seqno, .gid = h.gid, .numLevel = h.level,
                                            .isSelected = chosen_ == h.seqno};
                      },
                      keepOffset);
    }

    void tapHero(int number) {
        if (number < 1 || static_cast<size_t>(number) > shown_.size()) return;
        const int64_t seqno = shown_[static_cast<size_t>(number - 1)]->seqno;
        // A second tap on the chosen hero does not clear the choice. A camp change leaves chosen_
        // alone too, so the pick may lie outside the camp on show.
        if (chosen_ == seqno) return toast("此头目已经选择");
        chosen_ = seqno;
        redraw(true);
    }

    void confirm() {
        if (!chosen_ || !ctx().apis) return;
        ctx().apis->ActivityApi.TaskDispatchHeroAction(whileShown([this](const RpcRet& ret, const Value&) {
            // Another code leaves the panel open and the choice as it was.
            if (ret.retcode != WCODE::OK) return;
            callIfSet(keys::taskDispatchAidHeroPop_refresh, Value::record({{"isFirst", Value(true)}}));
            close();
        }), 1, *chosen_);
    }

    std::unique_ptr<HeroPickGrid> grid_;
    Tabs* tabs_ = nullptr;
    std::vector<DispatchHero> heroes_;
    // Pointers into heroes_, valid only until that vector is assigned or resized.
    std::vector<const DispatchHero*> shown_;
    std::optional<int64_t> chosen_;
    int64_t camp_ = 0;
};

}  // namespace

void registerTaskDispatchAidHeroSelect(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks) {
    panels.add("taskDispatchAidHeroSelect", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<taskDispatchAidHeroSelect>(ctx, hooks);
    });
}

}  // namespace zq
