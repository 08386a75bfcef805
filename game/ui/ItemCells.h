#pragma once
// Item cells: the fillers that put anything the player can own, get or pay (an item and its count,
// diamonds, points, a hero reward, a piece of equipment with its stars, an empty equipment slot) into a
// cell built from the item templates, and the thin variants that add one overlay each. Like the head
// cells (HeroCells.h) they bind the cell once and only set named children; a missing cell is ignored.
//
//   Template        Cell root    Filler
//   "bagItem"       nodeBagBg    fillItemCell
//   "bagItemBase"   nodeBagBg    fillEquipCell
//   "bagCkOn"       pnl01        fillCheckableItemCell
//
// Icon and frame quality by gift category: 1 the item's picture and Quality; 2, 3, 4, 10 the named images
// "DiamondIcon", "PlayerExpIcon", "VipPointIcon", "MedalPointIcon"; 5 the hero's head; 8 equipment (below);
// 11 to 13 what the shared gift check gives (nothing: unchanged); 21 and 100 their fixed pictures in a
// quality 7 frame; any other category leaves the icon. The count shows in comma groups for diamonds and
// the unit form otherwise; a count of 0 hides it.
//
// Rows left open by the rules: an item without a row shows the fallback icon 320000 in the plainest
// frame; equipment without a row, or an equipment number that "my_equip" does not hold, shows the empty
// slot of its part with no stars.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/core/Gift.h"
#include "game/ui/CellEnv.h"

namespace zq {

inline constexpr int64_t kEquipTypeWeapon = 1;  // EquipTypeWQ

struct ItemParams {
    std::optional<Gift> gift = std::nullopt;  // its category, id and count replace cat, itemId, showNum
    int64_t cat = 1;
    int64_t itemId = 0;                             // hero id for category 5, equipment id for 8
    std::optional<int64_t> showNum = std::nullopt;  // default: the count held (items)
    bool isShowNum = false;
    bool isTouchEnabled = false;
    bool isRedShowPoint = false;
    bool isShowUnloadBtn = false;  // the unload button, and the count as selected/total
    int64_t selectNum = 0;
    std::optional<int64_t> equipUUID = std::nullopt;  // a number of "my_equip", for the stars
    std::optional<int64_t> equipGid = std::nullopt;   // 0 an empty equipment slot
    std::optional<int64_t> equipLevel = std::nullopt;
    int64_t equipType = kEquipTypeWeapon;  // the empty slot's part
    std::optional<int64_t> showStarVal = std::nullopt;
    eng::Text* lblNumber = nullptr;   // default nodeNum
    std::string csdName = "bagItem";  // or "bagItem2": the count box and level mark are left alone
    // The variants' overlays.
    bool showRed = false;
    bool isShowDiscountNum = false;
    int64_t numDiscountNum = 0;
    bool isSelected = false;
    bool isShowAdd = false;
    bool isTaken = false;
    bool isUnlock = false;
    bool isCanGet = false;
    bool isShowEffect = false;
    bool isReceived = false;
};

void fillItemCell(const CellEnv& env, eng::Node* cell, const std::optional<ItemParams>& params);

struct EquipCellParams {
    int64_t equipId = 0;
    int64_t equipUUID = 0;  // for the stars, and for the id when equipId is 0
    bool isTouchEnabled = false;
    bool isShowNum = false;  // the base box nodeStarBox
    std::optional<int64_t> showStarVal = std::nullopt;
    int64_t equipType = kEquipTypeWeapon;
    bool isShowUnloadBtn = false;
};
void fillEquipCell(const CellEnv& env, eng::Node* cell, const EquipCellParams& params);

void fillBareItemCell(const CellEnv& env, eng::Node* cell, ItemParams params);
// The red point redPoint (showRed) and the discount badge pnlDiscount / lblDiscountNum ("20%").
void fillDiscountItemCell(const CellEnv& env, eng::Node* cell, const ItemParams& params);
void fillCheckableItemCell(const CellEnv& env, eng::Node* cell, const ItemParams& params);
void fillEquipSlotCell(const CellEnv& env, eng::Node* cell, const ItemParams& params);
// A hero gift in the nested head cell nodeHeadBag01 (level = showNum), anything else as an item with the
// count in lblNumber_d.
void fillSmallRewardCell(const CellEnv& env, eng::Node* cell, ItemParams params);
// Taken shade pnlTaken_c, lock shade pnlLock_c (shown unless isUnlock), item nodeBagItem2_c, glow imgLight_c.
void fillMedalRewardCell(const CellEnv& env, eng::Node* cell, const ItemParams& params);

struct WheelSlotParams {
    int64_t picId = 0;
    int64_t quality = 0;
    int64_t showNum = 0;
    int64_t cat = 0;
};
void fillWheelSlotCell(const CellEnv& env, eng::Node* cell, const WheelSlotParams& params);
void fillGlowingItemCell(const CellEnv& env, eng::Node* cell, const ItemParams& params);
void fillSignInItemCell(const CellEnv& env, eng::Node* cell, const ItemParams& params);

struct ShopGoodsParams {
    Gift bonus = {};
    Gift price = {};
    std::optional<int64_t> discount = std::nullopt;
};
void fillShopGoodsCell(const CellEnv& env, eng::Node* cell, const ShopGoodsParams& params);
// A reward row of template "getPropItem" (root pnl01_i): icon imgIcon_i, count lblNum_i. A hero gift
// shows the hero's head.
void fillRewardRow(const CellEnv& env, eng::Node* cell, const ItemParams& params);

// The count text of an item cell: the gift's format, or "selected/total" with the unload button.
std::string itemCountText(int64_t count, const Gift& gift, bool isShowUnloadBtn, int64_t selectNum);

}  // namespace zq
