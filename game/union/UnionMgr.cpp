#include "game/union/UnionMgr.h"

namespace zq {

void UnionMgr::RefreshUnionMemberOnlineStatus(const Value& msg) const {
    otherHandler.call("unionMemberManage_onLineStatus", msg);
}

void UnionMgr::RefreshUnionMemberList(const Value& msg, int64_t oldRank) const {
    otherHandler.call("unionMemberManage_refreshList", Value::record({{"msg", msg}, {"oldRank", Value(oldRank)}}));
}

void UnionMgr::UpdateApplyRemind() const {
    otherHandler.call("unionMember_updateReminds");
    otherHandler.call("unionMain_updateReminds", Value(int64_t{2}));
}

void UnionMgr::RefreshUnionMain() const {
    otherHandler.call("unionMain_refreshUI");
}

void UnionMgr::JoinUnionCloseLayer() const {
    if (!closeIfShown) return;
    closeIfShown("unionList");
    closeIfShown("unionInfo");
}

}  // namespace zq
