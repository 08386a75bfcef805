#pragma once
// The mall catalogue over the held products (topupItem): the gift groups of the time-limited packs, the
// gold packs, the month-card slots and a product's title; the first top-up event; and the triggered offer
// shown at the end of a stage fight.
//
// Every answer is read afresh from the store at the call. The gift grouping writes two purchase-count
// defaults straight into the held product records (no notification), which the offer popups and the
// packs page then read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Gift.h"
#include "game/core/OtherHandler.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/rules/TopupProducts.h"

namespace zq {

class pnlMgr;

struct RechargeGift {
    int64_t topup_gid = 0;
    int64_t sort_id = 0;
};

// Main types (maj_type) the client gives a meaning.
inline constexpr int64_t kMajMonthCard1 = 4;
inline constexpr int64_t kMajMonthCard2 = 5;
inline constexpr int64_t kMajGold = 9;
inline constexpr int64_t kMajGoldFirstDouble = 10;
inline constexpr int64_t kMajDaily = 21;
inline constexpr int64_t kMajWeekly = 22;
inline constexpr int64_t kMajMonthly = 23;
inline constexpr int64_t kMajMedalUnlock = 24;
inline constexpr int64_t kMajNovice = 26;
inline constexpr int64_t kMajFund = 27;
inline constexpr int64_t kMajConquerorUnlock = 28;
inline constexpr int64_t kMajTriggered = 50;

// Gift groups; the packs page's section ids are the same numbers.
inline constexpr int kGroupDaily = 1;
inline constexpr int kGroupWeekly = 2;
inline constexpr int kGroupMonthly = 3;
inline constexpr int kGroupNovice = 11;
inline constexpr int kGroupTrigger = 12;
inline constexpr int kGroupPromoted = 13;

// The gift groups, each ascending by sort_id: every promoted product in 13 whatever its kind, window or
// count; else main types 21, 22, 23 in 1, 2, 3; main type 26 in 11 and 50 in 12 while begun at or before
// now, ending after it, with purchases left. 11 and 12 are present (maybe empty) once a product of their
// kind is held; the others only with a member. A novice product without has_buy gets has_buy 0; a
// triggered one without a limitation or has_buy gets {has_buy 0, can_buy 1}.
std::map<int, std::vector<RechargeGift>> getRechargeGiftData(const RuleContext& ctx);
// The group's list, empty when the group is absent.
std::vector<RechargeGift> rechargeGroup(const std::map<int, std::vector<RechargeGift>>& groups, int group);

// Every product of main type 9 or 10, promoted ones too, ascending by sort_id.
std::vector<RechargeGift> getMallGoldData(const RuleContext& ctx);
// Slot 1: the product of main type 4, slot 2: of main type 5; a slot without a product is absent.
std::map<int, int64_t> getMonthCardData(const RuleContext& ctx);

// {cat, gid, num} records (a product's bonus, a stage's rewards) as gifts.
GiftList bonusGifts(const Value& list);

// ---------------------------------------------------------------------------------------------------------
// First top-up event (evt_1st_topup_bonus)
// ---------------------------------------------------------------------------------------------------------

// cur_point is present and above 0.
bool isHaveFirstRecharge(dataMgr& store);
// False while max_point is present and not -1; a missing record counts as taken.
bool isTakenGiftFirstRecharge(dataMgr& store);
// cur_point and max_point are both present and cur_point has reached max_point.
bool isCanTakenGiftFirstRecharge(dataMgr& store);

struct FirstTopupProgress {
    int64_t cur = 0;
    int64_t max = 0;
    int percent = 0;      // 0..100
    bool full = false;    // the target is reached
    int64_t missing = 0;  // max - cur, never below 0
};
// The bar of the current stage; a target of 0 or below is full (no division).
FirstTopupProgress firstTopupProgress(dataMgr& store);

// After a stage's claim: the stage the store now holds in its own popup, "giftFirstRecharge" for a target
// of 1 or less and "cumulative" above; nothing at -1 or without a record.
void openFirstTopupStage(pnlMgr& panels, dataMgr& store);

// The step after the level-up popup at the end of a stage fight: when a triggered offer was announced
// (isrefreshGift) and one is on sale, the flag is cleared and giftTrigger opens with {call = params};
// otherwise the campaign map's "street_refreshMapAndUI" runs with params and the flag keeps its value.
void refreshGift(const RuleContext& ctx, PushState* push, pnlMgr& panels, const OtherHandler& otherHandler,
                 const Value& params);

}  // namespace zq
