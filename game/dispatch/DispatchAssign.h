#pragma once
// The mission assignment's rules without UI: busy heroes, the candidate lists, the requirement entries and
// their evaluation, the send check's toast, the look of a grid cell, and the automatic pick.
//
// Sections
//   Candidates     own and lent heroes a mission may take, in their list orders
//   Choice         the slots, the next free slot, the requirement entries and the send check
//   Cells          selected and grey cells of both grids
//   Automatic pick a choice that meets the requirements, preferring low stars, big groups, high levels

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/data/RuleContext.h"

namespace zq {

namespace conf {
struct t_kd_cfg_send_task_row;
}

// ---------------------------------------------------------------------------------------------------------
// Candidates
// ---------------------------------------------------------------------------------------------------------

struct DispatchHero {
    int64_t userId = 0;  // the lender; 0 for an own hero
    int64_t seqno = 0;
    int64_t gid = 0;
    int64_t level = 0;
    int64_t force = 0;
    int64_t star = 0;
    int64_t order = 0;
    int64_t power = 0;
    int64_t code = 0;
};

// Own heroes on started missions of that kind: every hero of a personal mission, the first hero of a team
// mission.
std::vector<int64_t> dispatchBusyHeroes(const RuleContext& ctx, int64_t kind);
// Own heroes not busy for that kind, by star, level and power descending, then Order ascending. Heroes
// without a design row stay out. Kept between calls until the heroes or that kind's missions are written to.
std::vector<DispatchHero> dispatchOwnCandidates(const RuleContext& ctx, int64_t kind);
// Friends' lent heroes ("dispatchHeroList") except those on the player's started team missions, by star
// and level descending, then Order ascending. Heroes without a design row stay out.
std::vector<DispatchHero> dispatchFriendCandidates(const RuleContext& ctx);
// Own heroes the player may lend: 3 stars or more, not lent already, by level, star and power descending,
// then Order ascending.
inline constexpr int64_t kDispatchLendStars = 3;
std::vector<DispatchHero> dispatchLendCandidates(const RuleContext& ctx);
// The candidates of camp `force` (0: all), in list order.
std::vector<const DispatchHero*> dispatchFiltered(const std::vector<DispatchHero>& list, int64_t force);

// ---------------------------------------------------------------------------------------------------------
// Choice
// ---------------------------------------------------------------------------------------------------------

// Slot 1 to slots; an empty slot holds nothing. In a team mission slot 2 holds the lent hero.
struct DispatchChoice {
    std::vector<std::optional<DispatchHero>> slots;

    explicit DispatchChoice(size_t count = 0) : slots(count) {}
    // The first empty slot from 1, or the slot count + 1.
    size_t nextIndex() const;
    bool holds(const DispatchHero& hero) const;
};

// Camp entries beyond this many are ignored (the panel has three camp icons).
inline constexpr size_t kDispatchMaxCamps = 3;

struct DispatchNeed {
    bool isStar = false;
    int64_t needStar = 0, needNum = 0, haveNum = 0;  // the star entry
    int64_t force = 0;                               // a camp entry
    bool isEnough = false;
};

// The requirement entries in display order: the star entry (when Star is not 0), then one camp entry per
// camp of the mission's list in ascending camp value (at most three; more are logged once per mission).
std::vector<DispatchNeed> dispatchNeeds(const RuleContext& ctx, const conf::t_kd_cfg_send_task_row& row,
                                        const Value& mission);
// Evaluates the entries for the choice: the star entry counts the chosen heroes of enough stars; each camp
// entry takes the first chosen hero of its camp no earlier entry took.
void dispatchEvaluate(std::vector<DispatchNeed>& needs, const DispatchChoice& choice);
// The toast that stops a send, in the check's order, or empty when the choice may be sent.
std::string_view dispatchSendRefusal(const std::vector<DispatchNeed>& needs, const DispatchChoice& choice);

inline constexpr std::string_view kDispatchNeedCount = "未满足派遣人数";
inline constexpr std::string_view kDispatchNeedStar = "未满足派遣星级";
inline constexpr std::string_view kDispatchNeedForce = "未满足派遣势力";
inline constexpr std::string_view kDispatchSameHero = "队伍中已包含此头目";
inline constexpr std::string_view kDispatchFull = "已达上阵上限";
inline constexpr std::string_view kDispatchAutoFailed = "满足条件的头目不足";

// ---------------------------------------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------------------------------------

struct DispatchCellLook {
    bool selected = false;
    bool grey = false;
};
// An own cell (friend false) or a lent one (true) of a mission of `kind`.
DispatchCellLook dispatchCellLook(int64_t kind, const DispatchChoice& choice, const DispatchHero& hero,
                                  bool friendCell);

// What a tap on a cell does: the choice changed (redraw), or the toast to show.
struct DispatchTap {
    bool changed = false;
    std::string_view toast;
};
DispatchTap dispatchTapCell(int64_t kind, DispatchChoice& choice, const DispatchHero& hero, bool friendCell);

// ---------------------------------------------------------------------------------------------------------
// Automatic pick
// ---------------------------------------------------------------------------------------------------------

// The slots the pick fills (personal: one per camp entry; team: own hero, lent hero), or none when it
// finds no choice.
std::optional<DispatchChoice> dispatchAutoPick(int64_t kind, const std::vector<DispatchNeed>& needs,
                                               const std::vector<DispatchHero>& own,
                                               const std::vector<DispatchHero>& friends);

}  // namespace zq
