#pragma once
// Items, from t_kd_cfg_props: what the bag does with an item, composing and selling caps, what an
// idle-time item gives, and the item named by an error code.
//
// Sections
//   Kinds and tabs   the item kinds and bag tabs with a client rule
//   Bag rules        bagAction, composeCap, useCap, sellCap
//   ItemCfg          the rows: item lookups, error-toast items, idle-time item output

#include <cstdint>
#include <optional>

#include "game/config/CfgMgr.h"
#include "game/config/MissingRows.h"
#include "game/core/Gift.h"
#include "game/core/LogHook.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Kinds and tabs
// ---------------------------------------------------------------------------------------------------------

inline constexpr int64_t kItemTypeIdleTime = 14;     // gives idle income of the current node
inline constexpr int64_t kItemTypeFactionPick = 19;  // opens the faction choice of the summon screens
inline constexpr int64_t kItemTypeHeroChoice = 20;   // opens the free hero choice

inline constexpr int64_t kBagTabFragment = 21;
inline constexpr int64_t kBagTabEquip = 22;  // filled from owned equipment, never from items
inline constexpr int64_t kBagTabConsumable = 24;

// Param2 of an idle-time item that gives all three idle resources.
inline constexpr int64_t kIdleAllResources = 19;

// Result codes from here up name an item (code - 100000) in their toast.
inline constexpr int64_t kItemResultCodeBase = 100000;

// ---------------------------------------------------------------------------------------------------------
// Bag rules
// ---------------------------------------------------------------------------------------------------------

enum class BagAction {
    Tip,          // only the item's tip
    Compose,      // fragment composing
    FactionPick,  // the faction choice of the summon screens, instead of a use request
    HeroChoice,   // the free hero choice, instead of a use request
    BatchUse,     // the use popup with a count
};

// What a tap on the item does in bag tab `tab`: the fragment tab always composes; elsewhere kinds 19
// and 20 open their choice, an item with Use above 0 is used in a batch, any other shows its tip.
BagAction bagAction(const conf::t_kd_cfg_props_row& item, int64_t tab);

// Heroes composed at once from `owned` fragments: floor(owned / Param3), capped at floor(Use / Param3)
// when that is above 0; 0 for a row without Param3.
int64_t composeCap(const conf::t_kd_cfg_props_row& item, int64_t owned);
// Items used at once: the owned count up to Use.
int64_t useCap(const conf::t_kd_cfg_props_row& item, int64_t owned);
// Items sold at once: the owned count up to SellNo (0 = no cap).
int64_t sellCap(const conf::t_kd_cfg_props_row& item, int64_t owned);

// ---------------------------------------------------------------------------------------------------------
// ItemCfg
// ---------------------------------------------------------------------------------------------------------

class ItemCfg {
public:
    explicit ItemCfg(const CfgMgr& cfg, LogHook log = {});

    // The item's row; nullptr (reported once) when the table has none.
    const conf::t_kd_cfg_props_row* item(int64_t id) const;
    // The item an error code names (code - 100000), for codes from 100000 up.
    static std::optional<int64_t> toastItemId(int64_t code);
    // The text id of that item's name; nullopt when the code names no item or the item has no row.
    std::optional<int64_t> toastItemName(int64_t code) const;

    // What an idle-time item (kind 14) worth Param1 seconds gives from the current node: items 1001,
    // 1002 and 1003 as its Param2 names them (19 all three). Empty for another kind or without the node.
    GiftList idleItemGifts(const conf::t_kd_cfg_props_row& item, int64_t curNode) const;

private:
    const CfgMgr& cfg_;
    MissingRows missing_;
};

}  // namespace zq
