// Star-ups, and what every removal of a hero does to the teams and the training base.
//
// Rules of this server (the client's design tables decide every amount):
// - ReqBatchHeroGradate {gradate: [{uuid, maj_uuid, min_uuid}]}: each entry raises the own hero uuid by
//   its star-up row (t_kd_cfg_hero_fuse keyed by its tier): maj_uuid holds exactly No1 heroes of the id
//   Material1, min_uuid exactly No2 heroes of star Material2 and faction Force. Every seqno of the request
//   names an own hero, once. One entry that fails refuses the whole request (kStarUpRefused) and changes
//   nothing. The raised hero takes TargetId; the consumed heroes leave my_hero (answered in material_hero),
//   every team and every training slot; the pieces they wore stay in my_equip, worn by nobody (equips).
// - The trainers are the player's five best heroes that do not train (level, then power, then the
//   lowest seqno); hero_train.level is the lowest of their levels. They are named again after every change
//   of the heroes these handlers make, and NtfHeroTrain announces a change. A change of them sets every
//   trainee to the new lowest level, or to its own when that is higher; an NtfDrop carries the trainees
//   whose level moved.

#include <algorithm>
#include <set>

#include "game/config/HeroCfg.h"
#include "tools/standin/GrowthHandlers.h"
#include "tools/standin/HandlerTypes.h"
#include "tools/standin/HeroHandlers.h"
#include "tools/standin/PlayerGifts.h"
#include "tools/standin/TasksHandlers.h"

namespace standin {
using nlohmann::json;

namespace {

constexpr std::uint32_t kStarUpRefused = 1;
constexpr std::size_t kTrainers = 5;

std::vector<std::int64_t> seqnoList(const json& v) {
    std::vector<std::int64_t> out;
    if (v.is_array())
        for (const json& s : v) out.push_back(jsonInt(s, 0));
    else if (!v.is_null())
        out.push_back(jsonInt(v, 0));
    return out;
}

struct StarUp {
    std::int64_t uuid = 0;
    std::int64_t target = 0;
    std::vector<std::int64_t> consumed = {};
};

// The entry's star-up, or nullopt (logged) when the row, an owner or a material does not fit.
std::optional<StarUp> checkEntry(json& player, const zq::CfgMgr& cfg, const zq::LogHook& log, Logger& out,
                                 const json& entry, std::set<std::int64_t>& used) {
    if (!entry.is_object()) return std::nullopt;
    StarUp up{.uuid = jsonInt(entry.value("uuid", json()), 0)};
    const json* hero = up.uuid != 0 ? findHero(player, up.uuid) : nullptr;
    if (!hero || !used.insert(up.uuid).second) {
        out.warn("star-up: hero {} is not held or named twice", up.uuid);
        return std::nullopt;
    }
    const zq::conf::t_kd_cfg_hero_fuse_row* fuse =
        zq::heroFuseRow(cfg, log, jsonInt(hero->value("gid", json()), 0));
    if (!fuse || fuse->TargetId == 0 || !zq::heroRow(cfg, log, fuse->TargetId)) return std::nullopt;
    up.target = fuse->TargetId;
    const std::vector<std::int64_t> major = seqnoList(entry.value("maj_uuid", json()));
    const std::vector<std::int64_t> minor = seqnoList(entry.value("min_uuid", json()));
    if (static_cast<std::int64_t>(major.size()) != fuse->No1 ||
        static_cast<std::int64_t>(minor.size()) != fuse->No2) {
        out.warn("star-up of {}: {} and {} materials where the row asks {} and {}", up.uuid, major.size(),
                 minor.size(), fuse->No1, fuse->No2);
        return std::nullopt;
    }
    auto fits = [&](std::int64_t seqno, bool isMajor) {
        const json* m = seqno != 0 ? findHero(player, seqno) : nullptr;
        if (!m || !used.insert(seqno).second) return false;
        const std::int64_t gid = jsonInt(m->value("gid", json()), 0);
        if (isMajor) return gid == fuse->Material1;
        const zq::conf::t_kd_cfg_hero_row* row = zq::heroRow(cfg, log, gid);
        return row && row->Star == fuse->Material2 && row->Force == fuse->Force;
    };
    for (std::int64_t s : major)
        if (!fits(s, true))
            return out.warn("star-up of {}: major material {} refused", up.uuid, s), std::nullopt;
    for (std::int64_t s : minor)
        if (!fits(s, false))
            return out.warn("star-up of {}: minor material {} refused", up.uuid, s), std::nullopt;
    up.consumed = major;
    up.consumed.insert(up.consumed.end(), minor.begin(), minor.end());
    return up;
}

}  // namespace

void releaseHeroes(json& player, const std::vector<std::int64_t>& seqnos) {
    auto gone = [&](const json& record) {
        return record.is_object() &&
               std::find(seqnos.begin(), seqnos.end(),
                         jsonInt(record.value("seqno", record.value("uuid", json())), 0)) != seqnos.end();
    };
    if (player.contains("teams") && player["teams"].is_array())
        for (json& team : player["teams"]) {
            if (!team.is_object() || !team.contains("team_heros") || !team["team_heros"].is_array()) continue;
            json kept = json::array();
            for (json& h : team["team_heros"])
                if (!gone(h)) kept.push_back(std::move(h));
            team["team_heros"] = std::move(kept);
        }
    if (!player.contains("hero_train") || !player["hero_train"].is_object()) return;
    for (const char* list : {"trainer", "trainee"}) {
        json& slots = player["hero_train"][list];
        if (!slots.is_array()) continue;
        for (json& s : slots)
            if (s.is_object() &&
                std::find(seqnos.begin(), seqnos.end(), jsonInt(s.value("uuid", json()), 0)) != seqnos.end())
                s["uuid"] = 0;
    }
}

bool refreshTrainers(json& player) {
    if (!player.contains("hero_train") || !player["hero_train"].is_object()) return false;
    json& train = player["hero_train"];
    std::set<std::int64_t> trainees;
    for (const json& s : train.value("trainee", json::array()))
        if (s.is_object()) trainees.insert(jsonInt(s.value("uuid", json()), 0));
    if (!player.contains("my_hero") || !player["my_hero"].is_array()) player["my_hero"] = json::array();
    std::vector<const json*> heroes;
    for (const json& h : player["my_hero"])
        if (h.is_object() && !trainees.contains(jsonInt(h.value("seqno", json()), 0))) heroes.push_back(&h);
    std::sort(heroes.begin(), heroes.end(), [](const json* a, const json* b) {
        const auto key = [](const json* h) {
            return std::tuple(-heroLevelOf(*h), -jsonInt(h->value("hero_power", json()), 0),
                              jsonInt(h->value("seqno", json()), 0));
        };
        return key(a) < key(b);
    });
    json trainers = json::array();
    std::int64_t lowest = 0;
    for (std::size_t i = 0; i < kTrainers; ++i) {
        const json* h = i < heroes.size() ? heroes[i] : nullptr;
        trainers.push_back({{"slot", i + 1}, {"uuid", h ? jsonInt(h->value("seqno", json()), 0) : 0}});
        if (h) lowest = lowest == 0 ? heroLevelOf(*h) : std::min(lowest, heroLevelOf(*h));
    }
    const bool changed = train.value("trainer", json()) != trainers || train.value("level", json()) != lowest;
    train["trainer"] = std::move(trainers);
    train["level"] = lowest;
    return changed;
}

std::pair<std::string, json> heroTrainPush(const json& player) {
    return {"NtfHeroTrain", {{"hero_train", player.value("hero_train", json::object())}}};
}

// Sets every trainee to the trainers' lowest level when that is above its own (ori_level), else to its own;
// the seqnos of those whose level moved.
std::vector<std::int64_t> trainAtTheTrainersLevel(json& player) {
    std::vector<std::int64_t> moved;
    json& train = player["hero_train"];
    const std::int64_t lowest = jsonInt(train.value("level", json()), 0);
    for (const json& s : train.value("trainee", json::array())) {
        const std::int64_t seqno = s.is_object() ? jsonInt(s.value("uuid", json()), 0) : 0;
        json* hero = seqno != 0 ? findHero(player, seqno) : nullptr;
        if (!hero) continue;
        const std::int64_t level = std::max(jsonInt(s.value("ori_level", json()), 1), lowest);
        if (heroLevelOf(*hero) == level) continue;
        (*hero)["level"] = level;
        moved.push_back(seqno);
    }
    return moved;
}

void afterHeroesChanged(HandlerContext& ctx, json& player, Reply& reply, std::int64_t answeredTrainee) {
    if (!refreshTrainers(player)) return;
    reply.pushes.push_back(heroTrainPush(player));
    const std::vector<std::int64_t> moved = trainAtTheTrainersLevel(player);
    if (moved.empty()) return;
    if (ctx.catalogue) refreshHeroPowers(player, *ctx.catalogue, ctx.log);
    json details = json::array();
    for (std::int64_t seqno : moved)
        if (const json* hero = findHero(player, seqno); hero && seqno != answeredTrainee)
            details.push_back(
                {{"cat", 5}, {"gid", hero->value("gid", json())}, {"my_hero", json::array({*hero})}});
    if (!details.empty())
        reply.pushes.emplace_back("NtfDrop",
                                  json{{"drops", {{"reason", 0}, {"details", std::move(details)}}}});
}

static Reply batchGradateUncounted(HandlerContext& ctx, const json& request) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const zq::LogHook log{
        [&ctx](zq::LogHook::Level, std::string_view line) { ctx.log.warn("star-up rule: {}", line); }};
    const json entries = request.value("gradate", json::array());
    if (!entries.is_array() || entries.empty()) return {.result = kStarUpRefused};
    std::vector<StarUp> ups;
    std::set<std::int64_t> used;
    for (const json& entry : entries) {
        std::optional<StarUp> up = checkEntry(*player, *ctx.catalogue, log, ctx.log, entry, used);
        if (!up) return {.result = kStarUpRefused};
        ups.push_back(std::move(*up));
    }
    std::vector<std::int64_t> consumed;
    std::vector<std::int64_t> pieces;
    for (const StarUp& up : ups) {
        (*findHero(*player, up.uuid))["gid"] = up.target;
        for (std::int64_t s : up.consumed) {
            const json& m = *findHero(*player, s);
            for (int slot = 1; slot <= 4; ++slot)
                if (const std::int64_t e = jsonInt(m.value("equip_" + std::to_string(slot), json()), 0);
                    e != 0)
                    pieces.push_back(e);
            consumed.push_back(s);
        }
    }
    releaseHeroes(*player, consumed);
    json kept = json::array();
    for (json& h : (*player)["my_hero"])
        if (std::find(consumed.begin(), consumed.end(), jsonInt(h.value("seqno", json()), 0)) ==
            consumed.end())
            kept.push_back(std::move(h));
    (*player)["my_hero"] = std::move(kept);
    refreshHeroPowers(*player, *ctx.catalogue, ctx.log);
    json raised = json::array();
    for (const StarUp& up : ups) raised.push_back(*findHero(*player, up.uuid));
    Reply reply{.fields = {{"equips", pieces},
                           {"my_hero", std::move(raised)},
                           {"material_hero", consumed},
                           {"drops", {{"reason", 0}, {"details", json::array()}}}}};
    afterHeroesChanged(ctx, *player, reply);
    ctx.world.markDirty();
    return reply;
}

Reply onBatchHeroGradate(HandlerContext& ctx, const json& request) {
    Reply reply = batchGradateUncounted(ctx, request);
    const json entries = request.value("gradate", json::array());
    countTask(ctx, reply, task_kind::kHeroStarUp,
              entries.is_array() ? static_cast<std::int64_t>(entries.size()) : 1);
    return reply;
}

void registerGrowthHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqBatchHeroGradate", .needsLogin = true, .handler = &onBatchHeroGradate});
}

}  // namespace standin
