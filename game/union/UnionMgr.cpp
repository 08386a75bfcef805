/*
 * Passes each union change on to the screens as a call on their otherHandler keys, while closing
 * panels goes through the hooks instead. The methods are const and change none of the manager's
 * own fields.
 */
#include "game/union/UnionMgr.h"
#include "game/core/keys/UnionKeys.h"

namespace zq {

void UnionMgr::RefreshUnionMemberOnlineStatus(const Value& msg) const {
    otherHandler.call(keys::unionMemberManage_onLineStatus, msg);
}

void UnionMgr::RefreshUnionMemberList(const Value& msg, int64_t oldRank) const {
    otherHandler.call(keys::unionMemberManage_refreshList,
                      Value::record({{"msg", msg}, {"oldRank", Value(oldRank)}}));
}

void UnionMgr::UpdateApplyRemind() const {
    otherHandler.call(keys::unionMember_updateReminds);
    otherHandler.call(keys::unionMain_updateReminds, Value(int64_t{2}));
}

void UnionMgr::RefreshUnionMain() const {
    otherHandler.call(keys::unionMain_refreshUI);
}

// Each panel is checked on its own, so it doesn't matter which of the two is showing.
void UnionMgr::JoinUnionCloseLayer() const {
    if (!hooks) return;
    hooks->closeIfShown("unionList");
    hooks->closeIfShown("unionInfo");
}

}  // namespace zq
