#pragma once
// The otherHandler keys the game/chat screens and managers set, by owner: callers name them through these
// constants, so a mistyped key fails to compile.

namespace zq::keys {

// chat
inline constexpr const char* chatAdd = "chatAdd";
inline constexpr const char* chatCheckMsg = "chatCheckMsg";
inline constexpr const char* chatGroupNtf = "chatGroupNtf";
inline constexpr const char* chatRedUpdate = "chatRedUpdate";

// chatShareMain
inline constexpr const char* repGetUnionMember = "repGetUnionMember";

// friendChat
inline constexpr const char* chatGroupChatNtf = "chatGroupChatNtf";
inline constexpr const char* checkFriendMsg = "checkFriendMsg";
inline constexpr const char* friendchatAdd = "friendchatAdd";

// friendSelect
inline constexpr const char* openGroupAndCloseCur = "openGroupAndCloseCur";

// mailList
inline constexpr const char* mailListLoad = "mailListLoad";
inline constexpr const char* mailListMsg = "mailListMsg";
inline constexpr const char* mailList_refreshUI = "mailList_refreshUI";

// mailMenu
inline constexpr const char* MailMenuRefreshUI = "MailMenuRefreshUI";

}  // namespace zq::keys
