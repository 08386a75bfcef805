#pragma once
// Readers of the task tables: daily and weekly tasks with their activity chests, achievement lines, novice
// lines, the seven-day login, sign-in ids and the two pass tracks.
//
// Sections
//   Ids          composed ids of achievement steps, novice steps, sign-in days and pass slots
//   States       task and chest states, the chest bar, claimed bits, the current step of a line
//   Records      the one-record accessors of the six task tables
//   TaskCfg      achievement lines shown, title parameters, shown progress against the target
//
// The server keeps every progress value and claim flag; these readers only turn them into what is shown.

#include <cstdint>
#include <optional>
#include <utility>

#include "game/config/CfgMgr.h"
#include "game/config/MissingRows.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Ids
// ---------------------------------------------------------------------------------------------------------

constexpr int64_t mainTaskId(int64_t line, int64_t lineOrder) {
    return 700000 + line * 1000 + lineOrder;
}
constexpr int64_t noviceTaskId(int64_t line, int64_t lineOrder) {
    return 61000 + line * 10 + lineOrder;
}
constexpr int64_t signDailyId(int64_t cycle, int64_t day) {
    return 60000 + cycle * 100 + day;
}
constexpr int64_t medalRewardId(int64_t order) {
    return 700 + order;
}
constexpr int64_t labyrinthRewardId(int64_t order) {
    return 800 + order;
}

// Target kinds whose target is a row of another table: shown by campaign number or stage order.
inline constexpr int64_t kTaskKindStageNode = 53;
inline constexpr int64_t kTaskKindStage = 61;
// The achievement line that shows progress 3 until the server sends its record.
inline constexpr int64_t kTaskLineWithPresetProgress = 63;
inline constexpr int64_t kTaskPresetProgress = 3;

// ---------------------------------------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------------------------------------

enum class TaskState { InProgress, Claimable, Claimed };
// A negative progress marks the reward as claimed, whatever the target.
constexpr TaskState taskState(int64_t progress, int64_t target) {
    if (progress < 0) return TaskState::Claimed;
    return progress >= target ? TaskState::Claimable : TaskState::InProgress;
}

// Bit n - 1 of a claim mask (chest Order n, seven-day login day n); positions outside 1..63 are never set.
constexpr bool claimedBit(int64_t mask, int64_t n) {
    return n >= 1 && n <= 63 && ((static_cast<uint64_t>(mask) >> (n - 1)) & 1u) != 0;
}

enum class ChestState { Closed = 0, Claimable = 1, Claimed = 2 };
constexpr ChestState chestState(int64_t order, int64_t takenMask, int64_t points, int64_t score) {
    if (claimedBit(takenMask, order)) return ChestState::Claimed;
    return score <= points ? ChestState::Claimable : ChestState::Closed;
}

// A chest stands at width x Score / (Score of the last chest) along the bar; 0 when the last chest is free.
inline constexpr double kTaskChestBarWidth = 564;
constexpr double chestBarX(int64_t score, int64_t lastScore) {
    return lastScore > 0 ? kTaskChestBarWidth * static_cast<double>(score) / static_cast<double>(lastScore)
                         : 0;
}

// The step of a line the player is on: the record's cur_step, 1 when there is none or it is 0.
constexpr int64_t taskCurStep(std::optional<int64_t> curStep) {
    return curStep && *curStep != 0 ? *curStep : 1;
}

// The progress of an achievement line: the record's, else 0 (3 for the preset line).
constexpr int64_t achievementProgress(int64_t line, std::optional<int64_t> recorded) {
    if (recorded) return *recorded;
    return line == kTaskLineWithPresetProgress ? kTaskPresetProgress : 0;
}

// ---------------------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------------------

const conf::t_kd_cfg_daily_task_row* getTaskDailyCfgData(const CfgMgr& cfg, int64_t gid);
const conf::t_kd_cfg_daily_reward_row* getTaskDailyRewardCfgData(const CfgMgr& cfg, int64_t gid);
const conf::t_kd_cfg_weekly_task_row* getTaskWeeklyCfgData(const CfgMgr& cfg, int64_t gid);
const conf::t_kd_cfg_weekly_reward_row* getTaskWeeklyRewardCfgData(const CfgMgr& cfg, int64_t gid);
const conf::t_kd_cfg_main_task_row* getTaskAchieveCfgData(const CfgMgr& cfg, int64_t gid);
const conf::t_kd_cfg_novice_task_row* getTaskNoviceCfgData(const CfgMgr& cfg, int64_t gid);

// ---------------------------------------------------------------------------------------------------------
// TaskCfg
// ---------------------------------------------------------------------------------------------------------

struct TaskProgressView {
    int64_t progress = 0;
    int64_t target = 0;
    bool operator==(const TaskProgressView&) const = default;
};

class TaskCfg {
public:
    explicit TaskCfg(const CfgMgr& cfg, LogHook log = {});

    // A line is listed once the player has its step-1 row's Level and is past its StagePoint (0: always).
    static bool achievementLineShown(const conf::t_kd_cfg_main_task_row& stepOne, int64_t playerLevel,
                                     int64_t curNode);
    // The current step's row of an achievement or novice line; nullptr (reported once) without one.
    const conf::t_kd_cfg_main_task_row* achievementStep(int64_t line, std::optional<int64_t> curStep) const;
    const conf::t_kd_cfg_novice_task_row* noviceStep(int64_t line, std::optional<int64_t> curStep) const;

    // The placeholders of an achievement title: {1, {v}} gives v, {4, {textId, p1, ...}} the text of
    // textId filled with p1, ...; an entry of another shape gives an empty parameter.
    static LanParams titleParams(const Value& viewParm, const TextLookup& text);

    // Progress and target as shown: a claimed (negative) progress or one above the target shows the
    // target. Kind 53 shows both as campaign numbers (Total of the node), kind 61 as stage Orders, a
    // progress of 0 or less unchanged. nullopt (reported once) when the node or stage named has no row.
    std::optional<TaskProgressView> shownProgress(int64_t kind, int64_t progress, int64_t target) const;

private:
    std::optional<int64_t> converted(int64_t kind, int64_t id) const;

    const CfgMgr& cfg_;
    MissingRows missing_;
};

}  // namespace zq
