#pragma once
// What the screens ask of the player's union standing, and the bag's composable fragments.
//
// Sections
//   Standing     rank, membership, the own union's record with a default for every value
//   War gods     slots by level, the appointment test
//   Fragments    the bag's hero fragments that can be composed
//   Titles       rank titles, the level seen last, the union boss page and its best-damage popup
//   Red points   the social and union tests
//   Joining      the union list's search, founding a union's entries and cost

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

struct MyAlly;

// ---------------------------------------------------------------------------------------------------------
// Standing
// ---------------------------------------------------------------------------------------------------------
// Membership is the rank alone: a union id may still be stored after the player left.

// The player's union rank (ally_rank of the user values): 0 no union, 1 member, 2 officer, 3 leader.
int64_t getUnionRank(dataMgr& store);
// The player's union rank is above 0.
bool isJoinUnion(dataMgr& store);
// The time of joining while in a union, else of the last leaving; 0 for never (op_time of "user").
int64_t getJoinUnionTime(dataMgr& store);
// The player's union contribution points (ally_point of "user"), 0 when absent.
int64_t getUserUnionPoint(dataMgr& store);

// The own union's record ("my_ally"); each value read through its default when absent.
int64_t getUnionID(dataMgr& store);     // 0
int64_t getUnionLevel(dataMgr& store);  // 1
std::string getUnionName(dataMgr& store);
std::string getUnionFlag(dataMgr& store);
// The own union as "[" tag "]" name, from flag and name of "my_ally" (each empty when absent).
std::string getUnionFullName(dataMgr& store);
int64_t getUnionPower(dataMgr& store);
// The badge number, 1 when absent or outside 1 to UnionFlagLimit (the pictures stop there).
int64_t getUnionAvatar(dataMgr& store);
int64_t getUnionLanguage(dataMgr& store);  // 1
std::string getUnionBbs(dataMgr& store);
std::string getUnionDeclaration(dataMgr& store);
// The player's own record as other players' records with their union read: {ally_flag, ally_id,
// ally_name, avatar, name, user_id, usr_lvl, vip_lvl}.
Value getMyUserWithAlly(dataMgr& store);
int64_t getUnionActivity(dataMgr& store);
int64_t getUnionPoint(dataMgr& store);
int64_t getUnionFunds(dataMgr& store);
int64_t getUnionManor(dataMgr& store);
// {auto_approve, level, power}; an empty table when absent.
Value getUnionQualification(dataMgr& store);
// The union help entries by help_id ("ally_help"); an empty table when none.
Value getAllyHelp(dataMgr& store);

// ---------------------------------------------------------------------------------------------------------
// War gods
// ---------------------------------------------------------------------------------------------------------

// The war-god slots the union's level allows: 3, one more every two levels.
int64_t getGodOfWarNums(dataMgr& store);
struct AppointAnswer {
    bool allowed = false;
    std::optional<int64_t> secondsLeft = std::nullopt;  // the waiting time, when a slot's wait decided
    bool operator==(const AppointAnswer&) const = default;
};
// The first slot (in slot order) with a waiting time decides; without one a free slot below the level's
// number allows it.
AppointAnswer isCanBeAppoint(dataMgr& store, const MyAlly& ally, double now);
// Some war-god slot of `mars` is held by uid.
bool isGodWarByUid(int64_t uid, const Value& mars);
bool isSameUnion(int64_t user_id, const MyAlly& ally);

// ---------------------------------------------------------------------------------------------------------
// Fragments
// ---------------------------------------------------------------------------------------------------------

// Some hero fragment of the bag is held at least as many times as its recipe needs (count / Param3 >= 1).
bool isComposeHeroInBag(const RuleContext& ctx);
// Item `itemId` is a hero fragment held at least as many times as its recipe needs; false without a
// props row or for another bag tab.
bool isComposeHeroInBag(const RuleContext& ctx, int64_t itemId);

// The union's reminder counts (UnionMgr), as the union pushes set them.
struct UnionReminds {
    int64_t APPLY = 0;
    int64_t INVITE = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Titles
// ---------------------------------------------------------------------------------------------------------

// The rank titles, leader first (source texts, shown through lan).
inline constexpr std::array<std::string_view, 3> UnionRanks = {"盟主", "理事", "成员"};
// The title of rank 1 to 3 (source text); empty for any other rank.
std::string_view unionRankTitle(int64_t rank);
// Two of those ranks: a member (1) and the leader (3).
inline constexpr int64_t kUnionRankMember = 1;
inline constexpr int64_t kUnionRankLeader = 3;

// The actions of a member-management request, as its reply echoes them.
inline constexpr int64_t kUnionActionSetRank = 1;  // a promotion or demotion to the rank sent
inline constexpr int64_t kUnionActionKick = 2;
inline constexpr int64_t kUnionActionLeave = 3;
inline constexpr int64_t kUnionActionHandOver = 4;

// The level-up check of the union home over the setting "unionNameAndLevel" (id ":" level).
struct UnionLevelSeen {
    bool popup = false;                               // the union rose since the player last saw it
    std::optional<std::string> store = std::nullopt;  // the new setting, when it changes
    bool operator==(const UnionLevelSeen&) const = default;
};
// A setting that is not two integers counts as unset: stored afresh without a popup.
UnionLevelSeen unionLevelSeen(std::string_view setting, int64_t unionId, int64_t level);

// The action button of a union boss page.
enum class UnionBossAction : int {
    NoFights = -1,     // live, no fights left
    LowActivity = -2,  // slot 2 not live, rank enough, activity short
    NoRight = -3,      // slot 2 not live, rank too low
    None = 0,          // any other page that is not live
    Open = 1,          // slot 2 may be opened
    Challenge = 2,     // fights left, or slot 1 not live
};
struct UnionBossPage {
    UnionBossAction action = UnionBossAction::None;
    bool live = false;
    int64_t fightsLeft = 0;  // the count shown: left of the record, or UnionBossOpenMaxCnt on slot 1
    int64_t maxFight = 0;
    int64_t expired = 0;  // live only
};
// The page of slot `page` over the boss records by slot (nil: none), the player's rank and the activity
// read when the panel opened.
UnionBossPage unionBossPage(int64_t page, const Value& bosses, int64_t rank, int64_t activity);
// The page's boss can still be fought: a live record with fights left (the arrows' red points).
bool unionBossFightable(const Value& bosses, int64_t slot);

// The best-damage popup: the holder (a user with a name), the tier's two rewards (0 without a row).
struct UnionBossBest {
    std::optional<std::string> holder = std::nullopt;
    int64_t score = 0;
    int64_t reward1 = 0;
    int64_t reward2 = 0;
    bool operator==(const UnionBossBest&) const = default;
};
UnionBossBest unionBossBest(const CfgMgr& cfg, const Value& topScore, int64_t bossType);

// ---------------------------------------------------------------------------------------------------------
// Red points
// ---------------------------------------------------------------------------------------------------------

// False while the union's function is shut or the player is in no union; true while no boss record is at
// slot 1, or a union boss row names (Npc) a boss whose record has fights left.
bool isHaveCanAttrackUnionBoss(const RuleContext& ctx);
// The union's function is open, the player's rank approves and applications are waiting.
bool isGetUserApply(const RuleContext& ctx, const UnionReminds& reminds);
// The union shop has no red point.
inline bool isRefreshUnionShop() {
    return false;
}

// Merges bond records into the list kingdom_plus of the bonds push (made when missing) by plus_id: each
// replaces the entry with its id or is appended; kind "del" removes that entry instead. `records` is one
// record unless `repeated`. A record without plus_id is skipped. The caller runs campBuild_refreshFetterUI.
void updateInfoKingdomPlus(Value& ntfKingdomPlus, const Value& records, std::string_view kind, bool repeated);

// ---------------------------------------------------------------------------------------------------------
// Joining
// ---------------------------------------------------------------------------------------------------------

// The union list's search: reason 1 (a tag) for a text of exactly three bytes, 4 (name or tag) otherwise.
int64_t unionSearchReason(std::string_view text);
// A union's badge as shown: 1 for a number outside 1 to UnionFlagLimit.
int64_t unionBadgeShown(int64_t avatar);
// Another union's name as the list and its page show it: "[tag]name" only for a tag of exactly three
// bytes, both as plain text.
std::string unionShownName(const Value& ally);
// The record another union's page shows, shaped as a union-list entry ({ally, activity, cur_member,
// max_member, qualification, is_applying, declaration}). The member query's `list` is a detail record
// (ally {ally, declaration, qualification}, activity, members by rank) that lacks the counts, the pending
// application and often the conditions: those come from the list's row. Without a detail (absent or not a
// record) the row's record stands alone; a record already in list shape is taken as it is.
Value unionPageRecord(const Value& detail, const Value& row);
// The union list's row update from a union's page: action 1 marks the row of allyId applied, 9 clears the
// mark, other actions change nothing. True when a row changed.
bool applyUnionApplyMark(std::vector<Value>& rows, int64_t action, int64_t allyId);
// The union list's rank mark of row `row` (from 1, its place in the list, not its rank field): the rank
// picture for rows 1 to 3, else empty (the row number then shows as text).
std::string unionListRankPic(size_t row);

// Founding a union. Widths as getStringLen counts them: 1 for a one-byte character, 2 for any other.
inline constexpr int64_t UnionCreateDiamonds = 500;
inline constexpr int64_t UnionNameMaxWidth = 15;
inline constexpr int64_t UnionFlagWidth = 3;
// The live test of an entry while typing: its status icon and its message (source text, empty when valid).
struct UnionEntryCheck {
    bool valid = false;
    std::string_view message = {};
    bool operator==(const UnionEntryCheck&) const = default;
};
UnionEntryCheck unionNameCheck(std::string_view name);
UnionEntryCheck unionFlagCheck(std::string_view flag);
// A finished edit as the field keeps it: cut with getStringByLen to width 15 (name) or 3 (tag).
std::string unionNameEntry(std::string_view typed);
std::string unionFlagEntry(std::string_view typed);
// The create button's test: a name of width 3 or more, a tag of three ASCII letters or digits.
bool unionCreateEntriesValid(std::string_view name, std::string_view flag);
// The diamonds cover founding.
inline bool unionCreateAffordable(int64_t diamonds) {
    return diamonds >= UnionCreateDiamonds;
}

// The name on an invitation card: "[" tag "]" name when the tag is exactly three bytes, else the name.
std::string inviteName(std::string_view tag, std::string_view name);

}  // namespace zq
