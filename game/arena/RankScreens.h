#pragma once
// What the leaderboard screens share over the arena panels' helpers: the board request, the player head
// cell, the board names and the reply's category.

#include <functional>
#include <string>

#include "game/arena/ArenaScreens.h"
#include "game/arena/RankRules.h"
#include "game/core/Value.h"

namespace zq {

inline constexpr int64_t kBoardOverview = 1;
inline constexpr int64_t kBoardRanking = 2;
inline constexpr int64_t kBoardMilestones = 3;
inline constexpr int64_t kBoardFirstFive = 4;
inline constexpr int64_t kBoardClaim = 5;
inline constexpr int kRankHelpMode = 1023;

class RankPanel : public ArenaPanel {
public:
    using ArenaPanel::ArenaPanel;

protected:
    // ReqLeaderBoardAction; a reply after the panel left reaches nothing, an error changes nothing (the
    // connection layer toasts it).
    void boardAction(std::function<void(const Value& reply)> onOk, int64_t action, int64_t category,
                     std::optional<int64_t> target = std::nullopt);
    // The board's name text: RANKNAME of its client constant.
    std::string boardName(int64_t category) const;
    // RankData of the push state (none before a network layer exists).
    PushState* pushState() const { return hooks_->push(); }
    const RankEntry* rankEntry(int64_t category) const;
    // The reply's category, 1 when it carries none.
    static int64_t replyCategory(const Value& reply) { return reply.getInt("category", 1); }
};

void registerRankMain(PanelFactory& panels, ArenaHooksPtr hooks);
void registerRankCamp(PanelFactory& panels, ArenaHooksPtr hooks);
void registerRankCampPop(PanelFactory& panels, ArenaHooksPtr hooks);
void registerRankCampPop2(PanelFactory& panels);
void registerRankArena(PanelFactory& panels);
void registerChampionshipReward(PanelFactory& panels);

}  // namespace zq
