#pragma once
// The rank-grouped member list of a union (three groups: leader, officers, members) and the changes the
// member screens apply to it: member actions, war gods, online states, approvals. Rules only: the list
// presenter (MemberList) draws what memberRows gives.
//
// Records are shared with the caller's list (a Value table is a reference): the sort keys aTime, aLevel,
// aPower and the mark isMar are written into them, as a member's new rank is.

#include <array>
#include <cstdint>
#include <vector>

#include "game/core/Value.h"

namespace zq {

// Groups by rank: byRank[0] members, [1] officers, [2] the leader.
struct MemberGroups {
    std::array<std::vector<Value>, 3> byRank{};
    std::vector<Value>& of(int64_t rank) { return byRank[static_cast<size_t>(rank - 1)]; }
    const std::vector<Value>& of(int64_t rank) const { return byRank[static_cast<size_t>(rank - 1)]; }
};

// Title rows count from 1 at the top: row 1 the leader (rank 3), 2 the officers, 3 the members.
inline constexpr int64_t rankOfTitleRow(int64_t row) { return 4 - row; }
// Expanded flags by title row (index row - 1).
using GroupFlags = std::array<bool, 3>;

// aTime (seconds since last seen: 0 while online or without online_time), aLevel (user.usr_lvl) and aPower.
void addMemberSortKeys(Value& record, double now);
// Online first, then the most recently seen; then the higher level, then the higher power.
void sortMemberGroup(std::vector<Value>& group);
// Every record of `members` into the group of its ally_rank (records of other ranks are skipped), keyed
// and sorted.
MemberGroups groupMembers(const Value& members, double now);
// Another union's page orders each group by level, then power, both high first (no online order: its
// viewer does not follow that union's presence).
MemberGroups groupMembersByLevel(const Value& members);

// One row of the members tab: a title row of a rank, or the member `index` of that rank's group.
struct MemberRow {
    bool title = true;
    int64_t rank = 0;
    size_t index = 0;
    bool operator==(const MemberRow&) const = default;
};
// For each title row in order its title, then, when expanded, one row per member of its group.
std::vector<MemberRow> memberRows(const MemberGroups& groups, const GroupFlags& expanded);

struct GroupCount {
    int64_t online = 0;  // online_time equal to 0
    int64_t total = 0;
};
GroupCount groupCount(const MemberGroups& groups, int64_t rank);
int64_t memberCount(const MemberGroups& groups);
int64_t totalPower(const MemberGroups& groups);
// The war-god mark of a row: its isMar, else the slots' word.
bool showsWarGod(const Value& record, const Value& mars);

// The member-action hook over the members tab (reply {action, target, ally_rank}, the target's rank
// before it): a promotion or demotion moves the target, a handover swaps it with the leader, a kick or a
// departure takes it out. True when the number of members changed.
bool applyMemberAction(MemberGroups& groups, const Value& reply, int64_t oldRank);
// The war-god hook: members whose id is listed take isMar from the slots.
void applyWarGods(MemberGroups& groups, const Value& ids, const Value& mars);
// The online hook: the first member with msg.user_id takes its online_time; its group is re-sorted.
// False when nobody matched.
bool applyOnlineStatus(MemberGroups& groups, const Value& msg, double now);
// An approved applicant joins the members group (rank 1).
void addApprovedMember(MemberGroups& groups, Value applicant, double now);

// Applications: sorted by expired ascending (the first to lapse on top).
std::vector<Value> sortedApplications(const Value& apply);
// The application of user_id removed; false when it was not listed.
bool removeApplication(std::vector<Value>& applications, int64_t userId);
bool applyApplicationOnline(std::vector<Value>& applications, const Value& msg);

}  // namespace zq
