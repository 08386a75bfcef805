// The hero detail page's requests: level-ups and worn equipment.
//
// Rules of this server (every change saved):
// - "ReqHeroLevelUp" {uuid, to_level, key_value}: the target is to_level, or one level above the hero's.
//   Refused, each with its own code: a hero the player does not hold (kHeroNotHeld); a trainee of the
//   training base (kHeroInTrain); a target not above the hero's level (kBadTarget); a target above the
//   tier's MaxLev (kAboveMaxLevel); the gate: a target above 79 needs, while fewer than five trainers are
//   set, five heroes (the hero counted) at the LimitLv of the level row left last, else five trainers at
//   that level (kGate); a step without a level row (kBadTarget); the summed experience, gold and dust of
//   every step (kShortOfExp, kShortOfGold, kShortOfDust). Else the items are taken, the level set,
//   hero_power recomputed and the tutorial progress (key_value) stored; "NtfDrop" reason 0 announces the
//   hero before the reply, which carries the items taken {gid, cur, chg}.
// - "ReqHeroSetEquips" {uuid, equip [4]}: each entry 0 (empty) or an owned piece of the slot's part for the
//   hero's class that no other hero wears (kBadPiece otherwise). The reply is {uuid, equip, hero_power,
//   cur_power}; "NtfDrop" reason 0 first carries the hero record.

#include <algorithm>
#include <functional>

#include "game/config/EquipCfg.h"
#include "game/config/HeroCfg.h"
#include "game/core/Define.h"
#include "tools/standin/GrowthHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/TasksHandlers.h"
#include "tools/standin/TutorialHandlers.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kHeroInTrain = 1012;
constexpr std::uint32_t kBadTarget = 1013;
constexpr std::uint32_t kAboveMaxLevel = 1014;
constexpr std::uint32_t kGate = 1015;
constexpr std::uint32_t kShortOfExp = 1016;
constexpr std::uint32_t kShortOfGold = 1017;
constexpr std::uint32_t kShortOfDust = 1018;
constexpr std::int64_t kGateFrom = 79;
constexpr std::size_t kGateHeroes = 5;

bool isTrainee(const json& player, std::int64_t seqno) {
    const json train = player.value("hero_train", json::object());
    for (const json& s : train.value("trainee", json::array()))
        if (s.is_object() && jsonInt(s.value("uuid", json()), 0) == seqno) return true;
    return false;
}

// The fifth-highest level among the trainers, or among all heroes while fewer than five trainers are set.
std::int64_t gateLevel(json& player) {
    std::vector<std::int64_t> levels;
    const json train = player.value("hero_train", json::object());
    for (const json& s : train.value("trainer", json::array())) {
        const std::int64_t uuid = s.is_object() ? jsonInt(s.value("uuid", json()), 0) : 0;
        if (const json* h = uuid != 0 ? findHero(player, uuid) : nullptr) levels.push_back(heroLevelOf(*h));
    }
    if (levels.size() < kGateHeroes) {
        levels.clear();
        for (const HeroView& h : playerHeroes(player)) levels.push_back(h.level());
    }
    std::sort(levels.begin(), levels.end(), std::greater<>());
    return levels.size() >= kGateHeroes ? levels[kGateHeroes - 1] : 0;
}

zq::LogHook ruleInfoLog(HandlerContext& ctx) {
    return zq::LogHook{
        [&ctx](zq::LogHook::Level, std::string_view line) { ctx.log.info("hero rule: {}", line); }};
}

}  // namespace

static Reply levelUpUncounted(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t seqno = jsonInt(request.value("uuid", json()), 0);
    json* hero = findHero(*player, seqno);
    if (!hero) return {.result = result::kHeroNotHeld};
    if (isTrainee(*player, seqno)) return {.result = kHeroInTrain};
    const std::int64_t level = heroLevelOf(*hero);
    const std::int64_t target = jsonInt(request.value("to_level", json()), level + 1);
    if (target <= level) return {.result = kBadTarget};
    const zq::LogHook log = ruleInfoLog(ctx);
    const auto* tier = zq::heroRow(*ctx.catalogue, log, HeroView(*hero).gid());
    if (!tier) return {.result = kBadTarget};
    if (target > tier->MaxLev) return {.result = kAboveMaxLevel};
    const auto* last = ctx.catalogue->get_t_kd_cfg_hero_level_by(target - 1);
    if (!last) return {.result = kBadTarget};
    if (target > kGateFrom && gateLevel(*player) < last->LimitLv) return {.result = kGate};
    const auto cost = zq::heroLevelUpCost(*ctx.catalogue, log, level, target);
    if (!cost) return {.result = kBadTarget};
    using zq::ItemId;
    if (itemCount(*player, zq::num(ItemId::ItemId_Exp)) < cost->exp) return {.result = kShortOfExp};
    if (itemCount(*player, zq::num(ItemId::ItemId_Gold)) < cost->gold) return {.result = kShortOfGold};
    if (itemCount(*player, zq::num(ItemId::ItemId_1003)) < cost->dust) return {.result = kShortOfDust};

    Paid paid;
    const std::pair<ItemId, std::int64_t> takes[] = {{ItemId::ItemId_Exp, cost->exp},
                                                     {ItemId::ItemId_Gold, cost->gold},
                                                     {ItemId::ItemId_1003, cost->dust}};
    for (const auto& [item, count] : takes)
        if (count > 0) paid.add(changeItem(*player, zq::num(item), -count));
    (*hero)["level"] = target;
    Reply reply;
    afterHeroesChanged(ctx, *player, reply);
    refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
    json details =
        json::array({{{"cat", 5}, {"gid", hero->value("gid", json())}, {"my_hero", json::array({*hero})}}});
    ctx.world.markDirty();
    reply.pushes.emplace_back("NtfDrop", json{{"drops", {{"reason", 0}, {"details", std::move(details)}}}});
    paid.into(*player, reply.fields);
    return reply;
}

Reply onHeroSetEquips(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const std::int64_t seqno = jsonInt(request.value("uuid", json()), 0);
    json* hero = findHero(*player, seqno);
    if (!hero) return {.result = result::kHeroNotHeld};
    const auto* heroRow = ctx.catalogue->get_t_kd_cfg_hero_by(HeroView(*hero).gid());
    if (!heroRow) return {.result = result::kHeroNotHeld};
    const json asked = request.value("equip", json::array());
    if (!asked.is_array() || asked.size() > 4) return {.result = result::kBadPiece};
    std::vector<std::int64_t> slots(4, 0);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (!asked[i].is_number_integer()) return {.result = result::kBadPiece};
        slots[i] = asked[i].get<std::int64_t>();
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (slots[i] == 0) continue;
        const auto piece = pieceOf(*player, slots[i]);
        if (!piece) return {.result = result::kBadPiece};
        const auto* row = ctx.catalogue->get_t_kd_cfg_equip_by(piece->gid);
        if (!row || row->Type != zq::num(zq::EquipTypeTable[i]) || row->HeroTpye != heroRow->Type)
            return {.result = result::kBadPiece};
        for (const HeroView& other : playerHeroes(*player)) {
            if (other.seqno() == seqno) continue;
            for (int s = 1; s <= kEquipSlots; ++s)
                if (other.pieceIn(s) == slots[i]) return {.result = result::kBadPiece};
        }
    }
    for (std::size_t i = 0; i < 4; ++i) (*hero)["equip_" + std::to_string(i + 1)] = slots[i];
    refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
    ctx.world.markDirty();
    Reply reply;
    reply.pushes.emplace_back("NtfDrop",
                              json{{"drops",
                                    {{"reason", 0},
                                     {"details", json::array({{{"cat", 5},
                                                               {"gid", hero->value("gid", json())},
                                                               {"my_hero", json::array({*hero})}}})}}}});
    reply.fields = {{"uuid", seqno},
                    {"equip", slots},
                    {"hero_power", HeroView(*hero).power()},
                    {"cur_power", playerPower(*player, ctx.catalogue)}};
    return reply;
}

Reply onHeroLevelUp(HandlerContext& ctx, const json& request) {
    Reply reply = levelUpUncounted(ctx, request);
    countTask(ctx, reply, task_kind::kHeroLevelUp);
    return reply;
}

void registerHeroInfoHandlers(HandlerTable& table) {
    table.push_back(
        {.request = "ReqHeroLevelUp", .needsLogin = true, .handler = &withKeyValues<&onHeroLevelUp>});
    table.push_back(
        {.request = "ReqHeroSetEquips", .needsLogin = true, .handler = &withKeyValues<&onHeroSetEquips>});
}

}  // namespace standin
