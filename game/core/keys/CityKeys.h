#pragma once
// The otherHandler keys the game/city screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// CityBg
inline constexpr const char* refreshPointforAll = "refreshPointforAll";
inline constexpr const char* refresh_btn = "refresh_btn";

// campBuild
inline constexpr const char* campBuild_refreshBossFight = "campBuild_refreshBossFight";
inline constexpr const char* campBuild_refreshFetterUI = "campBuild_refreshFetterUI";

// city_main
inline constexpr const char* city_main_checkGuideLine = "city_main_checkGuideLine";
inline constexpr const char* city_main_refreshGuideTask = "city_main_refreshGuideTask";
inline constexpr const char* city_main_refreshRedPoint = "city_main_refreshRedPoint";
inline constexpr const char* city_main_showMsg = "city_main_showMsg";
inline constexpr const char* refresh_city_chatSelectTab = "refresh_city_chatSelectTab";
inline constexpr const char* setGoogleFcm = "setGoogleFcm";
inline constexpr const char* show_Player_Up = "show_Player_Up";

// menuLayer1
inline constexpr const char* menuLayer1_refresh = "menuLayer1_refresh";
inline constexpr const char* menuLayer1_refreshRedPoint = "menuLayer1_refreshRedPoint";

// menuLayer2
inline constexpr const char* arenaMain_refresh = "arenaMain_refresh";

// menuLayer3
inline constexpr const char* menuLayer3_refresh = "menuLayer3_refresh";

}  // namespace zq::keys
