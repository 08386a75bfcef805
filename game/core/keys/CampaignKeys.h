#pragma once
// The otherHandler keys the game/campaign screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// blockBattleRpg
inline constexpr const char* blockBattleRpg_close = "blockBattleRpg_close";

// blockHangUp_quick
inline constexpr const char* hangUpPop_refresh = "hangUpPop_refresh";

// street2
inline constexpr const char* repGetUnionMemberStreet = "repGetUnionMemberStreet";
inline constexpr const char* street2_checkGuideLine = "street2_checkGuideLine";
inline constexpr const char* street2_goNextBlock = "street2_goNextBlock";
inline constexpr const char* street2_refreshFriend = "street2_refreshFriend";
inline constexpr const char* street2_refreshOtherUI = "street2_refreshOtherUI";
inline constexpr const char* street2_showMsg = "street2_showMsg";
inline constexpr const char* street_refreshMapAndUI = "street_refreshMapAndUI";
inline constexpr const char* street_refreshMapAndUIEx = "street_refreshMapAndUIEx";
inline constexpr const char* street_refreshTime = "street_refreshTime";

}  // namespace zq::keys
