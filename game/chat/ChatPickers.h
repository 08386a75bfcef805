#pragma once
// The rules of the two pickers over chat: where a hero share goes (chatShareMain) and whom a chat group
// takes in or lets go (friendSelect). Pure over records; the panels draw what these give.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Value.h"
#include "game/net/api/ChatApi.h"

namespace zq {

// ---- The share picker -----------------------------------------------------------------------------------

// Row kinds of the share picker.
enum class ShareRowKind { CHANNEL = 1, FRIEND = 2, HEADER = 3, MEMBER = 4 };

struct ShareRow {
    ShareRowKind kind = ShareRowKind::CHANNEL;
    int position = 0;  // channel rows 1 World, 2 Union; headers 1 friends, 2 union members; players from 1
};

// The selection key of a row: its kind times 100000 plus its position.
int64_t shareKey(ShareRowKind kind, int position);
inline constexpr int64_t kShareKeyWorld = 100001;
inline constexpr int64_t kShareKeyUnion = 100002;

// The rows in order: World, Union, the friends' header and, expanded, one row per friend; the union
// members' header and, expanded, one row per member.
std::vector<ShareRow> shareRows(size_t friends, size_t members, bool friendsOpen, bool membersOpen);

// A tap on the bar of a channel or player row (the Union row outside a union is the caller's dialog): a
// chosen row leaves; a channel row enters with 1 or 2; a player row enters with the user id after every
// key of its kind has left (one friend and one union member at most).
void tapShareRow(std::map<int64_t, int64_t>& selection, const ShareRow& row, int64_t userId);

// The targets of a selection: World {1, 0}, Union {2, unionId}, each player {4, user id}.
std::vector<ShareTarget> shareTargets(const std::map<int64_t, int64_t>& selection, int64_t unionId);
// The chat tab to show once sent: 1 with World, else 2 with Union, else 3 with players only, else 0.
int shareTab(const std::map<int64_t, int64_t>& selection);

// The union members a share may go to: without the player's own record, by time offline ascending (0 for
// an online or unknown time), then level and power descending.
std::vector<Value> shareMembers(const std::vector<Value>& members, int64_t me, int64_t now);
// Online records (online_time 0) and the total, for a header "3/12".
std::string onlineCount(const std::vector<Value>& records);

// ---- The group member picker ----------------------------------------------------------------------------

enum class GroupRowKind { HEADER = 1, FRIEND = 2, MEMBER = 3 };

struct GroupRow {
    GroupRowKind kind = GroupRowKind::HEADER;
    int section = 0;   // 0 friends, 1 union members
    size_t index = 0;  // the record within its section (player rows), the section (headers)
};

// The picker's choice state: the chosen ids in the order of choosing, without repeats, and a counter per
// section; each row's mark by section and index.
struct GroupPick {
    std::vector<int64_t> chosen;
    std::array<int64_t, 2> counters{};
    std::map<std::pair<int, size_t>, bool> marks;

    bool marked(int section, size_t index) const;
    void tap(int section, size_t index, int64_t userId);
};

// Types 1 and 2: a header per section and, while expanded, its records; type 3: a member row per record
// of group_user other than the player, no headers.
std::vector<GroupRow> groupRows(int type, size_t friends, size_t members, bool friendsOpen, bool membersOpen);
std::vector<Value> groupRemovable(const Value& groupUsers, int64_t me);

// The request action of a picker type: 1 create, 3 add, 4 remove; none for another type.
std::optional<int64_t> groupAction(int64_t type);

// What the action button does with the choice.
enum class GroupSend { EMPTY, OVER_LIMIT, SEND, NONE };
GroupSend groupSendCheck(int64_t type, const GroupPick& pick, int64_t joinMaxNum);

// A player record's own fields, or its nested user record's where both exist.
Value groupUser(const Value& record);

}  // namespace zq
