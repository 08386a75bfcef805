#pragma once
// The summon rules: the pool carousel's pages, the camp pool, whether a draw can be paid and how, the
// summon-point gauge, the event coupons, what a draw's reply shows, the result cards' deal and buttons,
// the camp switch and the wish lists. Pure over the catalogue, the store and the server clock.
//
// Prices are the published ones: a price whose row is missing (or holds 0) is never free, so a draw that
// needs it is refused and the normal pool offers no diamond fallback without its diamond price.
//
// Sections
//   Pages                             the pool carousel's pages and their draw types
//   Camp pool                         the day's camp and the camp switch
//   Draw checks and payment           whether a draw can be paid and with what
//   Summon points and event coupons   the gauge and the event's coupons
//   A draw's reply                    what a reply shows
//   Result cards                      the cards' deal, colours and buttons
//   Wish list                         the wish lists by camp

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/hero/HeroRecruit.h"
#include "game/rules/HeroCounts.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------------------------------------

// Two turns of the three pools.
inline constexpr std::array<RecruitType, 6> kSummonShowList = {
    RecruitType::RecruitTypeBas, RecruitType::RecruitTypeAdv, RecruitType::RecruitTypeFriendPoint,
    RecruitType::RecruitTypeBas, RecruitType::RecruitTypeAdv, RecruitType::RecruitTypeFriendPoint};

// The non-negative remainder (-1 mod 6 is 5).
int64_t positiveMod(int64_t a, int64_t m);
// Entry (showIndex mod 6) of the show list, a remainder of 0 read as 6.
RecruitType recruitTypeOfPage(int64_t showIndex);

// A touch that ends after a horizontal travel dx on the carousel: 0 below 20 px, else -1 (a travel to the
// right, page p - 1) or +1 (to the left, page p + 1).
inline constexpr float kSummonSwipeMin = 20;
int swipePageStep(float dx);
// The tab strip: a travel of at most 5 px is a tap (the left third -1, the right third +1, else 0); a
// longer one is a swipe.
inline constexpr float kSummonTapMax = 5;
int tabPageStep(float dx, bool inLeftThird, bool inRightThird);

// ---------------------------------------------------------------------------------------------------------
// Camp pool
// ---------------------------------------------------------------------------------------------------------

// The four summonable camps in the camp pick's order, and in the switch's and the wish list's order.
inline constexpr std::array<int64_t, 4> kCampPickOrder = {1, 2, 4, 8};
inline constexpr std::array<int64_t, 4> kCampSwitchOrder = {1, 2, 8, 4};

struct CampPool {
    int64_t camp = 0;
    std::optional<int64_t> curCamp = std::nullopt;
    std::vector<int64_t> today = {};  // tdy_kingdom
    std::optional<int64_t> expired = std::nullopt;
    int64_t current() const { return curCamp.value_or(camp); }
    bool owns(int64_t camp) const;
};
// recruit.camp; none without that record or its camp.
std::optional<CampPool> campPool(dataMgr& store);
// expired - now; 0 without a pool or its expired time.
double campPoolLeft(const RuleContext& ctx);
// Slot 1 to 4 of a camp on the switch (1, 2, 8, 4); 1 for any other camp.
int campSwitchSlot(int64_t camp);
// The unlock price of a camp pool for the day, compared with the diamonds held.
inline constexpr int64_t kCampUnlockDiamonds = 300;
bool canAffordCampUnlock(int64_t diamonds);

// ---------------------------------------------------------------------------------------------------------
// Draw checks and payment
// ---------------------------------------------------------------------------------------------------------

// isCanRecruit and getRecruitPoint are the hero rules' (game/hero/HeroRecruit.h).

struct SummonPlan {
    enum class Kind { Send, SlotDialog, DiamondDialog, Toast };
    Kind kind = Kind::Toast;
    int64_t method = 0;      // Send
    std::string toast = {};  // Toast, through lan
};
// The payment tests of a draw in order; the first that passes fixes the method. forceType is the picked
// camp of a point draw (sent as its method).
SummonPlan planSummon(const RuleContext& ctx, RecruitType type, int64_t counts,
                      std::optional<int64_t> forceType = {});

// The point button before the camp pick.
struct PointButtonPlan {
    enum class Kind { OpenCampPick, SlotDialog, Toast };
    Kind kind = Kind::Toast;
    std::string toast = {};
};
PointButtonPlan planPointButton(const RuleContext& ctx);

// A tap on a camp of the camp pick (mode 1 summon points, 2 the camp-choice card).
struct CampPickPlan {
    enum class Kind { Callback, SlotDialog, Toast, CardShort, Nothing };
    Kind kind = Kind::Nothing;
    std::string toast = {};
};
CampPickPlan planCampPick(const RuleContext& ctx, int mode, int64_t camp);

// The price label of a draw button: the text and whether the diamond icon replaces the currency's.
struct DrawPrice {
    std::string text = {};
    bool diamond = false;
};
DrawPrice drawPrice(const RuleContext& ctx, RecruitType type, int64_t counts);
// The draw can be paid from the pool's own currency, capacity aside.
bool drawRedPoint(const RuleContext& ctx, RecruitType type, int64_t counts);

// ---------------------------------------------------------------------------------------------------------
// Summon points and event coupons
// ---------------------------------------------------------------------------------------------------------

struct PointGauge {
    double percent = 0;  // 0 without a usable cost
    bool glow = false;
    std::string label = {};  // "points/cost"
};
// A missing or zero cost draws an empty gauge labelled with the cost 0.
PointGauge pointGauge(int64_t points, std::optional<int64_t> cost);
// The shown points of a rising gauge, one per 0.1 s step: a third of the rise each, up to the target.
std::vector<double> gaugeSteps(double shown, double target);

struct SummonEvent {
    int64_t bgn = 0, end = 0, cntUse = 0, cntMax = 0;
};
// activity.drops_recruit; none when absent.
std::optional<SummonEvent> summonEvent(dataMgr& store);
// The record exists and now lies within it (both ends included).
bool summonEventOn(const RuleContext& ctx);
// "cnt_use - n + n / cnt_max" during the pulse.
std::string couponPulseText(int64_t cntUse, int64_t n, int64_t cntMax);

// ---------------------------------------------------------------------------------------------------------
// A draw's reply
// ---------------------------------------------------------------------------------------------------------

struct DrawReply {
    bool hasDrops = false;                          // a reply without drops opens no result screen
    std::vector<int64_t> showList = {};             // kept heroes in drop order, then the dismissed ones
    GiftList yields = {};                           // what the dismissed heroes gave
    std::optional<int64_t> coupons = std::nullopt;  // the count of drops_evt's first detail
    Value eventDrop = {};                           // drops_evt as sent, nil without
};
// Ids are read strictly: a hero detail without an integer id above 0 is skipped, logged.
DrawReply readDrawReply(const RuleContext& ctx, const Value& reply, bool autoDecompose);

// ---------------------------------------------------------------------------------------------------------
// Result cards
// ---------------------------------------------------------------------------------------------------------

// 1 green (Star 1, 2), 2 blue (3, 4), 3 purple (5 and above); an id without a row is green, logged.
int cardTier(const RuleContext& ctx, int64_t gid);
// The cards dealt: one for a single draw, else ten, never more than the show list holds.
int dealCount(int64_t counts, size_t shown);

struct CardMotion {
    float startAngle, settleAngle, skewY;
    float off1x, off1y, off2x, off2y;
};
// Motion types 1 to 4.
const CardMotion& cardMotion(int type);
// The type of card `index` (1-based) of a deal; `coin` picks between 3 and 4 where the deal leaves it open.
int cardMotionType(int64_t counts, int index, bool coin);

struct CardState {
    bool moving = false;
    bool front = false;  // tapped
    bool turning = false;
};
struct ResultButtons {
    bool one = false, ten = false, again = false, autoReveal = false, close = false;
};
// Over the dealt cards only.
ResultButtons checkBtnShow(std::span<const CardState> cards, int64_t counts, RecruitType type,
                           bool isPlayingAuto);
// Indexes (1-based) of the untapped cards by tier, the non-empty groups green, blue, purple.
std::vector<std::vector<int>> autoRevealGroups(std::span<const CardState> cards, std::span<const int> tiers);
// Draws left for the again button: points / cost for the point draw, camp cards held for the camp card.
int64_t againCount(const RuleContext& ctx, RecruitType type);

// ---------------------------------------------------------------------------------------------------------
// Wish list
// ---------------------------------------------------------------------------------------------------------

inline constexpr size_t kWishSlots = 5;
using WishSlots = std::array<int64_t, kWishSlots>;
// heroWish[camp] padded with 0; a longer list keeps its first five and an entry that is no id reads 0,
// both logged.
WishSlots wishSlots(const RuleContext& ctx, int64_t camp);
// idx_kingdom of a camp: its place in 1, 2, 4, 8; -1 for another camp.
int64_t idxKingdomOfCamp(int64_t camp);
// The camp of row 1 to 4 (1, 2, 8, 4); 0 outside.
int64_t wishRowCamp(int row);
// The wish candidates of a camp: the List tiers of its gallery entries, by Order.
std::vector<int64_t> wishCandidates(const CfgMgr& cfg, int64_t camp);
// A tap on candidate gid: a marked one leaves every slot holding it, another takes the first empty slot;
// none when no slot is empty.
std::optional<WishSlots> toggleWish(const WishSlots& slots, int64_t gid);
bool isWished(const WishSlots& slots, int64_t gid);

}  // namespace zq
