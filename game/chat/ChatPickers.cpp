/*
 * Builds the row lists, selections and send decisions for sharing a hero and for choosing chat
 * group members. In the share picker, a tapped row from shareRows goes through tapShareRow into a
 * map held by the caller, which shareTargets and shareTab then read. In the group picker,
 * GroupPick holds the state: taps fill its chosen ids, and groupSendCheck judges them by picker
 * type. Nothing is kept here between calls.
 */
#include "game/chat/ChatPickers.h"

#include <algorithm>

namespace zq {

// Positions must stay below 100000, or a key runs into the next kind's range. FRIEND at position 3
// gives 200003.
int64_t shareKey(ShareRowKind kind, int position) {
    return static_cast<int64_t>(kind) * 100000 + position;
}

// Both headers stay when their sections are collapsed. Two friends open and members closed gives
// World, Union, header 1, friend 1, friend 2, header 2.
std::vector<ShareRow> shareRows(size_t friends, size_t members, bool friendsOpen, bool membersOpen) {
    std::vector<ShareRow> rows{
        {ShareRowKind::CHANNEL, 1}, {ShareRowKind::CHANNEL, 2}, {ShareRowKind::HEADER, 1}};
    if (friendsOpen)
        for (size_t i = 0; i < friends; ++i) rows.push_back({ShareRowKind::FRIEND, static_cast<int>(i + 1)});
    rows.push_back({ShareRowKind::HEADER, 2});
    if (membersOpen)
        for (size_t i = 0; i < members; ++i) rows.push_back({ShareRowKind::MEMBER, static_cast<int>(i + 1)});
    return rows;
}

void tapShareRow(std::map<int64_t, int64_t>& selection, const ShareRow& row, int64_t userId) {
    // Header keys must stay out of the selection, since shareTargets and shareTab take every key
    // other than World and Union for a player.
    if (row.kind == ShareRowKind::HEADER) return;
    const int64_t key = shareKey(row.kind, row.position);
    // erase returns the number of entries removed, so a second tap on a chosen row ends here.
    if (selection.erase(key)) return;
    if (row.kind == ShareRowKind::CHANNEL) {
        selection[key] = row.position;
        return;
    }
    // For a friend the range is 200000 to 299999, so a chosen union member, from 400000 up, is
    // left alone.
    const int64_t low = shareKey(row.kind, 0), high = shareKey(row.kind, 99999);
    std::erase_if(selection,
                  [low, high](const auto& entry) { return entry.first >= low && entry.first <= high; });
    selection[key] = userId;
}

std::vector<ShareTarget> shareTargets(const std::map<int64_t, int64_t>& selection, int64_t unionId) {
    std::vector<ShareTarget> out;
    // The map runs in ascending key order, so targets come out as World, Union, friend, member,
    // whatever the order of tapping.
    for (const auto& [key, value] : selection) {
        if (key == kShareKeyWorld)
            out.push_back({.channel = 1, .target = 0});
        else if (key == kShareKeyUnion)
            out.push_back({.channel = 2, .target = unionId});
        else
            out.push_back({.channel = 4, .target = value});
    }
    return out;
}

int shareTab(const std::map<int64_t, int64_t>& selection) {
    if (selection.contains(kShareKeyWorld)) return 1;
    if (selection.contains(kShareKeyUnion)) return 2;
    return selection.empty() ? 0 : 3;
}

std::vector<Value> shareMembers(const std::vector<Value>& members, int64_t me, int64_t now) {
    std::vector<Value> out;
    bool ownDropped = false;
    for (const Value& m : members) {
        if (!ownDropped && m.get("user").getInt("user_id") == me) {
            ownDropped = true;
            continue;
        }
        out.push_back(clone(m));
    }
    // now must be in the unit of online_time: with now 1000, a time of 400 gives 600 offline. A
    // missing time reads as 0 and sorts with the online players.
    auto offline = [now](const Value& m) {
        const int64_t t = m.getInt("online_time", 0);
        return t == 0 ? int64_t{0} : now - t;
    };
    std::sort(out.begin(), out.end(), [&offline](const Value& a, const Value& b) {
        const int64_t oa = offline(a), ob = offline(b);
        if (oa != ob) return oa < ob;
        const int64_t la = a.get("user").getInt("usr_lvl"), lb = b.get("user").getInt("usr_lvl");
        if (la != lb) return la > lb;
        return a.getInt("power") > b.getInt("power");
    });
    return out;
}

// A record without online_time adds to the total but not to the online count, unlike in
// shareMembers, where it ranks as online.
std::string onlineCount(const std::vector<Value>& records) {
    size_t online = 0;
    for (const Value& r : records)
        if (const Value* t = r.find("online_time"); t && t->asInt() == 0) ++online;
    return std::to_string(online) + "/" + std::to_string(records.size());
}

// Uses find rather than operator[], so asking about a row never adds an entry; an unmarked row may
// remain stored as false.
bool GroupPick::marked(int section, size_t index) const {
    const auto it = marks.find({section, index});
    return it != marks.end() && it->second;
}

void GroupPick::tap(int section, size_t index, int64_t userId) {
    const size_t s = section == 0 ? 0 : 1;
    if (marked(section, index)) {
        marks[{section, index}] = false;
        std::erase(chosen, userId);
        --counters[s];
        return;
    }
    marks[{section, index}] = true;
    // Counters follow rows while chosen follows ids: marking one player as friend and as union
    // member gives counters {1, 1} but a single id.
    if (std::find(chosen.begin(), chosen.end(), userId) == chosen.end()) chosen.push_back(userId);
    ++counters[s];
}

// Type 3 ignores both open flags. Indexes here start at 0, while the share picker's positions
// start at 1.
std::vector<GroupRow> groupRows(int type, size_t friends, size_t members, bool friendsOpen,
                                bool membersOpen) {
    std::vector<GroupRow> rows;
    if (type == 3) {
        for (size_t i = 0; i < members; ++i) rows.push_back({GroupRowKind::MEMBER, 1, i});
        return rows;
    }
    rows.push_back({GroupRowKind::HEADER, 0, 0});
    if (friendsOpen)
        for (size_t i = 0; i < friends; ++i) rows.push_back({GroupRowKind::FRIEND, 0, i});
    rows.push_back({GroupRowKind::HEADER, 1, 1});
    if (membersOpen)
        for (size_t i = 0; i < members; ++i) rows.push_back({GroupRowKind::MEMBER, 1, i});
    return rows;
}

// The choice is made field by field, so a nested record lacking a name still takes the outer one.
// A field found in neither is left unset.
Value groupUser(const Value& record) {
    Value out = Value::newTable();
    for (const char* f : {"user_id", "name", "avatar", "usr_lvl"}) {
        const Value nested = record.get("user");
        if (nested.isTable() && nested.find(f))
            out.set(f, nested.get(f));
        else if (record.find(f))
            out.set(f, record.get(f));
    }
    return out;
}

std::vector<Value> groupRemovable(const Value& groupUsers, int64_t me) {
    std::vector<Value> out;
    if (const Table* t = groupUsers.table())
        for (auto [k, v] : *t)
            if (groupUser(v).getInt("user_id") != me) out.push_back(v);
    return out;
}

std::optional<int64_t> groupAction(int64_t type) {
    switch (type) {
        case 1:
            return 1;
        case 2:
            return 3;
        case 3:
            return 4;
        default:
            return std::nullopt;
    }
}

// An empty choice is reported before the type is looked at. The limit binds only type 2 (action
// 3): with joinMaxNum 5, five ids are sent and six are over.
GroupSend groupSendCheck(int64_t type, const GroupPick& pick, int64_t joinMaxNum) {
    if (pick.chosen.empty()) return GroupSend::EMPTY;
    const auto action = groupAction(type);
    if (!action) return GroupSend::NONE;
    if (*action == 3 && static_cast<int64_t>(pick.chosen.size()) > joinMaxNum) return GroupSend::OVER_LIMIT;
    return GroupSend::SEND;
}

}  // namespace zq
