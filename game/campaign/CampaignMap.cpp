/*
 * Answers the campaign page's questions by combining the player's stored progress with the stage
 * config. Nearly everything turns on two optional positions, cur_node and clr_node, which are read
 * again on each call, so nothing here is cached or written back. Node and district ids are
 * compared by size, so the rules rely on ids that grow along the campaign. Missing progress or
 * config rows lead to 0, an empty list or no value instead of an error. The chest and weather
 * helpers depend on their arguments alone.
 */
#include "game/campaign/CampaignMap.h"

#include <algorithm>
#include <array>
#include <random>

#include "game/config/NpcGroupCfg.h"
#include "game/data/DataViews.h"
#include "game/net/push/PushState.h"

namespace zq {

namespace {

// A member record carries its player under `user`; a union push may carry the fields at the top level.
int64_t userField(const Value& record, std::string_view field) {
    // The fallback works field by field: a record whose user table lacks usr_lvl still gets it
    // from the top level, while its user_id comes from the table.
    const Value user = record.getTable("user");
    if (user.isTable() && user.has(KeyRef(field))) return user.getInt(KeyRef(field));
    return record.getInt(KeyRef(field));
}

// Turns a raw record into an entry, or nothing when it is malformed or its player stands
// elsewhere. Both sources pass through here, so they are filtered alike and differ only in the
// source tag.
std::optional<FriendAtNode> entryOf(const RuleContext& ctx, const Value& record, int64_t blockNodeId,
                                    int64_t source) {
    if (!record.isTable()) return std::nullopt;
    const Value cur = record.get("cur_node");
    if (!cur.isNumber()) return std::nullopt;
    const int64_t userId = userField(record, "user_id");
    if (userId == 0) return std::nullopt;
    // The position is mapped to its big node before comparing. With big nodes 5 and 10, a player
    // at 7 is listed at 10 and not at 5.
    if (getBigBlockNodeIdByBlockNodeId(ctx, cur.asInt()) != blockNodeId) return std::nullopt;
    return FriendAtNode{.user_id = userId,
                        .usr_level = userField(record, "usr_lvl"),
                        .cur_node = cur.asInt(),
                        .avatar = userField(record, "avatar"),
                        .friendSourceType = source};
}

const std::vector<int64_t>* districtNodes(const RuleContext& ctx, int64_t district) {
    return ctx.cfg.indexes().getBlockNodeListByBlockId(district);
}

// Node k (from 1) of the first district; 0 when it has fewer.
int64_t firstDistrictNode(const RuleContext& ctx, size_t k) {
    // k must be at least 1, since k - 1 is the index. The list may be null for a district without
    // nodes, hence the test before the size.
    const auto* nodes = districtNodes(ctx, FIRST_BLOCK_ID);
    return nodes && nodes->size() >= k ? (*nodes)[k - 1] : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Friends
// ---------------------------------------------------------------------------------------------------------

int64_t getBigBlockNodeIdByBlockNodeId(const RuleContext& ctx, int64_t blockNodeId) {
    // A result of 0 means no big node lies ahead; asking again from position 0 then yields the
    // first one, or 0 again when there are none.
    const int64_t ahead = ctx.stage.bigNodeOf(blockNodeId);
    return ahead != 0 ? ahead : ctx.stage.bigNodeOf(0);
}

std::vector<FriendAtNode> getFriendListByBlockNodeId(const RuleContext& ctx, int64_t blockNodeId,
                                                     const std::vector<Value>& friends) {
    std::vector<FriendAtNode> out;
    if (!isBigBlockNodeForShow(ctx, blockNodeId)) return out;
    const int64_t me = getUserId(ctx.store);
    const PushState* push = ctx.push();
    // Members go in before friends, so a player found in both keeps the union entry. The member
    // list counts from 1.
    if (push && push->myAlly.members.isTable())
        for (int64_t i = 1; i <= push->myAlly.members.len(); ++i) {
            auto e = entryOf(ctx, push->myAlly.members.get(i), blockNodeId, FriendSourceTypeUnion);
            if (e && e->user_id != me) out.push_back(*e);
        }
    for (const Value& f : friends) {
        auto e = entryOf(ctx, f, blockNodeId, FriendSourceTypeSocial);
        if (!e || e->user_id == me) continue;
        // Searches everything gathered so far, so it drops a friend who is already listed as a
        // member and also a friend who occurs twice in the input.
        const bool listed = std::any_of(out.begin(), out.end(),
                                        [&](const FriendAtNode& o) { return o.user_id == e->user_id; });
        if (!listed) out.push_back(*e);
    }
    // The operands are compared with > to sort descending; the user id as last key keeps the order
    // independent of how the records arrived.
    std::stable_sort(out.begin(), out.end(), [](const FriendAtNode& a, const FriendAtNode& b) {
        return std::tie(a.cur_node, a.usr_level, a.user_id) > std::tie(b.cur_node, b.usr_level, b.user_id);
    });
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Markers
// ---------------------------------------------------------------------------------------------------------

NodeMarkState nodeStateOf(const RuleContext& ctx, int64_t blockNodeId) {
    const BlockProgress p = getBlockProgress(ctx.store);
    // Must come before the current test: with clr_node and cur_node both 5, node 5 is Cleared. An
    // absent position skips its test, so a player without progress sees NotReached everywhere.
    if (p.clr_node && blockNodeId <= *p.clr_node) return NodeMarkState::Cleared;
    if (p.cur_node && blockNodeId == *p.cur_node) return NodeMarkState::Current;
    return NodeMarkState::NotReached;
}

int64_t furthestOrderOf(const RuleContext& ctx, const std::vector<int64_t>& nodes) {
    // Without a position this is 0, no positive id qualifies and the result stays 1. The whole
    // list is scanned, so its order does not matter.
    const int64_t cur = getBlockProgress(ctx.store).cur_node.value_or(0);
    int64_t order = 1;
    for (int64_t id : nodes)
        if (id <= cur)
            if (const auto* row = ctx.cfg.get_t_kd_cfg_stage_point_by(id))
                order = std::max(order, row->Order);
    return order;
}

// ---------------------------------------------------------------------------------------------------------
// Districts
// ---------------------------------------------------------------------------------------------------------

int64_t nextDistrictOf(const RuleContext& ctx) {
    const auto cur = getBlockProgress(ctx.store).cur_node;
    if (!cur) return 0;
    // The following node often lies in the same district, so the result can equal the current
    // district; it differs only when cur_node is the district's last node.
    const int64_t next = ctx.cfg.indexes().getNextBlockNodeIdByBlockNodeId(*cur);
    if (next == 0) return 0;
    return getBlockIdByBlockNodeId(ctx, next).value_or(0);
}

DistrictTap districtTapAction(const RuleContext& ctx, int64_t tapped) {
    const auto cur = getBlockProgress(ctx.store).cur_node;
    const int64_t current = cur ? getBlockIdByBlockNodeId(ctx, *cur).value_or(0) : 0;
    // Tested first because in mid-district the next district is this same one.
    if (tapped == current) return {.kind = DistrictTap::Kind::Enter, .district = tapped, .text = {}};
    const int64_t next = nextDistrictOf(ctx);
    if (getBlockState(ctx).state == BlockState::CanUnlock && tapped == next)
        return {.kind = DistrictTap::Kind::Unlock, .district = tapped, .text = {}};
    // With the campaign complete there is no next district: the current one takes its place.
    const int64_t bound = next != 0 ? next : current;
    // With current 103 and next 104, a tap on 102 reads as captured and one on 105 as locked. Once
    // next is 0, the bound falls back to the current district; otherwise earlier districts would
    // all read as locked.
    const bool captured = tapped < bound;
    return {.kind = DistrictTap::Kind::Toast,
            .district = tapped,
            .text = ctx.text.lan(captured ? "该街区已被攻占" : "关卡未解锁")};
}

// ---------------------------------------------------------------------------------------------------------
// Gains
// ---------------------------------------------------------------------------------------------------------

std::vector<GainTip> postBattleGains(const RuleContext& ctx, int64_t won) {
    std::vector<GainTip> out;
    if (getBlockNodeBigType(ctx, won) == BlockNodeBigType::BlockNodeBigTypeResBuild)
        if (const auto* build = ctx.cfg.get_t_kd_cfg_point_build_by(won))
            if (const auto output = buildingOutput(*build)) {
                // Output types other than these three get key 0 and show no tip.
                const int key = output->type == 11 ? 1 : output->type == 12 ? 2 : output->type == 14 ? 3 : 0;
                if (key != 0)
                    out.push_back({.key = key, .text = ctx.text.lan("+{1}/次", {Value(output->amount)})});
            }
    const auto* a = ctx.cfg.get_t_kd_cfg_stage_point_by(won);
    // The comparison needs cur_node to have moved past the won node already; while both are the
    // same node there is no rise to show.
    const auto cur = getBlockProgress(ctx.store).cur_node;
    const auto* b = cur ? ctx.cfg.get_t_kd_cfg_stage_point_by(*cur) : nullptr;
    // A missing row ends only the idle part; a building tip added above is still returned.
    if (!a || !b) return out;
    // Indexed directly by the field number from 1 to 3; slot 0 is filler. A new idle field needs
    // its own slot here.
    constexpr std::array<int, 4> keyOfField = {0, 4, 6, 5};  // Reward1 exp, Reward2 hero exp, Reward3 glory
    for (const IdleIncrease& up : idleIncreaseAfterWin(*a, *b))
        out.push_back({.key = keyOfField[static_cast<size_t>(up.field)],
                       .text = ctx.text.lan("+{1}/M", {Value(up.delta)})});
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Chest
// ---------------------------------------------------------------------------------------------------------

int chestBand(double t) {
    // Each bound belongs to the band above it: 59.9 gives 1, 60 gives 2 and 21600 gives 5.
    if (t < 60) return 1;
    if (t < 300) return 2;
    if (t < 3600) return 3;
    if (t < 21600) return 4;
    return 5;
}

ChestLook chestLook(int band) {
    const ChestTrack hidden{.shown = false, .intro = {}, .loop = {}};
    switch (band) {
        case 1:
            return {.first = {true, "", "10"}, .second = hidden, .third = hidden};
        case 2:
            return {.first = {true, "", "3"}, .second = hidden, .third = hidden};
        case 3:
            // The third skeleton keeps what it showed: shown stays as it was, no animation is set.
            return {.first = {true, "", "3"}, .second = {true, "4", "5"}, .third = {false, "", ""}};
        case 4:
            return {.first = {true, "", "3"}, .second = {true, "", "5"}, .third = {true, "6", "7"}};
        // Covers band 5 and any number outside 1 to 4.
        default:
            return {.first = {true, "", "3"}, .second = {true, "", "5"}, .third = {true, "8", "9"}};
    }
}

// ---------------------------------------------------------------------------------------------------------
// Hints
// ---------------------------------------------------------------------------------------------------------

std::optional<std::string> attackButtonText(const RuleContext& ctx, BlockState state) {
    switch (state) {
        case BlockState::CanFight:
            return ctx.text.lan("攻击");
        case BlockState::CanUnlock:
        case BlockState::LevelTooLow:
            return ctx.text.lan("解锁");
        case BlockState::AllCleared:
            return std::nullopt;
    }
    return std::nullopt;
}

bool spineHandShown(const RuleContext& ctx, const HandInputs& in) {
    const int64_t clr = getBlockProgress(ctx.store).clr_node.value_or(0);
    auto isNode = [&](size_t k) {
        const int64_t id = firstDistrictNode(ctx, k);
        // The test against 0 matters: a missing node has id 0, which would otherwise match a
        // player who has cleared nothing.
        return id != 0 && clr == id;
    };
    if (isNode(2)) return true;
    if (isNode(8)) return in.node8StoryPlayed;
    // Returns either way, so with node 3 cleared the unlock rule below is not reached, even if the
    // button could unlock.
    if (isNode(3)) return in.lastGuide == std::pair<int64_t, int64_t>{10, GUIDE_LINE_HERO_1};
    if (getBlockState(ctx).state == BlockState::CanUnlock) {
        // These districts suppress the hand although an unlock is possible. The test uses the
        // district shown, which need not be the player's current one.
        constexpr std::array<int64_t, 5> quiet = {101, 105, 106, 107, 115};
        return std::find(quiet.begin(), quiet.end(), in.district) == quiet.end();
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Weather
// ---------------------------------------------------------------------------------------------------------

uint32_t weatherSeed(int64_t seconds) {
    // Reversing puts the fastest changing digit first: 1700000123 gives 321000 and the next second
    // 421000. Leading zeros vanish, so 1700000120 gives 21000. Six digits fit easily in 32 bits.
    std::string digits = std::to_string(seconds);
    std::reverse(digits.begin(), digits.end());
    digits.resize(std::min<size_t>(digits.size(), 6));
    uint32_t seed = 0;
    for (char c : digits)
        if (c >= '0' && c <= '9') seed = seed * 10 + static_cast<uint32_t>(c - '0');
    return seed;
}

Weather weatherOf(int w) {
    // Over 1 to 100 this makes 79 sun, 10 rain and 11 snow.
    if (w < 80) return Weather::Sun;
    if (w < 90) return Weather::Rain;
    return Weather::Snow;
}

Weather drawWeather(int64_t seconds) {
    // A fresh generator per call makes the draw depend on the seconds alone. The discarded draw
    // advances it first, so removing that line would change which weather a given second gets.
    std::mt19937 gen(weatherSeed(seconds));
    (void)std::uniform_int_distribution<int>(1, 10000)(gen);
    return weatherOf(std::uniform_int_distribution<int>(1, 100)(gen));
}

double sunRotation(double offsetX, double width) {
    // Guards the division. For a width of 1000, offset 0 gives -15 degrees, 250 gives 0 and 1000
    // gives 45.
    if (width <= 0) return -15;
    return 60 * (offsetX / width) - 15;
}

}  // namespace zq
