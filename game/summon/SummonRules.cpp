/*
 * Decides what the summon screens show and which draw request they may send. Most functions read
 * the store, the published prices or the clock through RuleContext and return a small plan or
 * value, leaving dialogs, requests and animation to the caller. The draw plans and price labels
 * rest on isCanRecruit, so payment is judged in one place. Server data passes through strictId and
 * prices through usable before they count, which keeps malformed ids out of the lists and zero out
 * of the divisions.
 */
#include "game/summon/SummonRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/config/FactionCfg.h"
#include "game/config/HeroCfg.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "game/data/StoreKeys.h"
#include "game/rules/GiftOps.h"

namespace zq {

namespace sk = storekeys;

namespace {

// Missing, zero and negative prices all become nothing. Callers divide by the result, so a 0 must
// not get through.
std::optional<int64_t> usable(std::optional<int64_t> price) {
    if (!price || *price <= 0) return std::nullopt;
    return price;
}

// An integer above 0, or nothing: ids and counts from the server are not guessed at.
std::optional<int64_t> strictId(const Value& v) {
    // 3.5, 0, -2 and text all give nothing. NaN is refused too, since it never equals its own
    // floor.
    if (!v.isNumber()) return std::nullopt;
    const double d = v.asNumber();
    if (d != std::floor(d) || d <= 0) return std::nullopt;
    return v.asInt();
}

// The server data may be one drop or a list of drops. A details or reason key marks a single drop,
// which is wrapped in a list of one so that callers can loop either way; anything but a table
// gives an empty list.
std::vector<Value> dropsOf(const Value& drops) {
    if (!drops.isTable()) return {};
    if (drops.has("details") || drops.has("reason")) return {drops};
    return sk::elements(drops);
}

}  // namespace

// ---- Pages ---------------------------------------------------------------------------------------------

int64_t positiveMod(int64_t a, int64_t m) {
    // In C++ the remainder takes the sign of the dividend, so -1 % 6 is -1 and needs m added to
    // become 5. m has to be above 0.
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

RecruitType recruitTypeOfPage(int64_t showIndex) {
    // Pages count from 1 and wrap both ways: 7 gives 1 (Bas), 0 gives 6 (FriendPoint), -1 gives 5
    // (Adv). Reading 0 as 6 also keeps r - 1 from going below the array.
    int64_t r = positiveMod(showIndex, static_cast<int64_t>(kSummonShowList.size()));
    if (r == 0) r = static_cast<int64_t>(kSummonShowList.size());
    return kSummonShowList[static_cast<size_t>(r - 1)];
}

// A travel of exactly 20 px already counts. The sign is opposite to the finger's travel, because
// dragging to the right brings in the previous page.
int swipePageStep(float dx) {
    if (std::fabs(dx) < kSummonSwipeMin) return 0;
    return dx > 0 ? -1 : 1;
}

// Between the two limits lies a dead band: 12 px is too long for a tap and too short for a swipe,
// so swipePageStep returns 0 and the page stays.
int tabPageStep(float dx, bool inLeftThird, bool inRightThird) {
    if (std::fabs(dx) > kSummonTapMax) return swipePageStep(dx);
    if (inLeftThird) return -1;
    if (inRightThird) return 1;
    return 0;
}

// ---- Camp pool -----------------------------------------------------------------------------------------

bool CampPool::owns(int64_t other) const {
    // The record's own camp counts even when the day's list leaves it out; curCamp plays no part.
    return other == camp || std::find(today.begin(), today.end(), other) != today.end();
}

std::optional<CampPool> campPool(dataMgr& store) {
    const Value record = store.get("recruit", "kingdom");
    if (!record.isTable()) return std::nullopt;
    // The camp is the one required field: without it there is no pool. A bad cur_kingdom merely
    // leaves curCamp empty, so current() falls back to camp, and bad entries of the day's list are
    // dropped without a log.
    const auto kingdom = strictId(record.get("kingdom"));
    if (!kingdom) return std::nullopt;
    CampPool pool{.camp = *kingdom};
    pool.curCamp = strictId(record.get("cur_kingdom"));
    for (const Value& v : sk::elements(record.get("tdy_kingdom")))
        if (auto camp = strictId(v)) pool.today.push_back(*camp);
    if (const Value e = record.get("expired"); e.isNumber()) pool.expired = e.asInt();
    return pool;
}

// The result turns negative once the time has passed: expired 1000 at now 1010 gives -10. A
// missing pool gives 0, so callers cannot tell it from a pool ending at this moment.
double campPoolLeft(const RuleContext& ctx) {
    const auto pool = campPool(ctx.store);
    if (!pool || !pool->expired) return 0;
    return static_cast<double>(*pool->expired) - ctx.now();
}

// The switch order is not numeric: camp 8 sits in slot 3 and camp 4 in slot 4.
int campSwitchSlot(int64_t camp) {
    for (size_t i = 0; i < kCampSwitchOrder.size(); ++i)
        if (kCampSwitchOrder[i] == camp) return static_cast<int>(i) + 1;
    return 1;
}

bool canAffordCampUnlock(int64_t diamonds) {
    return diamonds >= kCampUnlockDiamonds;
}

// ---- Draw checks ---------------------------------------------------------------------------------------

SummonPlan planSummon(const RuleContext& ctx, RecruitType type, int64_t counts,
                      std::optional<int64_t> forceType) {
    using K = SummonPlan::Kind;
    const auto send = [](int64_t method) { return SummonPlan{.kind = K::Send, .method = method}; };
    // A lack of hero slots outranks the pool's own answer, since getting more currency would not
    // make the draw possible. It looks at the last check made, so pass the one that ended the
    // payment tests.
    const auto shortOf = [&](const RecruitCheck& last, SummonPlan answer) {
        if (last.code == KdError::KD_ERROR_NOT_ENOUGH_HERO_SLOT) return SummonPlan{.kind = K::SlotDialog};
        return answer;
    };
    const auto toast = [&](std::string_view text) {
        return SummonPlan{.kind = K::Toast, .toast = ctx.text.lan(text)};
    };
    switch (type) {
        case RecruitType::RecruitTypeBas: {
            const int64_t item = num(RecruitMethod::RecruitMethodItem);
            const int64_t diamond = num(RecruitMethod::RecruitMethodDiamond);
            // The item is tried first, and diamonds only once it is refused. The diamond check
            // then decides between the slot dialog and the diamond dialog.
            if (isCanRecruit(ctx, type, item, counts).allowed) return send(item);
            const RecruitCheck last = isCanRecruit(ctx, type, diamond, counts);
            if (last.allowed) return send(diamond);
            return shortOf(last, SummonPlan{.kind = K::DiamondDialog});
        }
        case RecruitType::RecruitTypeAdv: {
            const int64_t item = num(RecruitMethod::RecruitMethodItem);
            const RecruitCheck last = isCanRecruit(ctx, type, item, counts);
            if (last.allowed) return send(item);
            return shortOf(last, toast("没有足够的阵营召唤卡"));
        }
        case RecruitType::RecruitTypeFriendPoint: {
            const RecruitCheck last = isCanRecruit(ctx, type, 0, counts);
            if (last.allowed) return send(0);
            return shortOf(last, toast("没有足够的点数"));
        }
        // A point draw is always checked as a single draw, whatever counts says. The picked camp
        // travels as the method, or 0 when none was picked.
        case RecruitType::RecruitTypeExtra: {
            const int64_t camp = forceType.value_or(0);
            const RecruitCheck last = isCanRecruit(ctx, type, camp, Recruit_Num1);
            if (last.allowed) return send(camp);
            return shortOf(last, toast("没有足够的点数"));
        }
        default:
            return toast("没有足够的点数");
    }
}

PointButtonPlan planPointButton(const RuleContext& ctx) {
    using K = PointButtonPlan::Kind;
    // No camp is picked yet, so camp 1 stands in for the check; planCampPick repeats it with the
    // camp the player taps.
    const RecruitCheck c = isCanRecruit(ctx, RecruitType::RecruitTypeExtra, 1, Recruit_Num1);
    if (c.allowed) return {.kind = K::OpenCampPick};
    if (c.code == KdError::KD_ERROR_NOT_ENOUGH_HERO_SLOT) return {.kind = K::SlotDialog};
    return {.kind = K::Toast, .toast = ctx.text.lan("每累积100点召唤积分，可获得一次阵营头目选择召唤奖励。")};
}

CampPickPlan planCampPick(const RuleContext& ctx, int mode, int64_t camp) {
    using K = CampPickPlan::Kind;
    // Mode 2 is decided by the number of cards held alone, with one being enough. Other modes go
    // through the point draw's check.
    if (mode == 2) {
        if (getItemNum(ctx.store, num(ItemId::ItemId_4Choose1Recruit)) >= 1) return {.kind = K::Callback};
        return {.kind = K::CardShort};
    }
    const RecruitCheck c = isCanRecruit(ctx, RecruitType::RecruitTypeExtra, camp, Recruit_Num1);
    if (c.allowed) return {.kind = K::Callback};
    if (c.code == KdError::KD_ERROR_NOT_ENOUGH_HERO_SLOT) return {.kind = K::SlotDialog};
    if (c.code == KdError::KD_ERROR_COUNTS)
        return {.kind = K::Toast,
                .toast = ctx.text.lan("当前点数{1},不足{2}点",
                                      {Value(getRecruitPoint(ctx.store)), Value(int64_t{100})})};
    // A refusal for a reason not handled above ends as Nothing, so the tap brings neither a dialog
    // nor a toast.
    return {};
}

DrawPrice drawPrice(const RuleContext& ctx, RecruitType type, int64_t counts) {
    const bool ten = counts == Recruit_Num2;
    switch (type) {
        case RecruitType::RecruitTypeAdv:
            return {ten ? "10" : "1"};
        case RecruitType::RecruitTypeFriendPoint:
            return {ten ? "100" : "10"};
        case RecruitType::RecruitTypeBas: {
            // The final false leaves hero capacity out, so a full roster does not turn the label
            // from cards to diamonds.
            if (isCanRecruit(ctx, type, num(RecruitMethod::RecruitMethodItem), counts, false).allowed)
                return {ten ? "10" : "1"};
            const PublishedPrices p = ctx.prices.published();
            const auto price =
                usable(ten ? p.RecruitTypeBas_Num2_DiamondCost : p.RecruitTypeBas_Num1_DiamondCost);
            // Without a usable diamond price the label stays with the item count and the
            // currency's own icon, so a missing row never shows up as a price of 0.
            if (!price) return {ten ? "10" : "1"};
            return {getFormatNum(*price), true};
        }
        default:
            return {};
    }
}

bool drawRedPoint(const RuleContext& ctx, RecruitType type, int64_t counts) {
    return isCanRecruit(ctx, type, num(RecruitMethod::RecruitMethodItem), counts, false).allowed;
}

// ---- Points and coupons --------------------------------------------------------------------------------

PointGauge pointGauge(int64_t points, std::optional<int64_t> cost) {
    // A cost that is missing or not above 0 becomes 0: 30 points then read "30/0" with percent 0
    // and no glow.
    const int64_t c = usable(cost).value_or(0);
    PointGauge g{.label = fmt::format("{}/{}", points, c)};
    if (c > 0) {
        // Both sides are converted before dividing, as whole-number division would turn 50/100
        // into 0. The percentage is not capped: 250 points at cost 100 give 250, and the glow
        // starts at 100.
        g.percent = static_cast<double>(points) / static_cast<double>(c) * 100.0;
        g.glow = g.percent >= 100.0;
    }
    return g;
}

// From 10 to 40 the third is 10 and the steps are 20, 30 and 40. A target equal to or below the
// shown value gives no steps, so the caller has to set a falling gauge itself. The target is
// pushed as it is at the end because adding thirds may round to a value beside it.
std::vector<double> gaugeSteps(double shown, double target) {
    std::vector<double> steps;
    if (target <= shown) return steps;
    const double third = (target - shown) / 3.0;
    // Three steps, the last one landing on the target exactly.
    for (int i = 1; i <= 3; ++i) steps.push_back(i == 3 ? target : std::min(target, shown + third * i));
    return steps;
}

std::optional<SummonEvent> summonEvent(dataMgr& store) {
    const Value r = store.get("activity", "drops_recruit");
    if (!r.isTable()) return std::nullopt;
    return SummonEvent{.bgn = r.getInt("bgn_time"),
                       .end = r.getInt("end_time"),
                       .cntUse = r.getInt("cnt_use"),
                       .cntMax = r.getInt("cnt_max")};
}

bool summonEventOn(const RuleContext& ctx) {
    const auto e = summonEvent(ctx.store);
    const double now = ctx.now();
    return e && now >= static_cast<double>(e->bgn) && now <= static_cast<double>(e->end);
}

std::string couponPulseText(int64_t cntUse, int64_t n, int64_t cntMax) {
    // cntUse already includes the n new coupons, so they are taken off before being shown as the
    // addition: 12 used, 10 new and a maximum of 50 read 2+10/50.
    return fmt::format("{}+{}/{}", getFormatNum(cntUse - n), n, cntMax);
}

// ---- Reply ---------------------------------------------------------------------------------------------

DrawReply readDrawReply(const RuleContext& ctx, const Value& reply, bool autoDecompose) {
    DrawReply out;
    const Value drops = reply.get("drops");
    // Set from the table's presence alone, so a reply whose drops hold no hero still counts as
    // having drops while showList stays empty.
    out.hasDrops = drops.isTable();
    for (const Value& drop : dropsOf(drops))
        for (const Value& d : sk::elements(drop.get("details"))) {
            // Details of another category are passed over without a log; only a hero with a bad id
            // is an error. Repeated ids are kept, since each entry stands for one drawn hero.
            if (!d.isTable() || d.getInt("cat") != num(GiftType::GiftTypeHero)) continue;
            if (const auto gid = strictId(d.get("gid")))
                out.showList.push_back(*gid);
            else
                ctx.log.error(
                    fmt::format("summon: hero drop without a usable id ({})", tostring(d.get("gid"))));
        }
    if (const Value evt = reply.get("drops_evt"); evt.isTable()) {
        out.eventDrop = evt;
        const auto details = sk::elements(evt.get("details"));
        // coupons stays empty, not 0, when the first detail is missing or has no numeric num, so
        // the caller can tell no count from a count of zero.
        if (!details.empty() && details.front().get("num").isNumber())
            out.coupons = details.front().getInt("num");
    }
    // Dismissed heroes are appended after the kept ones, so this has to follow the loop over
    // drops. The yields are read only inside this branch: without autoDecompose or the id table
    // they stay empty.
    if (autoDecompose && reply.get("gid_auto_decomposed").isTable()) {
        for (const Value& v : sk::elements(reply.get("gid_auto_decomposed"))) {
            if (const auto gid = strictId(v))
                out.showList.push_back(*gid);
            else
                ctx.log.error(fmt::format("summon: dismissed hero without a usable id ({})", tostring(v)));
        }
        for (const Value& drop : dropsOf(reply.get("drops_auto_decomposed"))) {
            const GiftList g = getCommenGetFormatDataByDropData(drop);
            out.yields.insert(out.yields.end(), g.begin(), g.end());
        }
    }
    return out;
}

// ---- Cards ---------------------------------------------------------------------------------------------

int cardTier(const RuleContext& ctx, int64_t gid) {
    const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(gid);
    if (!row) {
        ctx.log.error(fmt::format("summon: no hero row for card {}", gid));
        return 1;
    }
    if (row->Star >= 5) return 3;
    if (row->Star >= 3) return 2;
    return 1;
}

// Any count other than the single one is dealt as ten. Ten wanted with 7 heroes shown deals 7, and
// an empty list deals none.
int dealCount(int64_t counts, size_t shown) {
    const int want = counts == Recruit_Num1 ? 1 : Recruit_Num2;
    return std::min(want, static_cast<int>(shown));
}

const CardMotion& cardMotion(int type) {
    // Rows come in mirrored pairs: type 2 is type 1 with every sign turned, and type 4 is type 3
    // likewise. Change both rows of a pair together to keep the deal symmetric. The table is
    // static, so the returned reference stays valid after the call.
    static constexpr CardMotion kMotions[] = {
        {-14.88f, 11.43f, 5, -61.4f, 48, -9.5f, 10},
        {14.88f, -11.43f, -5, 61.4f, -48, 9.5f, -10},
        {-5, 5, 0, -61.4f, 48, -9.5f, 10},
        {5, -5, 0, 61.4f, -48, 9.5f, -10},
    };
    // An out-of-range type is pulled to the nearest row, so 0 reads type 1 and 9 reads type 4.
    return kMotions[std::clamp(type, 1, 4) - 1];
}

// In a deal of ten, cards 1 to 3 take type 1, cards 8 to 10 take type 2, and cards 4 to 7 follow
// the coin. A single card ignores its index.
int cardMotionType(int64_t counts, int index, bool coin) {
    if (counts == Recruit_Num1) return coin ? 3 : 4;
    if (index <= 3) return 1;
    if (index >= 8) return 2;
    return coin ? 3 : 4;
}

ResultButtons checkBtnShow(std::span<const CardState> cards, int64_t counts, RecruitType type,
                           bool isPlayingAuto) {
    // All buttons start hidden and the passes run in order of precedence. One moving card hides
    // everything, then one untapped card allows at most auto reveal, then one turning card still
    // holds the rest back. Close and the draw buttons appear only when all cards are tapped and at
    // rest.
    ResultButtons b;
    for (const CardState& c : cards)
        if (c.moving) return b;
    for (const CardState& c : cards)
        if (!c.front) {
            b.autoReveal = counts == Recruit_Num2 && !isPlayingAuto;
            return b;
        }
    for (const CardState& c : cards)
        if (c.turning) return b;
    b.close = true;
    // Draws paid with points or the camp card get the again button; the other pools offer only the
    // button matching the count just drawn.
    if (type == RecruitType::RecruitTypeExtra || type == RecruitType::RecruitType4Choose1) {
        b.again = true;
    } else {
        b.one = counts == Recruit_Num1;
        b.ten = counts == Recruit_Num2;
    }
    return b;
}

// Untapped cards of tiers 1, 3, 1 give the groups {1, 3} and {2}. The empty blue group is erased,
// so a group's position does not tell its tier. Cards beyond the shorter of the two spans are left
// out.
std::vector<std::vector<int>> autoRevealGroups(std::span<const CardState> cards, std::span<const int> tiers) {
    std::vector<std::vector<int>> groups(3);
    for (size_t i = 0; i < cards.size() && i < tiers.size(); ++i)
        if (!cards[i].front)
            groups[static_cast<size_t>(std::clamp(tiers[i], 1, 3) - 1)].push_back(static_cast<int>(i) + 1);
    std::erase_if(groups, [](const std::vector<int>& g) { return g.empty(); });
    return groups;
}

int64_t againCount(const RuleContext& ctx, RecruitType type) {
    if (type == RecruitType::RecruitType4Choose1)
        return std::max<int64_t>(0, getItemNum(ctx.store, num(ItemId::ItemId_4Choose1Recruit)));
    if (type != RecruitType::RecruitTypeExtra) return 0;
    // The division rounds down: 250 points at cost 100 leave 2 draws. Without a usable cost the
    // answer is 0, which also avoids dividing by zero.
    const auto cost = usable(ctx.prices.published().RecruitTypeExtra_Num1_PointCost);
    if (!cost) return 0;
    return std::max<int64_t>(0, getRecruitPoint(ctx.store) / *cost);
}

// ---- Wishes --------------------------------------------------------------------------------------------

WishSlots wishSlots(const RuleContext& ctx, int64_t camp) {
    WishSlots slots{};
    const auto list = sk::elements(ctx.store.get("heroWish", camp));
    if (list.size() > kWishSlots)
        ctx.log.error(fmt::format("summon: wish list of camp {} holds {} heroes; the first {} are kept", camp,
                                  list.size(), kWishSlots));
    for (size_t i = 0; i < std::min(list.size(), kWishSlots); ++i) {
        // A 0 is an empty slot and no error. Each entry keeps its position, so a skipped one
        // leaves a gap instead of moving the others up: 101, 0, 103 becomes 101, 0, 103, 0, 0.
        if (list[i].isNumber() && list[i].asInt() == 0) continue;
        if (const auto gid = strictId(list[i]))
            slots[i] = *gid;
        else
            ctx.log.error(fmt::format("summon: wish slot {} of camp {} is no hero id", i + 1, camp));
    }
    return slots;
}

// This index counts from 0 in the pick order, unlike campSwitchSlot: camp 4 gives 2 and camp 8
// gives 3. As 0 is the answer for camp 1, an unknown camp needs -1.
int64_t idxKingdomOfCamp(int64_t camp) {
    for (size_t i = 0; i < kCampPickOrder.size(); ++i)
        if (kCampPickOrder[i] == camp) return static_cast<int64_t>(i);
    return -1;
}

int64_t wishRowCamp(int row) {
    if (row < 1 || row > static_cast<int>(kCampSwitchOrder.size())) return 0;
    return kCampSwitchOrder[static_cast<size_t>(row - 1)];
}

std::vector<int64_t> wishCandidates(const CfgMgr& cfg, int64_t camp) {
    std::vector<int64_t> out;
    // wishRowCamp answers 0 for a row outside its range; such a row gets no candidates and the
    // gallery is not asked.
    if (camp == 0) return out;
    for (const GalleryRow* row : galleryWishList(cfg, camp)) out.push_back(row->List);
    return out;
}

bool isWished(const WishSlots& slots, int64_t gid) {
    // 0 marks an empty slot, so without the first test any list with room left would report id 0
    // as wished.
    return gid != 0 && std::find(slots.begin(), slots.end(), gid) != slots.end();
}

// Works on a copy, so the caller's slots stay as they were. With 11, 0, 13, 0, 0 a tap on 13 gives
// 11, 0, 0, 0, 0, while a tap on 15 gives 11, 15, 13, 0, 0.
std::optional<WishSlots> toggleWish(const WishSlots& slots, int64_t gid) {
    WishSlots next = slots;
    if (isWished(slots, gid)) {
        // Replaces every match, so an id the server listed twice is gone after one tap. The others
        // are not moved up, and the gap is the next slot to be filled.
        std::replace(next.begin(), next.end(), gid, int64_t{0});
        return next;
    }
    const auto empty = std::find(next.begin(), next.end(), int64_t{0});
    if (empty == next.end()) return std::nullopt;
    *empty = gid;
    return next;
}

}  // namespace zq
