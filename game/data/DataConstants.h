#pragma once
// The shared constants the data model compares with, taken from the game's constant table. They travel
// in one record so the store can be built with other values where a case needs them.

#include <cstdint>
#include <vector>

#include "game/core/Define.h"

namespace zq {

struct DataConstants {
    int64_t ItemId_Gold = num(ItemId::ItemId_Gold);
    int64_t TeamTypeMain = num(TeamType::TeamTypeMain);
    int64_t TeamTypeMatch1 = num(TeamType::TeamTypeMatch1);
    int64_t TeamTypeMatch2 = num(TeamType::TeamTypeMatch2);
    int64_t TeamTypeMatch3 = num(TeamType::TeamTypeMatch3);
    // Every team type whose team the server keeps, in the order a removed hero is cleared from them.
    std::vector<int64_t> TeamTypeTable = serverTeams();
    int64_t TaskDispatchTypeUser = num(TaskDispatchType::TaskDispatchTypeUser);
    int64_t TaskDispatchTypeTeam = num(TaskDispatchType::TaskDispatchTypeTeam);

    bool isChampionshipTeam(int64_t team) const {
        return team == TeamTypeMatch1 || team == TeamTypeMatch2 || team == TeamTypeMatch3;
    }

private:
    static std::vector<int64_t> serverTeams() {
        std::vector<int64_t> types;
        for (TeamType t : zq::TeamTypeTable) types.push_back(num(t));
        return types;
    }
};

}  // namespace zq
