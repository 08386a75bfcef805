#pragma once
// Hero loans between friends as the city asks about them: the cached dots of a borrowed hero and of a
// loan application newer than the last visit, and the end of the loan period.

#include <array>
#include <optional>
#include <vector>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

// Worked out by the mercenary tab's rules (red-dot events 1007, 1008); unset until they run: no dot.
struct MercenaryDots {
    bool lend_me = false;
    bool apply_me = false;
    bool getMercenaryRedPoint_lend_me() const { return lend_me; }
    bool getMercenaryRedPoint_apply_me() const { return apply_me; }
};

// Once the user value mercenaryExpired is set and the server time has reached it: the four loan lists are
// emptied and mercenaryExpired and the stage and tower loan use counts become 0. True when it did.
bool checkMercenaryExpired(const RuleContext& ctx);

// The heroes lent to the player now (loans of status 1 with a lender and a hero), oldest loan (op_time)
// first, each {seqno, uuid, gid, level, force, star, order, lender, op_time}.
std::vector<Value> getMercenaryList_lend_me(const RuleContext& ctx);
// Loan uses made so far in stage fights (cnt_mercenary_block) or tower fights (cnt_mercenary_tower); 0 for
// any other battle type or when unset.
int64_t getMercenaryBattleCount(const RuleContext& ctx, BattleType battleType);

}  // namespace zq

namespace zq {

class CfgMgr;

// One equipment slot of a hero that owns no real equipment.
struct MercenaryEquip {
    int64_t gid = 0;
    int64_t level = 0;
    bool operator==(const MercenaryEquip&) const = default;
};

// The four slots of a hero made up from a run's equipment sums (a missing sum counts as 0): each sum spread
// evenly over the four slots, the remainder one each to the first slots; per slot the piece of that quality
// rank for the hero's job and the slot's equipment type, {0, 0} when there is none. A hero without a row
// gets four empty slots.
std::array<MercenaryEquip, 4> getMercenaryEquipTable(const CfgMgr& cfg, int64_t gid,
                                                     std::optional<int64_t> sum_equip_color,
                                                     std::optional<int64_t> sum_equip_level);

}  // namespace zq
