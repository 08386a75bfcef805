#include "game/union/UnionLeave.h"

#include "game/chat/ChatMgr.h"
#include "game/core/ValueLists.h"
#include "game/data/dataMgr.h"
#include "game/net/push/PushState.h"

namespace zq {

void delDispatchQuitUnion(dataMgr& store, const ChatMgr& chat, const MyAlly& ally,
                          std::optional<int64_t> user_id) {
    if (user_id) {
        if (!chat.isFriend(*user_id)) store.delDispatchHeroData(*user_id);
        return;
    }
    for (const Value& member : valuesOf(ally.members)) {
        const int64_t id = member.getInt("user_id");
        if (id > 0 && !chat.isFriend(id)) store.delDispatchHeroData(id);
    }
}

void clearUnionData(dataMgr& store, ChatMgr& chat, MyAlly& ally) {
    delDispatchQuitUnion(store, chat, ally);
    store.setType("my_ally", std::nullopt, Value(), true);
    store.setType("ally_help", std::nullopt, Value(), true);
    ally.members = Value::newTable();
    ally.boss = Value();
    chat.removeAllyClearAllyData();
}

}  // namespace zq
