// matchPastChampion: the champions of earlier seasons in the server's order, each with the date its season
// was completed; a champion's head opens that player's card (never the player's own). Opened by the
// router with {data = the champions' reply}; changes no stored data.

#include "engine/ui/Text.h"
#include "game/arena/ChampionshipScreens.h"
#include "game/core/Formats.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

constexpr float kChampionListWidth = 700;
constexpr float kChampionListHeight = 500;
constexpr float kChampionRowHeight = 120;
// Four rows of 120 take 480, which fits in the list height of 500.
constexpr size_t kChampionRowsShown = 4;

class matchPastChampion final : public ChampionshipPanel {
public:
    using ChampionshipPanel::ChampionshipPanel;

    void init() override {
        holder_ = bind("pnlList");
        empty_ = bind("lblEmpty");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        // Has to be set first: count(), the row filler and the head taps all read this field.
        champions_ = params().getTable("data").getTable("champion");
        if (empty_) empty_->setVisible(count() == 0);
        ensureList(holder_, kChampionListWidth, kChampionListHeight, kChampionRowHeight, "myTableView",
                   [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); });
        fitFrameToRows(holder_, count(), kChampionRowHeight, kChampionRowsShown, empty_);
        if (!list_) return;
        // The row count is set before the reload, so that the table is rebuilt with the new number
        // of rows.
        config_->CELL_NUM = static_cast<int>(count());
        list_->tableView()->reloadDataByLoadMode(TableViewLoadModeScale);
    }

private:
    // A reply without a champion table counts as no rows, which brings up the empty label and not
    // an error.
    size_t count() const { return champions_.isTable() ? static_cast<size_t>(champions_.len()) : 0; }

    // The tap is wired when a row item is made, while the content is written at each fill. Row
    // numbers start at 1, and an item whose number falls outside the list is hidden.
    void fillRow(eng::TableViewCell& cell, int index) {
        eng::Widget* item = rowItem(cell, "matchPastChampionItem", "pnlMatchPastChampionItem01", [this](eng::Widget& it) {
            cellTouch(
                dynamic_cast<eng::Widget*>(it.findChildByName("imgHead_a1")),
                [this](eng::Widget& sender) {
                    // The tag holds the row number, not a user id, so the champion is looked up at
                    // the tap. A reused row opens the card of whoever it shows now.
                    openPlayerCard(champions_.get(static_cast<size_t>(sender.getTag())).getTable("user"), 1);
                },
                {}, ctx().touchEnv());
        });
        if (!item) return;
        const size_t at = static_cast<size_t>(index);
        item->setVisible(at >= 1 && at <= count());
        if (!item->isVisible()) return;
        const Value entry = champions_.get(at);
        const Value user = entry.getTable("user");
        if (auto* head = dynamic_cast<eng::Widget*>(item->findChildByName("imgHead_a1"))) head->setTag(index);
        fillHead(item->findChildByName("nodeHeadBag03_a1"), &user);
        setTextIn(item, "lblPlayerName_a1", getOtherUserName(ctx().text, user.getString("name")));
        setTextIn(item, "lblPlayerUnion_a1", matchUnionLine(user));
        // Despite its name, "season" is read as the time to print, with 0 when it is absent.
        setTextIn(item, "lblTime_a1",
                  ctx().lan("完成时间") + "\n" + getYearMonthDayTime(static_cast<int64_t>(entry.getNumber("season", 0))));
    }

    eng::Node* holder_ = nullptr;
    eng::Node* empty_ = nullptr;
    Value champions_;
};

}  // namespace

void registerChampionshipPastChampion(PanelFactory& panels) {
    panels.add("matchPastChampion", [](PanelContext& ctx) -> std::shared_ptr<Panel> {
        // This panel is made without hooks, so code in it must not go through hooks_.
        return std::make_shared<matchPastChampion>(ctx, nullptr);
    });
}

}  // namespace zq
