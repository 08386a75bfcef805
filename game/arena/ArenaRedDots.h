#pragma once
// The arena's cached red dots: the fight log's, cleared when the player opens the log.

namespace zq {

struct ArenaRedDots {
    bool fightLog = false;
    void initIsShowRedPoint_arenaFightLog(bool value) { fightLog = value; }
};

}  // namespace zq
