#pragma once
// The campaign page's rules, apart from its screens: friends at big nodes, the state of a node's marker,
// a tap on a district of the world map, the gains shown after a won node, the idle chest's bands, the
// attack button's text and pointing hand, and the weather.
//
// Sections
//   Friends    the big node a position belongs to, the players standing at a big node
//   Markers    the state a node's marker shows
//   Districts  what a tap on a district of the world map does
//   Gains      the tips after a won node
//   Chest      the idle chest's band and its three animations
//   Hints      the attack button's text and whether its hand shows
//   Weather    the weather draw and the sun's rotation
//
// Pure over config, store, push state and clock, like every rule.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <vector>
#include "game/tutorial/GuideRules.h"

#include "game/config/StageCfg.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/rules/CampaignRules.h"

namespace zq {

inline constexpr int64_t FriendSourceTypeUnion = 1;
inline constexpr int64_t FriendSourceTypeSocial = 2;

// ---------------------------------------------------------------------------------------------------------
// Friends
// ---------------------------------------------------------------------------------------------------------

// The first big node whose id is not below the position; past the last big node the first big node (so
// a position beyond the campaign's last big node is drawn at its first one). 0 when there are none.
int64_t getBigBlockNodeIdByBlockNodeId(const RuleContext& ctx, int64_t blockNodeId);

struct FriendAtNode {
    int64_t user_id = 0;
    int64_t usr_level = 0;
    int64_t cur_node = 0;
    int64_t avatar = 0;
    int64_t friendSourceType = 0;
    bool operator==(const FriendAtNode&) const = default;
};
// The union members (push state's myAlly.members, the player himself left out) and then the friends
// (records {user {user_id, usr_lvl, avatar}, cur_node}) whose position belongs to the big node, each
// player once (a friend in the union counts as a member), furthest along first: cur_node, then level,
// then user id, all descending. Empty for a node that is not a big node; records without cur_node or a
// user id are left out.
std::vector<FriendAtNode> getFriendListByBlockNodeId(const RuleContext& ctx, int64_t blockNodeId,
                                                     const std::vector<Value>& friends);

// ---------------------------------------------------------------------------------------------------------
// Markers
// ---------------------------------------------------------------------------------------------------------

// Cleared when at most clr_node (this wins, so the current node is cleared while the two are equal),
// else current when it is cur_node, else not reached.
NodeMarkState nodeStateOf(const RuleContext& ctx, int64_t blockNodeId);
// The largest Order of the district's nodes that are at most cur_node; 1 when none.
int64_t furthestOrderOf(const RuleContext& ctx, const std::vector<int64_t>& districtNodes);

// ---------------------------------------------------------------------------------------------------------
// Districts
// ---------------------------------------------------------------------------------------------------------

struct DistrictTap {
    enum class Kind { Enter, Unlock, Toast, None };
    Kind kind = Kind::None;
    int64_t district = 0;  // Enter: the district to enter
    std::string text;      // Toast: in the player's language
};
// The tapped district is cur_node's: enter it. In button state 2 the next node's district: unlock (action
// 10), then enter the new cur_node's district. Else a toast: "该街区已被攻占" below the next district (below
// the current one once the campaign is complete), "关卡未解锁" otherwise.
DistrictTap districtTapAction(const RuleContext& ctx, int64_t tappedDistrict);
// The district of the node after cur_node; 0 when there is none.
int64_t nextDistrictOf(const RuleContext& ctx);

// ---------------------------------------------------------------------------------------------------------
// Gains
// ---------------------------------------------------------------------------------------------------------

struct GainTip {
    int key = 0;       // tip icon: 1 money, 2 material, 3 troops, 4 player exp, 6 hero exp, 5 glory
    std::string text;  // "+{1}/次" or "+{1}/M"
    bool operator==(const GainTip&) const = default;
};
// After `won` was won and cur_node moved on: a resource building's output first, then the rises of the
// idle rates from the won node to the new current node (player exp, hero exp, glory), only positive ones.
std::vector<GainTip> postBattleGains(const RuleContext& ctx, int64_t won);

// ---------------------------------------------------------------------------------------------------------
// Chest
// ---------------------------------------------------------------------------------------------------------

// 1 below 60 s, 2 below 300 s, 3 below 3600 s, 4 below 21600 s, else 5.
int chestBand(double secondsSinceStart);

struct ChestTrack {
    bool shown = false;
    std::string intro;  // played once before the loop; "" none
    std::string loop;   // "" leaves the skeleton as it is
};
struct ChestLook {
    ChestTrack first, second, third;
};
ChestLook chestLook(int band);

// ---------------------------------------------------------------------------------------------------------
// Hints
// ---------------------------------------------------------------------------------------------------------

// "攻击" in state 1, "解锁" in states 2 and 3, none (the text stays) in state 4; already looked up.
std::optional<std::string> attackButtonText(const RuleContext& ctx, BlockState state);

struct HandInputs {
    int64_t district = 0;          // the district shown
    bool node8StoryPlayed = true;  // the end story of the first district's node 8 has been played
    std::pair<int64_t, int64_t> lastGuide{0, 0};  // (step, line) of the stored main tutorial progress
};
// Whether the pointing hand shows on the attack button; the first case that applies decides.
bool spineHandShown(const RuleContext& ctx, const HandInputs& in);

// ---------------------------------------------------------------------------------------------------------
// Weather
// ---------------------------------------------------------------------------------------------------------

enum class Weather { Sun, Rain, Snow };
// The seed of the draw: the decimal seconds reversed and cut to six characters.
uint32_t weatherSeed(int64_t seconds);
// w from 1 to 100: below 80 sun, 80 to 89 rain, else snow.
Weather weatherOf(int w);
// Draws as the page does: one dropped draw of 1..10000, then 1..100.
Weather drawWeather(int64_t seconds);
// 60 x offset / width - 15 degrees; -15 for a map without width.
double sunRotation(double contentOffsetX, double contentWidth);

}  // namespace zq
