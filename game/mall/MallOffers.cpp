/*
 * Turns products, table rows and the clock into the numbers and gift lists that the mall's pages
 * and popups draw. Nothing is kept between calls, so a caller asks again whenever the data or the
 * time has moved on. Diamond amounts become gifts of category kDiamond with id 0, which lets them
 * stand in the same lists as other rewards. The novice minimum and the offer countdown both start
 * from the grouped recharge gifts and find each product through its topup_gid.
 */
#include "game/mall/MallOffers.h"

#include <algorithm>
#include <cmath>

#include "game/config/VipCfg.h"
#include "game/core/Define.h"
#include "game/mall/RechargeGifts.h"
#include "game/mall/RewardTracks.h"
#include "game/rules/CampaignRules.h"

namespace zq {

namespace {

constexpr int64_t kDiamond = num(GiftType::GiftTypeDiamond);

// Adds a gift to a list, summing into an entry of the same category and id.
void mergeInto(GiftList& list, const Gift& g) {
    for (Gift& have : list)
        if (have.category == g.category && have.id == g.id) {
            have.count += g.count;
            return;
        }
    // New entries go to the end, so the list keeps the order of first appearance. The extra is
    // dropped, because one entry may stand for several rows.
    list.push_back(Gift{.category = g.category, .id = g.id, .count = g.count, .extra = Value()});
}

// Compares position by position, so order matters and extra is ignored. unlockSections fills both
// its lists from the same rows, which puts them in the same order once every row is reached.
bool sameGifts(const GiftList& a, const GiftList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].category != b[i].category || a[i].id != b[i].id || a[i].count != b[i].count) return false;
    return true;
}

constexpr const char* kTextNow = "现在购买可立即解锁";
constexpr const char* kTextFundAll = "购买后通关指定章节总计可解锁以下奖励";
constexpr const char* kTextMedalAll = "购买后积累功勋点总计可解锁以下奖励";
constexpr const char* kTextConquerorAll = "购买后积累征服者之证总计解锁以下奖励";

}  // namespace

// ---- Gold page and month cards ---------------------------------------------------------------------------

MonthCardAmounts monthCardAmounts(const Value& product) {
    MonthCardAmounts m;
    m.atOnce = product.getInt("bas_diamond") + product.getInt("ext_diamond");
    const GiftList bonus = bonusGifts(product.get("bonus"));
    if (!bonus.empty()) m.bonus = bonus.front();
    const Value cycle = product.getTable("cycle_bonus");
    const GiftList daily = bonusGifts(cycle.get("bonus"));
    if (!daily.empty()) m.daily = daily.front().count;
    const int64_t canTake = cycle.getInt("can_take");
    // Counts the whole run of claims, not those left: 100 a day over 30 claims with 300 at once
    // gives 3300.
    m.total = m.daily * canTake + m.atOnce;
    m.days = cycle.getInt("has_take");
    // Both tests are needed: a card with 30 of 30 claims taken is not running even if nxt_take is
    // still set.
    m.running = cycle.getInt("nxt_take") > 0 && m.days < canTake;
    return m;
}

// ---- Unlock popup ----------------------------------------------------------------------------------------

std::vector<UnlockSection> unlockSections(const RuleContext& ctx, int mode) {
    std::vector<UnlockSection> out;
    if (mode == kTrackFund) {
        // An empty optional means no diamond row was found, which differs from a sum of 0.
        std::optional<int64_t> all, now;
        const int64_t cleared = getClearBlockNode(ctx);
        for (const FundRow& row : getFund_showList(ctx)) {
            if (row.reward.category != kDiamond) continue;
            all = all.value_or(0) + row.reward.count;
            // The chapter test keeps a row with chapter 0 out of the unlocked sum, though any
            // cleared count would reach it.
            if (cleared >= row.chapter && row.chapter > 0) now = now.value_or(0) + row.reward.count;
        }
        auto diamonds = [](int64_t n) {
            return GiftList{Gift{.category = kDiamond, .id = 0, .count = n, .extra = Value()}};
        };
        // Two sections appear only when the sums differ. With 100 at chapter 1, 200 at chapter 5
        // and chapter 3 cleared, the total is 300 and 100 unlocks now. Once all is reached, only
        // the second text is shown.
        if (all && now && *all != *now) {
            out.push_back({kTextFundAll, diamonds(*all)});
            out.push_back({kTextNow, diamonds(*now)});
        } else if (now) {
            out.push_back({kTextNow, diamonds(*now)});
        } else if (all) {
            out.push_back({kTextFundAll, diamonds(*all)});
        }
        return out;
    }
    if (mode != kTrackMedal && mode != kTrackConqueror) return out;
    GiftList all, now;
    for (const PassRow& row : getMedalOrConqueror_showList(ctx, mode)) {
        const bool reached = row.state == PassRowState::BaseClaimable || row.state == PassRowState::BaseTaken;
        for (const Gift* g : {&row.reward2, &row.reward3}) {
            // Category 0 means the row has no gift in this slot.
            if (g->category == 0) continue;
            mergeInto(all, *g);
            if (reached) mergeInto(now, *g);
        }
    }
    // With every row reached the total would repeat the second section, so only that one stays.
    // Two empty lists also match, and the popup then gets no section.
    if (sameGifts(all, now)) all.clear();
    const char* allText = mode == kTrackMedal ? kTextMedalAll : kTextConquerorAll;
    if (!all.empty()) out.push_back({allText, std::move(all)});
    if (!now.empty()) out.push_back({kTextNow, std::move(now)});
    return out;
}

float unlockCellX(size_t count, size_t index) {
    static constexpr float k1[] = {360};
    static constexpr float k2[] = {280, 440};
    static constexpr float k3[] = {200, 360, 520};
    static constexpr float k4[] = {150, 290, 430, 570};
    switch (count) {
        case 1:
            return k1[0];
        case 2:
            return k2[std::min<size_t>(index, 1)];
        case 3:
            return k3[std::min<size_t>(index, 2)];
        default:
            // Cells past the fourth go on from the last centre: index 5 stands at 570 + 140 x 2 =
            // 850.
            return index < 4 ? k4[index] : k4[3] + 140.f * static_cast<float>(index - 3);
    }
}

float unlockPopHeight(size_t sections) {
    return sections >= 2 ? 760.f : 760.f - 175.f;
}

// ---- Pack purchase popup ---------------------------------------------------------------------------------

GiftList packGifts(const Value& product) {
    GiftList out;
    const int64_t diamonds = product.getInt("bas_diamond") + product.getInt("ext_diamond");
    if (diamonds != 0)
        out.push_back(Gift{.category = kDiamond, .id = 0, .count = diamonds, .extra = Value()});
    // The bonus is not merged, so diamonds inside it stay an entry of their own after the first.
    for (const Gift& g : bonusGifts(product.get("bonus"))) out.push_back(g);
    return out;
}

// ---- VIP page --------------------------------------------------------------------------------------------

VipHeader vipHeader(const VipCfg& vip, int64_t level, int64_t points, size_t pages) {
    VipHeader h;
    h.level = level;
    h.points = points;
    const std::optional<VipProgress> p = vip.progress(level, points);
    if (!p) return h;  // reported once by the table reader; full bar and the top tip
    h.need = p->need;
    h.atTop = level >= static_cast<int64_t>(pages);
    h.missing = std::max<int64_t>(h.need - points, 0);
    // A need of 0 or less counts as full, which also avoids dividing by zero. With 100 points of
    // 400 the bar is at 25 and 300 are missing.
    h.percent = h.need <= 0
                    ? 100.f
                    : std::clamp(static_cast<float>(points) * 100.f / static_cast<float>(h.need), 0.f, 100.f);
    return h;
}

DragLock dragLockOf(float dx, float dy) {
    // Horizontal wins on a diagonal: a move of 20 across and 40 down locks paging.
    if (std::fabs(dx) >= 15) return DragLock::Page;
    if (std::fabs(dy) >= 15) return DragLock::Scroll;
    return DragLock::None;
}

// The threshold is above the 15 that locks paging, so a drag of 17 holds the pager but turns no
// page.
int pageTurnOf(float dx) {
    if (dx <= -20) return 1;
    if (dx >= 20) return -1;
    return 0;
}

int64_t turnedPage(int64_t page, int turn, size_t pages) {
    // The inner max keeps the upper bound from falling below 1, as clamp requires; with no pages
    // the answer is 1.
    return std::clamp<int64_t>(page + turn, 1, std::max<int64_t>(static_cast<int64_t>(pages), 1));
}

// ---- VIP level-up popup ----------------------------------------------------------------------------------

float bannerSlotX(size_t n, size_t k) {
    // Slots are 125 apart and k must start at 1, as k - 1 is unsigned. For three slots the row
    // begins at 172.5 and the slots stand at 230, 355 and 480.
    return (720.f - 125.f * static_cast<float>(n)) / 2.f + 125.f * static_cast<float>(k - 1) + 57.5f;
}

// ---- Investment rewards ----------------------------------------------------------------------------------

std::optional<int64_t> investRewardRow(const CfgMgr& cfg, int64_t investId) {
    // The last two digits are the level, the rest names the series: 1205 is level 5 of series
    // 1200, and 1200 itself has level 0 and no row.
    const int64_t level = investId % 100;
    if (investId <= 0 || level <= 0) return std::nullopt;
    const int64_t row = investId / 100 * 100 + std::min(level, kInvestLoopLevel);
    if (!cfg.get_t_kd_cfg_invest_by(row)) return std::nullopt;
    return row;
}

// ---- Offers ----------------------------------------------------------------------------------------------

int64_t noviceMinimum(const RuleContext& ctx) {
    int64_t least = 0;
    for (const RechargeGift& g : rechargeGroup(getRechargeGiftData(ctx), kGroupNovice)) {
        const int64_t v = topupProduct(ctx, g.topup_gid).getInt("value");
        // 0 doubles as "nothing found yet", so products with value 0 are skipped: values 0, 30 and
        // 6 give 6.
        if (v != 0 && (least == 0 || v < least)) least = v;
    }
    return least;
}

OfferTick offerTick(const RuleContext& ctx, int group) {
    OfferTick t;
    const std::vector<RechargeGift> offers = rechargeGroup(getRechargeGiftData(ctx), group);
    if (offers.empty()) {
        t.stop = true;
        return t;
    }
    t.hasOffer = true;
    t.topup_gid = offers.front().topup_gid;
    const Value duration = topupProduct(ctx, t.topup_gid).getTable("duration");
    if (!duration.has("end_time")) {
        t.stop = true;
        return t;
    }
    // The end time is read again at each step, so a changed one takes effect at the next. An offer
    // that has just run out still reports 0 left together with stop, so the last step can show
    // zero.
    const double left = duration.getNumber("end_time") - ctx.now();
    t.left = std::max(left, 0.0);
    t.stop = left <= 0;
    return t;
}

}  // namespace zq
