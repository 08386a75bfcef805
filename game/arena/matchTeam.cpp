// matchTeam: three championship teams of five. Mode 1 (the default) the player's own standing teams, read
// afresh at every drawing, each with its edit button into the formation screen; mode 2 another player's
// teams from {data = the teams' reply}, read-only. A team with an empty position shows its red dot.
// In mode 1 it redraws on the next frame after the stored teams or heroes change (a save's reply).

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/arena/ChampionshipScreens.h"
#include "game/battle/BattlePlayback.h"
#include "game/core/Define.h"
#include "game/data/DataViews.h"
#include "game/rules/TeamPos.h"
#include "game/ui/HeroCells.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

// Draws three teams as blocks of hero heads, taken either from the stored teams or from a table
// handed over with the open. The open settles the mode first, and drawing then goes through
// refresh(), which gets each team from slotsOf() in one common shape, so both sources share the
// same head and red dot code. Teams and positions count from 1 in node names and lookups, and
// array access subtracts 1. In mode 1 a write to the teams or heroes leads back into refresh().
constexpr int kTeams = 3;

// A gid of 0 marks an empty position. slotsOf() leaves these defaults wherever it finds no hero,
// and refresh() reads them for both the blank head and the red dot.
struct TeamSlot {
    int64_t gid = 0;
    int64_t level = 0;
};
using TeamSlots = std::array<TeamSlot, TeamPosMaxNum>;

class matchTeam final : public ChampionshipPanel {
public:
    using ChampionshipPanel::ChampionshipPanel;

    void init() override {
        title_ = bind<eng::Text>("lblTitle");
        for (int i = 1; i <= kTeams; ++i) {
            eng::Node* block = bind(fmt::format("nodeTeam{}", i));
            // A block absent from the layout is stored as null, which refresh() skips, so the
            // remaining teams still draw.
            blocks_[static_cast<size_t>(i - 1)] = block;
            if (!block) continue;
            setTextIn(block, "lblTitle_a4", ctx().text.lan("队伍{1}", {Value(int64_t{i})}));
            // The team number is captured by value because the tap comes long after this loop has
            // ended.
            onTap(dynamic_cast<eng::Widget*>(block->findChildByName("btnEdit_a4")), [this, i] { edit(i); });
        }
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        // Any value other than 2 falls back to mode 1, so mode 3 also shows the player's own
        // teams.
        mode_ = params().getInt("mode", 1) == 2 ? 2 : 1;
        data_ = params().getTable("data");
        title_->setString(ctx().lan(mode_ == 1 ? "配置阵容" : "常用阵容"));
        refresh();
        // Another player's teams come from the open's data, which no write changes.
        if (mode_ == 1) refreshOnWrite({"teams", "my_hero"}, [this] { refresh(); });
    }

private:
    TeamSlots slotsOf(int team) {
        TeamSlots slots{};
        if (mode_ == 2) {
            const Value heroes = data_.getTable("team").get(static_cast<size_t>(team)).getTable("hero");
            for (int j = 1; j <= TeamPosMaxNum; ++j) {
                const Value hero = heroes.isTable() ? heroes.get(static_cast<size_t>(j)) : Value();
                // A position without a hero table keeps gid 0 and so counts as empty; a hero
                // without lvl is shown at level 1.
                if (hero.isTable())
                    slots[static_cast<size_t>(j - 1)] = {hero.getInt("gid"), hero.getInt("lvl", 1)};
            }
            return slots;
        }
        // The three match team types must be consecutive: team 1 reads TeamTypeMatch1 itself and
        // team 3 reads the type two above it. edit() uses the same sum, so the screen it opens
        // matches the block drawn here.
        const TeamPosMap team_ =
            getTeamPosDataByTeamType(ctx().data, num(TeamType::TeamTypeMatch1) + team - 1);
        for (int j = 1; j <= TeamPosMaxNum; ++j) {
            const auto it = team_.find(j);
            // A position can be empty in two ways, absent from the map or stored as 0. A stored
            // gid that findHero() can't resolve ends up empty as well.
            if (it == team_.end() || it->second == 0) continue;
            if (const auto hero = findHero(ctx().data, it->second))
                slots[static_cast<size_t>(j - 1)] = {hero->gid(), hero->level()};
        }
        return slots;
    }

    void refresh() {
        for (int i = 1; i <= kTeams; ++i) {
            eng::Node* block = blocks_[static_cast<size_t>(i - 1)];
            if (!block) continue;
            const TeamSlots slots = slotsOf(i);
            bool gap = false;
            for (int j = 1; j <= TeamPosMaxNum; ++j) {
                const TeamSlot& s = slots[static_cast<size_t>(j - 1)];
                // The gap is noted before the head is placed, so the red dot is right even when a
                // head's layout can't be built.
                gap = gap || s.gid == 0;
                eng::Node* head =
                    placeCell(ctx().layouts, block->findChildByName(fmt::format("nodeTeamHead{}_a4", j)),
                              "headBag01", "pnl01_headBag01");
                if (!head || !ctx().cells) continue;
                if (s.gid == 0)
                    fillHeroHead(*ctx().cells, head, HeadParams{.gid = 0, .isShowLevel = false});
                else
                    fillHeroHead(*ctx().cells, head, HeadParams{.gid = s.gid, .numLevel = s.level});
            }
            if (eng::Node* red = block->findChildByName("nodeRed_a4")) red->setVisible(gap);
            if (eng::Node* editBtn = block->findChildByName("btnEdit_a4")) editBtn->setVisible(mode_ == 1);
        }
    }

    void edit(int team) {
        // The button is hidden in mode 2, and this check keeps another player's team from opening
        // the formation screen in any case.
        if (mode_ != 1 || !ctx().panels) return;
        ctx().panels->open(
            "battleTeamSet",
            Value::record({{"teamType", Value(int64_t{num(TeamType::TeamTypeMatch1) + team - 1})}}));
    }

    eng::Text* title_ = nullptr;
    std::array<eng::Node*, kTeams> blocks_{};
    int mode_ = 1;
    Value data_;
};

}  // namespace

void registerChampionshipTeam(PanelFactory& panels) {
    panels.add("matchTeam", [](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<matchTeam>(ctx, nullptr);
    });
}

}  // namespace zq
