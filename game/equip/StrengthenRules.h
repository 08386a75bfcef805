#pragma once
// The strengthening screen's rules: the material list, the level preview of a choice, the one-key fill
// and the request lists of a confirm.
//
// A piece rises a level when its stored points reach the level row's Cost; every chosen point costs 100
// gold. Materials are strengthen-point items (Param1 points a unit) and spare pieces (their level row's
// Recycle plus their own stored points).

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/RuleContext.h"
#include "game/rules/EquipRules.h"

namespace zq {

inline constexpr int64_t kStrengthenGoldPerPoint = 100;

struct StrengthenMaterial {
    bool isItem = false;
    int64_t itemId = 0;          // items
    int64_t order = 0;           // items: the props Order
    SpareEquipGroup group = {};  // spare pieces
    int64_t available = 0;       // count held, or pieces in the group
    int64_t pointsPerUnit = 0;
    int64_t selectNum = 0;
    bool isShowUnloadBtn() const { return selectNum > 0; }
};

// Items first, the highest Order first; then spare groups by quality, gid, level and points, ascending.
// A material worth no points (gold is a strengthen-kind item of Param1 0) is not listed.
std::vector<StrengthenMaterial> strengthenMaterials(const RuleContext& ctx);

// Points chosen over the list.
int64_t chosenPoints(const std::vector<StrengthenMaterial>& materials);

struct StrengthenPiece {
    int64_t level = 0;  // L0
    int64_t point = 0;  // p0
    int64_t maxLev = 0;
    int64_t quality = 0;
};
// The piece's values from the popup's record {gid, equipStar, equipPoint}; maxLev 0 without a row.
StrengthenPiece strengthenPiece(const RuleContext& ctx, int64_t gid, int64_t equipStar, int64_t equipPoint);

enum class PreviewState { Part, Exact, Top };

struct StrengthenPreview {
    PreviewState state = PreviewState::Top;
    int64_t at = 0;     // the level the walk stopped at (Part, Exact)
    int64_t rest = 0;   // points toward the next level (Part)
    int64_t cost = 0;   // Cost of that level
    int64_t level = 0;  // the previewed level
    bool full = false;  // nothing more may be chosen
    std::string left = {}, right = {}, bar = {};
    int percent = 0;
};
// The preview of `chosen` points over the piece. A level row missing on the way stops the walk there
// (logged) with the choice full, so no point goes toward a level that cannot be reached.
StrengthenPreview strengthenPreview(const RuleContext& ctx, const StrengthenPiece& piece, int64_t chosen);

// "强化等级:3", "未强化" for level 0.
std::string strengthenLevelText(const RuleContext& ctx, int64_t level);

enum class FillResult { Filled, AtMax, Short, Full };
// Adds units toward the level after the one the current choice reaches, never past MaxLev.
FillResult oneKeyFill(const RuleContext& ctx, const StrengthenPiece& piece,
                      std::vector<StrengthenMaterial>& materials);

// The confirm's request lists: {item, units} and the first chosen seqnos of each group.
struct StrengthenRequest {
    std::vector<std::pair<int64_t, int64_t>> items;
    std::vector<int64_t> pieces;
    bool empty() const { return items.empty() && pieces.empty(); }
};
StrengthenRequest strengthenRequest(const std::vector<StrengthenMaterial>& materials);

}  // namespace zq
