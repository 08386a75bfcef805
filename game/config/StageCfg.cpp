/*
 * Reads the stage, node and map tables for the campaign: labels, node markers, idle income,
 * picture paths, progress and map positions. The free functions work on a row or an id alone,
 * while the StageCfg methods look rows up first and pass missing ids to missing_. Progress
 * questions go through node() and stage(), then compare the rows' order fields rather than their
 * ids. Map positions come from loosely typed lists, which numbersAt checks entry by entry before a
 * number is used.
 */
#include "game/config/StageCfg.h"

#include <algorithm>

#include <fmt/format.h>

namespace zq {

namespace {

constexpr std::string_view kBigMapDir = "image/special/map/bigmap/";
constexpr std::string_view kMapDir = "image/special/map/";
// The one row of the zoom table that the tiles, the district icons and the shades are all read
// from.
constexpr int64_t kWorldMapRow = 1;

// Entry `i` (from 1) of a list of number lists, as numbers; nullopt when it is not one.
std::optional<std::vector<double>> numbersAt(const Value& list, int64_t i) {
    // A list that is no table becomes an empty Value, so the next check turns away a wrong list
    // and a wrong entry alike.
    const Value e = list.isTable() ? list.get(i) : Value();
    if (!e.isTable()) return std::nullopt;
    std::vector<double> out;
    for (int64_t k = 1; k <= e.len(); ++k) {
        const Value x = e.get(k);
        // One element that is not a number drops the whole entry; leaving it out would shift the
        // positions callers index by.
        if (!x.isNumber()) return std::nullopt;
        out.push_back(x.asNumber());
    }
    return out;
}

// The point of the entry whose first number is `id`: x and y at positions xAt and xAt + 1.
std::optional<MapPoint> pointOf(const Value& list, int64_t id, size_t xAt) {
    for (int64_t i = 1; list.isTable() && i <= list.len(); ++i) {
        auto e = numbersAt(list, i);
        // The entry must reach index xAt + 1: with xAt 2, as in {stage id, 1, x, y}, it needs four
        // numbers. Unreadable or short entries are passed over, and the first match wins.
        if (e && e->size() > xAt + 1 && (*e)[0] == static_cast<double>(id))
            return MapPoint{(*e)[xAt], (*e)[xAt + 1]};
    }
    return std::nullopt;
}

}  // namespace

// Name 3 and Order 12 give "3-12".
std::string nodeLabel(const conf::t_kd_cfg_stage_point_row& node) {
    return fmt::format("{}-{}", node.Name, node.Order);
}

// ---------------------------------------------------------------------------------------------------------
// Node kinds
// ---------------------------------------------------------------------------------------------------------

std::optional<BlockNodeBigType> nodeBigType(int64_t type) {
    // Types in the gaps between these ranges, such as 15 to 20 and 30, reach the nullopt at the
    // end.
    if (type == 10) return BlockNodeBigType::BlockNodeBigTypeHome;
    if (type >= 11 && type <= 14) return BlockNodeBigType::BlockNodeBigTypeResBuild;
    if (type == 21) return BlockNodeBigType::BlockNodeBigTypeBoss;
    if (type >= 22 && type <= 29) return BlockNodeBigType::BlockNodeBigTypeLittleMonster;
    if (type == 31) return BlockNodeBigType::BlockNodeBigTypeChset;
    if (type == 41) return BlockNodeBigType::BlockNodeBigTypeShop;
    return std::nullopt;
}

// The comic picks the animation and the second digit of the track, the state picks the first
// digit. Comic 21 as Current gives track "35" of 431051, and comic 12 as Current gives track "21"
// of 431052. A type that is no big node, or a comic without a case such as 13, has no marker.
std::optional<NodeMarker> nodeMarker(int64_t type, int64_t comic, NodeMarkState state) {
    if (!isBigNode(type)) return std::nullopt;
    std::string_view animation;
    int suffix = 0;
    switch (comic) {
        case 11:
            animation = "spine/map/431052", suffix = 2;
            break;
        case 12:
            animation = "spine/map/431052", suffix = 1;
            break;
        case 14:
            animation = "spine/map/431052", suffix = 3;
            break;
        case 21:
            animation = "spine/map/431051", suffix = 5;
            break;
        default:
            if (comic < 22 || comic > 29) return std::nullopt;
            animation = "spine/map/431051", suffix = 4;
    }
    // The two animations number their current and cleared tracks the other way round.
    const bool enemyMarker = animation == "spine/map/431051";
    int digit = 1;
    switch (state) {
        case NodeMarkState::NotReached:
            digit = 1;
            break;
        case NodeMarkState::Current:
            digit = enemyMarker ? 3 : 2;
            break;
        case NodeMarkState::Cleared:
            digit = enemyMarker ? 2 : 3;
            break;
        case NodeMarkState::ToCurrent:
            digit = 4;
            break;
        case NodeMarkState::ToCleared:
            digit = 5;
            break;
    }
    return NodeMarker{std::string(animation), fmt::format("{}{}", digit, suffix)};
}

// The two moving states use the picture of the state they lead to, and a cleared node has none,
// which the empty path tells the caller.
std::string_view nodePlainIcon(NodeMarkState state) {
    switch (state) {
        case NodeMarkState::NotReached:
            return "image/special/map/mapicon/124011.png";
        case NodeMarkState::Current:
        case NodeMarkState::ToCurrent:
            return "image/special/map/mapicon/124010.png";
        case NodeMarkState::Cleared:
        case NodeMarkState::ToCleared:
            return "";
    }
    return "";
}

// ---------------------------------------------------------------------------------------------------------
// Idle income
// ---------------------------------------------------------------------------------------------------------

IdleIncome idleIncome(const conf::t_kd_cfg_stage_point_row& node, int64_t heroExpPlus, int64_t gloryPlus) {
    // Integer per-mille arithmetic, so the rounding down is exact.
    return IdleIncome{
        .exp = node.Reward1,
        .heroExp = node.Reward2 * (1000 + heroExpPlus) / 1000,
        .glory = node.Reward3 * (1000 + gloryPlus) / 1000,
        .dust = node.Reward4,
    };
}

// Reward3 and Reward2 are counted per minute and Reward4 per hour. Each is multiplied before it is
// divided, so rounding down happens once: Reward3 of 7 over 90 seconds is 630 / 60, giving 10.
GiftList idleTimeGifts(const conf::t_kd_cfg_stage_point_row& node, int64_t seconds, int64_t output) {
    struct Out {
        int64_t item;
        int64_t count;
    };
    const Out outs[] = {
        {static_cast<int64_t>(ItemId::ItemId_Gold), node.Reward3 * seconds / 60},
        {static_cast<int64_t>(ItemId::ItemId_Exp), node.Reward2 * seconds / 60},
        {static_cast<int64_t>(ItemId::ItemId_1003), node.Reward4 * seconds / 3600},
    };
    GiftList gifts;
    // An output of 19 takes all three items, another value only the item with that id. Counts that
    // round down to 0 are left out, so a short time can give an empty list.
    for (const Out& o : outs)
        if ((output == 19 || output == o.item) && o.count > 0)
            gifts.push_back(Gift{.category = static_cast<int64_t>(GiftType::GiftTypeItem),
                                 .id = o.item,
                                 .count = o.count,
                                 .extra = Value()});
    return gifts;
}

std::vector<IdleIncrease> idleIncreaseAfterWin(const conf::t_kd_cfg_stage_point_row& won,
                                               const conf::t_kd_cfg_stage_point_row& next) {
    std::vector<IdleIncrease> out;
    const int64_t deltas[] = {next.Reward1 - won.Reward1, next.Reward2 - won.Reward2,
                              next.Reward3 - won.Reward3};
    // The field is the number in the reward's name, so a rise in Reward2 is reported as field 2.
    // Rewards that stay equal or fall are left out, and Reward4 is not compared.
    for (int i = 0; i < 3; ++i)
        if (deltas[i] > 0) out.push_back({.field = i + 1, .delta = deltas[i]});
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------------------

std::string districtIcon(int64_t stageId, int64_t currentStage) {
    // Past, current and later stages are told apart by comparing the ids as numbers; no row is
    // looked up, so ids have to rise along the campaign.
    const char prefix = stageId < currentStage ? 'y' : stageId == currentStage ? 'z' : 'w';
    return fmt::format("{}{}{}.png", kBigMapDir, prefix, stageId);
}

std::string districtShade(int64_t stageId, int64_t currentStage) {
    // Stages after the current one have no shade, and the empty path says so.
    if (stageId > currentStage) return "";
    return fmt::format("{}{}{}.png", kBigMapDir, stageId < currentStage ? 'b' : 'r', stageId);
}

std::string districtLabel(int64_t stageId, std::string_view name) {
    return fmt::format("{}.{}", stageChapter(stageId), name);
}

std::string districtBackground(const conf::t_kd_cfg_stage_row& stage) {
    return fmt::format("image/special/map/streetbg/{}.png", stage.Pic2);
}

std::string districtMapOverlay(int64_t mapId) {
    return fmt::format("{}{}/2.png", kMapDir, mapId);
}
// The map id is both folder and file name: map 12 gives "image/special/map/12/12".
std::string districtRoadAnimation(int64_t mapId) {
    return fmt::format("{}{}/{}", kMapDir, mapId, mapId);
}
std::string roadTrackStanding(int64_t order) {
    return fmt::format("b{}", order);
}
std::string roadTrackAdvancing(int64_t order) {
    return fmt::format("a{}", order);
}

// ---------------------------------------------------------------------------------------------------------
// StageCfg
// ---------------------------------------------------------------------------------------------------------

StageCfg::StageCfg(const CfgMgr& cfg, LogHook log) : cfg_(cfg), missing_(std::move(log)) {}

// An id without a row is reported unless it is 0, which gives nullptr quietly. node() keeps the
// same rule, so callers may pass an unset id.
const conf::t_kd_cfg_stage_row* StageCfg::stage(int64_t id) const {
    const auto* r = cfg_.get_t_kd_cfg_stage_by(id);
    if (!r && id != 0) missing_.report("t_kd_cfg_stage", id);
    return r;
}

const conf::t_kd_cfg_stage_point_row* StageCfg::node(int64_t id) const {
    const auto* r = cfg_.get_t_kd_cfg_stage_point_by(id);
    if (!r && id != 0) missing_.report("t_kd_cfg_stage_point", id);
    return r;
}

// Returns the first match in table order; a pair that matches nothing is not reported.
const conf::t_kd_cfg_stage_row* StageCfg::stageByOrder(int64_t level, int64_t order) const {
    for (const auto& s : cfg_.t_kd_cfg_stage())
        if (s.Level == level && s.Order == order) return &s;
    return nullptr;
}

std::optional<std::string> StageCfg::nodeLabel(int64_t nodeId) const {
    const auto* n = node(nodeId);
    if (!n) return std::nullopt;
    return zq::nodeLabel(*n);
}

// Total 0 skips the scan and shares "0-0" with a total no node has.
std::string StageCfg::labelByTotal(int64_t total) const {
    if (total != 0)
        for (const auto& n : cfg_.t_kd_cfg_stage_point())
            if (n.Total == total) return zq::nodeLabel(n);
    return "0-0";
}

// The rows must be sorted by rising Id, because this and bigNodeOf use binary search. The given id
// need not exist: with rows 101, 102 and 201, both 102 and 150 give 201, while 201 gives 0 as the
// last node.
int64_t StageCfg::nextNode(int64_t nodeId) const {
    const auto& rows = cfg_.t_kd_cfg_stage_point().rows();
    auto it = std::upper_bound(rows.begin(), rows.end(), nodeId,
                               [](int64_t id, const conf::t_kd_cfg_stage_point_row& r) { return id < r.Id; });
    return it == rows.end() ? 0 : it->Id;
}

// The search starts at curNode itself, so a big node is its own answer; from a small one it walks
// forward to the next big node, and 0 means none is left.
int64_t StageCfg::bigNodeOf(int64_t curNode) const {
    const auto& rows = cfg_.t_kd_cfg_stage_point().rows();
    auto it = std::lower_bound(rows.begin(), rows.end(), curNode,
                               [](const conf::t_kd_cfg_stage_point_row& r, int64_t id) { return r.Id < id; });
    for (; it != rows.end(); ++it)
        if (isBigNode(it->Type)) return it->Id;
    return 0;
}

int64_t StageCfg::highestClearedChapter(int64_t clrNode) const {
    if (clrNode == 0) return 0;
    const auto* clr = node(clrNode);
    if (!clr) return 0;
    std::vector<const conf::t_kd_cfg_stage_row*> tier;
    for (const auto& s : cfg_.t_kd_cfg_stage())
        if (s.Level == 1) tier.push_back(&s);
    // The loop below stops at the first chapter that does not count, so the chapters have to be in
    // rising Order; an unsorted list could stop it too early.
    std::stable_sort(tier.begin(), tier.end(), [](auto* a, auto* b) { return a->Order < b->Order; });
    int64_t chapter = 0;
    for (const auto* s : tier) {
        // A chapter counts when the cleared node lies in a later one, or is the node whose Order
        // equals the chapter's Point. With cleared node 3-8, chapters 1 and 2 count, and chapter 3
        // counts only if its Point is 8.
        const bool counts = clr->Name > s->Order || (clr->Name == s->Order && clr->Order == s->Point);
        if (!counts) break;
        chapter = s->Order;
    }
    return chapter;
}

// Both ids are turned into rows and compared by Total. No progress (0) or a missing row on either
// side means not reached, and equal totals mean reached.
bool StageCfg::nodeTargetReached(int64_t targetNode, int64_t progressNode) const {
    const auto* target = node(targetNode);
    const auto* progress = progressNode == 0 ? nullptr : node(progressNode);
    return target && progress && progress->Total >= target->Total;
}

// Works like nodeTargetReached but compares the stages' Order; Level plays no part.
bool StageCfg::stageTargetReached(int64_t targetStage, int64_t progressStage) const {
    const auto* target = stage(targetStage);
    const auto* progress = progressStage == 0 ? nullptr : stage(progressStage);
    return target && progress && progress->Order >= target->Order;
}

std::vector<ZoomTile> StageCfg::zoomTiles() const {
    std::vector<ZoomTile> tiles;
    const auto* zoom = cfg_.get_t_kd_cfg_stage_zoom_by(kWorldMapRow);
    if (!zoom) {
        missing_.report("t_kd_cfg_stage_zoom", kWorldMapRow);
        return tiles;
    }
    for (int64_t i = 1; zoom->Group.isTable() && i <= zoom->Group.len(); ++i) {
        auto e = numbersAt(zoom->Group, i);
        // An entry needs a tile number, x and y. An unusable one is skipped and the others still
        // load, so the result can be shorter than Group.
        if (!e || e->size() < 3) continue;
        const auto n = static_cast<int64_t>((*e)[0]);
        // Tile 3 gets the pictures 3.jpg, 3_1.png and 3_01.png in the big map folder.
        tiles.push_back(ZoomTile{
            .tile = n,
            .centre = {(*e)[1], (*e)[2]},
            .base = fmt::format("{}{}.jpg", kBigMapDir, n),
            .world = fmt::format("{}{}_1.png", kBigMapDir, n),
            .open = fmt::format("{}{}_01.png", kBigMapDir, n),
        });
    }
    return tiles;
}

std::optional<MapPoint> StageCfg::districtIconPos(int64_t stageId) const {
    const auto* zoom = cfg_.get_t_kd_cfg_stage_zoom_by(kWorldMapRow);
    if (!zoom) {
        missing_.report("t_kd_cfg_stage_zoom", kWorldMapRow);
        return std::nullopt;
    }
    // Here x directly follows the stage id, at index 1. A stage without an entry gives nullopt
    // with no report, unlike a missing zoom row.
    return pointOf(zoom->Pos, stageId, 1);
}

std::optional<MapPoint> StageCfg::districtShadePos(int64_t stageId) const {
    const auto* zoom = cfg_.get_t_kd_cfg_stage_zoom_by(kWorldMapRow);
    if (!zoom) {
        missing_.report("t_kd_cfg_stage_zoom", kWorldMapRow);
        return std::nullopt;
    }
    return pointOf(zoom->Shade, stageId, 2);  // {stage id, 1, x, y}
}

std::optional<MapPoint> StageCfg::districtMapPoint(int64_t mapId) const {
    const auto* map = cfg_.get_t_kd_cfg_stage_map_by(mapId);
    if (!map) {
        missing_.report("t_kd_cfg_stage_map", mapId);
        return std::nullopt;
    }
    // The point is taken from the second entry of Group, where x and y follow a leading number
    // that is not used. Only a missing map row is reported, not an entry that cannot be read.
    auto e = numbersAt(map->Group, 2);
    if (!e || e->size() < 3) return std::nullopt;
    return MapPoint{(*e)[1], (*e)[2]};
}

}  // namespace zq
