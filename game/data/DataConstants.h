#pragma once
// The shared constants the data model compares with. Their values belong to the game's constant table;
// the defaults here only let the data model run and be tested on its own, and the runtime passes its own.

#include <cstdint>
#include <vector>

namespace zq {

struct DataConstants {
    int64_t ItemId_Gold = 1001;
    int64_t TeamTypeMain = 3;
    int64_t TeamTypeMatch1 = 6;
    int64_t TeamTypeMatch2 = 7;
    int64_t TeamTypeMatch3 = 8;
    // Every team type whose team the server keeps, in the order a removed hero is cleared from them.
    std::vector<int64_t> TeamTypeTable = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    int64_t TaskDispatchTypeUser = 1;
    int64_t TaskDispatchTypeTeam = 2;

    bool isMatchTeam(int64_t team) const {
        return team == TeamTypeMatch1 || team == TeamTypeMatch2 || team == TeamTypeMatch3;
    }
};

}  // namespace zq
