#pragma once
// ChatMgr: the chat manager. It keeps the chat caches by channel (world, union, groups by group, private
// talks by partner, the language channel), the unread counts, the chat groups, the friend lists and the
// blacklist, and remembers the highest chat sequence number seen, which the chat history request sends
// and which outlives the app through the shared setting "ChatLastSeqno".
//
// Lists are kept in ascending sequence number; a record already held (same channel and number) is
// skipped. Message texts and names are kept as the server sent them: they are plain text, never looked up
// as text ids or read as markup.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/Value.h"

namespace eng {
class KeyValueStore;
}

namespace zq {

inline constexpr int kChatChannelWorld = 1;
inline constexpr int kChatChannelUnion = 2;
inline constexpr int kChatChannelGroup = 3;
inline constexpr int kChatChannelPrivate = 4;
inline constexpr int kChatChannelLan = 21;
// Lines kept per channel (per group, per partner).
inline constexpr size_t kChatCacheMax = 500;
// A hero share: the text starts with the shared hero's id.
inline constexpr int64_t kChatCategoryHeroShare = 302;
// is7DayNoLogin: whole days offline from which a player no longer lends heroes.
inline constexpr int64_t kOfflineDays = 7;

using ChatList = std::vector<Value>;  // ChatMessage records, ascending seqno

struct ChatHooksIn {
    // The player's own id (a private talk is filed under the other side).
    std::function<int64_t()> myUserId;
    // The player is in a union (the union channel has nothing to show otherwise).
    std::function<bool()> inUnion;
    // "ReqGetChat" for a page of a channel (and target) from a message number.
    std::function<void(int channel, std::optional<int64_t> target, int64_t fromSeqno)> requestPage;
    // The open tickers: whether "city_main" is open, and their redraw.
    std::function<bool()> cityOpen;
    std::function<void()> redrawTickers;
    // "city_main_refreshRedPoint".
    std::function<void()> refreshRedPoint;
};

class ChatMgr {
public:
    static constexpr std::string_view kLastSeqnoKey = "ChatLastSeqno";

    // Reads the last sequence number seen from the settings (0 when unset); the settings are kept for
    // the writes of later merges.
    void Create(eng::KeyValueStore& settings);
    int64_t lastSeqno() const { return lastSeqno_; }
    ChatHooksIn& hooks() { return hooks_; }
    void ClearAll();

    // Merges records (a list, or one record) into the caches; mode "Ntf" counts unread group and private
    // messages. Nothing at all while the city overlay is not open.
    void AddMsg(const Value& records, std::string_view mode = {});
    // The language channel's push: {message = list or one record}; merged as plain chat.
    void AddLanMsg(const Value& push);

    // Channels 1, 2 and 21: the list (null for 21 before its first message and for 2 outside a union).
    const ChatList* GetMsg(int channel);
    // Channels 3 and 4: the lists by group or partner; an empty cache asks the server for a page.
    const std::map<int64_t, ChatList>* GetMsgByTarget(int channel);

    // The content a ticker shows: a hero share's hero name (empty without a configured hero), else the
    // text. heroName maps a hero id to its shown name, none when it has no row.
    static std::string GetDealMassage(int64_t category, const std::string& message,
                                      const std::function<std::optional<std::string>(int64_t)>& heroName);

    // Unread counts: {channel, target, count} records.
    void getChatStat(const Value& stats);
    int64_t unread(int channel, int64_t target = 0) const;
    void setGroupList(const Value& groups);
    const std::map<int64_t, Value>& groups() const { return groups_; }

    // The friend reply: friend, my_apply, apply_me and friend_point, each when present.
    void FriendList(const Value& reply);
    const std::map<int64_t, Value>& friends() const { return friends_; }
    // The friends as a list (by user id): records {user {user_id, usr_lvl, avatar, ...}, cur_node, ...}.
    std::vector<Value> getFrientList() const;
    const std::map<int64_t, Value>& appliesToMe() const { return applyMe_; }
    // The friend-management screen marks the applications to the player as seen when it opens.
    void markFriendApplySeen();
    // Some application to the player arrived after the screen last opened.
    bool hasUnseenFriendApply() const;
    const Value& friendPoint() const { return friendPoint_; }
    void setFriendPointTotal(int64_t point) { friendPoint_.set("point", Value(point)); }
    // The blacklist reply: action 0 replaces, 1 adds, 2 removes the listed users.
    void BlackList(const Value& reply);
    const std::set<int64_t>& blackList() const { return black_; }

    // A friend's, else a union member's (members: InfoAllyMember records), name and last online time;
    // ("", 0) for neither.
    std::pair<std::string, int64_t> getFreindName(int64_t userId, const Value& unionMembers) const;
    // Offline at least 7 whole days, or no time; 0 (online now) is never.
    static bool is7DayNoLogin(std::optional<int64_t> onlineTime, double now);

private:
    void merge(const Value& record, bool countUnread);
    static void insertSorted(ChatList& list, const Value& record);
    void storeLastSeqno(int64_t seqno);

    eng::KeyValueStore* settings_ = nullptr;
    ChatHooksIn hooks_;
    int64_t lastSeqno_ = 0;
    ChatList world_;
    ChatList union_;
    std::optional<ChatList> lan_;
    std::map<int64_t, ChatList> groupMsgs_;
    std::map<int64_t, ChatList> privateMsgs_;
    std::set<int> fetched_;
    std::map<std::pair<int, int64_t>, int64_t> unread_;
    std::map<int64_t, Value> groups_;
    std::map<int64_t, Value> friends_;
    std::map<int64_t, Value> myApply_;
    std::map<int64_t, Value> applyMe_;
    std::set<int64_t> seenApply_;
    Value friendPoint_ = Value::newTable();
    std::set<int64_t> black_;
};

}  // namespace zq
