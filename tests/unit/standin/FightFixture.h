/*
 * Builds fights with known line-ups and replays their reports. FightWorld puts seven hero rows
 * into the tables, sideOf and fiveAgainstFive turn their gids into the input of simulateFight, and
 * expectInvariants then recomputes hit points, totals and winner from the report alone. The gids
 * tie the parts together: a fight built here has to be simulated with the cfg of a FightWorld, or
 * its heroes have no rows. The checker shares no state with the simulator; it starts from each
 * hero's ini_hp and follows the report in order.
 */
#pragma once
// Fights for the simulator's tests: a catalogue of six heroes (one per camp) and a near-unkillable tank
// over the shipped level and effect tables, sides of five, and the checker of a report's invariants.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "tools/standin/FightSim.h"
#include "unit/hero/RuleWorld.h"

namespace standin_test {

using nlohmann::json;

// Each camp is a single bit, and the value goes into the Force column of the hero with the same
// index.
inline constexpr std::int64_t kCamps[] = {1, 2, 4, 8, 16, 32};
inline constexpr std::int64_t kTank = 1009900;

// Index 0 gives 1000100 and index 5 gives 1000600. The tank's gid lies outside this range, so the
// rows cannot clash.
inline std::int64_t campHero(int i) {  // i 0 to 5
    return 1000000 + (i + 1) * 100;
}

struct FightWorld : zq::test::RuleWorld {
    FightWorld() : RuleWorld(true) {
        // The stats rise with the index so that the six heroes differ in strength, speed and
        // chances: hero 0 has HP 600, SPD 380 and CRI 0, hero 5 has HP 700, SPD 415 and CRI 250.
        std::vector<nlohmann::json> rows;
        for (int i = 0; i < 6; ++i)
            rows.push_back(
                {{"Id", campHero(i)}, {"Code", i + 1},      {"Star", 1},          {"Level", 1},
                 {"MaxLev", 100},     {"Force", kCamps[i]}, {"Type", 1},          {"HP", 600 + 20 * i},
                 {"ATK", 80 + 5 * i}, {"DEF", 40 + 3 * i},  {"SPD", 380 + 7 * i}, {"CRI", 50 * i},
                 {"CRIDmg", 100},     {"DEX", 10 * i},      {"AGL", 20 * i},      {"HPUp", 60},
                 {"ATKUp", 8},        {"DEFUp", 5},         {"SPDUp", 2},         {"SkillActive", 7000111}});
        // With 5 ATK against 5000 DEF and a million HP, two sides of tanks cannot finish each
        // other within the round limit, which is what the test of that limit needs.
        rows.push_back({{"Id", kTank},
                        {"Code", 99},
                        {"Star", 1},
                        {"Level", 1},
                        {"MaxLev", 100},
                        {"Force", 1},
                        {"HP", 1000000},
                        {"ATK", 5},
                        {"DEF", 5000},
                        {"SPD", 100},
                        {"SkillActive", 7000111}});
        rowList("t_kd_cfg_hero", rows);
    }
};

// Positions follow the order of the gids, starting at 1, and one gid may appear several times. Hit
// points are left unset and fury at 0; a caller that wants another starting state changes the
// heroes afterwards, as fiveAgainstFive does.
inline standin::SimSide sideOf(std::int64_t userId, std::vector<std::int64_t> gids, std::int64_t level = 30,
                               std::int64_t type = 0) {
    standin::SimSide s;
    s.user = {.user_id = userId,
              .user_name = "p" + std::to_string(userId),
              .usr_level = 20,
              .avatar = 1,
              .ally_name = std::nullopt,
              .type = type};
    for (size_t i = 0; i < gids.size(); ++i)
        s.heroes.push_back({.gid = gids[i],
                            .position = static_cast<std::int64_t>(i + 1),
                            .level = level,
                            .hp = std::nullopt,
                            .fury = 0});
    return s;
}

inline standin::SimFight fiveAgainstFive(standin::FightField field, std::uint64_t seed) {
    standin::SimFight f;
    f.attacker = sideOf(10010001, {campHero(0), campHero(1), campHero(2), campHero(3), campHero(4)});
    // The defender is a player (type 0, its own user id) in Arena and Championship and a
    // non-player (id 7, type 2) in the other fields. Its heroes stand in reverse order and two
    // levels higher, so the sides are not mirror images.
    f.defender = sideOf(
        field == standin::FightField::Arena || field == standin::FightField::Championship ? 10010002 : 7,
        {campHero(5), campHero(4), campHero(3), campHero(2), campHero(1)}, 32,
        field == standin::FightField::Arena || field == standin::FightField::Championship ? 0 : 2);
    f.attacker.heroes[0].fury = 100;  // opens with the active skill
    f.defender.heroes[4].hp = 0;      // takes no part
    f.field = field;
    f.seed = seed;
    return f;
}

// Replays the report and checks what any report of this server must hold.
inline void expectInvariants(const json& report, const zq::CfgMgr& cfg) {
    using Key = std::pair<std::int64_t, std::int64_t>;  // (party, position)
    // Reading a missing key creates a 0, so a fighter that never struck or healed is compared with
    // 0 at the end.
    std::map<Key, std::int64_t> hp, outputs, recover, loss;
    std::map<Key, json> heroes;
    auto key = [](const json& party, const json& position) {
        return Key{party.get<std::int64_t>(), position.get<std::int64_t>()};
    };
    auto effectRow = [&](const json& id) {
        EXPECT_NE(cfg.get_t_kd_cfg_effect_by(id.get<std::int64_t>()), nullptr) << "effect " << id;
    };
    for (const json& party : report["party"])
        for (const json& user : party["user"])
            for (const json& h : user["hero"]) {
                // An ini_hp of -1 marks a hero that takes no part. It gets no entry here, so any
                // later action by it or hit on it fails the check.
                if (h["ini_hp"] == -1) continue;
                const Key k = key(party["party"], h["position"]);
                hp[k] = h["ini_hp"].get<std::int64_t>();
                heroes[k] = h;
            }
    // Plays one change of hit points: 600 with a change of -50 must report 550, and then adds 50
    // to the target's loss and to the source's outputs. A null source, used for the changes at a
    // round's end, adds to the loss but credits nobody. A failed ASSERT leaves just this lambda,
    // not the whole check.
    auto apply = [&](const Key& k, std::int64_t chg, std::int64_t cur, const Key* source) {
        ASSERT_TRUE(hp.contains(k)) << "a fighter without a hero entry";
        EXPECT_GT(hp[k], 0) << "the dead are not struck";
        EXPECT_EQ(hp[k] + chg, cur) << "hp_cur follows from the last value and hp_chg";
        hp[k] = cur;
        if (chg < 0) {
            loss[k] -= chg;
            if (source) outputs[*source] -= chg;
        } else if (source) {
            recover[*source] += chg;
        }
    };
    int n = 0;
    for (const json& round : report["round"]) {
        EXPECT_EQ(round["round"], ++n);
        for (const json& a : round["action"]) {
            const Key actor = key(a["party"], a["position"]);
            ASSERT_TRUE(hp.contains(actor));
            EXPECT_GT(hp[actor], 0) << "the dead do not act";
            // The three parts are replayed in this order because each hp_cur builds on the one
            // before it; another order would break the running totals.
            for (const char* part : {"b4_atk", "on_atk", "af_atk"})
                for (const json& e : a.value(part, json::array())) {
                    effectRow(e["effect_id"]);
                    for (const json& t : e["target"]) {
                        apply(key(t["party"], t["position"]), t["hp_chg"].get<std::int64_t>(),
                              t["hp_cur"].get<std::int64_t>(), &actor);
                        if (!t["is_hit"].get<bool>()) {
                            EXPECT_EQ(t["hp_chg"], 0);
                        }
                        for (const json& b : t.value("buff", json::array())) effectRow(b["effect_id"]);
                    }
                }
        }
        // These changes come after all actions of the round, so a fighter may still die here after
        // it has acted.
        for (const json& e : round.value("round_end", json::array())) {
            for (const json& c : e["hp_change"]) {
                effectRow(c["effect_id"]);
                apply(key(e["party"], e["position"]), c["hp_chg"].get<std::int64_t>(),
                      c["hp_cur"].get<std::int64_t>(), nullptr);
            }
            for (const json& b : e.value("buff", json::array())) effectRow(b["effect_id"]);
        }
    }
    EXPECT_LE(n, standin::kMaxRounds);
    bool alive[2] = {false, false};
    for (const auto& [k, h] : heroes) {
        EXPECT_EQ(h["outputs"], outputs[k]) << "outputs of " << k.first << "/" << k.second;
        EXPECT_EQ(h["recover"], recover[k]);
        EXPECT_EQ(h["hp_loss"], loss[k]);
        if (hp[k] > 0) alive[k.first == 2 ? 1 : 0] = true;
    }
    const bool players = report["overview"]["field"] == 3 || report["overview"]["field"] == 7;
    // If one side alone survives, it wins. If both or neither do, the outcome depends on the
    // field: 3, a draw, in fields 3 and 7, and otherwise 2, a win for the defender.
    const int expected = alive[0] && !alive[1] ? 1 : (!alive[0] && alive[1] ? 2 : (players ? 3 : 2));
    EXPECT_EQ(report["result"], expected) << "the result matches the survivors";
}

}  // namespace standin_test
