#pragma once
// What the formation screen and the soldier picker decide, without drawing anything: the line-up a
// formation opens with, its candidate list, whether a head may be placed and what a refused tap says, the
// enemy side of each fight mode with its power, the labyrinth treasure counters, the fit to the screen
// height and the picker's soldier attribute rows.
//
// Sections
//   Opening       the open parameters a formation reads, and its default line-up
//   Candidates    the pick list rows, built and sorted, and the state of one head
//   Enemy side    the enemy cards, power and halo heroes per team type
//   Treasures     the labyrinth treasure counters
//   Screen fit    scales and grid sizes for a usable height
//   Soldiers      the soldier picker's rows

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Define.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/rules/TeamPos.h"

namespace zq {

class AppUserDefault;
class TutorialService;

// ---------------------------------------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------------------------------------

// The open parameters the rules read; the panel fills it from its params.
struct FormationOpen {
    int64_t teamType = num(TeamType::TeamTypeBlock);
    int64_t target_uid = 0;
    std::vector<int64_t> need = {};  // empty or five numbers (the node's Hero list)
    Value enemy_hero = {};           // arena: position -> {gid, lvl}; labyrinth: {team_hero, hero_level}
    int64_t user_power = 0;
    int64_t boss = 0;
    std::vector<int64_t> buffList = {};
};
FormationOpen formationOpenOf(const Value& params);

struct DefaultLineup {
    TeamPosMap team;  // position -> seqno, only positions whose hero still exists
    bool isTempTeam = false;
    std::vector<int64_t> otherMatchTeamHeroSeqnos;  // championship teams only
};

// The line-up a formation opens with (temporary stage teams empty, the main team from getMyMainTeam, the
// other types from their stored team); the tutorial fallback fills positions 1 and 2 with the two own
// heroes of the lowest seqnos when the main progress stands at line 12000 step 2 and position 1 is empty.
DefaultLineup defaultLineup(const RuleContext& ctx, const AppUserDefault& settings, const FormationOpen& open,
                            TutorialService* tutorial);

// ---------------------------------------------------------------------------------------------------------
// Candidates
// ---------------------------------------------------------------------------------------------------------

struct Candidate {
    int64_t seqno = 0;
    int64_t level = 0;
    int64_t force = 0;
    int64_t star = 0;
    int64_t order = 0;
    int64_t numEnough1 = 1;
    int64_t gid = 0;  // the hero tier: every row carries it so a head never looks it up again
};

// The pick list for a camp filter (ForceTypeAll: every camp) and sort type: own heroes sorted; for stage
// and tower fights the borrowed heroes first, oldest loan first; for the labyrinth only heroes above level
// 1 still standing in the run, and the recruits (in slot order) first.
std::vector<Candidate> buildCandidates(const RuleContext& ctx, const FormationOpen& open, int64_t forceType,
                                       SortType sortType);
// Mercenary uses already made this week in the fight mode (stage and tower only; else 0).
int64_t mercenaryBattleCountFor(const RuleContext& ctx, int64_t teamType);

// The lowest position 1 to 5 without a hero; TeamPosMaxNum + 1 when all are taken.
int64_t getSelectedListNextIndex(const TeamPosMap& selected);

enum class GrayReason : int { None = 0, SameCode = 1, MercenarySpent = 2, OneMercenary = 3, Dead = 4 };

struct HeadState {
    bool isSelected = false;
    bool isLocked = false;
    bool isGray = false;
    GrayReason reason = GrayReason::None;
    // A placed hero that may no longer stand (reason 2 or 4): the head takes it out of this position.
    std::optional<int64_t> removeFrom;
};
struct HeadInput {
    const Candidate& row;
    const TeamPosMap& selected;
    int64_t mercenaryBattleCount = 0;
    const std::vector<int64_t>& otherMatchTeamHeroSeqnos;
    bool labyrinthList = false;  // the labyrinth grid (its dead heroes never reach it)
    int64_t tabCurTag = 1;
};
HeadState headStateOf(const RuleContext& ctx, const HeadInput& in);
// Reasons 2 and 4 of the heroes placed now, worked out for every placed hero whether its head is in view or
// not: the positions to empty.
std::vector<int64_t> placedHeroesToDrop(const RuleContext& ctx, const TeamPosMap& selected, int64_t teamType,
                                        int64_t mercenaryBattleCount);
// The tip of a refused tap (reason 1 to 4; reason 2 names the mode and the time left until
// mercenaryExpired, never below 0).
std::string grayTip(const RuleContext& ctx, GrayReason reason, int64_t teamType);

// ---------------------------------------------------------------------------------------------------------
// Enemy side
// ---------------------------------------------------------------------------------------------------------

struct EnemyHead {
    int64_t gid = 0;
    int64_t level = 0;
    bool fallen = false;  // a labyrinth enemy at 0 hit points, drawn grey
};
struct EnemySide {
    std::array<std::optional<EnemyHead>, TeamPosMaxNum> cards;  // index 0 is position 1
    int64_t power = 0;
    std::vector<int64_t> haloGids;
};
// Missing group, tower or boss rows give an empty side with power 0.
EnemySide enemySideOf(const RuleContext& ctx, const FormationOpen& open);

// ---------------------------------------------------------------------------------------------------------
// Treasures
// ---------------------------------------------------------------------------------------------------------

struct LineupTreasureCounter {
    int64_t active = 0;
    int64_t total = 0;
};
// Index 0 quality 11 (typeNum1), 1 quality 7, 2 quality 4; rows that are missing count nowhere.
std::array<LineupTreasureCounter, 3> treasureCounters(const RuleContext& ctx, const std::vector<int64_t>& buffList,
                                                const TeamPosMap& selected);

// ---------------------------------------------------------------------------------------------------------
// Screen fit
// ---------------------------------------------------------------------------------------------------------

struct FormationFit {
    double s1 = 1;
    double s2 = 1;
    double rowHeight = 125;
    double listHeight = 330;
    double bottomHeight = 475;
    double topHeight = 610;  // the upper part's background height, 610 x s1
    int headsPerRow = 5;
};
// A height below 960 fits as 960.
FormationFit formationFitFor(double usableHeight);

// ---------------------------------------------------------------------------------------------------------
// Soldiers
// ---------------------------------------------------------------------------------------------------------

// COM plus COMUp per level above 1 of the hero's tier; 0 for a hero not held.
int64_t getHeroCommandSoldierNum(const RuleContext& ctx, int64_t seqno);

struct SoldierAttr {
    int64_t mType = 0;  // 1000 soldiers commanded, 0 to 4 the tier boosts
    int64_t value = 0;
    bool operator==(const SoldierAttr&) const = default;
};
// The soldier count, then the non-zero boosts of the hero's level; empty for seqno 0.
std::vector<SoldierAttr> soldierAttrsOf(const RuleContext& ctx, int64_t seqno);
// "带兵数量" and the number; "{1}阶兵强化" and the tenths as a whole percent (155 shows 15%).
std::pair<std::string, std::string> soldierAttrText(const TextLookup& text, const SoldierAttr& attr);
// The icon key of a row for getResPathInfo.
std::string soldierAttrIcon(const SoldierAttr& attr);

}  // namespace zq
