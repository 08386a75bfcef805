#pragma once
// The campaign: stages, stage nodes, the world map and the district maps, from t_kd_cfg_stage,
// t_kd_cfg_stage_point, t_kd_cfg_stage_zoom and t_kd_cfg_stage_map.
//
// Sections
//   Ids          chapter of a stage, stage and order of a node, open and cleared nodes
//   Node kinds   kind of a node by Type, big nodes, markers and plain icons
//   Idle income  a node's income with the VIP raises, idle-time items, the increase after a win
//   Pictures     world-map tiles, district icons and shades, district maps and their road animation
//   StageCfg     the rows: labels, next node, highest cleared chapter, progress targets, positions
//
// Node ids ascend in campaign order (stage id x 10000 + order x 100 + a suffix), so "open" and "cleared"
// are comparisons with the player's current and last cleared node; 0 there means nothing is reached.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/CfgMgr.h"
#include "game/config/MissingRows.h"
#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Ids
// ---------------------------------------------------------------------------------------------------------

constexpr int64_t stageChapter(int64_t stageId) {
    return stageId - 100;
}
constexpr int64_t nodeStageId(int64_t nodeId) {
    return nodeId / 10000;
}
constexpr int64_t nodeOrderOf(int64_t nodeId) {
    return nodeId / 100 % 100;
}
constexpr bool nodeOpen(int64_t nodeId, int64_t curNode) {
    return nodeId > 0 && nodeId <= curNode;
}
constexpr bool nodeCleared(int64_t nodeId, int64_t clrNode) {
    return nodeId > 0 && nodeId <= clrNode;
}

// "<Name>-<Order>": "1-3" for node 3 of chapter 1.
std::string nodeLabel(const conf::t_kd_cfg_stage_point_row& node);

// ---------------------------------------------------------------------------------------------------------
// Node kinds
// ---------------------------------------------------------------------------------------------------------

// The kind of a node Type; nullopt for a Type of no kind.
std::optional<BlockNodeBigType> nodeBigType(int64_t type);
// Boss nodes and the minor enemies of Type 23 show an animated marker; every other node a plain icon.
constexpr bool isBigNode(int64_t type) {
    return type == 21 || type == 23;
}

enum class NodeMarkState { NotReached, Current, Cleared, ToCurrent, ToCleared };

struct NodeMarker {
    std::string animation;  // "spine/map/..."
    std::string track;      // state digit followed by the marker's suffix
};
// The marker of a big node in a state; nullopt for a node that is not big or a Comic without a marker.
std::optional<NodeMarker> nodeMarker(int64_t type, int64_t comic, NodeMarkState state);
// The plain icon of a node that is not big: one while current, another before it is reached, none ("")
// once cleared.
std::string_view nodePlainIcon(NodeMarkState state);

// ---------------------------------------------------------------------------------------------------------
// Idle income
// ---------------------------------------------------------------------------------------------------------

struct IdleIncome {
    int64_t exp = 0;      // player experience per minute (Reward1, never raised)
    int64_t heroExp = 0;  // item 1002 per minute (Reward2, raised by effect 9759)
    int64_t glory = 0;    // item 1001 per minute (Reward3, raised by effect 9760)
    int64_t dust = 0;     // item 1003 per hour (Reward4)
};
// The node's income with the per-mille VIP raises, each rounded down.
IdleIncome idleIncome(const conf::t_kd_cfg_stage_point_row& node, int64_t heroExpPlus = 0,
                      int64_t gloryPlus = 0);

// What an idle-time item worth `seconds` gives at this node, for the output it names: item 1001, 1002 or
// 1003, or 19 for all three (in that order). Counts are rounded down; a zero count is left out.
GiftList idleTimeGifts(const conf::t_kd_cfg_stage_point_row& node, int64_t seconds, int64_t output);

struct IdleIncrease {
    int field = 0;  // 1, 2 or 3: Reward1, Reward2 or Reward3
    int64_t delta = 0;
};
// The increases shown after a won node, from the won node to the new current node; only positive ones.
std::vector<IdleIncrease> idleIncreaseAfterWin(const conf::t_kd_cfg_stage_point_row& won,
                                               const conf::t_kd_cfg_stage_point_row& next);

// ---------------------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------------------

struct MapPoint {
    double x = 0;
    double y = 0;
};

struct ZoomTile {
    int64_t tile = 0;
    MapPoint centre;
    std::string base;   // drawn always
    std::string world;  // shown on the world view
    std::string open;   // shown while a district is open
};

// District icon and shade by the district's place relative to the player's current stage; the shade is
// "" after it.
std::string districtIcon(int64_t stageId, int64_t currentStage);
std::string districtShade(int64_t stageId, int64_t currentStage);
// "<chapter>.<name>"
std::string districtLabel(int64_t stageId, std::string_view name);
std::string districtBackground(const conf::t_kd_cfg_stage_row& stage);
std::string districtMapOverlay(int64_t mapId);
std::string districtRoadAnimation(int64_t mapId);  // skeleton ".skel" and atlas ".atlas" beside it
std::string roadTrackStanding(int64_t order);      // the road at node `order`
std::string roadTrackAdvancing(int64_t order);     // played when the road advances past node `order`

// ---------------------------------------------------------------------------------------------------------
// StageCfg
// ---------------------------------------------------------------------------------------------------------

class StageCfg {
public:
    explicit StageCfg(const CfgMgr& cfg, LogHook log = {});

    // The rows; nullptr (reported once) when missing. A node id of 0 means none and is not reported.
    const conf::t_kd_cfg_stage_row* stage(int64_t id) const;
    const conf::t_kd_cfg_stage_point_row* node(int64_t id) const;
    // The stage of a difficulty tier with this Order (chapter).
    const conf::t_kd_cfg_stage_row* stageByOrder(int64_t level, int64_t order) const;

    std::optional<std::string> nodeLabel(int64_t nodeId) const;
    // The label of the node counted `total` over the campaign, "0-0" when no node has that Total.
    std::string labelByTotal(int64_t total) const;
    // The next node in campaign order: the next larger id; 0 after the last node.
    int64_t nextNode(int64_t nodeId) const;
    // The first big node whose id is not smaller: where a player's current node shows on the map; 0 when
    // none is.
    int64_t bigNodeOf(int64_t curNode) const;
    // Chapters of tier 1 counted while the last cleared node's chapter is past them, or is them with the
    // node being the stage's last; 0 when nothing is cleared.
    int64_t highestClearedChapter(int64_t clrNode) const;
    // Progress targets: a node target compares the nodes' Total, a stage target the stages' Order.
    bool nodeTargetReached(int64_t targetNode, int64_t progressNode) const;
    bool stageTargetReached(int64_t targetStage, int64_t progressStage) const;

    // The world map (row 1).
    std::vector<ZoomTile> zoomTiles() const;
    std::optional<MapPoint> districtIconPos(int64_t stageId) const;
    std::optional<MapPoint> districtShadePos(int64_t stageId) const;
    // Where a district map's overlay and road animation stand (its Group entry 2); nullopt for a map
    // without one, which draws neither.
    std::optional<MapPoint> districtMapPoint(int64_t mapId) const;

private:
    const CfgMgr& cfg_;
    MissingRows missing_;
};

}  // namespace zq
