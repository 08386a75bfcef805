// Hero summoning, the day's camp pool, hero capacity, the automatic dismissal and the wish lists.
//
// Rules of this server (prices and heroes from the client's design tables):
// - Draws, action = draw type: 1 normal pool (method 2 one basic summon card 1004 per hero, or method 1 the
//   diamonds of gold-price type 41 for one, 42 for ten), 2 camp pool (method 2, one camp summon card 1005
//   per hero), 4 friendship pool (method 0, the friend points of the first entry of type 49 for one, 50 for
//   ten), 3 point draw (method = the camp 1, 2, 4 or 8, count 1, the summon points of type 43). Counts 1 or
//   10. Refused, changing nothing: kBadMethod for another method, count or type; kNoPlace without a free
//   hero place (held heroes + 1 above the capacity); kShort when the price is not held or cannot be read.
// - Each hero is picked with a generator seeded by the player and the number of draws made so far (kept
//   in recruit_draws), so a world replays the same draws. The rarity follows the chances the summon help
//   page shows (common, rare, elite: normal 70/26/4, camp and point draw 0/78/22, friendship 80/18/2),
//   then one hero row of Star 1, 3 or 5 of the pool's camps: the four summonable camps, the camp pool's
//   current camp, or the point draw's camp. Heroes on the camp's wish list count three times.
// - Summon points: 1 per hero of the normal pool and 10 per hero of the camp pool; the point draw spends
//   its price; the friendship pool gives none.
// - With auto_decompose on, drawn heroes whose line tops out at 2 stars (MaxStarNow) are dismissed at once:
//   listed in gid_auto_decomposed, their dismissal returns given and answered in drops_auto_decomposed.
//   Kept heroes join my_hero and come as hero details (cat 5) carrying the record.
// - The world's summon event (root "recruit_event" {bgn_time, end_time, cnt_max, item}) gives, while it
//   runs, one coupon per hero drawn until the player's cnt_use reaches cnt_max, in drops_evt. The login
//   announces it with "NtfThemeEvents" (TasksHolidayHandlers.cpp); without it the holiday's summon window
//   pays the coupons.
// - Action 0 renews a camp pool that has expired (or is missing): the day's camp turns with the server
//   day (1, 2, 4, 8), nothing unlocked, the pool ends at the day's end. Action 5 unlocks camp `kingdom` for
//   300 diamonds (kBadCamp for a camp other than 1, 2, 4, 8; kCampOwned when owned; kShort when short) and
//   makes it current; 6 switches to an owned camp (kNotOwned otherwise). Action 7 buys five hero places at
//   element ext_slot + 1 of the type-37 prices (kNoPurchase past the list, kNotFound when short). 8 and 9
//   turn the automatic dismissal on and off. Every reply carries the whole recruit record; what a draw, an
//   unlock or a purchase paid comes as the records it changed (items, diamond), its drops carry only the
//   heroes drawn.
// - Wishes: action 0 answers the four lists; action 1 takes one record {idx_kingdom 0 to 3, hero_gid of
//   exactly five entries, each 0 or a wish-list hero of that camp's gallery, no hero twice} and answers
//   the four lists; anything else kBadWish.
// Every change is saved with the world.

#include <algorithm>
#include <random>
#include <set>

#include "game/config/FactionCfg.h"
#include "game/config/HeroCfg.h"
#include "game/config/HeroTrainCfg.h"
#include "game/config/PriceCfg.h"
#include "game/core/Define.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/SummonHandlers.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/TutorialHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kShort = 4601;
constexpr std::uint32_t kNoPlace = 4602;
constexpr std::uint32_t kBadMethod = 4603;
constexpr std::uint32_t kBadCamp = 4604;
constexpr std::uint32_t kCampOwned = 4605;
constexpr std::uint32_t kNotOwned = 4606;
constexpr std::uint32_t kBadWish = 4607;

constexpr std::int64_t kUnlockDiamonds = 300;
constexpr std::int64_t kWishSlots = 5;
constexpr std::int64_t kSummonCoupon = 1118;  // what a summon event that names no coupon gives
constexpr std::int64_t kAutoOn = 8, kAutoOff = 9, kRenew = 0, kUnlock = 5, kSwitch = 6;

using zq::RecruitType;

bool summonable(std::int64_t camp) {
    return std::find(std::begin(kSummonableCamps), std::end(kSummonableCamps), camp) !=
           std::end(kSummonableCamps);
}

json& recruitOf(json& player) {
    json& r = player["recruit"];
    if (!r.is_object()) r = json::object();
    return r;
}

std::int64_t capacity(const json& recruit) {
    const RecruitView view(recruit);
    return view.heroCapacity(kHeroBaseCapacity + zq::kHeroCapacityStep * view.extSlot());
}

std::int64_t heroCount(const json& player) {
    const json& heroes = player.value("my_hero", json::array());
    return heroes.is_array() ? static_cast<std::int64_t>(heroes.size()) : 0;
}

// What a draw costs and in which currency.
struct Price {
    enum class Kind { Item, Diamond, FriendPoint, SummonPoint } kind = Kind::Item;
    std::int64_t item = 0;
    std::optional<std::int64_t> amount;
};

std::optional<Price> priceOf(const zq::PublishedPrices& p, RecruitType type, std::int64_t method,
                             std::int64_t counts) {
    using K = Price::Kind;
    const bool ten = counts == zq::Recruit_Num2;
    switch (type) {
        case RecruitType::RecruitTypeBas:
            if (method == zq::num(zq::RecruitMethod::RecruitMethodItem))
                return Price{K::Item, zq::num(zq::ItemId::ItemId_HeroRecruit1), counts};
            if (method == zq::num(zq::RecruitMethod::RecruitMethodDiamond))
                return Price{K::Diamond, 0,
                             ten ? p.RecruitTypeBas_Num2_DiamondCost : p.RecruitTypeBas_Num1_DiamondCost};
            return std::nullopt;
        case RecruitType::RecruitTypeAdv:
            if (method != zq::num(zq::RecruitMethod::RecruitMethodItem)) return std::nullopt;
            return Price{K::Item, zq::num(zq::ItemId::ItemId_HeroRecruit2), counts};
        case RecruitType::RecruitTypeFriendPoint:
            if (method != 0) return std::nullopt;
            return Price{
                K::FriendPoint, 0,
                ten ? p.RecruitTypeFriendPoint_Num2_PointCost : p.RecruitTypeFriendPoint_Num1_PointCost};
        case RecruitType::RecruitTypeExtra:
            if (!summonable(method) || counts != zq::Recruit_Num1) return std::nullopt;
            return Price{K::SummonPoint, 0, p.RecruitTypeExtra_Num1_PointCost};
        default:
            return std::nullopt;
    }
}

// Chances in per cent of common (Star 1), rare (Star 3) and elite (Star 5) heroes.
std::array<int, 3> chancesOf(RecruitType type) {
    switch (type) {
        case RecruitType::RecruitTypeBas:
            return {70, 26, 4};
        case RecruitType::RecruitTypeFriendPoint:
            return {80, 18, 2};
        default:
            return {0, 78, 22};
    }
}

std::set<std::int64_t> wishedHeroes(const json& player, const std::vector<std::int64_t>& camps) {
    std::set<std::int64_t> out;
    for (const HeroWishView& w : heroWishesOf(player)) {
        const std::int64_t idx = w.idx;
        if (idx < 0 || idx > 3 || std::find(camps.begin(), camps.end(), kSummonableCamps[idx]) == camps.end())
            continue;
        for (const std::int64_t gid : w.gids.value_or(std::vector<std::int64_t>{}))
            if (gid > 0) out.insert(gid);
    }
    return out;
}

std::int64_t pickHero(const zq::CfgMgr& cfg, std::mt19937_64& rng, RecruitType type,
                      const std::vector<std::int64_t>& camps, const std::set<std::int64_t>& wished) {
    const auto chances = chancesOf(type);
    const int roll = static_cast<int>(rng() % 100);
    const int64_t star = roll < chances[0] ? 1 : (roll < chances[0] + chances[1] ? 3 : 5);
    std::vector<std::int64_t> candidates;
    for (const auto& row : cfg.t_kd_cfg_hero()) {
        if (row.Star != star || std::find(camps.begin(), camps.end(), row.Force) == camps.end()) continue;
        const int weight = wished.contains(row.Id) ? 3 : 1;
        for (int i = 0; i < weight; ++i) candidates.push_back(row.Id);
    }
    if (candidates.empty()) return 0;
    return candidates[rng() % candidates.size()];
}

json recruitReply(json& player, json extra = json::object()) {
    json fields = std::move(extra);
    json recruit = recruitOf(player);
    recruit.erase("hero_capacity");
    fields["recruit"] = recruit;
    return fields;
}

// A camp pool that ends at the next server day's start, with the day's camp.
void renewPool(json& recruit, std::int64_t now) {
    const std::int64_t zero = dayStart(now);
    const std::int64_t day = zero / kDaySeconds;
    recruit["kingdom"] = {{"kingdom", kSummonableCamps[((day % 4) + 4) % 4]},
                          {"tdy_kingdom", json::array()},
                          {"expired", zero + kDaySeconds}};
}

Reply draw(HandlerContext& ctx, json& player, RecruitType type, std::int64_t method, std::int64_t counts) {
    if (!ctx.catalogue) return {.result = result::kServerError};
    if (counts != zq::Recruit_Num1 && counts != zq::Recruit_Num2) return {.result = kBadMethod};
    const auto price = priceOf(zq::PriceCfg(*ctx.catalogue).published(), type, method, counts);
    if (!price) return {.result = kBadMethod};
    json& recruit = recruitOf(player);
    if (heroCount(player) + 1 > capacity(recruit)) return {.result = kNoPlace};
    if (!price->amount || *price->amount <= 0) return {.result = kShort};
    const std::int64_t need = *price->amount;
    using K = Price::Kind;
    const std::int64_t held = price->kind == K::Item          ? itemCount(player, price->item)
                              : price->kind == K::Diamond     ? diamondsOf(player)
                              : price->kind == K::FriendPoint ? friendPointsOf(player)
                                                              : RecruitView(recruit).points();
    if (held < need) return {.result = kShort};

    json details = json::array();
    json fields = json::object();
    Paid paid;
    std::int64_t points = RecruitView(recruit).points();
    switch (price->kind) {
        case K::Item:
            paid.add(changeItem(player, price->item, -need));
            break;
        case K::Diamond:
            paid.add(changeDiamond(player, -need));
            break;
        case K::FriendPoint: {
            json& fp = player["friend_point"];
            if (!fp.is_object()) fp = json::object();
            fp["point"] = held - need;
            fields["friend_point"] = held - need;
            break;
        }
        case K::SummonPoint:
            points -= need;
            break;
    }

    std::vector<std::int64_t> camps(std::begin(kSummonableCamps), std::end(kSummonableCamps));
    if (type == RecruitType::RecruitTypeExtra) camps = {method};
    if (type == RecruitType::RecruitTypeAdv) {
        if (!RecruitView(recruit).hasPool()) renewPool(recruit, ctx.clock.now());
        camps = {RecruitView(recruit).currentCamp()};
    }
    const std::int64_t draws = recruitDrawsOf(player);
    std::mt19937_64 rng(static_cast<std::uint64_t>(ctx.session.userId.value_or(1)) * 1000003u +
                        static_cast<std::uint64_t>(draws));
    player["recruit_draws"] = draws + 1;
    const std::set<std::int64_t> wished = wishedHeroes(player, camps);
    const bool autoDecompose = RecruitView(recruit).autoDecompose();
    json dismissed = json::array();
    zq::GiftList yields;
    for (std::int64_t i = 0; i < counts; ++i) {
        const std::int64_t gid = pickHero(*ctx.catalogue, rng, type, camps, wished);
        const auto* row = ctx.catalogue->get_t_kd_cfg_hero_by(gid);
        if (!row) {
            ctx.log.warn("summon: no hero of the pool's camps to draw");
            continue;
        }
        if (autoDecompose && row->MaxStarNow <= 2) {
            dismissed.push_back(gid);
            if (auto got = zq::heroDismissReturns(*ctx.catalogue, {}, gid, 1))
                yields.insert(yields.end(), got->begin(), got->end());
            continue;
        }
        const json hero = addNewHero(player, gid, ctx.catalogue);
        json& gain = player["hero_gain"];
        if (!gain.is_array()) gain = json::array();
        if (std::find(gain.begin(), gain.end(), json(row->Code)) == gain.end()) gain.push_back(row->Code);
        details.push_back({{"cat", zq::num(zq::GiftType::GiftTypeHero)},
                           {"gid", gid},
                           {"num", 1},
                           {"my_hero", json::array({hero})}});
    }
    if (type == RecruitType::RecruitTypeBas) points += counts;
    if (type == RecruitType::RecruitTypeAdv) points += 10 * counts;
    recruit["recruit_point"] = points;
    if (!dismissed.empty()) {
        json yieldDetails = json::array();
        for (const zq::Gift& g : zq::mergeGifts(yields))
            if (g.category == zq::num(zq::GiftType::GiftTypeItem) && g.count > 0)
                yieldDetails.push_back(changeItem(player, g.id, g.count));
        fields["gid_auto_decomposed"] = dismissed;
        fields["drops_auto_decomposed"] = dropOf(std::move(yieldDetails));
    }
    if (const auto evt = summonEventOf(ctx.world.root(), kSummonCoupon)) {
        const std::int64_t now = ctx.clock.now();
        const std::int64_t used = summonCouponsUsedOf(player);
        const std::int64_t room = evt->cntMax - used;
        if (now >= evt->bgn && now <= evt->end && room > 0) {
            const std::int64_t got = std::min(room, counts);
            player["recruit_event_use"] = used + got;
            fields["drops_evt"] = dropOf(json::array({changeItem(player, evt->item, got)}));
        }
    } else if (auto coupons = holidayCoupons(ctx, player, "drops_recruit", counts)) {
        fields["drops_evt"] = dropOf(json::array({std::move(*coupons)}));
    }
    fields["drops"] = dropOf(std::move(details));
    paid.into(player, fields);
    ctx.world.markDirty();
    return {.fields = recruitReply(player, std::move(fields))};
}

Reply buyCapacity(HandlerContext& ctx, json& player) {
    json& recruit = recruitOf(player);
    const std::int64_t extSlot = std::max<std::int64_t>(0, RecruitView(recruit).extSlot());
    std::optional<std::int64_t> price;
    if (ctx.catalogue) price = zq::PriceCfg(*ctx.catalogue).heroCapacityPrice(extSlot);
    if (!price || *price <= 0) {
        ctx.log.info("hero capacity purchase {} refused: {}", extSlot + 1,
                     price ? "no further purchase" : "its price cannot be read");
        return {.result = result::kNoPurchase};
    }
    const std::int64_t diamond = diamondsOf(player);
    if (diamond < *price) {
        ctx.log.info("hero capacity purchase {} refused: {} diamonds, {} needed", extSlot + 1, diamond,
                     *price);
        return {.result = result::kNotFound};
    }
    recruit["hero_capacity"] = capacity(recruit) + zq::kHeroCapacityStep;
    recruit["ext_slot"] = extSlot + 1;
    changeDiamond(player, -*price);
    ctx.world.markDirty();
    return {.fields = recruitReply(player, {{"diamond", diamondsOf(player)}})};
}

Reply campAction(HandlerContext& ctx, json& player, std::int64_t action, std::int64_t camp) {
    json& recruit = recruitOf(player);
    const std::int64_t now = ctx.clock.now();
    if (action == kRenew) {
        if (const RecruitView view(recruit); !view.hasPool() || view.poolEnd() <= now) {
            renewPool(recruit, now);
            ctx.world.markDirty();
        }
        return {.fields = recruitReply(player)};
    }
    if (!RecruitView(recruit).hasPool()) renewPool(recruit, now);
    if (!summonable(camp)) return {.result = kBadCamp};
    json fields = json::object();
    if (action == kUnlock) {
        if (RecruitView(recruit).ownsCamp(camp)) return {.result = kCampOwned};
        if (diamondsOf(player) < kUnlockDiamonds) return {.result = kShort};
        changeDiamond(player, -kUnlockDiamonds);
        fields["diamond"] = diamondsOf(player);
        json& today = recruit["kingdom"]["tdy_kingdom"];
        if (!today.is_array()) today = json::array();
        today.push_back(camp);
    } else if (!RecruitView(recruit).ownsCamp(camp)) {
        return {.result = kNotOwned};
    }
    recruit["kingdom"]["cur_kingdom"] = camp;
    ctx.world.markDirty();
    return {.fields = recruitReply(player, std::move(fields))};
}

json wishLists(const json& player) {
    json lists = json::array();
    for (std::int64_t idx = 0; idx < 4; ++idx) {
        json gids = json::array({0, 0, 0, 0, 0});
        for (const HeroWishView& w : heroWishesOf(player))
            if (w.idx == idx && w.gids) gids = *w.gids;
        lists.push_back({{"idx_kingdom", idx}, {"hero_gid", gids}});
    }
    return lists;
}

}  // namespace

Reply onHeroRecruit(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    const std::int64_t action = jsonInt(request.value("action", json()), -1);
    const std::int64_t method = jsonInt(request.value("method", json()), 0);
    const std::int64_t counts = jsonInt(request.value("counts", json()), 0);
    switch (action) {
        case zq::num(RecruitType::RecruitTypeBas):
        case zq::num(RecruitType::RecruitTypeAdv):
        case zq::num(RecruitType::RecruitTypeExtra):
        case zq::num(RecruitType::RecruitTypeFriendPoint): {
            Reply reply = draw(ctx, *player, static_cast<RecruitType>(action), method, counts);
            countTask(ctx, reply, task_kind::kSummon, std::max<std::int64_t>(counts, 1));
            return reply;
        }
        case kRenew:
        case kUnlock:
        case kSwitch:
            return campAction(ctx, *player, action, jsonInt(request.value("kingdom", json()), 0));
        case kRecruitBuyCapacity:
            return buyCapacity(ctx, *player);
        case kAutoOn:
        case kAutoOff:
            recruitOf(*player)["auto_decompose"] = action == kAutoOn;
            ctx.world.markDirty();
            return {.fields = recruitReply(*player)};
        default:
            return {.result = result::kNotHandled};
    }
}

Reply onHeroWishAction(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player) return {.result = result::kServerError};
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    if (action == 0) return {.fields = {{"hero_wish", wishLists(*player)}}};
    if (action != 1 || !ctx.catalogue) return {.result = kBadWish};
    const json records = request.value("hero_wish", json::array());
    if (!records.is_array() || records.size() != 1 || !records[0].is_object()) return {.result = kBadWish};
    const json& rec = records[0];
    const std::int64_t idx = jsonInt(rec.value("idx_kingdom", json()), -1);
    const json gids = rec.value("hero_gid", json::array());
    if (idx < 0 || idx > 3 || !gids.is_array() || static_cast<std::int64_t>(gids.size()) != kWishSlots)
        return {.result = kBadWish};
    std::set<std::int64_t> allowed, seen;
    for (const auto* row : zq::galleryWishList(*ctx.catalogue, kSummonableCamps[idx]))
        allowed.insert(row->List);
    json clean = json::array();
    for (const json& g : gids) {
        const std::int64_t gid = g.is_number_integer() ? g.get<std::int64_t>() : -1;
        if (gid != 0 && (!allowed.contains(gid) || !seen.insert(gid).second)) return {.result = kBadWish};
        clean.push_back(gid);
    }
    json& stored = (*player)["hero_wish"];
    if (!stored.is_array()) stored = json::array();
    bool replaced = false;
    for (json& w : stored)
        if (jsonInt(w.value("idx_kingdom", json()), -1) == idx) {
            w["hero_gid"] = clean;
            replaced = true;
        }
    if (!replaced) stored.push_back({{"idx_kingdom", idx}, {"hero_gid", clean}});
    ctx.world.markDirty();
    return {.fields = {{"hero_wish", wishLists(*player)}}};
}

void registerSummonHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqHeroWishAction", .needsLogin = true, .handler = &onHeroWishAction});
    table.push_back(
        {.request = "ReqHeroRecruit", .needsLogin = true, .handler = &withKeyValues<&onHeroRecruit>});
}

}  // namespace standin
