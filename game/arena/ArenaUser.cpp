/*
 * Merges a partial arena record field by field into the stored one, so fields the incoming record
 * leaves out keep their cached values.
 */
#include "game/arena/ArenaUser.h"

namespace zq {

void setArenaUserData(dataMgr& store, const Value& arenaUser) {
    if (!arenaUser.isTable()) return;
    Value arena = store.get("arena");  // created when missing
    Value user = arena.getTable("arena_user");
    if (!user.isTable()) {
        arena.set("arena_user", Value::newTable());
        user = arena.getTable("arena_user");
    }
    for (auto [key, value] : *arenaUser.table()) user.set(key.toValue(), value);
}

}  // namespace zq
