#pragma once
// The otherHandler keys the game/hero screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// heroInfo
inline constexpr const char* heroInfo_refresh = "heroInfo_refresh";
inline constexpr const char* heroInfo_setValue = "heroInfo_setValue";

// heroLevelUpPop
inline constexpr const char* heroLevelUpPop_refresh = "heroLevelUpPop_refresh";

// heroList
inline constexpr const char* heroList_refresh = "heroList_refresh";
inline constexpr const char* heroList_refresh_redPoint = "heroList_refresh_redPoint";

// skillTips
inline constexpr const char* skillTips_close = "skillTips_close";

}  // namespace zq::keys
