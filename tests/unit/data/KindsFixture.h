/*
 * Wires an id pool, a listener registry, a store and a data index together for the kind tests,
 * with callbacks that write into plain members a test can compare. JSON goes in through apply;
 * effects show up in the store, in the members filled by the hooks and event subscriptions, and in
 * the collected red-dot events. The callbacks capture the fixture's address, so they are valid
 * only as long as the fixture lives.
 */
#pragma once
// A data model whose hooks and store events record what they are asked and told: otherHandler keys, friend
// points, summon means gained, VIP raises, mall batches, union counters and bosses, reset-timer names and
// red-dot runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/dataIndexMgr.h"
#include "tests/unit/data/ValueJson.h"

namespace zq::test {

struct Kinds : ::testing::Test {
    // Must come first: listen and store are built from it, and members are destroyed in reverse
    // order.
    handleMgr ids;
    globalListenMgr listen{ids};
    dataMgr store{ids};
    std::vector<std::string> hooksCalled, timersInserted;
    std::vector<int64_t> newHeroes, oldHeroes;
    int summonGains = 0, vipRaises = 0;
    // Empty until a total is told, so a test can tell silence from a total of 0.
    std::optional<int64_t> friendPoints;
    std::map<std::string, int64_t> reminds;
    std::map<int64_t, Value> bosses;
    std::vector<MercenaryHero> powersAsked;
    int buyListBuilds = 0;
    std::map<int, int> eventRuns;
    dataIndexMgr data{store, listen, hooks()};
    // Declared last so that the handles are destroyed first, before the store and the members
    // their callbacks write to.
    std::vector<OwnerHandle> told = tellings();

    StoreHooks hooks() {
        StoreHooks h;
        h.addNewHero = [this](int64_t s) { newHeroes.push_back(s); };
        h.addOldHero = [this](int64_t s) { oldHeroes.push_back(s); };
        h.callHook = [this](std::string_view key) { hooksCalled.emplace_back(key); };
        h.getFriendPointValue = [this] { return friendPoints.value_or(0); };
        h.insertResetTimer = [this](std::string_view name) { timersInserted.emplace_back(name); };
        h.mercenaryPower = [this](const MercenaryHero& hero) {
            powersAsked.push_back(hero);
            // The weights keep the inputs apart while each is below 10: level 3, colour sum 4 and
            // equipment level 5 give 345.
            return hero.hero_lvl * 100 + hero.sum_equip_color * 10 + hero.sum_equip_level;
        };
        return h;
    }
    std::vector<OwnerHandle> tellings() {
        StoreEvents& e = store.events();
        std::vector<OwnerHandle> out;
        out.push_back(e.friendPointsCounted.subscribe([this](int64_t p) { friendPoints = p; }));
        out.push_back(e.summonMeansGained.subscribe([this] { ++summonGains; }));
        out.push_back(e.vipLevelRaised.subscribe([this] { ++vipRaises; }));
        out.push_back(e.mallGoodsStored.subscribe([this] { ++buyListBuilds; }));
        out.push_back(e.unionRemindCounted.subscribe(
            [this](std::string_view counter, int64_t v) { reminds[std::string(counter)] = v; }));
        out.push_back(
            e.unionBossStored.subscribe([this](int64_t slot, const Value& boss) { bosses[slot] = boss; }));
        return out;
    }
    // Call this before the events are to be counted; the fixture does not do so itself. It relies
    // on the event ids being consecutive between the two ends, both included.
    void countEventRuns() {
        for (int id = eventId_redPoint_taskDaily; id <= eventId_redPoint_arenaFightLog; ++id)
            data.redDots().addAction(id, [this, id] { ++eventRuns[id]; });
    }
    // The events collected since the last clearEvent, in collection order.
    const std::vector<int>& collected() { return data.redDots().collected(); }
    bool apply(std::string_view kind, std::string_view json, const DealArgs& args = {}) {
        return data.apply(kind, V(json), args);
    }
};

}  // namespace zq::test
