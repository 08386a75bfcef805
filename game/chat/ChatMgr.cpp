/*
 * Keeps the chat, friend and group state in memory, fills it from server replies and pushes, and
 * announces changes through keys sent with call(). Create loads the last seqno, startFetch sends
 * it with the first message request, and AddMsg sorts the records into one list per flat channel
 * or per conversation. Message lists stay ascending by seqno without repeats, which the binary
 * searches and the reading of the last element as the newest depend on. Beside them go the lowest
 * seqno per list, from which getChatMsg pages back, and the unread counts. Screens read through
 * GetMsg and GetMsgByTarget, which may start a fetch and return null until its reply is merged.
 */
#include "game/chat/ChatMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "game/chat/HeroShareLook.h"
#include "game/core/AppUserDefault.h"
#include "game/core/keys/CampaignKeys.h"
#include "game/core/keys/ChatKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/FriendsKeys.h"
#include "game/net/api/GameApis.h"

namespace zq {

namespace {

// One record (it has a seqno of its own) or a list of them.
std::vector<Value> listOf(const Value& records) {
    std::vector<Value> out;
    const Table* t = records.table();
    if (!t) return out;
    // A seqno at the top level marks a single record; without this test its own fields would be
    // walked as if they were list entries.
    if (records.find("seqno")) {
        out.push_back(records);
        return out;
    }
    for (auto [key, value] : *t)
        if (value.isTable()) out.push_back(value);
    return out;
}

// Gives 0 for anything that is not a table, so 0 stands for "no user" throughout and must not be
// matched as a real id.
int64_t userIdOf(const Value& user) {
    return user.isTable() ? user.getInt("user_id") : 0;
}

int64_t seqnoOf(const Value& record) {
    return record.getInt("seqno");
}

bool bySeqno(const Value& a, const Value& b) {
    return seqnoOf(a) < seqnoOf(b);
}

// Binary search for the first seqno not below the wanted one, so the list has to be sorted. In [3,
// 5, 9] a search for 6 stops at 9 and answers false.
bool holds(const ChatList& list, int64_t seqno) {
    const auto it = std::lower_bound(list.begin(), list.end(), seqno,
                                     [](const Value& v, int64_t s) { return seqnoOf(v) < s; });
    return it != list.end() && seqnoOf(*it) == seqno;
}

// The fresh records (sorted, unique, none held) joined into the list in one pass.
void mergeSorted(ChatList& list, ChatList& fresh) {
    if (fresh.empty()) return;
    std::sort(fresh.begin(), fresh.end(), bySeqno);
    // The usual case of newer lines is a plain append: [3, 5] with [9, 7] sorts the fresh part and
    // becomes [3, 5, 7, 9]. An older page, such as [1, 4], overlaps or precedes the list and takes
    // the merge below. Both ways move the records, so `fresh` is spent afterwards.
    if (list.empty() || seqnoOf(list.back()) < seqnoOf(fresh.front())) {
        list.insert(list.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        return;
    }
    ChatList joined;
    joined.reserve(list.size() + fresh.size());
    std::merge(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()),
               std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()),
               std::back_inserter(joined), bySeqno);
    list = std::move(joined);
}

// An application carries the other party under friend.user, whether it was sent or received, so
// one lookup serves both application lists.
int64_t applicantOf(const Value& apply) {
    return userIdOf(apply.get("friend").get("user"));
}

std::vector<Value>::iterator findApplicant(std::vector<Value>& list, int64_t userId) {
    return std::find_if(list.begin(), list.end(),
                        [userId](const Value& a) { return applicantOf(a) == userId; });
}

// Adds to the set without emptying it; entries that are not numbers are passed over, and a
// repeated id changes nothing.
void addIds(std::set<int64_t>& into, const Value& ids) {
    if (const Table* t = ids.table())
        for (auto [k, v] : *t)
            if (v.isNumber()) into.insert(v.asInt());
}

}  // namespace

// A language without a channel gives nullopt, and startFetch then subscribes to nothing.
std::optional<std::string> chatLanChannel(int64_t chatLan) {
    switch (chatLan) {
        case 0:
            return "en";
        case 1:
            return "cn";
        case 20:
            return "tw";
        case 21:
            return "ot";
        default:
            return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Life and the start fetch
// ---------------------------------------------------------------------------------------------------------

void ChatMgr::Create(AppUserDefault& settings) {
    // The settings are kept by address for later saves, so they have to outlive this manager's use
    // of them. Before this call Save does nothing.
    settings_ = &settings;
    lastSeqno_ = settings.getIntegerForKey(kLastSeqnoKey, 0);
}

void ChatMgr::Save(int64_t last_seqno) {
    if (!settings_) return;
    settings_->setIntegerForKey(kLastSeqnoKey, last_seqno);
    settings_->flush();
}

// Sends the requests without waiting for one another; each reply fills its own part of the state
// when it arrives. The callbacks hold a bare `this`, so the manager must still exist when they
// run.
void ChatMgr::startFetch(int64_t chatLan, const std::function<void()>& others) {
    if (!apis_) return;
    ChatApi& api = apis_->ChatApi;
    api.GetChat(
        [this](const RpcRet& ret, const Value& msg) {
            if (ret.retcode != WCODE::OK) return;
            // Added without the "Ntf" mode, so these lines raise no unread count by themselves;
            // the counts come from the stat part, which overwrites whatever was counted before.
            AddMsg(msg.get("message"));
            getChatStat(msg.get("stat"));
        },
        lastSeqno_);
    api.GetSnsGroups([this](const RpcRet& ret, const Value& msg) {
        if (ret.retcode == WCODE::OK) setGroupList(msg.get("group"));
    });
    api.GetFriends([this](const RpcRet& ret, const Value& msg) {
        if (ret.retcode == WCODE::OK) FriendList(msg);
        // Sent on failure too, so a screen waiting for the friend reply is told in either case.
        call(keys::street2_refreshFriend);
    });
    api.BlackListAction(
        [this](const RpcRet& ret, const Value& msg) {
            if (ret.retcode == WCODE::OK) BlackList(msg);
        },
        0, 0);
    // Runs once the requests above have been issued, not once they are answered, so it cannot
    // count on their data.
    if (others) others();
    // 21 does have a code, "ot", but is left out here, so that language is not subscribed to.
    if (chatLan != 21)
        if (auto code = chatLanChannel(chatLan))
            api.ChannelSubscribe([](const RpcRet&, const Value&) {}, std::vector<std::string>{*code});
}

void ChatMgr::call(std::string_view key, const Value& arg) const {
    if (hooks_) hooks_->callKey(key, arg);
}

void ChatMgr::log(const std::string& line) const {
    if (hooks_) hooks_->log(line);
}

// False for id 0 and without hooks, so a record lacking a sender is not taken for one's own.
bool ChatMgr::isMe(int64_t userId) const {
    return hooks_ && userId != 0 && hooks_->myUserId() == userId;
}

// ---------------------------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------------------------

ChatList* ChatMgr::flatList(int channel) {
    // The language channel is missing here because its list is optional and has its own entry
    // points. Null tells AddMsg and SetMsg to treat the channel as keyed or unknown.
    switch (channel) {
        case kChatChannelWorld:
            return &world_;
        case kChatChannelUnion:
            return &union_;
        case kChatChannelUnionMail:
            return &unionMail_;
        default:
            return nullptr;
    }
}

const ChatList* ChatMgr::flatList(int channel) const {
    // The cast only reuses the switch above, which hands out an address and changes nothing.
    return const_cast<ChatMgr*>(this)->flatList(channel);
}

std::map<int64_t, ChatList>* ChatMgr::keyedLists(int channel) {
    if (channel == kChatChannelGroup) return &groupMsgs_;
    if (channel == kChatChannelPrivate) return &privateMsgs_;
    return nullptr;
}

// A group line is filed under its group, a private one under the other party, so both directions
// share one conversation. With me = 7, a line from 7 to 12 and one from 12 to 7 both get key 12.
// An own line whose target is 0 falls back to the receiver's record.
int64_t ChatMgr::keyOf(const Value& record, int channel, int64_t me) const {
    if (channel == kChatChannelGroup) return record.getInt("target");
    const int64_t sender = userIdOf(record.get("sender"));
    if (me != 0 && sender == me) {
        const int64_t target = record.getInt("target");
        return target != 0 ? target : userIdOf(record.get("recver"));
    }
    return sender;
}

// Files each record under its channel, then merges per list. Mode "Ntf" means a live push, which
// alone raises unread counts and sends the red dot key; fetched pages come without it. Records
// with no numeric seqno or of an unknown channel are logged and skipped, and the rest still go in.
void ChatMgr::AddMsg(const Value& records, std::string_view mode) {
    if (!records.isTable()) return;
    const bool push = mode == "Ntf";
    const int64_t me = hooks_ ? hooks_->myUserId() : 0;
    const int64_t lastBefore = lastSeqno_;
    // New records per list, joined in one pass at the end.
    std::map<ChatList*, ChatList> fresh;
    // The numbers already taken per list, so a long page is checked against itself in linear time.
    std::map<ChatList*, std::unordered_set<int64_t>> taken;
    for (const Value& record : listOf(records)) {
        const Value* seqnoField = record.find("seqno");
        if (!seqnoField || !seqnoField->isNumber()) {
            log("chat: a record without a seqno is skipped");
            continue;
        }
        const int64_t seqno = seqnoField->asInt();
        const int channel = static_cast<int>(record.getInt("channel"));
        ChatList* list = nullptr;
        std::optional<int64_t> key;
        if (ChatList* flat = flatList(channel)) {
            list = flat;
            // The mark is the lowest seqno met in this list: records 40, 38, 45 leave 38.
            // getChatMsg asks for the next older page from it.
            auto [it, made] = flatMark_.try_emplace(channel, seqno);
            if (!made) it->second = std::min(it->second, seqno);
        } else if (auto* lists = keyedLists(channel)) {
            key = keyOf(record, channel, me);
            list = &(*lists)[*key];
            auto [it, made] = keyMark_.try_emplace({channel, *key}, seqno);
            if (!made) it->second = std::min(it->second, seqno);
        } else {
            log("chat: a record of the unknown channel " + std::to_string(channel) + " is skipped");
            continue;
        }
        // Raised before the duplicate test, and by each accepted channel alike, since one number
        // covers all of them.
        lastSeqno_ = std::max(lastSeqno_, seqno);
        ChatList& pending = fresh[list];
        // Drops a line that is already in the list or came earlier in this same batch. Leaving
        // here also keeps a repeated push from being counted as unread twice.
        if (holds(*list, seqno) || !taken[list].insert(seqno).second) continue;
        pending.push_back(record);
        // Counts live lines in group and private chats, except one's own; flat channels have no
        // such count and are set by getChatStat.
        if (push && key && !isMe(userIdOf(record.get("sender")))) ++keyUnread_[{channel, *key}];
    }
    for (auto& [list, records] : fresh) mergeSorted(*list, records);
    // Written once per batch and only if the number grew, because Save flushes the settings each
    // time.
    if (lastSeqno_ != lastBefore) Save(lastSeqno_);
    if (hooks_) hooks_->redrawTickers();
    call(keys::street2_showMsg);
    if (push) call(keys::chatRedUpdate);
}

// Language lines stay apart from AddMsg: they leave lastSeqno_ and the paging marks alone, so they
// do not shift what the next fetch asks for. The list is created by the first push that carries a
// message table, even if no record in it is usable.
void ChatMgr::AddLanMsg(const Value& push) {
    const Value* message = push.isTable() ? push.find("message") : nullptr;
    if (!message || !message->isTable()) return;
    if (!lan_) lan_.emplace();
    ChatList fresh;
    for (Value record : listOf(*message)) {
        const Value* seqnoField = record.find("seqno");
        if (!seqnoField || !seqnoField->isNumber()) continue;
        const int64_t seqno = seqnoField->asInt();
        // Set on each record regardless of what it carried, so the display rules treat language
        // lines as plain chat, not as a hero share.
        record.set("category", Value(kChatCategoryChat));
        if (holds(*lan_, seqno) ||
            std::any_of(fresh.begin(), fresh.end(), [seqno](const Value& v) { return seqnoOf(v) == seqno; }))
            continue;
        fresh.push_back(record);
    }
    mergeSorted(*lan_, fresh);
    if (hooks_) hooks_->redrawTickers();
    call(keys::street2_showMsg);
}

// Takes the server's counts as they are, replacing local ones rather than adding to them: a chat
// counted at 3 with a stat of 5 becomes 5. Group and private counts are kept per target, the
// others one per channel together with its target.
void ChatMgr::getChatStat(const Value& stats) {
    if (!stats.isTable()) return;
    bool changed = false;
    for (auto [k, stat] : *stats.table()) {
        if (!stat.isTable()) continue;
        const int channel = static_cast<int>(stat.getInt("channel"));
        const int64_t target = stat.getInt("target");
        const int64_t count = stat.getInt("count");
        if (channel == kChatChannelGroup || channel == kChatChannelPrivate)
            keyUnread_[{channel, target}] = count;
        else
            flatUnread_[channel] = {target, count};
        changed = true;
    }
    // The counts come with the start fetch, at login and after every reconnect, when the chat screen may
    // already be open: its dots are drawn again from them.
    if (changed) call("chatRedUpdate");
}

// Null means nothing to show yet. An empty union or union mail list starts a fetch and the caller
// waits for chatCheckMsg, while an empty world list is returned as it is, without a fetch. Group
// and private channels give null here and are read through GetMsgByTarget.
const ChatList* ChatMgr::GetMsg(int channel) {
    if (channel == kChatChannelLan) return lan_ ? &*lan_ : nullptr;
    if (channel == kChatChannelUnion && !(hooks_ && hooks_->inUnion())) return nullptr;
    if (channel == kChatChannelWorld) return &world_;
    ChatList* list = flatList(channel);
    if (!list) return nullptr;
    if (!list->empty()) return list;
    getChatMsg(channel, 0, true);
    return nullptr;
}

const std::map<int64_t, ChatList>* ChatMgr::GetMsgByTarget(int channel, int64_t target) {
    std::map<int64_t, ChatList>* lists = keyedLists(channel);
    if (!lists) return nullptr;
    // Empty lists are dropped first, so that a map holding nothing but empty conversations counts
    // as empty and triggers the fetch. This invalidates pointers to those lists.
    std::erase_if(*lists, [](const auto& entry) { return entry.second.empty(); });
    // The whole channel's map is returned, not just the target's list, so the caller has to look
    // the target up and expect it to be absent.
    if (!lists->empty()) return lists;
    getChatMsg(channel, target, true);
    return nullptr;
}

std::optional<int64_t> ChatMgr::mark(int channel, int64_t target) const {
    if (channel == kChatChannelGroup || channel == kChatChannelPrivate) {
        const auto it = keyMark_.find({channel, target});
        return it == keyMark_.end() ? std::nullopt : std::optional<int64_t>(it->second);
    }
    const auto it = flatMark_.find(channel);
    return it == flatMark_.end() ? std::nullopt : std::optional<int64_t>(it->second);
}

// Fetches one page of older lines. isMove is passed through untouched to the two keys sent after
// the merge, so the open screen gets it back with the new lines. A failed reply or an empty page
// sends neither key.
void ChatMgr::getChatMsg(int channel, int64_t target, bool isMove) {
    if (channel == kChatChannelUnion && !(hooks_ && hooks_->inUnion())) return;
    if (!apis_) return;
    const bool keyed = channel == kChatChannelGroup || channel == kChatChannelPrivate;
    // A page holds the lines below the number sent. Without a mark the cache is empty and the page starts
    // one past the newest line seen, so that line is on it too.
    const int64_t from = mark(channel, target).value_or(lastSeqno_ > 0 ? lastSeqno_ + 1 : 0);
    apis_->ChatApi.GetChat(
        [this, isMove](const RpcRet& ret, const Value& msg) {
            if (ret.retcode != WCODE::OK) return;
            const Value* page = msg.find("message");
            if (!page || !page->isTable() || page->size() == 0) return;
            AddMsg(*page);
            call(keys::chatCheckMsg, Value(isMove));
            call(keys::checkFriendMsg, Value(isMove));
        },
        from, channel, keyed ? std::optional<int64_t>(target) : std::nullopt);
}

// Swaps a held record for a new version with the same seqno, which leaves the order intact. A line
// that is not held is ignored, not inserted. For group and private channels the conversation is
// not given, so the lists are searched until one has the number.
void ChatMgr::SetMsg(int channel, const Value& record) {
    const int64_t seqno = seqnoOf(record);
    auto replace = [&](ChatList& list) {
        auto it = std::lower_bound(list.begin(), list.end(), seqno,
                                   [](const Value& v, int64_t s) { return seqnoOf(v) < s; });
        if (it == list.end() || seqnoOf(*it) != seqno) return false;
        *it = record;
        return true;
    };
    if (auto* lists = keyedLists(channel)) {
        for (auto& [key, list] : *lists)
            if (replace(list)) return;
        return;
    }
    if (channel == kChatChannelLan) {
        if (lan_) replace(*lan_);
        return;
    }
    if (ChatList* list = flatList(channel)) replace(*list);
}

// The list is ascending, so its last element is the newest; outside a union the cached mail is
// withheld.
std::optional<Value> ChatMgr::getLastAllyMialMsg() const {
    if (!(hooks_ && hooks_->inUnion()) || unionMail_.empty()) return std::nullopt;
    return unionMail_.back();
}

std::optional<Value> ChatMgr::getLastGroupMsg(int64_t groupId) const {
    const auto it = groupMsgs_.find(groupId);
    if (it == groupMsgs_.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
}

// The marks go together with the lists: a leftover mark would make the next fetch start below
// lines that are no longer held.
void ChatMgr::removeAllyClearAllyData() {
    union_.clear();
    unionMail_.clear();
    flatMark_.erase(kChatChannelUnion);
    flatMark_.erase(kChatChannelUnionMail);
}

void ChatMgr::removeItemByTarget(int channel, int64_t target, const std::function<void()>& callback) {
    if (channel == kChatChannelGroup) groups_.erase(target);
    if (channel == kChatChannelPrivate) privateMsgs_.erase(target);
    // Runs whether or not something was erased, so the caller can rely on it to go on.
    if (callback) callback();
}

void ChatMgr::ClearAllForChat() {
    friends_.clear();
    black_.clear();
    myApply_.clear();
    applyMe_.clear();
    groups_.clear();
    // Leaves an empty list rather than none, so GetMsg gives the language channel a valid pointer
    // after a clear.
    lan_.emplace();
    world_.clear();
    union_.clear();
    unionMail_.clear();
    groupMsgs_.clear();
    privateMsgs_.clear();
    flatMark_.clear();
    keyMark_.clear();
    // Another account may log in next: none of this one's dots or points may show for it.
    flatUnread_.clear();
    keyUnread_.clear();
    friendPoint_ = FriendPointState{};
    applySeen_ = false;
}

// Turns a hero share into the hero's name for one-line display. The result is empty if the message
// holds no hero id, no lookup was given or the lookup finds no name; other categories pass through
// unchanged.
std::string ChatMgr::GetDealMessage(int64_t category, const std::string& message,
                                    const std::function<std::optional<std::string>(int64_t)>& heroName) {
    if (category != kChatCategoryHeroShare) return message;
    const auto id = heroShareGid(message);
    if (!id) return "";
    const auto name = heroName ? heroName(*id) : std::nullopt;
    return name.value_or("");
}

int64_t ChatMgr::unread(int channel, int64_t target) const {
    if (channel == kChatChannelGroup || channel == kChatChannelPrivate) {
        const auto it = keyUnread_.find({channel, target});
        return it == keyUnread_.end() ? 0 : it->second;
    }
    const auto it = flatUnread_.find(channel);
    return it == flatUnread_.end() ? 0 : it->second.second;
}

// True as soon as the server sent a record for the channel, even one with a count of 0, so it is
// not the same as unread() > 0.
bool ChatMgr::hasUnreadRecord(int channel) const {
    return flatUnread_.contains(channel);
}

void ChatMgr::clearUnread(int channel, int64_t target) {
    if (channel == kChatChannelGroup || channel == kChatChannelPrivate) {
        // A keyed entry is set to 0 but stays, so unreadByTarget still lists the conversation; a
        // flat one is erased, after which hasUnreadRecord is false.
        if (auto it = keyUnread_.find({channel, target}); it != keyUnread_.end()) it->second = 0;
        return;
    }
    flatUnread_.erase(channel);
}

std::map<int64_t, int64_t> ChatMgr::unreadByTarget(int channel) const {
    std::map<int64_t, int64_t> out;
    for (const auto& [key, count] : keyUnread_)
        if (key.first == channel) out[key.second] = count;
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Friends, applications, blacklist, points
// ---------------------------------------------------------------------------------------------------------

void ChatMgr::FriendList(const Value& reply) {
    if (!reply.isTable()) return;
    if (const Value* list = reply.find("friend")) {
        // Each section replaces its list only if the reply has it, so a partial reply leaves the
        // others standing. Friends go first because the apply_me filter below tests against the
        // new friend list. Records without a user id and second records of one user are dropped.
        friends_.clear();
        for (const Value& record : listOf(*list)) {
            const int64_t id = userIdOf(record.get("user"));
            if (id != 0 && !isFriend(id)) friends_.push_back(record);
        }
    }
    if (const Value* list = reply.find("my_apply")) myApply_ = listOf(*list);
    if (const Value* list = reply.find("apply_me")) {
        applyMe_.clear();
        for (const Value& apply : listOf(*list))
            if (!isFriend(applicantOf(apply))) applyMe_.push_back(apply);
        call(keys::city_main_refreshRedPoint);
    }
    if (const Value* point = reply.find("friend_point")) setFriendPointInfo(*point);
}

void ChatMgr::BlackList(const Value& reply) {
    if (!reply.isTable()) return;
    const Value* users = reply.find("user");
    if (!users) return;
    const int64_t action = reply.getInt("action");
    const std::vector<Value> listed = listOf(*users);
    // Each user is wrapped in a record with a "user" field, the same shape as a friend entry,
    // which is where isBlack and blackList look for the id.
    auto entry = [](const Value& user) { return Value::record({{"user", user}}); };
    // 0 replaces the whole list, as startFetch asks for, 1 appends the listed users and 2 removes
    // them by id; another action changes nothing.
    if (action == 0) {
        black_.clear();
        for (const Value& user : listed) black_.push_back(entry(user));
    } else if (action == 1) {
        for (const Value& user : listed) black_.push_back(entry(user));
    } else if (action == 2) {
        std::set<int64_t> gone;
        for (const Value& user : listed) gone.insert(userIdOf(user));
        std::erase_if(black_, [&gone](const Value& e) { return gone.contains(userIdOf(e.get("user"))); });
    }
}

// Applies the reply to the player's own friend action: 1 records a sent application, 2 withdraws
// it, 3 and 4 settle one received application, 5 and 6 settle several. The odd one of each pair
// also makes the applicant a friend. The chat list is told to refresh in every case.
void ChatMgr::FriendAction(const Value& reply) {
    const int64_t action = reply.isTable() ? reply.getInt("action") : 0;
    const Value apply = reply.isTable() ? reply.get("apply") : Value();
    const int64_t applicant = applicantOf(apply);
    auto acceptOne = [this](int64_t id, bool befriend) {
        auto it = findApplicant(applyMe_, id);
        if (it == applyMe_.end()) return false;
        // The friend record is read out of the application, so this has to come before the erase
        // that invalidates `it`.
        if (befriend) friends_.push_back(it->get("friend"));
        applyMe_.erase(it);
        return true;
    };
    switch (action) {
        case 1:
            if (apply.isTable()) myApply_.push_back(apply);
            break;
        case 2:
            if (auto it = findApplicant(myApply_, applicant); it != myApply_.end()) myApply_.erase(it);
            break;
        case 3:
        case 4:
            if (acceptOne(applicant, action == 3)) call(keys::city_main_refreshRedPoint);
            break;
        case 5:
        case 6: {
            bool any = false;
            // acceptOne stands left of the || so that it runs for each application; the other way
            // round, the first success would skip all the rest.
            for (const Value& a : listOf(reply.get("applies")))
                any = acceptOne(applicantOf(a), action == 5) || any;
            if (any) call(keys::city_main_refreshRedPoint);
            break;
        }
        default:
            break;
    }
    call(keys::refresh_chatList_receiveApplyMsg);
}

// Applies what the other side did. is_my_apply tells whose application it concerns and so which of
// the two lists changes. The red point is refreshed when the received list changes, since that is
// what it follows here.
void ChatMgr::FriendActionNtf(const Value& msg) {
    if (!msg.isTable()) return;
    const int64_t reason = msg.getInt("reason");
    const bool mine = msg.get("is_my_apply").asBool();
    const Value apply = msg.get("apply");
    const int64_t applicant = applicantOf(apply);
    auto removeFrom = [applicant](std::vector<Value>& list) {
        auto it = findApplicant(list, applicant);
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    };
    switch (reason) {
        case 1:
            if (!apply.isTable()) break;
            if (mine) {
                myApply_.push_back(apply);
            } else {
                applyMe_.push_back(apply);
                // A new application counts as unseen even if earlier ones had been looked at.
                applySeen_ = false;
                call(keys::city_main_refreshRedPoint);
            }
            break;
        case 2:
            if (removeFrom(applyMe_)) call(keys::city_main_refreshRedPoint);
            break;
        case 3:
            if (mine) {
                auto it = findApplicant(myApply_, applicant);
                // Friendship is added only while the application is still held, so a repeated
                // notice does not add the friend twice.
                if (it != myApply_.end()) {
                    friends_.push_back(apply.get("friend"));
                    myApply_.erase(it);
                    call(keys::refresh_chatList_receiveApplyMsg);
                }
            }
            break;
        case 4:
            removeFrom(myApply_);
            break;
        case 5:
        case 6:
            if (mine)
                removeFrom(myApply_);
            else if (removeFrom(applyMe_))
                call(keys::city_main_refreshRedPoint);
            break;
        default:
            break;
    }
}

void ChatMgr::FriendRemove(const Value& msg) {
    if (!msg.isTable()) return;
    const int64_t id = msg.getInt("friend_user_id");
    auto it = std::find_if(friends_.begin(), friends_.end(),
                           [id](const Value& f) { return userIdOf(f.get("user")) == id; });
    if (it == friends_.end()) return;
    friends_.erase(it);
    // Emitted after the erase, so a listener that asks isFriend gets the new state. An unknown id
    // returns above and emits nothing.
    friendRemoved.emit(id);
    call(keys::refresh_chatList_receiveApplyMsg);
}

void ChatMgr::NtfFriendOnlineStatus(const Value& msg) {
    if (!msg.isTable()) return;
    const int64_t id = msg.getInt("user_id");
    for (Value& f : friends_)
        if (userIdOf(f.get("user")) == id) {
            f.set("online_time", msg.get("online_time"));
            return;
        }
}

// The id sets only grow here while the point total is overwritten. With sent {1, 2}, a record
// listing 2 and 3 gives {1, 2, 3}; emptying them is left to clearFriendPointSets.
void ChatMgr::setFriendPointInfo(const Value& record) {
    if (!record.isTable()) return;
    addIds(friendPoint_.sent, record.get("sent"));
    addIds(friendPoint_.pend, record.get("pend"));
    addIds(friendPoint_.recv, record.get("recv"));
    friendPoint_.point = record.getInt("point");
    call(keys::refresh_chatList_refreshFriendPoint);
}

void ChatMgr::setFriendPointPendInfo(const Value& pend) {
    addIds(friendPoint_.pend, pend);
    call(keys::refresh_chatList_refreshFriendPoint);
}

void ChatMgr::clearFriendPointSets() {
    friendPoint_.sent.clear();
    friendPoint_.pend.clear();
    friendPoint_.recv.clear();
}

bool ChatMgr::isFriend(int64_t userId) const {
    return std::any_of(friends_.begin(), friends_.end(),
                       [userId](const Value& f) { return userIdOf(f.get("user")) == userId; });
}

bool ChatMgr::isBlack(int64_t userId) const {
    return std::any_of(black_.begin(), black_.end(),
                       [userId](const Value& e) { return userIdOf(e.get("user")) == userId; });
}

std::set<int64_t> ChatMgr::blackList() const {
    std::set<int64_t> out;
    for (const Value& e : black_) out.insert(userIdOf(e.get("user")));
    return out;
}

// Gives the reason a user cannot be added, or nullopt if nothing stands against it. The first
// match wins, in the order self, friend, application received, application sent. The flag is true
// only for the last, where one's own application is already pending.
std::optional<std::pair<std::string, bool>> ChatMgr::isBlockAddFirend(int64_t userId) const {
    if (isMe(userId)) return std::pair<std::string, bool>{"不能加自己为好友", false};
    if (isFriend(userId)) return std::pair<std::string, bool>{"已经是好友", false};
    auto held = [userId](const std::vector<Value>& list) {
        return std::any_of(list.begin(), list.end(),
                           [userId](const Value& a) { return applicantOf(a) == userId; });
    };
    if (held(applyMe_)) return std::pair<std::string, bool>{"正在被对方申请", false};
    if (held(myApply_)) return std::pair<std::string, bool>{"不能重复申请", true};
    return std::nullopt;
}

std::optional<std::pair<Value, int64_t>> ChatMgr::isUnionfriend(int64_t userId) const {
    // Id 0 is refused up front, because a member without a user record also reads as 0 and would
    // match.
    if (!hooks_ || userId == 0) return std::nullopt;
    for (const Value& member : listOf(hooks_->unionMembers()))
        if (userIdOf(member.get("user")) == userId)
            return std::pair<Value, int64_t>{member.get("user"), member.getInt("online_time")};
    return std::nullopt;
}

// Friends are searched first, so their record wins for someone who is also in the union. A
// member's id may stand on the member itself or inside its user record, and both forms are read.
// An unknown user gives an empty name and time 0.
std::pair<std::string, int64_t> ChatMgr::getFriendName(int64_t userId, const Value& unionMembers) const {
    for (const Value& f : friends_)
        if (userIdOf(f.get("user")) == userId)
            return {f.get("user").getString("name"), f.getInt("online_time")};
    for (const Value& member : listOf(unionMembers)) {
        const int64_t id = member.find("user_id") ? member.getInt("user_id") : userIdOf(member.get("user"));
        if (id == userId) return {member.get("user").getString("name"), member.getInt("online_time")};
    }
    return {"", 0};
}

// No time at all counts as long absent, while 0 counts as not absent. Otherwise only whole days
// count: a gap of 604800 seconds is 7 days, one of 604799 is still 6.
bool ChatMgr::is7DayNoLogin(std::optional<int64_t> onlineTime, double now) {
    if (!onlineTime) return true;
    if (*onlineTime == 0) return false;
    return std::floor((now - static_cast<double>(*onlineTime)) / 86400.0) >= kOfflineDays;
}

// ---------------------------------------------------------------------------------------------------------
// Groups
// ---------------------------------------------------------------------------------------------------------

void ChatMgr::setGroupList(const Value& groups) {
    // Updates or adds the groups listed and keeps the ones that are not; a record without a group
    // id is skipped.
    for (const Value& group : listOf(groups)) {
        const int64_t id = group.getInt("group_id");
        if (id != 0) groups_[id] = group;
    }
}

// Brings the held group in line with the event, then tells the screens, then counts it as unread.
// Changes to base or members need a held group, whereas 1, and 3 when the player is the actor,
// build the record from the message itself.
void ChatMgr::GroupActionNtf(const Value& msg) {
    if (!msg.isTable()) return;
    const int64_t reason = msg.getInt("reason");
    const int64_t id = msg.getInt("group_id");
    // The wire's actor is a user id; a record with a user_id is read too.
    const Value actor = msg.get("actor");
    // The actor decides two things below: whether reason 3 stores the group, and whether the event
    // can count as unread.
    const bool byMe = isMe(actor.isTable() ? userIdOf(actor) : actor.asInt(0));
    auto fresh = [&msg, id] {
        return Value::record(
            {{"group_id", Value(id)}, {"base", msg.get("base")}, {"member", msg.get("member")}});
    };
    auto held = groups_.find(id);
    switch (reason) {
        case 1:
            groups_[id] = fresh();
            break;
        case 2:
            if (held != groups_.end()) held->second.set("base", msg.get("base"));
            break;
        case 3:
            if (byMe) groups_[id] = fresh();
            break;
        case 4:
            if (held != groups_.end()) {
                Value members = held->second.get("member");
                if (!members.isTable()) members = Value::newTable();
                for (const Value& m : listOf(msg.get("member"))) members.push(m);
                held->second.set("member", members);
            }
            break;
        case 5:
        case 7:
        case 9:
            groups_.erase(id);
            break;
        case 6:
        case 8:
            if (held != groups_.end()) {
                std::vector<Value> members = listOf(held->second.get("member"));
                // Targets may be bare ids or user records. Members 5, 8, 9 with target 8 leave 5,
                // 9, written back as a newly built list.
                if (const Table* t = msg.get("target").table())
                    for (auto [k, v] : *t) {
                        const int64_t gone = v.isTable() ? userIdOf(v) : v.asInt();
                        auto it = std::find_if(members.begin(), members.end(),
                                               [gone](const Value& m) { return userIdOf(m) == gone; });
                        if (it != members.end()) members.erase(it);
                    }
                Value list = Value::newTable(members.size());
                for (Value& m : members) list.push(std::move(m));
                held->second.set("member", list);
            }
            break;
        default:
            break;
    }
    // Looked up again because the switch may have inserted or erased the entry, which leaves
    // `held` out of date. After a removal the screens get an empty value as the group.
    const auto after = groups_.find(id);
    const Value group = after == groups_.end() ? Value() : after->second;
    call("chatGroupSetNtf", Value::list({Value(reason), group}));
    call(keys::chatGroupNtf);
    call(keys::chatGroupChatNtf, group);
    if (byMe) {
        if (reason == 1) call(keys::openGroupAndCloseCur, msg);
        return;
    }
    // Other people's group events add to the same count as group messages, so the group's dot
    // covers both. Reason 3 and the removing reasons 5, 7 and 9 add nothing.
    if (reason == 1 || reason == 2 || reason == 4 || reason == 6 || reason == 8) {
        ++keyUnread_[{kChatChannelGroup, id}];
        call(keys::chatRedUpdate);
    }
}

}  // namespace zq
