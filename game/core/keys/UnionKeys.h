#pragma once
// The otherHandler keys the game/union screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// unionBoss
inline constexpr const char* unionBoss_refreshBossFight = "unionBoss_refreshBossFight";

// unionMain
inline constexpr const char* unionMain_refreshUI = "unionMain_refreshUI";
inline constexpr const char* unionMain_updateBaseInfo = "unionMain_updateBaseInfo";
inline constexpr const char* unionMain_updateReminds = "unionMain_updateReminds";
inline constexpr const char* unionMain_update_activity = "unionMain_update_activity";

// unionMember
inline constexpr const char* unionMemberManage_Mar = "unionMemberManage_Mar";
inline constexpr const char* unionMemberManage_onLineStatus = "unionMemberManage_onLineStatus";
inline constexpr const char* unionMemberManage_refreshList = "unionMemberManage_refreshList";
inline constexpr const char* unionMember_updateReminds = "unionMember_updateReminds";

}  // namespace zq::keys
