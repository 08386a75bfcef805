/*
 * Sorts a union's member records into three groups by rank, turns the groups into list rows and
 * applies later changes to them. groupMembers writes the sort keys into each record before
 * sorting, and memberRows then flattens the groups into titles and members. The change functions
 * find a record by user id, edit it and re-sort the groups whose order may have changed. Sorting
 * reads just the stored keys, so they must be refreshed first whenever their source fields change.
 * Copying a Value copies a reference to its table, so a write through a local copy reaches the
 * record in the group.
 */
#include "game/union/MemberGroups.h"

#include <algorithm>

#include "game/rules/UnionRules.h"

namespace zq {
namespace {

// MemberGroups::of indexes its array with rank - 1 and makes no check, so a rank from outside must
// pass here first.
bool validRank(int64_t rank) {
    return rank >= 1 && rank <= 3;
}

// Member records carry user_id at the top; applications only inside user.
int64_t userIdOf(const Value& record) {
    if (record.has("user_id")) return record.getInt("user_id");
    return record.getTable("user").getInt("user_id");
}

// Returns the first match, or end() when nobody has the id. The iterator is good until the vector
// is next changed or sorted.
std::vector<Value>::iterator findUser(std::vector<Value>& group, int64_t userId) {
    return std::find_if(group.begin(), group.end(), [userId](const Value& r) { return userIdOf(r) == userId; });
}

}  // namespace

// With now at 1000, an online_time of 940 gives aTime 60; an online_time of 0 gives aTime 0, which
// sorts ahead of it.
void addMemberSortKeys(Value& record, double now) {
    const int64_t seen = record.getInt("online_time");
    record.set("aTime", Value(seen > 0 ? static_cast<int64_t>(now) - seen : int64_t{0}));
    record.set("aLevel", Value(record.getTable("user").getInt("usr_lvl")));
    record.set("aPower", Value(record.getInt("power")));
}

// Records equal in the three keys may change places from one sort to the next, since std::sort is
// not stable.
void sortMemberGroup(std::vector<Value>& group) {
    std::sort(group.begin(), group.end(), [](const Value& a, const Value& b) {
        if (const int64_t x = a.getInt("aTime"), y = b.getInt("aTime"); x != y) return x < y;
        if (const int64_t x = a.getInt("aLevel"), y = b.getInt("aLevel"); x != y) return x > y;
        return a.getInt("aPower") > b.getInt("aPower");
    });
}

MemberGroups groupMembers(const Value& members, double now) {
    MemberGroups groups;
    if (const Table* t = members.table())
        for (auto [k, record] : *t) {
            const int64_t rank = record.getInt("ally_rank");
            // of(rank) must not be reached with a rank outside 1 to 3: it would index past the
            // array.
            if (!record.isTable() || !validRank(rank)) continue;
            Value r = record;
            addMemberSortKeys(r, now);
            groups.of(rank).push_back(r);
        }
    for (auto& group : groups.byRank) sortMemberGroup(group);
    return groups;
}

MemberGroups groupMembersByLevel(const Value& members) {
    // The clock value does not matter here: it only feeds aTime, which the second sort does not
    // read.
    MemberGroups groups = groupMembers(members, 0);
    for (auto& group : groups.byRank)
        std::stable_sort(group.begin(), group.end(), [](const Value& a, const Value& b) {
            if (const int64_t x = a.getInt("aLevel"), y = b.getInt("aLevel"); x != y) return x > y;
            return a.getInt("aPower") > b.getInt("aPower");
        });
    return groups;
}

// With 1 leader, 2 officers and 5 members and the officers collapsed, the rows are title, leader,
// title, title and 5 members: 9 in all. A collapsed or empty group still gives its title. The
// index refers to the group's present order, so the rows must be made again after a sort or a
// change.
std::vector<MemberRow> memberRows(const MemberGroups& groups, const GroupFlags& expanded) {
    std::vector<MemberRow> rows;
    rows.reserve(3 + static_cast<size_t>(memberCount(groups)));
    for (int64_t row = 1; row <= 3; ++row) {
        const int64_t rank = rankOfTitleRow(row);
        rows.push_back({.title = true, .rank = rank});
        if (!expanded[static_cast<size_t>(row - 1)]) continue;
        for (size_t i = 0; i < groups.of(rank).size(); ++i) rows.push_back({.title = false, .rank = rank, .index = i});
    }
    return rows;
}

GroupCount groupCount(const MemberGroups& groups, int64_t rank) {
    GroupCount c;
    for (const Value& r : groups.of(rank)) {
        ++c.total;
        const Value* seen = r.find("online_time");
        // A record without online_time counts in the total but not as online, even though its
        // aTime of 0 sorts it among the online ones. The -1 default keeps an unreadable value from
        // passing for 0.
        if (seen && seen->asInt(-1) == 0) ++c.online;
    }
    return c;
}

int64_t memberCount(const MemberGroups& groups) {
    int64_t n = 0;
    for (const auto& g : groups.byRank) n += static_cast<int64_t>(g.size());
    return n;
}

int64_t totalPower(const MemberGroups& groups) {
    int64_t sum = 0;
    for (const auto& g : groups.byRank)
        for (const Value& r : g) sum += r.getInt("power");
    return sum;
}

// A true isMar decides at once; a false or absent one still leaves the question to the slots.
bool showsWarGod(const Value& record, const Value& mars) {
    if (record.get("isMar").asBool()) return true;
    return isGodWarByUid(userIdOf(record), mars);
}

bool applyMemberAction(MemberGroups& groups, const Value& reply, int64_t oldRank) {
    if (!validRank(oldRank)) return false;
    const int64_t action = reply.getInt("action");
    std::vector<Value>& from = groups.of(oldRank);
    // The search covers the old rank's group alone, so a wrong oldRank returns false and leaves
    // the groups as they were.
    const auto it = findUser(from, reply.getInt("target"));
    if (it == from.end()) return false;
    // The record is copied out first because erase destroys the element the iterator points to.
    Value target = *it;
    from.erase(it);
    std::vector<int64_t> touched{oldRank};
    int64_t to = 0;
    if (action == kUnionActionHandOver) {
        std::vector<Value>& leaders = groups.of(kUnionRankLeader);
        if (!leaders.empty()) {
            // The old leader has to be moved before the group is cleared. If member A takes over
            // from B, A has already left group 1, B joins it with the member rank, and A then
            // becomes the one entry of group 3.
            Value former = leaders.front();
            former.set("ally_rank", Value(kUnionRankMember));
            groups.of(kUnionRankMember).push_back(former);
            touched.push_back(kUnionRankMember);
        }
        leaders.clear();
        to = kUnionRankLeader;
    } else if (action == kUnionActionSetRank) {
        to = reply.getInt("ally_rank");
    }
    if (validRank(to)) {
        target.set("ally_rank", Value(to));
        groups.of(to).push_back(target);
        touched.push_back(to);
    }
    // A rank may be listed twice, as when a plain member takes over; sorting its group again does
    // no harm.
    for (int64_t rank : touched) sortMemberGroup(groups.of(rank));
    // A handover or rank change moves people between groups and leaves the count alone, so it
    // returns false even when it succeeded.
    return action == kUnionActionKick || action == kUnionActionLeave;
}

void applyWarGods(MemberGroups& groups, const Value& ids, const Value& mars) {
    const Table* list = ids.table();
    if (!list) return;
    for (auto& group : groups.byRank)
        for (Value& r : group) {
            const int64_t id = userIdOf(r);
            for (auto [k, listed] : *list)
                if (listed.asInt(-1) == id) {
                    // The mark is written as true or false, so a listed member who no longer holds
                    // a slot loses it. The order of the group does not depend on it.
                    r.set("isMar", Value(isGodWarByUid(id, mars)));
                    break;
                }
        }
}

bool applyOnlineStatus(MemberGroups& groups, const Value& msg, double now) {
    const int64_t id = msg.getInt("user_id");
    for (auto& group : groups.byRank) {
        const auto it = findUser(group, id);
        if (it == group.end()) continue;
        Value r = *it;
        r.set("online_time", msg.get("online_time"));
        // aTime comes from online_time, so the keys are renewed before the sort; otherwise the
        // member would stay at the old place.
        addMemberSortKeys(r, now);
        sortMemberGroup(group);
        return true;
    }
    return false;
}

void addApprovedMember(MemberGroups& groups, Value applicant, double now) {
    if (!applicant.isTable()) return;
    // An application has its id only inside user; copying it to the top gives the record the same
    // form as the other members.
    if (!applicant.has("user_id")) applicant.set("user_id", Value(userIdOf(applicant)));
    applicant.set("ally_rank", Value(kUnionRankMember));
    addMemberSortKeys(applicant, now);
    groups.of(kUnionRankMember).push_back(applicant);
    sortMemberGroup(groups.of(kUnionRankMember));
}

std::vector<Value> sortedApplications(const Value& apply) {
    std::vector<Value> out;
    if (const Table* t = apply.table())
        for (auto [k, r] : *t)
            if (r.isTable()) out.push_back(r);
    // Applications with the same expired value keep the order in which the table listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Value& a, const Value& b) { return a.getInt("expired") < b.getInt("expired"); });
    return out;
}

bool removeApplication(std::vector<Value>& applications, int64_t userId) {
    const auto it = findUser(applications, userId);
    if (it == applications.end()) return false;
    applications.erase(it);
    return true;
}

bool applyApplicationOnline(std::vector<Value>& applications, const Value& msg) {
    const auto it = findUser(applications, msg.getInt("user_id"));
    if (it == applications.end()) return false;
    // r refers to the same table as the list's entry, so the write shows there. No sort follows,
    // as the order depends on expired alone.
    Value r = *it;
    r.set("online_time", msg.get("online_time"));
    return true;
}

}  // namespace zq
