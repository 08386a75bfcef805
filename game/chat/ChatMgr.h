#pragma once
// ChatMgr: the chat manager, the one place the client keeps chat messages and the social state.
//
// Messages: the world, union and union-notice lists, the group lists by group, the private lists by
// partner and the language channel; per list the lowest number held (the mark older pages are asked
// below), the highest number ever taken (kept per user in the setting "ChatLastSeqno"), and the unread
// counters the chat screens and the city overlay turn into dots. Lists are kept in ascending seqno at all
// times, so a duplicate is found by a binary search of the one list concerned and a page merges in one
// pass, whatever the list's length.
//
// Social state: the friend, blacklist and application lists, the day's friendship points and the chat
// groups, filled from replies and pushes only.
//
// Texts and names are kept as the server sent them: they are plain text, never looked up as text ids or
// read as markup. Everything runs on the main thread.
//
// Sections
//   Channels, categories and limits   the channel and category numbers, the friend limits
//   Hooks                             what the manager asks of the game
//   Friendship points                 the day's exchange
//   ChatMgr                           in parts: Wiring, Start, Merging, Lists and pages, Display text,
//                                     Unread counters, Friends and groups

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/Event.h"
#include "game/core/OwnerHandle.h"
#include "game/core/Value.h"

namespace zq {

class AppUserDefault;
struct GameApis;

// ---- Channels, categories and limits ----------------------------------------------------------------------

inline constexpr int kChatChannelWorld = 1;             // WORLD
inline constexpr int kChatChannelUnion = 2;             // ALLY
inline constexpr int kChatChannelGroup = 3;             // GROUP
inline constexpr int kChatChannelPrivate = 4;           // USER
inline constexpr int kChatChannelUnionMail = 5;         // ALLY_MAIL
inline constexpr int kChatChannelLan = 21;              // the language channel, outside CONFIG
inline constexpr int64_t kChatCategoryChat = 0;         // MSGTYPE.CHAT
inline constexpr int64_t kChatCategoryHeroShare = 302;  // MSGTYPE.HERO
// is7DayNoLogin: whole days offline from which a player counts as away.
inline constexpr int64_t kOfflineDays = 7;
// The day's friendship-point limits and the friend limit.
inline constexpr size_t kFriendPointSendMax = 30;  // Friend_Point_Max
inline constexpr size_t kFriendPointRecvMax = 20;  // Friend_Point_Get_Max
inline constexpr size_t kFriendMax = 30;           // Friend_Max

using ChatList = std::vector<Value>;  // ChatMessage records, ascending seqno

// The language channel's code of a chat language: "en" 0, "cn" 1, "tw" 20, "ot" 21; none for others.
std::optional<std::string> chatLanChannel(int64_t chatLan);

// ---- Hooks ------------------------------------------------------------------------------------------------

// What the manager asks of the game, provided by the Game's wiring for as long as it is connected; without
// it the manager knows no player, no union, draws no ticker, calls no key and logs nothing.
class ChatHooksIn {
public:
    virtual ~ChatHooksIn() = default;
    // The player's own id (a private talk is filed under the other side); 0 before the login.
    virtual int64_t myUserId() const = 0;
    // The player is in a union.
    virtual bool inUnion() const = 0;
    // The union's members (InfoAllyMember records, each with user and online_time); nil: no union.
    virtual Value unionMembers() const = 0;
    // The city overlay's and the campaign page's chat bars (city_main showMsg, "street2_showMsg"); run
    // after every merge, and they draw only while shown.
    virtual void redrawTickers() const = 0;
    // A key of the shared callback table, called only when present.
    virtual void callKey(std::string_view key, const Value& arg) const = 0;
    // A line for the log (texts in it already escaped).
    virtual void log(const std::string& line) const = 0;
};

// ---- Friendship points ------------------------------------------------------------------------------------

// FRIEND_POINT: today's friendship-point exchange; the three sets only grow during the day.
struct FriendPointState {
    int64_t point = 0;
    std::set<int64_t> sent;
    std::set<int64_t> pend;
    std::set<int64_t> recv;
};

// ---- ChatMgr ----------------------------------------------------------------------------------------------

class ChatMgr {
public:
    // ---- Wiring -------------------------------------------------------------------------------------------
    static constexpr std::string_view kLastSeqnoKey = "ChatLastSeqno";

    // The requests the manager sends itself (pages, the start fetch); none: nothing is sent.
    void setApis(GameApis* apis) { apis_ = apis; }
    // What the manager asks of the game (null: nothing); connect() sets it for as long as its handle lives.
    void setHooks(std::shared_ptr<const ChatHooksIn> hooks) { hooks_ = std::move(hooks); }
    const std::shared_ptr<const ChatHooksIn>& hooks() const { return hooks_; }
    // A friend was taken off the friend list (by a push), told once the list no longer holds them. A
    // subscription outlives any wiring's connect and drop.
    Event<int64_t /*userId*/> friendRemoved;
    // Both at once, for as long as the handle lives: dropping it leaves the manager with no requests and no
    // hooks, so a hook added later cannot outlive what it points into.
    OwnerHandle connect(GameApis* apis, std::shared_ptr<const ChatHooksIn> hooks) {
        apis_ = apis;
        hooks_ = std::move(hooks);
        return OwnerHandle([this] {
            apis_ = nullptr;
            hooks_.reset();
        });
    }

    // ---- Start --------------------------------------------------------------------------------------------
    // Reads the last number seen from the player's settings (0 when unset); the settings are kept for the
    // writes of later merges. Run after every login, once the settings carry the user's prefix.
    void Create(AppUserDefault& settings);
    void Save(int64_t last_seqno);
    int64_t lastSeqno() const { return lastSeqno_; }

    // The start fetch (city overlay opening, re-login): the history, the groups, the friends, the
    // blacklist, then the other features' requests (`others`), last the language channel's subscription
    // unless chatLan is 21.
    void startFetch(int64_t chatLan, const std::function<void()>& others = {});

    // ---- Merging ------------------------------------------------------------------------------------------
    // Merges ChatMessage records (a list, or one record) into the caches; mode "Ntf" (a push) counts new
    // group and private messages of other players as unread. Merging does not wait for any screen.
    void AddMsg(const Value& records, std::string_view mode = {});
    // The language channel's push: {message = list of records}.
    void AddLanMsg(const Value& push);
    // Stores unread statistics {channel, target, count}, then calls "chatRedUpdate" when it stored any.
    void getChatStat(const Value& stats);

    // ---- Lists and pages ----------------------------------------------------------------------------------
    // Channels 1, 2, 5 and 21: the list (null for 21 before its first message, for 2 outside a union, and
    // for 2 and 5 while empty, when a first page is asked for).
    const ChatList* GetMsg(int channel);
    // Channels 3 and 4: the lists by group or partner; null while empty, when a first page is asked for.
    const std::map<int64_t, ChatList>* GetMsgByTarget(int channel, int64_t target = 0);
    // Asks the page of older messages below the mark of the channel (and conversation).
    void getChatMsg(int channel, int64_t target = 0, bool isMove = false);
    // The lowest number held (-1 / none: the mark is unset).
    std::optional<int64_t> mark(int channel, int64_t target = 0) const;
    // Puts the record in the place of the cached one with the same seqno.
    void SetMsg(int channel, const Value& record);
    const ChatList& getAllyMailList() const { return unionMail_; }
    std::optional<Value> getLastAllyMialMsg() const;
    std::optional<Value> getLastGroupMsg(int64_t groupId) const;
    void removeAllyClearAllyData();
    void removeItemByTarget(int channel, int64_t target, const std::function<void()>& callback);
    // The restart clear: messages, marks, the social lists and groups, the unread counters, the
    // friendship points and the seen-applications flag (so a next account sees nothing of this one).
    void ClearAllForChat();
    void ClearAll() { ClearAllForChat(); }
    bool isMe(int64_t userId) const;

    // ---- Display text -------------------------------------------------------------------------------------
    // The display text of a message: a hero share's hero name (empty without a configured hero), else the
    // text. heroName maps a hero id to its shown name, none when it has no row.
    static std::string GetDealMessage(int64_t category, const std::string& message,
                                      const std::function<std::optional<std::string>(int64_t)>& heroName);

    // ---- Unread counters ----------------------------------------------------------------------------------
    // REDPOINT. Channels 1, 2, 5: one record {target, count} or none; 3 and 4: counts by target.
    int64_t unread(int channel, int64_t target = 0) const;
    bool hasUnreadRecord(int channel) const;
    void clearUnread(int channel, int64_t target = 0);
    // The counts of channel 3 or 4 by target.
    std::map<int64_t, int64_t> unreadByTarget(int channel) const;

    // ---- Friends and groups -------------------------------------------------------------------------------
    void FriendList(const Value& reply);
    void BlackList(const Value& reply);
    void FriendAction(const Value& reply);
    void FriendActionNtf(const Value& msg);
    void FriendRemove(const Value& msg);
    void NtfFriendOnlineStatus(const Value& msg);
    void setFriendPointInfo(const Value& record);
    void setFriendPointPendInfo(const Value& pend);
    void setFriendPointValue(int64_t point) { friendPoint_.point = point; }
    void clearFriendPointSets();
    void setGroupList(const Value& groups);
    void GroupActionNtf(const Value& msg);

    const std::vector<Value>& getFrientList() const { return friends_; }
    const std::vector<Value>& getBlackList() const { return black_; }
    const std::vector<Value>& getApplyList() const { return applyMe_; }
    const std::vector<Value>& getMyApplyList() const { return myApply_; }
    const std::map<int64_t, Value>& getGroupList() const { return groups_; }
    const std::map<int64_t, Value>& groups() const { return groups_; }
    const FriendPointState& friendPoint() const { return friendPoint_; }
    int64_t getFriendPointValue() const { return friendPoint_.point; }
    bool isSendFriendPoint(int64_t userId) const { return friendPoint_.sent.contains(userId); }
    bool isNotReceivedFriendPoint(int64_t userId) const { return friendPoint_.pend.contains(userId); }
    bool isReceivedFriendPoint(int64_t userId) const { return friendPoint_.recv.contains(userId); }
    bool isFriend(int64_t userId) const;
    bool isBlack(int64_t userId) const;
    // The blacklisted user ids.
    std::set<int64_t> blackList() const;
    // Why an application to that player is refused (a text id), and whether one is already pending.
    std::optional<std::pair<std::string, bool>> isBlockAddFirend(int64_t userId) const;
    // The union member with that id: its user record and online_time.
    std::optional<std::pair<Value, int64_t>> isUnionfriend(int64_t userId) const;
    // The friend-management screen marks the applications to the player as seen when it opens
    // (FriendApplyMeForRed = 1); a new application clears the mark.
    void markFriendApplySeen() { applySeen_ = true; }
    bool hasUnseenFriendApply() const { return !applyMe_.empty() && !applySeen_; }

    // A friend's, else a union member's (members: InfoAllyMember records), name and last online time;
    // ("", 0) for neither. The name is as sent (empty stays empty; the screens show the new-player text).
    std::pair<std::string, int64_t> getFriendName(int64_t userId, const Value& unionMembers) const;
    // Offline at least 7 whole days, or no time; 0 (online now) is never.
    static bool is7DayNoLogin(std::optional<int64_t> onlineTime, double now);

private:
    ChatList* flatList(int channel);
    const ChatList* flatList(int channel) const;
    std::map<int64_t, ChatList>* keyedLists(int channel);
    int64_t keyOf(const Value& record, int channel, int64_t me) const;
    void call(std::string_view key, const Value& arg = Value()) const;
    void log(const std::string& line) const;
    void applyRemoved(std::vector<Value>& list, int64_t userId, bool* found = nullptr);

    AppUserDefault* settings_ = nullptr;
    GameApis* apis_ = nullptr;
    std::shared_ptr<const ChatHooksIn> hooks_;
    int64_t lastSeqno_ = 0;
    ChatList world_;
    ChatList union_;
    ChatList unionMail_;
    std::optional<ChatList> lan_;
    std::map<int64_t, ChatList> groupMsgs_;
    std::map<int64_t, ChatList> privateMsgs_;
    std::map<int, int64_t> flatMark_;                        // channels 1, 2, 5; absent: -1
    std::map<std::pair<int, int64_t>, int64_t> keyMark_;     // channels 3, 4
    std::map<int, std::pair<int64_t, int64_t>> flatUnread_;  // channel -> {target, count}
    std::map<std::pair<int, int64_t>, int64_t> keyUnread_;
    std::map<int64_t, Value> groups_;
    std::vector<Value> friends_;
    std::vector<Value> black_;
    std::vector<Value> myApply_;
    std::vector<Value> applyMe_;
    bool applySeen_ = false;
    FriendPointState friendPoint_;
};

}  // namespace zq
