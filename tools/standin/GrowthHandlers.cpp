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
#include "tools/standin/WorldViews.h"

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

// An entry of ReqBatchHeroGradate's gradate list: the hero to raise and its materials' seqnos.
struct GradateEntry {
    bool isRecord = false;  // an entry that is no record is refused
    std::int64_t uuid = 0;
    std::vector<std::int64_t> major;  // maj_uuid
    std::vector<std::int64_t> minor;  // min_uuid
};
struct GradateRequest {
    bool isList = false;
    std::vector<GradateEntry> entries;
};
GradateRequest gradateRequestOf(const json& request) {
    GradateRequest out;
    const auto list = request.is_object() ? request.find("gradate") : request.end();
    if (list == request.end() || !list->is_array()) return out;
    out.isList = true;
    for (const json& e : *list) {
        GradateEntry entry{.isRecord = e.is_object(), .uuid = 0, .major = {}, .minor = {}};
        if (entry.isRecord) {
            entry.uuid = fieldInt(e, "uuid");
            entry.major = seqnoList(e.value("maj_uuid", json()));
            entry.minor = seqnoList(e.value("min_uuid", json()));
        }
        out.entries.push_back(std::move(entry));
    }
    return out;
}

struct StarUp {
    std::int64_t uuid = 0;
    std::int64_t target = 0;
    std::vector<std::int64_t> consumed = {};
};

// The entry's star-up, or nullopt (logged) when the row, an owner or a material does not fit.
std::optional<StarUp> checkEntry(json& player, const zq::CfgMgr& cfg, const zq::LogHook& log, Logger& out,
                                 const GradateEntry& entry, std::set<std::int64_t>& used) {
    if (!entry.isRecord) return std::nullopt;
    StarUp up{.uuid = entry.uuid};
    const std::optional<HeroView> hero = up.uuid != 0 ? heroBySeqno(player, up.uuid) : std::nullopt;
    if (!hero || !used.insert(up.uuid).second) {
        out.warn("star-up: hero {} is not held or named twice", up.uuid);
        return std::nullopt;
    }
    const zq::conf::t_kd_cfg_hero_fuse_row* fuse = zq::heroFuseRow(cfg, log, hero->gid());
    if (!fuse || fuse->TargetId == 0 || !zq::heroRow(cfg, log, fuse->TargetId)) return std::nullopt;
    up.target = fuse->TargetId;
    const std::vector<std::int64_t>& major = entry.major;
    const std::vector<std::int64_t>& minor = entry.minor;
    if (static_cast<std::int64_t>(major.size()) != fuse->No1 ||
        static_cast<std::int64_t>(minor.size()) != fuse->No2) {
        out.warn("star-up of {}: {} and {} materials where the row asks {} and {}", up.uuid, major.size(),
                 minor.size(), fuse->No1, fuse->No2);
        return std::nullopt;
    }
    auto fits = [&](std::int64_t seqno, bool isMajor) {
        const std::optional<HeroView> m = seqno != 0 ? heroBySeqno(player, seqno) : std::nullopt;
        if (!m || !used.insert(seqno).second) return false;
        const std::int64_t gid = m->gid();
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
            if (s.is_object() && std::find(seqnos.begin(), seqnos.end(), trainSlotOf(s).uuid) != seqnos.end())
                s["uuid"] = 0;
    }
}

bool refreshTrainers(json& player) {
    if (!player.contains("hero_train") || !player["hero_train"].is_object()) return false;
    json& train = player["hero_train"];
    const HeroTrainView kept(train);
    std::set<std::int64_t> trainees;
    for (const TrainSlotView& s : kept.trainees()) trainees.insert(s.uuid);
    if (!player.contains("my_hero") || !player["my_hero"].is_array()) player["my_hero"] = json::array();
    std::vector<HeroView> heroes;
    for (const HeroView& h : playerHeroes(player))
        if (!trainees.contains(h.seqno())) heroes.push_back(h);
    std::sort(heroes.begin(), heroes.end(), [](const HeroView& a, const HeroView& b) {
        const auto key = [](const HeroView& h) { return std::tuple(-h.level(), -h.power(), h.seqno()); };
        return key(a) < key(b);
    });
    std::vector<TrainSlotView> named;
    std::int64_t lowest = 0;
    for (std::size_t i = 0; i < kTrainers; ++i) {
        const HeroView* h = i < heroes.size() ? &heroes[i] : nullptr;
        named.push_back(
            {.slot = static_cast<std::int64_t>(i) + 1, .uuid = h ? h->seqno() : 0, .oriLevel = 1});
        if (h) lowest = lowest == 0 ? h->level() : std::min(lowest, h->level());
    }
    const std::vector<TrainSlotView> before = kept.trainers();
    const bool changed = kept.level() != lowest || before.size() != named.size() ||
                         !std::equal(before.begin(), before.end(), named.begin(),
                                     [](const TrainSlotView& a, const TrainSlotView& b) {
                                         return a.slot == b.slot && a.uuid == b.uuid;
                                     });
    json trainers = json::array();
    for (const TrainSlotView& s : named) trainers.push_back({{"slot", s.slot}, {"uuid", s.uuid}});
    train["trainer"] = std::move(trainers);
    train["level"] = lowest;
    return changed;
}

std::pair<std::string, json> heroTrainPush(const json& player) {
    return {"NtfHeroTrain", {{"hero_train", heroTrainOf(player).record()}}};
}

// Sets every trainee to the trainers' lowest level when that is above its own (ori_level), else to its own;
// the seqnos of those whose level moved.
std::vector<std::int64_t> trainAtTheTrainersLevel(json& player) {
    std::vector<std::int64_t> moved;
    const HeroTrainView train = heroTrainOf(player);
    const std::int64_t lowest = train.level();
    for (const TrainSlotView& s : train.trainees()) {
        const std::int64_t seqno = s.uuid;
        json* hero = seqno != 0 ? findHero(player, seqno) : nullptr;
        if (!hero) continue;
        const std::int64_t level = std::max(s.oriLevel, lowest);
        if (HeroView(*hero).level() == level) continue;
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
        if (const std::optional<HeroView> hero = heroBySeqno(player, seqno); hero && seqno != answeredTrainee)
            details.push_back(heroDrop(*hero));
    if (!details.empty())
        reply.pushes.emplace_back("NtfDrop",
                                  json{{"drops", dropOf(std::move(details))}});
}

static Reply batchGradateUncounted(HandlerContext& ctx, const GradateRequest& asked) {
    json* player = ctx.world.findPlayer(*ctx.session.userId);
    if (!player || !ctx.catalogue) return {.result = result::kServerError};
    const zq::LogHook log{
        [&ctx](zq::LogHook::Level, std::string_view line) { ctx.log.warn("star-up rule: {}", line); }};
    if (asked.entries.empty()) return {.result = kStarUpRefused};
    std::vector<StarUp> ups;
    std::set<std::int64_t> used;
    for (const GradateEntry& entry : asked.entries) {
        std::optional<StarUp> up = checkEntry(*player, *ctx.catalogue, log, ctx.log, entry, used);
        if (!up) return {.result = kStarUpRefused};
        ups.push_back(std::move(*up));
    }
    std::vector<std::int64_t> consumed;
    std::vector<std::int64_t> pieces;
    for (const StarUp& up : ups) {
        (*findHero(*player, up.uuid))["gid"] = up.target;
        for (std::int64_t s : up.consumed) {
            const HeroView m(*findHero(*player, s));
            for (int slot = 1; slot <= kEquipSlots; ++slot)
                if (const std::int64_t e = m.pieceIn(slot); e != 0) pieces.push_back(e);
            consumed.push_back(s);
        }
    }
    releaseHeroes(*player, consumed);
    json kept = json::array();
    for (json& h : (*player)["my_hero"])
        if (std::find(consumed.begin(), consumed.end(), HeroView(h).seqno()) == consumed.end())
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
    const GradateRequest asked = gradateRequestOf(request);
    Reply reply = batchGradateUncounted(ctx, asked);
    countTask(ctx, reply, task_kind::kHeroStarUp,
              asked.isList ? static_cast<std::int64_t>(asked.entries.size()) : 1);
    return reply;
}

void registerGrowthHandlers(HandlerTable& table) {
    table.push_back({.request = "ReqBatchHeroGradate", .needsLogin = true, .handler = &onBatchHeroGradate});
}

}  // namespace standin
