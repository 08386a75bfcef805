#pragma once
// VIP levels, the growth fund and the business investment event, from t_kd_cfg_vip, t_kd_cfg_fund,
// t_kd_cfg_invest and t_kd_cfg_invest_task.
//
// Sections
//   VIP privileges   the user-plus effect ids the VIP levels grant
//   VipCfg           VIP pages, progress, claimable rewards, privilege lists, the level granting an effect
//   Growth fund      the state of every fund step and the offer's sums
//   Investment       the level row, task progress and the reward overview
//
// The player's privilege values come from the server's userPlus record; the table is read for display
// and for the level that first grants a privilege.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/config/MissingRows.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// VIP privileges
// ---------------------------------------------------------------------------------------------------------

enum class UserPlusVip : int64_t {
    USER_PLUS_VIP_HERO_MAX_NUM = 9751,  // hero capacity: 80 + value + 5 per bought step
    USER_PLUS_VIP_RPG_BATTLE_SPEED2 = 9753,
    USER_PLUS_VIP_RPG_BATTLE_SPEED4 = 9754,
    USER_PLUS_VIP_RPG_BATTLE_SKIP = 9755,
    USER_PLUS_VIP_MANOR_LEVY_RES_11 = 9756,
    USER_PLUS_VIP_MANOR_LEVY_RES_12 = 9757,
    USER_PLUS_VIP_MANOR_LEVY_RES_13 = 9758,
    USER_PLUS_VIP_HANG_UP_HERO_EXP_PRODUCE = 9759,     // per mille on the idle hero experience
    USER_PLUS_VIP_HANG_UP_GLORY_POINT_PRODUCE = 9760,  // per mille on the idle glory points
    USER_PLUS_VIP_PRESTIGE = 9761,
    USER_PLUS_VIP_UNION_BOSS_COUNT = 9762,     // union boss fights: 2 + value
    USER_PLUS_VIP_ARENA_FREE_COUNT = 9763,     // free arena fights a day: 3 + value
    USER_PLUS_VIP_HANG_UP_QUICK_COUNT = 9767,  // quick idle incomes a day: 1 + value
    USER_PLUS_VIP_AUTO_DISPATCH = 9768,
    USER_PLUS_VIP_TURN_NOMAL = 9769,
    USER_PLUS_VIP_TURN_HARD = 9770,
    USER_PLUS_VIP_HANDUP_TIME = 9771,  // seconds added to the idle-income cap; shown as a time span
};

// The answer of vipLowestLevelGranting when no level grants the effect.
inline constexpr int64_t kVipNoLevel = 100;

struct VipProgress {
    int64_t points = 0;   // the player's VIP points
    int64_t need = 0;     // Point of the player's level
    int64_t missing = 0;  // points still missing to the next level
    bool atMax = false;   // the highest level: the page shows the maximum instead
};

struct VipPrivilege {
    int64_t effect = 0;
    int64_t value = 0;
    bool isNew = false;   // first granted at this level
    bool raised = false;  // granted before, with a value that rose at this level
};

// ---------------------------------------------------------------------------------------------------------
// Growth fund
// ---------------------------------------------------------------------------------------------------------

enum class FundState : int { Taken = 1, Claimable = 2, ChapterNotCleared = 3, NotBought = 4 };

struct FundStep {
    const conf::t_kd_cfg_fund_row* row = nullptr;
    FundState state = FundState::ChapterNotCleared;
    int64_t diamonds = 0;  // the count of the reward's first tuple
};

struct FundOffer {
    int64_t all = 0;       // diamonds of every step
    int64_t unlocked = 0;  // diamonds of the steps whose chapter is cleared
};

// ---------------------------------------------------------------------------------------------------------
// Investment
// ---------------------------------------------------------------------------------------------------------

// The business level whose row repeats for every higher level.
inline constexpr int64_t kInvestLoopLevel = 6;
constexpr int64_t investRowId(int64_t line, int64_t lineOrder) {
    return 30000 + line * 100 + lineOrder;
}

enum class InvestTaskState : int { InProgress = 1, NotStarted = 2, Done = 3 };

struct InvestTaskView {
    const conf::t_kd_cfg_invest_task_row* row = nullptr;
    int64_t progress = 0;  // shown over row->Param3: the absolute value of the server's progress
    InvestTaskState state = InvestTaskState::NotStarted;
    int64_t earned = 0;  // points paid out so far
};

struct InvestOverviewEntry {
    const conf::t_kd_cfg_invest_row* row = nullptr;
    std::string label;       // "1" to "5", "6+" for the repeating level
    int64_t timesTaken = 0;  // the repeating level only: how often it was passed
};

// ---------------------------------------------------------------------------------------------------------
// VipCfg
// ---------------------------------------------------------------------------------------------------------

class VipCfg {
public:
    explicit VipCfg(const CfgMgr& cfg, LogHook log = {});

    // VIP pages ------------------------------------------------------------------------------------------
    // Every level from 1 up, ascending.
    std::vector<int64_t> pageLevels() const;
    // Bit `vip` (from 0 at the lowest) of bit_flag_vip_bonused: the level's reward was taken.
    static bool rewardTaken(int64_t vip, int64_t bitFlagVipBonused);
    // Claimable: the player has reached the level and has not taken its reward.
    static bool rewardClaimable(int64_t vip, int64_t playerVip, int64_t bitFlagVipBonused);
    // The page the VIP screen opens on: the lowest level with a claimable reward, else the player's
    // level (1 at level 0).
    int64_t openingPage(int64_t playerVip, int64_t bitFlagVipBonused) const;
    // Progress of the player's level; nullopt (reported) without its row.
    std::optional<VipProgress> progress(int64_t playerVip, int64_t points) const;
    // New entries first, then the ones a lower level already granted.
    std::vector<VipPrivilege> privileges(int64_t vip) const;
    // The smallest level of 1 or more granting `effect` with at least `minValue`; kVipNoLevel when none.
    int64_t lowestLevelGranting(int64_t effect, int64_t minValue) const;
    int64_t lowestLevelGranting(UserPlusVip effect, int64_t minValue) const {
        return lowestLevelGranting(static_cast<int64_t>(effect), minValue);
    }

    // Growth fund ----------------------------------------------------------------------------------------
    // The chapter of a step's Unlock node (its stage-node Name); nullopt (reported) without the node.
    std::optional<int64_t> fundChapter(const conf::t_kd_cfg_fund_row& row) const;
    // Every step by Id: taken when in `taken`, else not bought, else claimable once clearedChapter has
    // reached the step's chapter.
    std::vector<FundStep> fundSteps(std::span<const int64_t> taken, bool bought,
                                    int64_t clearedChapter) const;
    FundOffer fundOffer(int64_t clearedChapter) const;

    // Investment -----------------------------------------------------------------------------------------
    // The row of (thread, business level capped at the repeating level); nullptr (reported) without one.
    const conf::t_kd_cfg_invest_row* investRow(int64_t line, int64_t level) const;
    // `paidProgress`: the progress already paid out in points.
    static InvestTaskView investTask(const conf::t_kd_cfg_invest_task_row& row, int64_t progress,
                                     int64_t paidProgress);
    // By state, then task id.
    static void sortInvestTasks(std::vector<InvestTaskView>& tasks);
    // One entry per row of the line in Id order, the repeating level labelled "6+".
    std::vector<InvestOverviewEntry> investOverview(int64_t line, int64_t level) const;

private:
    const CfgMgr& cfg_;
    MissingRows missing_;
};

}  // namespace zq
