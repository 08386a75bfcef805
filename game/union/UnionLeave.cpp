/*
 * Announces the leave first, because the members handed out are replaced further down, then
 * empties the union's store records, pushed state and chat data.
 */
#include "game/union/UnionLeave.h"

#include "game/chat/ChatMgr.h"
#include "game/data/dataMgr.h"
#include "game/net/push/PushState.h"
#include "game/union/UnionMgr.h"

namespace zq {

void clearUnionData(dataMgr& store, ChatMgr& chat, MyAlly& ally, const UnionMgr& mgr) {
    mgr.leavingUnion.emit(ally.members);
    store.setType("my_ally", std::nullopt, Value(), true);
    store.setType("ally_help", std::nullopt, Value(), true);
    ally.members = Value::newTable();
    // With nil here, isHaveCanAttrackUnionBoss sees no boss list.
    ally.boss = Value();
    chat.removeAllyClearAllyData();
}

}  // namespace zq
