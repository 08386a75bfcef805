#pragma once
// The otherHandler keys the game/friends screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// friendList
inline constexpr const char* friendList_refreshMercenaryRedPoint = "friendList_refreshMercenaryRedPoint";
inline constexpr const char* friendList_refreshUI_mercenary = "friendList_refreshUI_mercenary";
inline constexpr const char* refresh_chatList_receiveApplyMsg = "refresh_chatList_receiveApplyMsg";
inline constexpr const char* refresh_chatList_refreshFriendPoint = "refresh_chatList_refreshFriendPoint";

// mercenaryManage
inline constexpr const char* mercenaryManage_refresh = "mercenaryManage_refresh";

}  // namespace zq::keys
