// rankCampPop2: the first five players who reached a milestone step, in the order they reached it, with the
// time each did (none for a time of 0); the player's own row highlighted. Rows beyond the list are hidden.

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/arena/RankScreens.h"
#include "game/config/CfgMgr.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

// The layout names the rows row1 to row5 while rows_ counts from 0, so rows_[0] is row1. List
// entries past the fifth are not read.
constexpr int kRows = 5;
// The box stacks the rows shown under its title: the title's band, a row's pitch and height, the foot.
constexpr float kTitleBand = 75;
constexpr float kRowPitch = 130;
constexpr float kRowHeight = 120;
constexpr float kFoot = 10;

class rankCampPop2 final : public RankPanel {
public:
    using RankPanel::RankPanel;

    void init() override {
        for (int i = 0; i < kRows; ++i) rows_[i] = bind(fmt::format("row{}", i + 1));
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        // The list is numbered from 1. Counting stops at the first place that holds no table, and
        // that count sets the height of the box.
        const Value list = params().getTable("list");
        size_t shown = 0;
        while (shown < static_cast<size_t>(kRows) && list.isTable() && list.get(shown + 1).isTable()) ++shown;
        // An empty or missing list still gets the height of one row: 75 + 130 + 10 = 215.
        place(std::max<size_t>(shown, 1));
        for (int i = 0; i < kRows; ++i) {
            eng::Node* row = rows_[i];
            if (!row) continue;
            const Value e = list.isTable() ? list.get(static_cast<size_t>(i) + 1) : Value();
            row->setVisible(e.isTable());
            if (!e.isTable()) continue;
            const int rank = i + 1;
            // Ranks 1 to 3 show their medal node and hide the number; from rank 4 the number shows
            // and the three medals are hidden.
            for (int m = 1; m <= 3; ++m)
                if (eng::Node* medal = row->findChildByName(fmt::format("nodeRank0{}", m)))
                    medal->setVisible(rank == m);
            if (eng::Node* seq = row->findChildByName("lblSeqno_b")) seq->setVisible(rank > 3);
            setTextIn(row, "lblSeqno_b", std::to_string(rank));
            const Value user = e.getTable("user");
            const bool own = user.getInt("user_id") == getUserId(ctx().data);
            if (eng::Node* bg = row->findChildByName("nodeBgOn")) bg->setVisible(own);
            if (eng::Node* bg = row->findChildByName("nodeBg")) bg->setVisible(!own);
            if (ctx().cfg)
                setPlayerIconPic(*ctx().cfg,
                                 dynamic_cast<eng::Widget*>(row->findChildByName("imgPlayerIcon_b")),
                                 user.getInt("avatar", 1), 1);
            setTextIn(row, "lblLevel_b", std::to_string(user.getInt("usr_lvl", 0)));
            setTextIn(row, "lblPlayerName_b", getOtherUserName(ctx().text, user.getString("name")));
            // A missing op_time reads as 0, which hides the label and leaves its text unwritten.
            const int64_t at = e.getInt("op_time", 0);
            if (eng::Node* time = row->findChildByName("lblPowerNum_b")) time->setVisible(at > 0);
            if (at > 0) setTextIn(row, "lblPowerNum_b", getDetailedTime(at));
        }
    }

private:
    // Sizes the box for the given number of rows and hangs title, close button and rows from its
    // top edge, since y grows upwards. Three rows give h = 75 + 390 + 10 = 475, so title and
    // button sit at 440 and the rows at 280, 150 and 20.
    void place(size_t rows) {
        auto* main = dynamic_cast<eng::Widget*>(child("pnlMain"));
        if (!main) return;
        const float w = main->getContentSize().width;
        const float h = kTitleBand + kRowPitch * static_cast<float>(rows) + kFoot;
        main->setContentSize({w, h});
        if (eng::Node* title = child("title")) title->setPositionY(h - 35);
        if (eng::Node* shut = child("btnClose")) shut->setPositionY(h - 35);
        // All five rows are placed, including the hidden ones, which can land below 0.
        for (size_t i = 0; i < static_cast<size_t>(kRows); ++i)
            if (rows_[i])
                rows_[i]->setPositionY(h - kTitleBand - kRowHeight - kRowPitch * static_cast<float>(i));
    }

    // Plain pointers to layout nodes; a null slot is skipped wherever the rows are used.
    std::array<eng::Node*, kRows> rows_{};
};

}  // namespace

// The second constructor argument is null here, where rankMain passes its hooks, so code in this
// panel must not rely on hooks.
void registerRankCampPop2(PanelFactory& panels) {
    panels.add("rankCampPop2", [](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<rankCampPop2>(ctx, nullptr);
    });
}

}  // namespace zq
