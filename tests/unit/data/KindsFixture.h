#pragma once
// A data model whose feature hooks record what they are asked: panels opened, otherHandler keys, friend
// points, the summon flag, union counters and bosses, reset-timer names and red-dot runs.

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
    handleMgr ids;
    globalListenMgr listen{ids};
    dataMgr store{ids};
    std::vector<std::string> panels, hooksCalled, timersInserted;
    std::vector<int64_t> newHeroes, oldHeroes, summonFlags;
    std::optional<int64_t> friendPoints;
    std::map<std::string, int64_t> reminds;
    std::map<int64_t, Value> bosses;
    std::vector<MercenaryHero> powersAsked;
    int buyListBuilds = 0;
    std::map<int, int> eventRuns;
    dataIndexMgr data{store, listen, hooks()};

    StoreHooks hooks() {
        StoreHooks h;
        h.addNewHero = [this](int64_t s) { newHeroes.push_back(s); };
        h.addOldHero = [this](int64_t s) { oldHeroes.push_back(s); };
        h.callHook = [this](std::string_view key) { hooksCalled.emplace_back(key); };
        h.setFriendPointValue = [this](int64_t p) { friendPoints = p; };
        h.getFriendPointValue = [this] { return friendPoints.value_or(0); };
        h.setIsAlreadyShow = [this](int64_t v) { summonFlags.push_back(v); };
        h.openPanel = [this](std::string_view name) { panels.emplace_back(name); };
        h.initShopBuyList = [this] { ++buyListBuilds; };
        h.setUnionRemind = [this](std::string_view counter, int64_t v) { reminds[std::string(counter)] = v; };
        h.setUnionBoss = [this](int64_t slot, const Value& boss) { bosses[slot] = boss; };
        h.insertResetTimer = [this](std::string_view name) { timersInserted.emplace_back(name); };
        h.mercenaryPower = [this](const MercenaryHero& hero) {
            powersAsked.push_back(hero);
            return hero.hero_lvl * 100 + hero.sum_equip_color * 10 + hero.sum_equip_level;
        };
        return h;
    }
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
