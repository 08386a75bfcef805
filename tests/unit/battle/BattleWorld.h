#pragma once
// The rule world of the hero tests plus per-user device settings in memory, for the team and halo rules.

#include "engine/platform/KeyValueStore.h"
#include "game/core/AppUserDefault.h"
#include "game/core/GameLog.h"
#include "unit/hero/RuleWorld.h"

#include <fmt/format.h>

namespace zq::test {

struct BattleWorld : RuleWorld {
    BattleWorld() { settings.resetPath(42); }

    // An own hero: my_hero[seqno] = {uuid, gid, level, hero_power}.
    void hero(int64_t seqno, int64_t gid, int64_t level = 1, int64_t power = 0) {
        set("my_hero", seqno,
            fmt::format(R"({{"uuid": {}, "seqno": {}, "gid": {}, "level": {}, "hero_power": {}}})", seqno,
                        seqno, gid, level, power));
    }

    std::unique_ptr<eng::KeyValueStore> kv = eng::KeyValueStore::open(":memory:");
    DebugLog debug{PrintSink{[](std::string_view) {}}, false};
    AppUserDefault settings{*kv, debug};
};

}  // namespace zq::test
