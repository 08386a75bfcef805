// The mall's products, the first top-up stages and the reward tracks.
//
// Rules of this server:
// - The catalogue is the server's own (catalogue() below): two month cards, three gold packs, a free and a
//   paid pack each for the day, the week and the month, a free and a paid novice pack sold for seven days
//   from the player's born_time, a promoted pack, the growth fund (sold thirty days from born_time) and the
//   two pass unlocks. The login reply carries it in `topup`, and it follows in "NtfTopupLists" (reason 1).
//   Daily, weekly and monthly packs renew their counts at the day, week (Monday 00:00) and month end; the
//   player's counts are kept in the world under "topup_bought" {gid: {has_buy, period}}, where `period`
//   is the end of the period the count belongs to (none: a count set by hand, kept as it is).
// - `user_plus` at login is the Content of the player's VIP level (user.vip_lvl) in t_kd_cfg_vip.
// - "ReqTakeFreeTopupBonus" {topup_gid}: refused with 4 for a product not in the catalogue, 5 for a paid
//   one, one outside its sale window or one sold out; else its diamonds and bonus are granted, the count
//   rises, the world is saved and "NtfTopup" {drops, topup_gid, limitation} goes before the empty reply.
// - "ReqTakeEventBonus" event 2: the first top-up stages are kFirstTopupStages; the world keeps
//   evt_1st_topup_bonus {cur_point, stage}. Refused with 5 at stage -1 or below its target; else the
//   stage's bonus is granted and the player moves to the next stage (-1 after the last). Top-up points
//   change only in the world file. Event 1 is the 7-day login (TasksHandlers.cpp).
// - "ReqTakeMedalBonus" {type, slot, event}:
//   events 1 (medal) and 2 (conqueror): the pass runs for the current week (medal) or month (conqueror),
//   its record in the world under "medal" / "conqueror" {medal, expired, bas_taken, ext_taken}, renewed at
//   the period's end; the row of Order `slot` must exist and be reached; type 1 needs the base reward not
//   taken, type 2 the unlock (product 1302 / 1303) bought this period and the extra rewards not taken.
//   Event 3: the fund activated (product 1301 bought), the row of Id `slot` untaken and its chapter
//   cleared; the reply carries `fund` {taken}. Events 4 and 5 buy points inside the pass's buying window
//   (from time_to_buy_point, two days before the end for the week's pass and three for the month's) with
//   the unlock bought: one unit per row still below its Score and not taken, at the unit price of rows
//   52057 and 52058, in diamonds (4 when short); the points become those rows' top Score. Refusals: 5.
//   A pass record travels in a drop detail; the login sends both in an "NtfDrop" (reason 0).
// - A paid product is bought only through the control channel's "topup" {user_id, topup_gid}, which plays
//   the payment provider confirming: refused for a free product, one not in the catalogue, outside its
//   window or sold out. It grants bas_diamond + ext_diamond and the bonus, counts the purchase (the fund's
//   and the passes' unlocks are these counts), adds cents / 10 (at least 1) VIP points and first top-up
//   points, raises the VIP level to what the points reach (a level is reached at the Point of the level below
//   it, VIP points being a running total) and pushes "NtfTopup" {drops (diamonds, bonus, vip_point,
//   vip_level), topup_gid, limitation, cycle_bonus, evt_1st_topup_bonus}. A first-purchase pack (main type
//   10) leaves the catalogue once bought.
// - Month cards (1001, 1002) pay `kCardDaily` diamonds a day for 30 days from the purchase; the world keeps
//   "topup_cards" {gid: {bgn}}. The daily claims are counted from the days passed (the first at once), not
//   paid: the catalogue shows has_take and nxt_take. A card can be bought again once its days are over.
// - A triggered offer (1501, main type 50, two hours, one purchase) is put on sale by the first clear of a
//   chapter's last node, once per chapter, in a world whose root sets "trigger_offers": true (so worlds
//   without it play their fights through), or by the control channel's "offer" {user_id}; the world keeps
//   "topup_offer" {bgn, end, chapter}. It goes first in "NtfTopupLists" (reason 2), the catalogue after it.
// - "ReqTakeVIPBonus" {level}: refused with kVipLevelLow above the player's VIP level (or without the
//   level's row) and kVipTaken when bit `level` of bit_flag_vip_bonused is set; else the row's Reward is
//   granted, the bit set and the reply carries {drops, bit_flag_vip_bonused}. The login reply carries the
//   flags.

#include <chrono>

#include "game/config/CfgMgr.h"
#include "game/config/PriceCfg.h"
#include "game/config/StageCfg.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/MallHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::int64_t kFundGid = 1301;
constexpr std::int64_t kMedalUnlockGid = 1302;
constexpr std::int64_t kConquerorUnlockGid = 1303;
constexpr std::int64_t kOfferGid = 1501;
constexpr std::int64_t kOfferSeconds = 2 * 3600;
constexpr std::int64_t kCardDays = 30;

enum class Period { None, Day, Week, Month, Novice, Fund, MedalPass, ConquerorPass, Offer };

struct Product {
    std::int64_t gid, majType, cents, sortId, langId, basDiamond, extDiamond;
    std::vector<std::array<std::int64_t, 3>> bonus;
    std::int64_t canBuy;  // 0: no limitation record
    Period period;
    std::int64_t value = 0;
    bool promoted = false;
};

const std::vector<Product>& products() {
    static const std::vector<Product> list{
        {1001, 4, 499, 1, 619001, 300, 0, {{{1, 9501, 50}}}, 1, Period::None},
        {1002, 5, 1999, 2, 619002, 1200, 0, {{{1, 9502, 5}}}, 1, Period::None},
        {1101, 10, 99, 1, 619003, 60, 60, {}, 0, Period::None},
        {1102, 9, 499, 2, 619004, 300, 30, {}, 0, Period::None},
        {1103, 9, 999, 3, 619005, 650, 80, {}, 0, Period::None},
        {1201, 21, 0, 1, 619006, 20, 0, {{{1, 9501, 20}}}, 1, Period::Day},
        {1202, 21, 199, 2, 619007, 120, 0, {{{1, 9501, 60}, {1, 9502, 5}}}, 3, Period::Day, 300},
        {1211, 22, 0, 1, 619008, 50, 0, {{{1, 9501, 50}}}, 1, Period::Week},
        {1212, 22, 499, 2, 619009, 300, 0, {{{1, 9502, 20}}}, 2, Period::Week, 400},
        {1221, 23, 0, 1, 619010, 100, 0, {{{1, 9501, 100}}}, 1, Period::Month},
        {1222, 23, 999, 2, 619011, 650, 0, {{{1, 9502, 50}}}, 2, Period::Month, 500},
        {1231, 26, 0, 1, 619012, 100, 0, {{{1, 9501, 100}}}, 1, Period::Novice},
        {1232, 26, 99, 2, 619013, 300, 0, {{{1, 9502, 10}}}, 1, Period::Novice, 1000},
        {1241, 21, 299, 3, 619014, 200, 0, {{{1, 9502, 15}}}, 2, Period::Month, 600, true},
        {kFundGid, 27, 999, 1, 619015, 0, 0, {}, 1, Period::Fund},
        {kMedalUnlockGid, 24, 999, 1, 619016, 0, 0, {}, 1, Period::MedalPass},
        {kConquerorUnlockGid, 28, 999, 1, 619017, 0, 0, {}, 1, Period::ConquerorPass},
        {kOfferGid, 50, 199, 1, 634001, 100, 0, {{{1, 9501, 80}, {1, 9502, 8}}}, 1, Period::Offer, 800},
    };
    return list;
}

// The first second of the month holding now, and of the month after it.
std::int64_t monthStart(std::int64_t now, int monthsOn = 0) {
    using namespace std::chrono;
    const year_month_day ymd{sys_days{floor<days>(sys_seconds{seconds{now}})}};
    const year_month_day first = (ymd.year() / ymd.month() / 1) + months{monthsOn};
    return sys_seconds{sys_days{first}}.time_since_epoch().count();
}

struct Window {
    std::int64_t bgn = 0, end = 0;
};

// The sale window of a period kind; none for products sold at any time.
std::optional<Window> windowOf(Period p, std::int64_t now, const json& player) {
    const std::int64_t born = bornTimeOf(player);
    switch (p) {
        case Period::Day:
            return Window{dayStart(now), dayStart(now) + kDaySeconds};
        case Period::Week:
        case Period::MedalPass:
            return Window{weekEnd(now) - 7 * kDaySeconds, weekEnd(now)};
        case Period::Month:
        case Period::ConquerorPass:
            return Window{monthStart(now), monthStart(now, 1)};
        case Period::Novice:
            return Window{born, born + 7 * kDaySeconds};
        case Period::Fund:
            return Window{born, born + 30 * kDaySeconds};
        case Period::Offer: {
            const std::optional<TopupOfferView> offer = topupOfferOf(player);
            if (!offer || !offer->hasEnd) return Window{0, 0};
            return Window{offer->bgn, offer->end};
        }
        case Period::None:
            return std::nullopt;
    }
    return std::nullopt;
}

const Product* findProduct(std::int64_t gid) {
    for (const Product& p : products())
        if (p.gid == gid) return &p;
    return nullptr;
}

// The daily diamonds of a month card; 0 for any other product.
std::int64_t cardDaily(const Product& p) {
    return p.majType == 4 ? 100 : p.majType == 5 ? 300 : 0;
}

// When the card was bought; nullopt when it was never bought or its days are over.
std::optional<std::int64_t> cardStart(const json& player, const Product& p, std::int64_t now) {
    const std::optional<std::int64_t> bgn = cardBoughtAt(player, p.gid);
    if (!bgn || now >= *bgn + kCardDays * kDaySeconds) return std::nullopt;
    return bgn;
}

json cycleBonusJson(const json& player, const Product& p, std::int64_t now) {
    json cycle{{"bonus", json::array({{{"cat", 2}, {"gid", 0}, {"num", cardDaily(p)}}})},
               {"interval", kDaySeconds},
               {"can_take", kCardDays}};
    if (const std::optional<std::int64_t> bgn = cardStart(player, p, now)) {
        const std::int64_t taken = std::min<std::int64_t>((now - *bgn) / kDaySeconds + 1, kCardDays);
        cycle["has_take"] = taken;
        cycle["nxt_take"] = taken < kCardDays ? *bgn + taken * kDaySeconds : 0;
        cycle["bgn_time"] = *bgn;
        cycle["end_time"] = *bgn + kCardDays * kDaySeconds;
    }
    return cycle;
}

// The player's purchases of the product in the current period; a count of an ended period reads 0.
std::int64_t hasBuy(const json& player, const Product& p, std::int64_t now) {
    if (cardDaily(p) > 0) return cardStart(player, p, now) ? 1 : 0;
    const std::optional<TopupCount> count = topupCountOf(player, p.gid);
    if (!count) return 0;
    const std::optional<Window> w = windowOf(p.period, now, player);
    if (count->period && w && *count->period != w->end) return 0;
    return count->hasBuy;
}

void countPurchase(json& player, const Product& p, std::int64_t now) {
    const std::int64_t n = hasBuy(player, p, now) + 1;
    json entry{{"has_buy", n}};
    if (const std::optional<Window> w = windowOf(p.period, now, player); w && p.period != Period::Novice)
        entry["period"] = w->end;
    player["topup_bought"][std::to_string(p.gid)] = std::move(entry);
}

json productJson(const Product& p, const json& player, std::int64_t now) {
    json bonus = json::array();
    for (const auto& b : p.bonus) bonus.push_back({{"cat", b[0]}, {"gid", b[1]}, {"num", b[2]}});
    json item{{"topup_gid", p.gid},
              {"lang_id", p.langId},
              {"sort_id", p.sortId},
              {"maj_type", p.majType},
              {"cents", p.cents},
              {"value", p.value},
              {"bas_diamond", p.basDiamond},
              {"ext_diamond", p.extDiamond},
              {"bonus", std::move(bonus)}};
    if (p.majType == 9 || p.majType == 10) item["icon_id"] = p.sortId;  // the gold pictures 1 to 3
    if (p.promoted) item["is_promote_sales"] = true;
    if (const std::optional<Window> w = windowOf(p.period, now, player))
        item["duration"] = {{"bgn_time", w->bgn}, {"end_time", w->end}};
    if (p.canBuy > 0) item["limitation"] = {{"can_buy", p.canBuy}, {"has_buy", hasBuy(player, p, now)}};
    if (cardDaily(p) > 0) item["cycle_bonus"] = cycleBonusJson(player, p, now);
    return item;
}

// What the catalogue lists for this player: no first-purchase pack bought already, no offer not triggered.
bool productListed(const json& player, const Product& p) {
    if (p.period == Period::Offer) return player.contains("topup_offer");
    if (p.majType == 10) return !topupCountOf(player, p.gid);
    return true;
}

json catalogue(const json& player, std::int64_t now) {
    json list = json::array();
    for (const Product& p : products())
        if (productListed(player, p)) list.push_back(productJson(p, player, now));
    return list;
}

// Items and diamonds, the only categories these rewards hold; the drop details.
void giveTopupGift(json& player, std::int64_t cat, std::int64_t gid, std::int64_t num, json& details) {
    if (num <= 0) return;
    if (cat == 1) details.push_back(changeItem(player, gid, num));
    if (cat == 2) details.push_back(changeDiamond(player, num));
}

template <typename Gifts>
void grantGifts(json& player, const Gifts& gifts, json& details, bool firstOnly = false) {
    for (const auto& g : gifts) {
        giveTopupGift(player, g.category, g.id, g.count, details);
        if (firstOnly) return;
    }
}

// ---- first top-up --------------------------------------------------------------------------------------

struct Stage {
    std::int64_t target;
    std::vector<std::array<std::int64_t, 3>> bonus;
};
const std::vector<Stage>& firstTopupStages() {
    static const std::vector<Stage> stages{
        {1, {{{2, 0, 300}}, {{1, 9501, 100}}, {{1, 9502, 10}}}},
        {300, {{{2, 0, 500}}, {{1, 9502, 20}}}},
        {1000, {{{2, 0, 1000}}}},
    };
    return stages;
}

json firstTopupRecord(const json& player) {
    const FirstTopupView evt = firstTopupOf(player);
    const std::int64_t cur = evt.curPoint;
    const std::int64_t stage = evt.stage;
    json record{{"has_topup", cur > 0}, {"has_taken", false}, {"cur_point", cur}};
    if (stage < 0 || stage >= static_cast<std::int64_t>(firstTopupStages().size())) {
        record["max_point"] = -1;
        return record;
    }
    const Stage& s = firstTopupStages()[static_cast<size_t>(stage)];
    record["max_point"] = s.target;
    json bonus = json::array();
    for (const auto& b : s.bonus) bonus.push_back({{"cat", b[0]}, {"gid", b[1]}, {"num", b[2]}});
    record["bonus"] = std::move(bonus);
    return record;
}

// ---- passes --------------------------------------------------------------------------------------------

struct Pass {
    const char* field;
    Period period;
    std::int64_t unlockGid;
    std::int64_t buyDays;  // the buying window's length before the end
};
constexpr Pass kMedalPass{"medal", Period::MedalPass, kMedalUnlockGid, 2};
constexpr Pass kConquerorPass{"conqueror", Period::ConquerorPass, kConquerorUnlockGid, 3};

// The pass record of the current period, renewed (points and taken lists cleared) when its period ended.
json& passRecord(json& player, const Pass& pass, std::int64_t now) {
    const std::int64_t expired = windowOf(pass.period, now, player)->end;
    json& rec = player[pass.field];
    if (!rec.is_object() || PassView(rec).expired() != expired)
        rec = {
            {"medal", 0}, {"expired", expired}, {"bas_taken", json::array()}, {"ext_taken", json::array()}};
    // Old worlds kept both tracks' points in one record.
    rec.erase("conqueror");
    return rec;
}

json passJson(json& player, const Pass& pass, std::int64_t now) {
    json rec = passRecord(player, pass, now);
    rec["time_to_buy_point"] = PassView(rec).expired() - pass.buyDays * kDaySeconds;
    return rec;
}

bool listHas(const json& list, std::int64_t n) {
    if (!list.is_array()) return false;
    for (const json& v : list)
        if (jsonInt(v, 0) == n) return true;
    return false;
}

bool bought(const json& player, std::int64_t gid, std::int64_t now) {
    const Product* p = findProduct(gid);
    return p && hasBuy(player, *p, now) >= 1;
}

template <typename Rows>
Reply passClaim(HandlerContext& ctx, json& player, const Pass& pass, const Rows& rows, std::int64_t type,
                std::int64_t slot) {
    const std::int64_t now = ctx.clock.now();
    json& rec = passRecord(player, pass, now);
    const std::int64_t points = PassView(rec).points();
    for (const auto& r : rows) {
        if (r.Order != slot) continue;
        if (points < r.Score) return {.result = result::kNoPurchase};
        json details = json::array();
        if (type == 1) {
            if (PassView(rec).baseTaken(slot)) return {.result = result::kNoPurchase};
            grantGifts(player, r.Reward1, details, true);
            rec["bas_taken"].push_back(slot);
        } else if (type == 2) {
            if (!bought(player, pass.unlockGid, now) || PassView(rec).extraTaken(slot))
                return {.result = result::kNoPurchase};
            grantGifts(player, r.Reward2, details, true);
            grantGifts(player, r.Reward3, details, true);
            rec["ext_taken"].push_back(slot);
        } else {
            return {.result = result::kNoPurchase};
        }
        details.push_back({{pass.field, passJson(player, pass, now)}});
        ctx.world.markDirty();
        return {.fields = {{"drops", dropOf(std::move(details))}}};
    }
    return {.result = result::kNoPurchase};
}

template <typename Rows>
Reply buyPoints(HandlerContext& ctx, json& player, const Pass& pass, const Rows& rows, zq::PriceKind kind) {
    const std::int64_t now = ctx.clock.now();
    json& rec = passRecord(player, pass, now);
    const std::int64_t expired = PassView(rec).expired();
    if (now <= expired - pass.buyDays * kDaySeconds || now >= expired || !bought(player, pass.unlockGid, now))
        return {.result = result::kNoPurchase};
    const std::int64_t points = PassView(rec).points();
    std::int64_t units = 0;
    std::int64_t top = points;
    for (const auto& r : rows)
        if (r.Score > points && !PassView(rec).baseTaken(r.Order)) {
            ++units;
            top = std::max(top, r.Score);
        }
    if (units == 0) return {.result = result::kNoPurchase};
    const std::optional<std::int64_t> unit = zq::PriceCfg(*ctx.catalogue).firstOfFirst(kind);
    if (!unit || *unit < 0) return {.result = result::kNoPurchase};
    const Payment payment = payPrice(player, 2, 0, units * *unit);
    if (payment.refusal) return {.result = payment.refusal};
    rec["medal"] = top;
    json details = json::array({{{pass.field, passJson(player, pass, now)}}});
    ctx.world.markDirty();
    json fields = {{"drops", dropOf(std::move(details))}};
    Paid paid;
    paid.add(payment.detail);
    paid.into(player, fields);
    return {.fields = std::move(fields)};
}

Reply fundClaim(HandlerContext& ctx, json& player, std::int64_t slot) {
    const std::int64_t now = ctx.clock.now();
    if (!bought(player, kFundGid, now)) return {.result = result::kNoPurchase};
    const auto* row = ctx.catalogue->get_t_kd_cfg_fund_by(slot);
    if (!row) return {.result = result::kNoPurchase};
    json& taken = player["fund"]["taken"];
    if (!taken.is_array()) taken = json::array();
    if (listHas(taken, slot)) return {.result = result::kNoPurchase};
    const zq::StageCfg stage(*ctx.catalogue);
    const auto* node = ctx.catalogue->get_t_kd_cfg_stage_point_by(row->Unlock);
    const std::int64_t cleared = stage.highestClearedChapter(clearedNodeOf(player));
    if (!node || cleared < node->Name) return {.result = result::kNoPurchase};
    json details = json::array();
    grantGifts(player, row->Reward, details, true);
    taken.push_back(slot);
    ctx.world.markDirty();
    return {.fields = {{"drops", dropOf(std::move(details))}, {"fund", {{"taken", taken}}}}};
}

}  // namespace

void addMallLoginFields(HandlerContext& ctx, json& player, Reply& reply) {
    const std::int64_t now = ctx.clock.now();
    reply.fields["topup"] = catalogue(player, now);
    reply.fields["evt_1st_topup_bonus"] = firstTopupRecord(player);
    reply.fields["fund"] = {{"taken", fundTakenOf(player)}};
    json plus = json::array();
    if (ctx.catalogue) {
        const std::int64_t vip = userOf(player).vipLevel();
        if (const auto* row = ctx.catalogue->get_t_kd_cfg_vip_by(vip))
            for (const auto& e : row->Content)
                if (e.size() >= 2) plus.push_back({{"gid", e[0]}, {"val", e[1]}});
    }
    reply.fields["user_plus"] = std::move(plus);
    reply.fields["bit_flag_vip_bonused"] = vipBonusFlagsOf(player);
    json details = json::array({{{"medal", passJson(player, kMedalPass, now)}},
                                {{"conqueror", passJson(player, kConquerorPass, now)}}});
    reply.after.emplace_back("NtfTopupLists", json{{"reason", 1}, {"topup", catalogue(player, now)}});
    reply.after.emplace_back("NtfDrop", json{{"drops", dropOf(std::move(details))}});
    ctx.world.markDirty();
}

Reply onTakeFreeTopupBonus(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    const std::int64_t now = ctx.clock.now();
    const Product* p = findProduct(jsonInt(request.value("topup_gid", json()), 0));
    if (!p) return {.result = result::kNotFound};
    if (p->cents != 0) return {.result = result::kNoPurchase};
    if (const std::optional<Window> w = windowOf(p->period, now, *player);
        w && (now < w->bgn || now >= w->end))
        return {.result = result::kNoPurchase};
    if (p->canBuy > 0 && hasBuy(*player, *p, now) >= p->canBuy) return {.result = result::kNoPurchase};
    json details = json::array();
    giveTopupGift(*player, 2, 0, p->basDiamond + p->extDiamond, details);
    for (const auto& b : p->bonus) giveTopupGift(*player, b[0], b[1], b[2], details);
    countPurchase(*player, *p, now);
    ctx.world.markDirty();
    Reply reply;
    reply.pushes.emplace_back(
        "NtfTopup", json{{"drops", dropOf(std::move(details))},
                         {"topup_gid", p->gid},
                         {"limitation", {{"can_buy", p->canBuy}, {"has_buy", hasBuy(*player, *p, now)}}}});
    return reply;
}

std::optional<json> addMedalPoints(HandlerContext& ctx, json& player, std::int64_t points) {
    if (points <= 0) return std::nullopt;
    const std::int64_t now = ctx.clock.now();
    json& rec = passRecord(player, kMedalPass, now);
    rec["medal"] = PassView(rec).points() + points;
    ctx.world.markDirty();
    return json{{"medal", passJson(player, kMedalPass, now)}};
}

Reply onTakeEventBonus(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    if (jsonInt(request.value("event", json()), 0) == 1) return onSevenDayLogin(ctx, request);
    if (jsonInt(request.value("event", json()), 0) != 2) return {.result = result::kNotHandled};
    json& evt = (*player)["evt_1st_topup_bonus"];
    if (!evt.is_object()) evt = json::object();
    const FirstTopupView first = firstTopupOf(*player);
    const std::int64_t stage = first.stage;
    const auto& stages = firstTopupStages();
    if (stage < 0 || stage >= static_cast<std::int64_t>(stages.size()))
        return {.result = result::kNoPurchase};
    const Stage& s = stages[static_cast<size_t>(stage)];
    if (first.curPoint < s.target) return {.result = result::kNoPurchase};
    json details = json::array();
    for (const auto& b : s.bonus) giveTopupGift(*player, b[0], b[1], b[2], details);
    evt["stage"] = stage + 1 >= static_cast<std::int64_t>(stages.size()) ? -1 : stage + 1;
    ctx.world.markDirty();
    return {.fields = {{"event", 2},
                       {"drops", dropOf(std::move(details))},
                       {"evt_1st_topup_bonus", firstTopupRecord(*player)}}};
}

Reply onTakeMedalBonus(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t type = jsonInt(request.value("type", json()), 0);
    const std::int64_t slot = jsonInt(request.value("slot", json()), 0);
    switch (jsonInt(request.value("event", json()), 0)) {
        case 1:
            return passClaim(ctx, *player, kMedalPass, ctx.catalogue->t_kd_cfg_medal_reward(), type, slot);
        case 2:
            return passClaim(ctx, *player, kConquerorPass, ctx.catalogue->t_kd_cfg_maze_reward(), type, slot);
        case 3:
            return type == 1 ? fundClaim(ctx, *player, slot) : Reply{.result = result::kNoPurchase};
        case 4:
            return buyPoints(ctx, *player, kMedalPass, ctx.catalogue->t_kd_cfg_medal_reward(),
                             zq::PriceKind::MedalPoint);
        case 5:
            return buyPoints(ctx, *player, kConquerorPass, ctx.catalogue->t_kd_cfg_maze_reward(),
                             zq::PriceKind::ConquerorPoint);
        default:
            return {.result = result::kNoPurchase};
    }
}

// ---- top-ups, VIP rewards and triggered offers ------------------------------------------------------

namespace {

// The VIP level a running total of points reaches.
std::int64_t vipLevelOf(const zq::CfgMgr& cfg, std::int64_t points) {
    std::int64_t level = 0;
    while (const auto* row = cfg.get_t_kd_cfg_vip_by(level)) {
        if (row->Point <= 0 || points < row->Point || !cfg.get_t_kd_cfg_vip_by(level + 1)) break;
        ++level;
    }
    return level;
}

}  // namespace

TopupOutcome confirmTopup(const zq::CfgMgr* cfg, json& player, std::int64_t topupGid, std::int64_t now) {
    const Product* p = findProduct(topupGid);
    if (!p || !productListed(player, *p)) return {.error = "no such product"};
    if (p->cents == 0) return {.error = "a free product is claimed, not bought"};
    if (const std::optional<Window> w = windowOf(p->period, now, player);
        w && (now < w->bgn || now >= w->end))
        return {.error = "not on sale now"};
    const bool once = p->majType == 10 || cardDaily(*p) > 0;
    if ((p->canBuy > 0 || once) && hasBuy(player, *p, now) >= std::max<std::int64_t>(p->canBuy, 1))
        return {.error = "sold out"};
    json details = json::array();
    giveTopupGift(player, 2, 0, p->basDiamond + p->extDiamond, details);
    for (const auto& b : p->bonus) giveTopupGift(player, b[0], b[1], b[2], details);
    countPurchase(player, *p, now);
    if (cardDaily(*p) > 0) player["topup_cards"][std::to_string(p->gid)] = {{"bgn", now}};
    const std::int64_t points = std::max<std::int64_t>(p->cents / 10, 1);
    const std::int64_t vipPoint = vipPointOf(player) + points;
    player["vip_point"] = vipPoint;
    // A level set by hand above what the points reach stays.
    const std::int64_t vip = std::max(userOf(player).vipLevel(), cfg ? vipLevelOf(*cfg, vipPoint) : 0);
    player["user"]["vip_lvl"] = vip;
    details.push_back({{"vip_level", vip}, {"vip_point", vipPoint}});
    const std::int64_t firstPoints = firstTopupOf(player).curPoint + points;
    json& evt = player["evt_1st_topup_bonus"];
    if (!evt.is_object()) evt = json::object();
    evt["cur_point"] = firstPoints;
    json push{{"drops", dropOf(std::move(details))},
              {"topup_gid", p->gid},
              {"evt_1st_topup_bonus", firstTopupRecord(player)}};
    if (p->canBuy > 0) push["limitation"] = {{"can_buy", p->canBuy}, {"has_buy", hasBuy(player, *p, now)}};
    if (cardDaily(*p) > 0) push["cycle_bonus"] = cycleBonusJson(player, *p, now);
    return {.push = std::move(push)};
}

json triggerOffer(json& player, std::int64_t now, std::int64_t chapter) {
    player["topup_offer"] = {{"bgn", now}, {"end", now + kOfferSeconds}, {"chapter", chapter}};
    json list = json::array({productJson(*findProduct(kOfferGid), player, now)});
    for (const json& item : catalogue(player, now))
        if (jsonInt(item.value("topup_gid", json()), 0) != kOfferGid) list.push_back(item);
    return {{"reason", 2}, {"topup", std::move(list)}};
}

std::optional<json> offerAfterVictory(const zq::CfgMgr& cfg, json& player, std::int64_t node,
                                      std::int64_t now) {
    const auto* row = cfg.get_t_kd_cfg_stage_point_by(node);
    if (!row) return std::nullopt;
    const zq::StageCfg stage(cfg);
    const std::int64_t next = stage.nextNode(node);
    const auto* nextRow = next != 0 ? cfg.get_t_kd_cfg_stage_point_by(next) : nullptr;
    if (nextRow && nextRow->Name == row->Name) return std::nullopt;  // the chapter goes on
    const std::optional<TopupOfferView> offer = topupOfferOf(player);
    if (offer && offer->chapter >= row->Name) return std::nullopt;
    if (offer && offer->end > now) return std::nullopt;  // one on sale
    return triggerOffer(player, now, row->Name);
}

Reply onTakeVIPBonus(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t level = jsonInt(request.value("level", json()), -1);
    const std::int64_t vip = userOf(*player).vipLevel();
    const auto* row = ctx.catalogue->get_t_kd_cfg_vip_by(level);
    if (level < 0 || level >= 32 || level > vip || !row) return {.result = result::kVipLevelLow};
    const std::int64_t flags = vipBonusFlagsOf(*player);
    if ((flags >> level) & 1) return {.result = result::kVipTaken};
    json details = json::array();
    grantGifts(*player, row->Reward, details);
    (*player)["bit_flag_vip_bonused"] = flags | (std::int64_t{1} << level);
    ctx.world.markDirty();
    return {.fields = {{"drops", dropOf(std::move(details))},
                       {"bit_flag_vip_bonused", (*player)["bit_flag_vip_bonused"]}}};
}

void registerMallTopupHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqTakeMedalBonus", .needsLogin = true, .handler = &onTakeMedalBonus});
    table.push_back(
        {.request = "ReqTakeFreeTopupBonus", .needsLogin = true, .handler = &onTakeFreeTopupBonus});
    table.push_back({.request = "ReqTakeEventBonus", .needsLogin = true, .handler = &onTakeEventBonus});
    table.push_back({.request = "ReqTakeVIPBonus", .needsLogin = true, .handler = &onTakeVIPBonus});
}

}  // namespace standin
