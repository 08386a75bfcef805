#pragma once
// The chat screen's rules, pure over the caches' records, the design tables and the clock: the row list of
// a message tab (time rows, kinds), the time texts, the private tab's previews, the option bits, hero
// shares, and the treatment of other players' texts (plain text, valid UTF-8, escaped in logs).

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/chat/ChatMgr.h"
#include "game/chat/HeroShareLook.h"
#include "game/core/StrUtil.h"
#include "game/core/Value.h"

namespace zq {

class CfgMgr;

// Row kinds of the chat screen's lists.
enum class ChatRowKind {
    OWN = 1,
    OTHER = 2,
    TIME = 3,
    PRIVATE = 4,
    GROUP = 5,
    NOTICE = 21,
    OWN_SHARE = 101,
    OTHER_SHARE = 102,
};

struct ChatRow {
    ChatRowKind kind = ChatRowKind::TIME;
    Value msg = Value();        // the cached record (none on a time row)
    std::string timeText = {};  // time rows
    int64_t seqno = -1;         // -1 on a time row
};

// A time row stands before the first message and before every message more than this after the previous.
inline constexpr int64_t kChatTimeGap = 299;
// Text wrap width of a bubble and the preview width of a private-tab row.
inline constexpr double kChatWrapWidth = 430;
inline constexpr double kChatPreviewWidth = 570;
// The longest text the input line takes, in characters.
inline constexpr int64_t kChatInputMax = 128;
// Option bits of bit_flag.
inline constexpr int64_t kChatOptNoStrangers = 0x1;
inline constexpr int64_t kChatOptNoNewGroups = 0x2;
// From this app version on, a copy goes to the clipboard.
inline constexpr double kChatClipboardVersion = 1.38;

// Fills {1}, {2}, ... of a sentence in one pass: a filled text is never scanned again.
std::string fillLiteral(std::string_view sentence, std::initializer_list<std::string_view> args);
// Trailing spaces, tabs and line breaks removed.
std::string trimTrailing(std::string_view text);

// "%02d:%02d" for a message of today's local date, else "%04d-%02d-%02d %02d:%02d".
std::string chatTimeText(int64_t time, int64_t now);
// "%04d-%02d-%02d %02d:%02d".
std::string chatDateText(int64_t time);

// The rows of a message tab over the cached list in order: a time row first and before every message
// more than kChatTimeGap seconds after the previous message; own rows by the sender's id.
std::vector<ChatRow> buildMessageRows(const ChatList& list, int64_t me, int64_t now);
ChatRowKind messageKind(const Value& msg, int64_t me);
// A conversation window's row kind: a negative category a notice, 302 a share by its sender, else in a
// private conversation (channel 4) the other player's when the message's target is the player, elsewhere
// by the sender.
ChatRowKind conversationKind(const Value& msg, int channel, int64_t me);
// The rows of a conversation window: time rows as buildMessageRows, kinds as conversationKind.
std::vector<ChatRow> buildConversationRows(const ChatList& list, int channel, int64_t me, int64_t now);

// The partner of a private conversation row: the sender when the message's target is the player, else the
// receiver; none when the message lacks that record.
std::optional<Value> privatePartner(const Value& msg, int64_t me);

// The display name of a sender: its name, or newPlayer when empty; plain UTF-8.
std::string senderName(const Value& user, std::string_view newPlayer);

// A private-tab preview of a group's last message by its category (sentences of the system lines as
// given, already looked up); heroName as for GetDealMessage.
struct GroupPreviewTexts {
    std::string created;    // "系统：{1}创建了群聊<{2}>"
    std::string renamed;    // "系统：{1}把群聊名字改为<{2}>"
    std::string added;      // "系统：{1}把{2}加进了群聊"
    std::string removed;    // "系统：{1}把{2}踢出了群聊"
    std::string left;       // "系统：{1}退出了群聊"
    std::string shared;     // "我分享了"
    std::string newPlayer;  // "新玩家"
};
std::string groupPreview(const Value& msg, const GroupPreviewTexts& texts,
                         const std::function<std::optional<std::string>(int64_t)>& heroName);
// The text a conversation row shows: a group notice (-11 to -15) filled in one pass with the sender's name
// and the message as plain text, anything else the message itself; trailing white space removed.
std::string conversationText(const Value& msg, const GroupPreviewTexts& texts);
// A private conversation's preview: the text, or "我分享了" and the hero's name for a share.
std::string privatePreview(const Value& msg, std::string_view shared,
                           const std::function<std::optional<std::string>(int64_t)>& heroName);

// The option flag after a tap on a box: the bit cleared when the box was selected, set when it was not.
int64_t toggleOption(int64_t flag, int64_t bit, bool wasSelected);

// A message translated before shows its other text without a request: the original when the translation
// shows, the kept translation otherwise. False when it has no translation yet.
bool swapTranslation(Value& msg);
// The translation `dst`, drawn at `width` x `height`, written on the message record; the original text and
// its drawn size are kept the first time, so swapping back needs no measuring.
void storeTranslation(Value& msg, const std::string& dst, float width, float height, float originalWidth,
                      float originalHeight);

// The copy goes to the clipboard for an installed version above 1.38 read as a number.
bool copyToClipboard(std::string_view apkVersion);

// The invitations still valid at `now` (expired later than now).
std::vector<Value> liveInvites(const Value& invites, int64_t now);

// The channel the chat screen reports on closing for a tab: 1, 2, 4, 21.
int chatTabChannel(int tab);
// The tab that opens for a channel: 4 gives 3, 5 gives 1, 21 gives 4, 1 and 2 themselves.
int chatTabForChannel(int channel);

// Applications to the player exist and the friend-management screen has not been opened since one came.
bool isNewFriendApply(const ChatMgr& chat);
// False when both limits are used; else some friend can still be sent a point or has one pending.
bool isNewFriendPoint(const ChatMgr& chat);

}  // namespace zq
