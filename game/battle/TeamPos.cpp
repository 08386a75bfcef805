/*
 * Reads saved teams as position to seqno maps and counts their occupied positions. Server teams
 * come from the store, device-kept line-ups through the reader the caller passes in.
 */
#include "game/battle/TeamPos.h"

#include "game/core/Define.h"

namespace zq {

std::map<int64_t, int64_t> getTeamPosDataByTeamType(dataMgr& store, int64_t teamType) {
    std::map<int64_t, int64_t> out;
    if (teamType >= kDeviceTeamTypeMin) return out;
    // peek, not get: get builds an empty default team for a type the server never sent.
    const Value* team = store.peek("teams", KeyRef(teamType));
    if (!team || !team->isTable()) return out;
    const Value heros = team->getTable("team_heros");
    if (!heros.isTable()) return out;
    // A member without its own position stands at its integer key, or at 0 when the key is no
    // integer. Two members at one position leave the later one, so the count above this map is of
    // positions, not of members.
    for (auto [key, member] : *heros.table()) {
        if (!member.isTable()) continue;
        const int64_t seqno = member.getInt("seqno", 0);
        if (seqno == 0) continue;
        out[member.getInt("position", key.isInt() ? key.asInt() : 0)] = seqno;
    }
    return out;
}

int64_t getHeroNumByTeamType(dataMgr& store, int64_t teamType, const DeviceTeamPos& devicePos) {
    if (teamType == num(TeamType::TeamTypeMain)) return 0;
    if (teamType >= kDeviceTeamTypeMin) {
        if (!devicePos) return 0;
        int64_t count = 0;
        for (int64_t pos = 1; pos <= TeamPosMaxNum; ++pos) count += devicePos(teamType, pos) != 0 ? 1 : 0;
        return count;
    }
    return static_cast<int64_t>(getTeamPosDataByTeamType(store, teamType).size());
}

}  // namespace zq
