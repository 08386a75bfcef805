// The training base's trainee slots.
//
// Rules of this server: the player's record is hero_train {trainer, trainee, level, slots}; slots is the
// number of open trainee slots (0 before the first), trainee the slot records {slot, uuid, expired,
// ori_level} (uuid 0 an empty slot, expired the end of its cooldown).
// - action 1: opens the next slot for training coins, the price of the next slot in the client's tables
//   (2011 when short; 1 when no further slot is for sale).
// - action 4: opens the next slot for diamonds, the unlock price of that slot (4 when short).
// - action 3 {slot}: an open, empty slot still cooling down loses its cooldown for the reset price in
//   diamonds (4 when short); 1 for any other slot.
// - action 2 {slot, uuid}: puts an own hero that does not teach or train (1010 otherwise) into an open,
//   empty, cooled slot (1 otherwise); the trainee keeps its own level in the slot (ori_level) and trains
//   at the trainers' lowest level when that is higher. uuid 0 empties an occupied slot, which then cools
//   down for kTraineeCooldown seconds, and gives the hero its own level back. Both answer the hero's uuid
//   and its new level, name the trainers again (GrowthHandlers.cpp) and announce a change of them.
// Every change is saved; the reply carries the changed slot records, the open slot count and what was paid
// (items, diamond).

#include <algorithm>

#include "game/config/HeroTrainCfg.h"
#include "game/config/PriceCfg.h"
#include "game/core/Define.h"
#include "tools/standin/GrowthHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/WorldViews.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kShortOfTrainCoins = 2011;
// How long a slot cools down once its trainee leaves.
constexpr std::int64_t kTraineeCooldown = 3600;

json& trainOf(json& player) {
    json& train = player["hero_train"];
    if (!train.is_object()) train = json::object();
    for (const char* list : {"trainer", "trainee"})
        if (!train[list].is_array()) train[list] = json::array();
    if (!train.contains("slots")) train["slots"] = 0;
    return train;
}

json* traineeSlot(json& train, std::int64_t slot) {
    for (json& s : train["trainee"])
        if (s.is_object() && jsonInt(s.value("slot", json()), 0) == slot) return &s;
    return nullptr;
}

Reply answer(const json& player, json& train, const Paid& paid, const json* changed) {
    json fields = {{"slots", train["slots"]}};
    fields["trainee"] = changed ? json::array({*changed}) : json::array();
    paid.into(player, fields);
    return {.fields = std::move(fields)};
}

}  // namespace

Reply onHeroTrain(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    json& train = trainOf(*player);
    const std::int64_t open = jsonInt(train["slots"], 0);
    const std::int64_t action = jsonInt(request.value("action", json()), 0);
    const std::int64_t slot = jsonInt(request.value("slot", json()), 0);
    const zq::PriceCfg prices(*ctx.catalogue);
    const zq::LogHook ruleLog{
        [&ctx](zq::LogHook::Level, std::string_view line) { ctx.log.info("train rule: {}", line); }};
    const std::int64_t now = static_cast<std::int64_t>(ctx.clock.now());

    if (action == 1 || action == 4) {
        Paid paid;
        if (action == 1) {
            const std::optional<zq::Gift> cost = zq::nextTrainSlotCost(*ctx.catalogue, ruleLog, open);
            if (!cost) return {.result = result::kRefused};
            if (itemCount(*player, cost->id) < cost->count) return {.result = kShortOfTrainCoins};
            if (cost->count > 0) paid.add(changeItem(*player, cost->id, -cost->count));
        } else {
            const std::optional<std::int64_t> price = prices.trainSlotPrice(open);
            if (!price || *price < 0) return {.result = result::kRefused};
            if (diamondsOf(*player) < *price) return {.result = result::kShortOfDiamonds};
            if (*price > 0) paid.add(changeDiamond(*player, -*price));
        }
        train["slots"] = open + 1;
        ctx.world.markDirty();
        return answer(*player, train, paid, nullptr);
    }

    if (slot < 1 || slot > open) return {.result = result::kRefused};
    json* record = traineeSlot(train, slot);
    const std::int64_t held = record ? jsonInt(record->value("uuid", json()), 0) : 0;
    const std::int64_t cooledAt = record ? jsonInt(record->value("expired", json()), 0) : 0;

    if (action == 3) {
        if (held != 0 || cooledAt <= now) return {.result = result::kRefused};
        const std::optional<std::int64_t> price = prices.firstOfFirst(zq::PriceKind::TrainSlotTimerReset);
        if (!price || *price < 0) return {.result = result::kRefused};
        if (diamondsOf(*player) < *price) return {.result = result::kShortOfDiamonds};
        Paid paid;
        if (*price > 0) paid.add(changeDiamond(*player, -*price));
        (*record)["expired"] = 0;
        ctx.world.markDirty();
        return answer(*player, train, paid, record);
    }

    if (action != 2) return {.result = result::kRefused};
    const std::int64_t uuid = jsonInt(request.value("uuid", json()), 0);
    if (uuid == 0) {
        if (held == 0) return {.result = result::kRefused};
        json* trainee = findHero(*player, held);
        const std::int64_t own = jsonInt(record->value("ori_level", json()), 1);
        if (trainee) (*trainee)["level"] = own;
        (*record)["uuid"] = 0;
        (*record)["expired"] = now + kTraineeCooldown;
        (*record)["ori_level"] = 0;
        Reply reply = answer(*player, train, Paid{}, record);
        reply.fields["uuid"] = held;
        reply.fields["level"] = own;
        refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
        afterHeroesChanged(ctx, *player, reply);
        ctx.world.markDirty();
        return reply;
    }
    if (held != 0 || cooledAt > now) return {.result = result::kRefused};
    json* hero = findHero(*player, uuid);
    if (!hero) return {.result = result::kRefused};
    // A hero in a team may train; one that teaches or already trains may not.
    for (const char* list : {"trainer", "trainee"})
        for (const json& s : train[list])
            if (s.is_object() && jsonInt(s.value("uuid", json()), 0) == uuid)
                return {.result = result::kHeroInUse};
    if (!record) {
        train["trainee"].push_back({{"slot", slot}});
        record = &train["trainee"].back();
    }
    const std::int64_t own = jsonInt(hero->value("level", json()), 1);
    (*record)["uuid"] = uuid;
    (*record)["expired"] = 0;
    (*record)["ori_level"] = own;
    Reply reply;
    afterHeroesChanged(ctx, *player, reply, uuid);
    const std::int64_t level = std::max(own, jsonInt(trainOf(*player)["level"], 0));
    (*findHero(*player, uuid))["level"] = level;
    refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
    Reply answered = answer(*player, trainOf(*player), Paid{}, traineeSlot(trainOf(*player), slot));
    answered.fields["uuid"] = uuid;
    answered.fields["level"] = level;
    answered.pushes = std::move(reply.pushes);
    ctx.world.markDirty();
    return answered;
}

void registerGrowthTrainHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqHeroTrain", .needsLogin = true, .handler = &onHeroTrain});
}

}  // namespace standin
