#pragma once
// What the gold page, the purchase popups, the VIP pages and the offer popups show, as pure answers over
// the held products, the tables and the clock: month-card amounts and state, the unlock popup's sections,
// a pack's gifts, the VIP header, the VIP pager's direction lock, the level-up banner's reward slots, the
// investment reward row, the novice minimum and the offer countdown.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Gift.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"

namespace zq {

class VipCfg;

// ---- Gold page and month cards ---------------------------------------------------------------------------

struct MonthCardAmounts {
    int64_t atOnce = 0;    // bas_diamond + ext_diamond
    Gift bonus;            // the first bonus gift; category 0 without one
    int64_t daily = 0;     // the count of the first per-claim gift; 0 without one
    int64_t total = 0;     // daily x can_take + atOnce
    bool running = false;  // nxt_take > 0 and has_take < can_take
    int64_t days = 0;      // has_take, the claims taken
};
MonthCardAmounts monthCardAmounts(const Value& product);

// ---- Unlock popup ----------------------------------------------------------------------------------------

struct UnlockSection {
    std::string text;  // the source text, not yet through lan
    GiftList gifts;
};
// The sections of the unlock popup of `mode` (1 fund, 2 medal pass, 3 conqueror pass), at most two, the
// total first. A pass with no row reached still shows its total, as the fund does.
std::vector<UnlockSection> unlockSections(const RuleContext& ctx, int mode);
// The centre x of cell `index` (from 0) of a section of `count` rewards (1 to 4); the cells of more than
// four stand at the four-reward centres and beyond, 140 apart.
float unlockCellX(size_t count, size_t index);
// The popup's height: 760 with two sections, less the second section's band (175) with one.
float unlockPopHeight(size_t sections);

// ---- Pack purchase popup ---------------------------------------------------------------------------------

// Diamonds first ({2, 0, bas + ext} when not 0), then the bonus in order.
GiftList packGifts(const Value& product);

// ---- VIP page --------------------------------------------------------------------------------------------

struct VipHeader {
    int64_t level = 0;
    int64_t points = 0;
    int64_t need = 0;     // Point of the level's row; 0 without one
    float percent = 100;  // 0..100; full at the top, or without the level's row
    bool atTop = true;    // the tip reads "已满级"
    int64_t missing = 0;  // never below 0
};
// `pages`: the number of pager pages (the top level). A level without its row is reported once by `vip`.
VipHeader vipHeader(const VipCfg& vip, int64_t level, int64_t points, size_t pages);

enum class DragLock { None, Page, Scroll };
// The lock a move sets, `dx`, `dy` from the touch's start: horizontal 15 first, then vertical 15.
DragLock dragLockOf(float dx, float dy);
// At the end of a paging touch: +1 (next page) for a leftward swipe of 20 or more, -1 for a rightward one,
// else 0.
int pageTurnOf(float dx);
// The page after a turn, held within 1..pages.
int64_t turnedPage(int64_t page, int turn, size_t pages);

// ---- VIP level-up popup ----------------------------------------------------------------------------------

// The x of reward slot k (from 1) of n, centred in 720.
float bannerSlotX(size_t n, size_t k);

// ---- Investment rewards ----------------------------------------------------------------------------------

// The row of t_kd_cfg_invest an InvestId shows (the level capped at the looping one); nullopt for an id
// whose level is 0 or whose row the table lacks.
std::optional<int64_t> investRewardRow(const CfgMgr& cfg, int64_t investId);

// ---- Offers ----------------------------------------------------------------------------------------------

// The smallest non-zero value of the novice offers (group 11), 0 when none.
int64_t noviceMinimum(const RuleContext& ctx);

struct OfferTick {
    bool hasOffer = false;  // false: stop and close
    int64_t topup_gid = 0;
    std::optional<double> left;  // time left, never below 0; none: the offer has no end time
    bool stop = false;           // the countdown ends after this step
};
// One step of the offer countdown over group `group` (11 or 12): its first offer by sort_id.
OfferTick offerTick(const RuleContext& ctx, int group);

}  // namespace zq
