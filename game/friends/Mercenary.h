#pragma once
// Hero loans between friends and union war gods: the lists the loan screens show, the limits tested before
// an application, the two cached red dots over the last-seen times of the local settings, the weekly end
// of every loan, and the equipment a borrowed hero is rebuilt with from its two sums.
//
// Every list is built afresh from the store at each call; nothing here keeps state but the dots.

#include <array>
#include <functional>
#include <optional>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/rules/HeroAttribute.h"

namespace zq {

class RedDotEvents;
class UserSettings;

inline constexpr size_t kMercenaryMyApplyMax = 5;  // open applications of the player at a time
inline constexpr size_t kMercenaryLendMeMax = 3;   // heroes the player may borrow at once
inline constexpr std::string_view kApplyMeSeenKey = "numMercenaryOpTime_apply_me_lastOpenLayer";
inline constexpr std::string_view kLendMeSeenKey = "numMercenaryOpTime_lend_me_lastOpenLayer";

// Worked out by the red-dot events 1007 and 1008 and by the screens that mark the loans as seen; both off
// until they run.
struct MercenaryDots {
    bool lend_me = false;
    bool apply_me = false;
    bool getMercenaryRedPoint_lend_me() const { return lend_me; }
    bool getMercenaryRedPoint_apply_me() const { return apply_me; }
};

// ---- Equipment ------------------------------------------------------------------------------------------

struct MercenaryEquipSlot {
    int64_t gid = 0;
    int64_t level = 0;
    friend bool operator==(const MercenaryEquipSlot&, const MercenaryEquipSlot&) = default;
};
using MercenaryEquipSlots = std::array<MercenaryEquipSlot, 4>;

// Each sum is spread over the four slots (a quarter each, the remainder one more to slots 1, 2, 3 in turn);
// slot i wears the piece of the hero's type, that quality rank and the i-th equipment type, {0, 0} when the
// design tables have none. A gid without a hero row gives four empty slots and a log line.
MercenaryEquipSlots getMercenaryEquipTable(const RuleContext& ctx, int64_t heroGid, int64_t sum_equip_color,
                                           int64_t sum_equip_level);

// The power of a tier at a level wearing the slots (the hero rules' record); 0 without a record.
int64_t mercenaryHeroPower(const RuleContext& ctx, int64_t gid, int64_t level, const MercenaryEquipSlots& equip);
// A tier at a level wearing the slots, as the hero page shows another player's hero.
HeroInfoHero mercenaryInfoHero(int64_t gid, int64_t level, const MercenaryEquipSlots& equip);

// ---- Lists ----------------------------------------------------------------------------------------------

// An own hero lent out now.
struct MercenaryLendEntry {
    int64_t uuid = 0, gid = 0, level = 0, power = 0, force = 0, star = 0, order = 0;
    Value leaser;
};
// Loans of status 1 of the player's heroes still held, with a borrower: level, star and power descending,
// then order ascending. A loan of status 1 that fails a test is logged and left out.
std::vector<MercenaryLendEntry> getMercenaryList_my_lend(const RuleContext& ctx);

// The heroes lent to the player now (loans of status 1 with a hero and a lender), oldest loan (op_time)
// first, each {seqno, uuid, gid, level, force, star, order, lender, sum_equip_color, sum_equip_level,
// op_time}. A loan of status 1 that fails a test is logged and left out.
std::vector<Value> getMercenaryList_lend_me(const RuleContext& ctx);

// One application to the player for one of the player's heroes.
struct MercenaryApplyEntry {
    Value leaser;
    int64_t seqno = 0;
    int64_t op_time = 0;
};
struct MercenaryApplyGroup {
    int64_t uuid = 0;                          // the own hero asked for
    std::vector<MercenaryApplyEntry> entries;  // oldest first; never empty
};
// Pending applications (status 0) for heroes the player still holds, one group per hero, the groups by
// their oldest application newest first.
std::vector<MercenaryApplyGroup> getMercenaryList_apply_me(const RuleContext& ctx);

// The records of mercenary_my_apply, whatever their status.
size_t getMercenaryMyApplyNum(const RuleContext& ctx);
size_t getMercenaryLendMeNum(const RuleContext& ctx);
// Allowed only with KD_ERROR_NONE; at the borrowed-heroes limit that code wins over the applications one.
std::pair<bool, KdError> isCanMercenaryApply(const RuleContext& ctx);

// Loan uses made so far in stage fights (cnt_mercenary_block) or tower fights (cnt_mercenary_tower); 0 for
// any other battle type or when unset.
int64_t getMercenaryBattleCount(const RuleContext& ctx, BattleType battleType);

// The pending application a one-key answer acts on: the lowest seqno of status 0, none without one.
std::optional<int64_t> mercenaryOneKeySeqno(const RuleContext& ctx);

// ---- End of the loans -----------------------------------------------------------------------------------

// Once the user value mercenaryExpired is set and the server time has passed it: the four loan lists and
// the borrowed heroes (my_mercenary) are emptied and mercenaryExpired and the two use counts become 0, so
// no team slot keeps a hero that went back. True when it did.
bool checkMercenaryExpired(const RuleContext& ctx);

// ---- Red dots -------------------------------------------------------------------------------------------

// The applications dot: a pending application newer than the time last seen.
void initMercenaryRedPoint_apply_me(const RuleContext& ctx, UserSettings& settings, MercenaryDots& dots);
// Records the newest pending application as seen (0 without one) and recomputes the dot.
void setMercenaryRedPoint_lend_meSeqno_apply_me_lastOpenLayer(const RuleContext& ctx, UserSettings& settings,
                                                              MercenaryDots& dots);
// The borrowed-heroes dot: one of the first three borrowed heroes lent after the time last seen.
void initMercenaryRedPoint_lend_me(const RuleContext& ctx, UserSettings& settings, MercenaryDots& dots);
// Records op_time as the borrowed heroes seen; 0 is stored and leaves the dot as it was.
void setMercenaryOpTime_lend_me_lastOpenLayer(const RuleContext& ctx, UserSettings& settings,
                                              MercenaryDots& dots, int64_t op_time);
// Registers the two recomputations on the store's events 1007 and 1008. `settings` gives the player's
// settings at the time of the event (none: the dots stay as they are).
void wireMercenaryRedDots(RedDotEvents& events, const RuleContext& ctx, std::function<UserSettings*()> settings,
                          MercenaryDots& dots);

}  // namespace zq
