/*
 * Plays a fight between two sides from configured hero stats and a seed, and returns it as a JSON
 * report. The report first gets both sides with their starting values. Fighters are then made from
 * the same heroes, each tied to its entry in the report, and act in speed order, round by round,
 * until a side has nobody standing or the round limit is reached. Strikes, heals and burns change
 * the fighters and are logged as they happen; the totals go into the hero entries at the end.
 * Chance comes from one seeded generator, so the number and order of draws are part of the result.
 */
#include "tools/standin/FightSim.h"

#include "game/config/CfgMgr.h"
#include "game/config/HeroCfg.h"
#include "game/config/NpcGroupCfg.h"

#include <algorithm>
#include <array>
#include <random>
#include <utility>

namespace standin {
using nlohmann::json;

namespace {

// Fury gained by acting without the skill and by surviving a hit; both gains stop at kFullFury.
constexpr std::int64_t kAttackFury = 25;
constexpr std::int64_t kStruckFury = 10;
constexpr int kBurnRounds = 2;

// The changing state of one hero during the fight. hp stays within 0 to maxHp, and a fallen
// fighter remains in the list with hp 0.
struct Fighter {
    int side = 0;  // 0 attacker, 1 defender
    std::int64_t position = 0, gid = 0, force = 0;
    std::int64_t hp = 0, maxHp = 0, fury = 0;
    std::int64_t atk = 0, def = 0, spd = 0, cri = 0, criDmg = 0, dex = 0, agl = 0;
    bool hasSkill = false;
    // Burn ticks still to come, one at each round's end; 0 means not burning.
    int burn = 0;
    std::int64_t outputs = 0, recover = 0, hp_loss = 0;
    json* record = nullptr;  // its hero entry in the report

    bool alive() const { return hp > 0; }
    std::int64_t party() const { return side + 1; }
};

// Whether force a has the advantage over force b. The pairs are directed: 4 beats 1, 1 beats 2, 2
// beats 8 and 8 beats 4, while 16 and 32 beat each other. Other pairings, equal forces included,
// give nothing.
bool counters(std::int64_t a, std::int64_t b) {
    static constexpr std::array<std::pair<std::int64_t, std::int64_t>, 6> kCounters = {
        {{4, 1}, {8, 4}, {1, 2}, {2, 8}, {16, 32}, {32, 16}}};
    return std::any_of(kCounters.begin(), kCounters.end(),
                       [&](const auto& c) { return c.first == a && c.second == b; });
}

// Good for a single run(): the fighters and the generator's position are not reset. The
// configuration and the fight are held by reference and must outlive it.
class Fight {
public:
    Fight(const zq::CfgMgr& cfg, const SimFight& f, std::vector<SimEndHero>* end)
        : cfg_(cfg), f_(f), rng_(f.seed), end_(end) {}

    json run() {
        json report{{"version", 1},
                    {"overview", {{"field", static_cast<int>(f_.field)}, {"para", f_.para}}},
                    {"party", json::array()},
                    {"round", json::array()}};
        report["party"].push_back(partyOf(f_.attacker, 1));
        report["party"].push_back(partyOf(f_.defender, 2));
        // Fighters point into the report's hero entries: the report is built before them and not resized.
        for (int side = 0; side < 2; ++side) {
            const SimSide& s = side == 0 ? f_.attacker : f_.defender;
            json& heroes = report["party"][static_cast<size_t>(side)]["user"][0]["hero"];
            // Counts report entries, not heroes. partyOf leaves out heroes without a row, so this
            // loop must skip the same ones: with the second of three heroes unknown, the third
            // one's entry is index 1.
            size_t i = 0;
            for (const SimHero& h : s.heroes) {
                const auto* row = cfg_.get_t_kd_cfg_hero_by(h.gid);
                if (!row) continue;
                json& record = heroes[i++];
                // A hero who came with no health keeps its entry, with totals of 0, but neither
                // fights nor appears in the end list. The index has already moved past it, so
                // later heroes still match.
                if (jsonIntOf(record["ini_hp"]) == -1) continue;
                Fighter x = statsOf(*row, h, side);
                x.record = &record;
                fighters_.push_back(x);
            }
        }
        json& rounds = report["round"];
        int round = 1;
        // If a side starts without a fighter, the fight has already ended and the round list stays
        // empty.
        for (; round <= kMaxRounds && !ended(); ++round) {
            json r{{"round", round}, {"action", json::array()}};
            // The order is fixed when the round starts, so a fighter felled earlier in the round
            // is still listed and has to be skipped.
            for (size_t i : turnOrder()) {
                if (ended()) break;
                if (!fighters_[i].alive()) continue;
                r["action"].push_back(act(fighters_[i]));
            }
            // Burns tick only while both sides stand; a round decided by a strike has no
            // round_end. The ticks can themselves end the fight, even felling both sides at once.
            if (!ended()) {
                json ends = roundEnd();
                if (!ends.empty()) r["round_end"] = std::move(ends);
            }
            rounds.push_back(std::move(r));
        }
        // 1 is a win for the attacker, 2 for the defender. With both sides standing at the round
        // limit, or both burnt down together, it is 3 in a fight between players and otherwise 2,
        // so the attacker has to win outright.
        const bool atk = sideAlive(0), def = sideAlive(1);
        int result = 0;
        if (atk && !def)
            result = 1;
        else if (!atk && def)
            result = 2;
        else
            result = isPlayerFight(f_.field) ? 3 : 2;
        report["result"] = result;
        for (const Fighter& x : fighters_) {
            (*x.record)["outputs"] = x.outputs;
            (*x.record)["recover"] = x.recover;
            (*x.record)["hp_loss"] = x.hp_loss;
            // Appended in fighter order, the fallen included with hp 0; the caller's list is not
            // cleared first.
            if (end_)
                end_->push_back(
                    {.side = x.side, .position = x.position, .hp = x.hp, .maxHp = x.maxHp, .fury = x.fury});
        }
        return report;
    }

private:
    static std::int64_t jsonIntOf(const json& v) { return v.is_number_integer() ? v.get<std::int64_t>() : 0; }

    // Builds one side's entry with its heroes' starting values. run() later finds the heroes by
    // their order here and fills in their totals.
    json partyOf(const SimSide& s, int party) {
        json user{{"user_id", s.user.user_id},     {"user_name", s.user.user_name},
                  {"usr_level", s.user.usr_level}, {"avatar", s.user.avatar},
                  {"type", s.user.type},           {"hero", json::array()}};
        if (s.user.ally_name) user["ally_name"] = *s.user.ally_name;
        for (const SimHero& h : s.heroes) {
            const auto* row = cfg_.get_t_kd_cfg_hero_by(h.gid);
            if (!row) continue;
            const std::int64_t maxHp = maxHpOf(*row, h);
            // No hp given means full health; a given hp of 0 or less means the hero sits out,
            // marked by an ini_hp of -1. A carried hp above the maximum is cut to it: 900 of 800
            // starts at 800.
            const bool takesPart = !h.hp || *h.hp > 0;
            user["hero"].push_back({{"gid", h.gid},
                                    {"position", h.position},
                                    {"level", h.level},
                                    {"ini_hp", takesPart ? std::min(h.hp.value_or(maxHp), maxHp) : -1},
                                    {"max_hp", maxHp},
                                    {"ini_fury", std::clamp<std::int64_t>(h.fury, 0, kFullFury)},
                                    {"max_fury", kFullFury},
                                    {"outputs", 0},
                                    {"recover", 0},
                                    {"hp_loss", 0}});
        }
        if (party == 1 && f_.bonuses.is_array() && !f_.bonuses.empty())
            user["booty"] = json::array({{{"bonuses", f_.bonuses}}});
        json out{{"party", party}, {"user", json::array({user})}};
        if (!s.treasures.empty()) out["laby_buff"] = s.treasures;
        return out;
    }

    std::optional<zq::HeroLevelledAttrs> attrsOf(const SimHero& h) const {
        return zq::heroLevelledAttrs(cfg_, zq::LogHook{}, h.gid, h.level);
    }
    // Shared by partyOf and statsOf, so the reported maximum is the one fought with. Without
    // levelled attributes the row's base HP serves, and the result is at least 1.
    std::int64_t maxHpOf(const zq::conf::t_kd_cfg_hero_row& row, const SimHero& h) const {
        const auto a = attrsOf(h);
        return std::max<std::int64_t>(1, a ? static_cast<std::int64_t>(a->HP) : row.HP);
    }

    // HP, ATK, DEF and SPD follow the hero's level where levelled attributes exist; the other
    // stats come straight from the row at any level. A given hp must be above 0, which run()
    // ensures by dropping heroes who sit out.
    Fighter statsOf(const zq::conf::t_kd_cfg_hero_row& row, const SimHero& h, int side) const {
        const auto a = attrsOf(h);
        Fighter x;
        x.side = side;
        x.position = h.position;
        x.gid = h.gid;
        x.force = row.Force;
        x.maxHp = maxHpOf(row, h);
        x.hp = std::min(h.hp.value_or(x.maxHp), x.maxHp);
        x.fury = std::clamp<std::int64_t>(h.fury, 0, kFullFury);
        x.atk = std::max<std::int64_t>(1, a ? static_cast<std::int64_t>(a->ATK) : row.ATK);
        x.def = std::max<std::int64_t>(0, a ? static_cast<std::int64_t>(a->DEF) : row.DEF);
        x.spd = a ? static_cast<std::int64_t>(a->SPD) : row.SPD;
        x.cri = row.CRI;
        x.criDmg = row.CRIDmg;
        x.dex = row.DEX;
        x.agl = row.AGL;
        x.hasSkill = row.SkillActive != 0;
        return x;
    }

    bool sideAlive(int side) const {
        return std::any_of(fighters_.begin(), fighters_.end(),
                           [&](const Fighter& x) { return x.side == side && x.alive(); });
    }
    bool ended() const { return !sideAlive(0) || !sideAlive(1); }

    std::vector<size_t> turnOrder() const {
        std::vector<size_t> order;
        for (size_t i = 0; i < fighters_.size(); ++i)
            if (fighters_[i].alive()) order.push_back(i);
        // Fastest first; on equal speed the attacker's side goes first, then the lower position.
        // Without these tie-breaks the order would depend on how the fighters are listed.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const Fighter &x = fighters_[a], &y = fighters_[b];
            if (x.spd != y.spd) return x.spd > y.spd;
            if (x.side != y.side) return x.side < y.side;
            return x.position < y.position;
        });
        return order;
    }

    // Living enemies, the front row first.
    std::vector<Fighter*> targetsOf(const Fighter& actor, size_t most) {
        // The pointers hold because the fighter list does not grow once the rounds begin.
        std::vector<Fighter*> out;
        for (Fighter& x : fighters_)
            if (x.side != actor.side && x.alive()) out.push_back(&x);
        std::stable_sort(out.begin(), out.end(), [](const Fighter* a, const Fighter* b) {
            // Positions up to 3 are the front row; within a row the lower position is struck
            // first.
            const bool fa = a->position <= 3, fb = b->position <= 3;
            if (fa != fb) return fa;
            return a->position < b->position;
        });
        if (out.size() > most) out.resize(most);
        return out;
    }

    // True with a chance of permille in 1000: 0 never succeeds, 1000 always does. Each call takes
    // one draw even when the outcome is certain, so adding, dropping or moving a call changes what
    // follows for the same seed. The plain remainder also avoids the standard distributions, whose
    // results differ between libraries.
    bool roll(std::int64_t permille) { return static_cast<std::int64_t>(rng_() % 1000) < permille; }

    json strike(Fighter& actor, Fighter& target, bool skill) {
        json t{{"position", target.position}, {"party", target.party()}};
        // In thousandths: agl 120 against dex 70 gives 50 + 120 - 70 = 100, a 10% miss. The cap of
        // 600 leaves at least a 40% chance to hit. A miss changes nothing on the target, fury
        // included.
        const std::int64_t miss = std::clamp<std::int64_t>(50 + target.agl - actor.dex, 0, 600);
        if (roll(miss)) {
            t.update({{"is_hit", false},
                      {"is_cri", false},
                      {"hp_chg", 0},
                      {"hp_cur", target.hp},
                      {"fury", target.fury}});
            return t;
        }
        // Half the defence is taken off, then the factors apply in turn, each rounding down. With
        // atk 300 and def 100 the base is 250; a middle spread draw keeps 250, a critical with
        // criDmg 0 makes 375, a counter 468 and the skill 702.
        std::int64_t damage = std::max<std::int64_t>(1, actor.atk - target.def / 2);
        damage = damage * static_cast<std::int64_t>(900 + rng_() % 201) / 1000;
        const bool cri = roll(std::clamp<std::int64_t>(100 + actor.cri, 0, 1000));
        if (cri) damage = damage * (1500 + actor.criDmg) / 1000;
        if (counters(actor.force, target.force)) damage = damage * 125 / 100;
        if (skill) damage = damage * 3 / 2;
        // Rounding can bring a base of 1 down to 0, so a hit is raised to at least 1. The upper
        // limit keeps hp from going below 0 and makes the totals count only health really lost.
        // The target must be alive here, or the range would be invalid.
        damage = std::clamp<std::int64_t>(damage, 1, target.hp);
        target.hp -= damage;
        target.hp_loss += damage;
        actor.outputs += damage;
        if (target.alive()) target.fury = std::min(kFullFury, target.fury + kStruckFury);
        t.update({{"is_hit", true},
                  {"is_cri", cri},
                  {"hp_chg", -damage},
                  {"hp_cur", target.hp},
                  {"fury", target.fury}});
        if (skill && target.alive()) {
            // Set, not added: another skill hit restarts the burn at two ticks. The first tick
            // comes at the end of this same round.
            target.burn = kBurnRounds;
            t["buff"] = json::array({{{"effect_id", kEffectBurn}, {"piles", kBurnRounds}}});
        }
        return t;
    }

    json act(Fighter& actor) {
        json a{{"position", actor.position}, {"party", actor.party()}};
        // Decided before the strikes, so the whole action is either a skill on up to three targets
        // or an attack on one.
        const bool skill = actor.hasSkill && actor.fury >= kFullFury;
        json targets = json::array();
        for (Fighter* t : targetsOf(actor, skill ? 3 : 1)) targets.push_back(strike(actor, *t, skill));
        a["action"] = skill ? 4 : 1;
        a["on_atk"] =
            json::array({{{"effect_id", skill ? kEffectSkill : kEffectAttack}, {"target", targets}}});
        if (skill) {
            actor.fury = 0;
            // The skill also heals the living ally, the actor included, who misses the most
            // health; on a tie the earlier in the list is kept. With nobody hurt, af_atk is left
            // out.
            Fighter* hurt = nullptr;
            for (Fighter& x : fighters_)
                if (x.side == actor.side && x.alive() && x.hp < x.maxHp &&
                    (!hurt || x.maxHp - x.hp > hurt->maxHp - hurt->hp))
                    hurt = &x;
            if (hurt) {
                // Half the actor's attack, at least 1, but no more than is missing: atk 300 heals
                // 150, or 90 if only 90 is missing. The healer gets the credit in recover.
                const std::int64_t heal =
                    std::min(std::max<std::int64_t>(1, actor.atk / 2), hurt->maxHp - hurt->hp);
                hurt->hp += heal;
                actor.recover += heal;
                a["af_atk"] = json::array({{{"effect_id", kEffectHeal},
                                            {"target", json::array({{{"position", hurt->position},
                                                                     {"party", hurt->party()},
                                                                     {"is_hit", true},
                                                                     {"is_cri", false},
                                                                     {"hp_chg", heal},
                                                                     {"hp_cur", hurt->hp},
                                                                     {"fury", hurt->fury}}})}}});
            }
        } else {
            actor.fury = std::min(kFullFury, actor.fury + kAttackFury);
        }
        a["fury"] = actor.fury;
        return a;
    }

    // Ticks each burning fighter and returns the changes, empty when nobody burns.
    json roundEnd() {
        json ends = json::array();
        for (Fighter& x : fighters_) {
            if (!x.alive() || x.burn == 0) continue;
            // 5% of the maximum, at least 1 and at most what is left: maxHp 1234 loses 61, or 40
            // if only 40 remains. It counts in hp_loss but in nobody's outputs, so one side's
            // losses can exceed the other's output.
            const std::int64_t burn = std::min(x.hp, std::max<std::int64_t>(1, x.maxHp * 5 / 100));
            x.hp -= burn;
            x.hp_loss += burn;
            --x.burn;
            ends.push_back(
                {{"position", x.position},
                 {"party", x.party()},
                 {"buff", json::array({{{"effect_id", kEffectBurn}, {"piles", x.burn}}})},
                 {"hp_change",
                  json::array({{{"effect_id", kEffectBurn}, {"hp_chg", -burn}, {"hp_cur", x.hp}}})}});
        }
        return ends;
    }

    const zq::CfgMgr& cfg_;
    const SimFight& f_;
    std::mt19937_64 rng_;  // its sequence is fixed by the standard, so a seed replays everywhere
    std::vector<Fighter> fighters_;
    std::vector<SimEndHero>* end_ = nullptr;
};

}  // namespace

bool isPlayerFight(FightField field) {
    return field == FightField::Arena || field == FightField::Championship;
}

// A report that is no object, or whose result is absent or not an integer, counts as not won.
bool attackerWon(const json& report) {
    if (!report.is_object()) return false;
    const auto result = report.find("result");
    return result != report.end() && result->is_number_integer() && result->get<std::int64_t>() == 1;
}

// end may be null when the caller does not need the fighters' final state.
json simulateFight(const zq::CfgMgr& cfg, const SimFight& fight, std::vector<SimEndHero>* end) {
    return Fight(cfg, fight, end).run();
}

// The side an NPC group fields, at full health and without fury, or nothing for an unknown group.
std::optional<SimSide> npcGroupSide(const zq::CfgMgr& cfg, std::int64_t groupId) {
    const zq::NpcGroupCfg groups(cfg);
    if (!groups.group(groupId)) return std::nullopt;
    SimSide side;
    side.user = {.user_id = groupId,
                 .user_name = "",
                 .usr_level = 0,
                 .avatar = 0,
                 .ally_name = std::nullopt,
                 .type = 2};
    const auto cards = groups.enemyCards(groupId);
    // The position comes from the card's place, so an empty place leaves a gap: cards in the first
    // and third places stand at 1 and 3.
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i])
            side.heroes.push_back({.gid = cards[i]->heroId,
                                   .position = static_cast<std::int64_t>(i + 1),
                                   .level = std::max<std::int64_t>(1, cards[i]->level),
                                   .hp = std::nullopt,
                                   .fury = 0});
    return side;
}

}  // namespace standin
