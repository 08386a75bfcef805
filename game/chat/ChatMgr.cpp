#include "game/chat/ChatMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/platform/KeyValueStore.h"

namespace zq {

namespace {

std::vector<Value> listOf(const Value& records) {
    std::vector<Value> out;
    const Table* t = records.table();
    if (!t) return out;
    // One record (it has a seqno of its own) or a list of them.
    if (records.find("seqno")) {
        out.push_back(records);
        return out;
    }
    for (auto [key, value] : *t)
        if (value.isTable()) out.push_back(value);
    return out;
}

int64_t userIdOf(const Value& user) {
    return user.isTable() ? user.getInt("user_id") : 0;
}

}  // namespace

void ChatMgr::Create(eng::KeyValueStore& settings) {
    settings_ = &settings;
    lastSeqno_ = settings.getIntegerForKey(kLastSeqnoKey, 0);
}

void ChatMgr::ClearAll() {
    world_.clear();
    union_.clear();
    lan_.reset();
    groupMsgs_.clear();
    privateMsgs_.clear();
    fetched_.clear();
    unread_.clear();
    groups_.clear();
    friends_.clear();
    myApply_.clear();
    applyMe_.clear();
    seenApply_.clear();
    friendPoint_ = Value::newTable();
    black_.clear();
}

void ChatMgr::insertSorted(ChatList& list, const Value& record) {
    const int64_t seqno = record.getInt("seqno");
    // Newer messages arrive last almost always: look from the end.
    auto at = list.end();
    while (at != list.begin() && std::prev(at)->getInt("seqno") > seqno) --at;
    if (at != list.begin() && std::prev(at)->getInt("seqno") == seqno) return;
    list.insert(at, record);
    // A long session keeps only the newest lines of each channel; the oldest go first.
    if (list.size() > kChatCacheMax) list.erase(list.begin(), list.begin() + (list.size() - kChatCacheMax));
}

void ChatMgr::storeLastSeqno(int64_t seqno) {
    if (seqno <= lastSeqno_) return;
    lastSeqno_ = seqno;
    if (settings_) {
        settings_->setIntegerForKey(kLastSeqnoKey, seqno);
        settings_->flush();
    }
}

void ChatMgr::merge(const Value& record, bool countUnread) {
    const Value* seqno = record.find("seqno");
    if (!seqno || !seqno->isNumber()) return;
    const int channel = static_cast<int>(record.getInt("channel"));
    const int64_t me = hooks_.myUserId ? hooks_.myUserId() : 0;
    switch (channel) {
        case kChatChannelWorld:
            insertSorted(world_, record);
            break;
        case kChatChannelUnion:
            insertSorted(union_, record);
            break;
        case kChatChannelLan:
            if (!lan_) lan_.emplace();
            insertSorted(*lan_, record);
            break;
        case kChatChannelGroup: {
            const int64_t group = record.getInt("target");
            const size_t before = groupMsgs_[group].size();
            insertSorted(groupMsgs_[group], record);
            if (countUnread && groupMsgs_[group].size() > before && userIdOf(record.get("sender")) != me)
                ++unread_[{channel, group}];
            break;
        }
        case kChatChannelPrivate: {
            const int64_t sender = userIdOf(record.get("sender"));
            int64_t partner = sender;
            if (sender == me) {
                partner = userIdOf(record.get("recver"));
                if (partner == 0) partner = record.getInt("target");
            }
            const size_t before = privateMsgs_[partner].size();
            insertSorted(privateMsgs_[partner], record);
            if (countUnread && privateMsgs_[partner].size() > before && sender != me)
                ++unread_[{channel, partner}];
            break;
        }
        default:
            return;
    }
    storeLastSeqno(seqno->asInt());
}

void ChatMgr::AddMsg(const Value& records, std::string_view mode) {
    if (!hooks_.cityOpen || !hooks_.cityOpen()) return;
    const std::vector<Value> list = listOf(records);
    for (const Value& record : list) merge(record, mode == "Ntf");
    if (hooks_.redrawTickers) hooks_.redrawTickers();
}

void ChatMgr::AddLanMsg(const Value& push) {
    if (!hooks_.cityOpen || !hooks_.cityOpen()) return;
    for (Value record : listOf(push.isTable() && push.find("message") ? push.get("message") : push)) {
        record.set("channel", Value(kChatChannelLan));
        record.set("category", Value(0));
        if (!lan_) lan_.emplace();
        insertSorted(*lan_, record);
    }
    if (hooks_.redrawTickers) hooks_.redrawTickers();
}

const ChatList* ChatMgr::GetMsg(int channel) {
    switch (channel) {
        case kChatChannelWorld:
            return &world_;
        case kChatChannelLan:
            return lan_ ? &*lan_ : nullptr;
        case kChatChannelUnion:
            if (hooks_.inUnion && !hooks_.inUnion()) return nullptr;
            if (union_.empty()) {
                if (!fetched_.contains(channel) && hooks_.requestPage)
                    hooks_.requestPage(channel, std::nullopt, lastSeqno_);
                return nullptr;
            }
            return &union_;
        default:
            return nullptr;
    }
}

const std::map<int64_t, ChatList>* ChatMgr::GetMsgByTarget(int channel) {
    std::map<int64_t, ChatList>* lists = channel == kChatChannelGroup     ? &groupMsgs_
                                         : channel == kChatChannelPrivate ? &privateMsgs_
                                                                          : nullptr;
    if (!lists) return nullptr;
    if (lists->empty()) {
        if (!fetched_.contains(channel) && hooks_.requestPage)
            hooks_.requestPage(channel, std::nullopt, lastSeqno_);
        return nullptr;
    }
    return lists;
}

std::string ChatMgr::GetDealMassage(int64_t category, const std::string& message,
                                    const std::function<std::optional<std::string>(int64_t)>& heroName) {
    if (category != kChatCategoryHeroShare) return message;
    // The share's text leads with the hero id, a whole number up to the first separator.
    const size_t end = message.find_first_of(",|:; ");
    const std::string_view token = std::string_view(message).substr(0, end);
    int64_t id = 0;
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), id);
    if (token.empty() || ec != std::errc() || ptr != token.data() + token.size()) return "";
    const auto name = heroName ? heroName(id) : std::nullopt;
    return name.value_or("");
}

void ChatMgr::getChatStat(const Value& stats) {
    for (const Value& stat : listOf(stats)) {
        const int channel = static_cast<int>(stat.getInt("channel"));
        unread_[{channel, stat.getInt("target")}] = stat.getInt("count");
    }
}

int64_t ChatMgr::unread(int channel, int64_t target) const {
    const auto it = unread_.find({channel, target});
    return it == unread_.end() ? 0 : it->second;
}

void ChatMgr::setGroupList(const Value& groups) {
    for (const Value& group : listOf(groups)) {
        const int64_t id = group.getInt("group_id");
        if (id != 0) groups_[id] = group;
    }
}

void ChatMgr::FriendList(const Value& reply) {
    auto fill = [](std::map<int64_t, Value>& into, const Value& list, bool applications) {
        into.clear();
        for (const Value& entry : listOf(list)) {
            const Value friendRecord = applications ? entry.get("friend") : entry;
            const int64_t id = userIdOf(friendRecord.get("user"));
            if (id != 0) into[id] = friendRecord;
        }
    };
    if (const Value* list = reply.find("friend")) fill(friends_, *list, false);
    if (const Value* list = reply.find("my_apply")) fill(myApply_, *list, true);
    const Value* applyMe = reply.find("apply_me");
    if (applyMe) {
        fill(applyMe_, *applyMe, true);
        std::erase_if(applyMe_, [this](const auto& entry) { return friends_.contains(entry.first); });
    }
    if (const Value* point = reply.find("friend_point"); point && point->isTable()) {
        const Table* t = point->table();
        for (auto [key, value] : *t) friendPoint_.set(key, value);
    }
    if (applyMe && hooks_.refreshRedPoint) hooks_.refreshRedPoint();
}

void ChatMgr::markFriendApplySeen() {
    for (const auto& [id, entry] : applyMe_) seenApply_.insert(id);
}

bool ChatMgr::hasUnseenFriendApply() const {
    return std::any_of(applyMe_.begin(), applyMe_.end(),
                       [this](const auto& entry) { return !seenApply_.contains(entry.first); });
}

void ChatMgr::BlackList(const Value& reply) {
    const int64_t action = reply.getInt("action");
    std::vector<int64_t> users;
    for (const Value& user : listOf(reply.get("user")))
        if (const int64_t id = userIdOf(user); id != 0) users.push_back(id);
    if (action == 0) black_.clear();
    for (int64_t id : users) {
        if (action == 2)
            black_.erase(id);
        else
            black_.insert(id);
    }
}

std::pair<std::string, int64_t> ChatMgr::getFreindName(int64_t userId, const Value& unionMembers) const {
    if (const auto it = friends_.find(userId); it != friends_.end())
        return {it->second.get("user").getString("name"), it->second.getInt("online_time")};
    for (const Value& member : listOf(unionMembers)) {
        const int64_t id = member.find("user_id") ? member.getInt("user_id") : userIdOf(member.get("user"));
        if (id == userId) return {member.get("user").getString("name"), member.getInt("online_time")};
    }
    return {"", 0};
}

bool ChatMgr::is7DayNoLogin(std::optional<int64_t> onlineTime, double now) {
    if (!onlineTime) return true;
    if (*onlineTime == 0) return false;
    return std::floor((now - static_cast<double>(*onlineTime)) / 86400.0) >= kOfflineDays;
}

std::vector<Value> ChatMgr::getFrientList() const {
    std::vector<Value> out;
    out.reserve(friends_.size());
    for (const auto& [id, record] : friends_) out.push_back(record);
    return out;
}

}  // namespace zq
