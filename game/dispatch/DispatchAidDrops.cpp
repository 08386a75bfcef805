/*
 * Deletes lenders' aid heroes from the store; the friend check sits in delDispatchQuitUnion, so
 * calling delDispatchHeroData directly removes a friend's heroes too.
 */
#include "game/dispatch/DispatchAidDrops.h"

#include "game/chat/ChatMgr.h"
#include "game/core/ValueLists.h"
#include "game/data/dataMgr.h"

namespace zq {

void delDispatchHeroData(dataMgr& store, int64_t user_id) {
    store.setType("dispatchHeroList", user_id, Value(), true);
}

void delDispatchQuitUnion(dataMgr& store, const ChatMgr& chat, const Value& members,
                          std::optional<int64_t> user_id) {
    if (user_id) {
        if (!chat.isFriend(*user_id)) delDispatchHeroData(store, *user_id);
        return;
    }
    for (const Value& member : valuesOf(members)) {
        const int64_t id = member.getInt("user_id");
        // A member record without a positive user_id is skipped.
        if (id > 0 && !chat.isFriend(id)) delDispatchHeroData(store, id);
    }
}

}  // namespace zq
