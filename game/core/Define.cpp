/*
 * Looks up rows of the constant tables and builds the keyed constant value. Lookups take plain
 * numbers or enum members and answer a miss with null, an empty view or nothing, so callers must
 * check. Returned pointers refer to static tables and stay valid.
 */
#include "game/core/Define.h"

namespace zq {

const TopFuncTypeCfg* findTopFuncTypeCfg(int item) {
    for (const auto& row : TopFuncTypeCfgTable)
        if (num(row.item) == item) return &row;
    return nullptr;
}

// Sub-tabs have gaps: tab 2 has 1, 2, 3, 11 and 13, so 4 finds nothing.
const MallCfgRow* findMallCfg(int tab, int subTab) {
    for (const auto& row : MallCfgTable)
        if (num(row.tab) == tab && row.subTab == subTab) return &row;
    return nullptr;
}

const ShopCfgRow* findShopCfg(ShopType shop) {
    for (const auto& row : ShopCfgTable)
        if (row.shop == shop) return &row;
    return nullptr;
}

// ShopTypeInMaze has no title row and yields an empty view, though findShopCfg finds it.
std::string_view shopName(ShopType shop) {
    for (const auto& row : ShopNameTable)
        if (row.shop == shop) return row.name;
    return {};
}

const TaskDispatchQualityLevel* findTaskDispatchQualityLevel(int level) {
    // Levels start at 1: level 3 reads index 2, while 0 and 7 give null.
    if (level < 1 || level > static_cast<int>(TaskDispatchQualityLevelTable.size())) return nullptr;
    return &TaskDispatchQualityLevelTable[static_cast<size_t>(level - 1)];
}

std::optional<std::string_view> kdErrorName(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(KD_ERROR_TABLE))) return std::nullopt;
    // Codes serve as indexes because enum and table expand from one list: 5 is
    // KD_ERROR_NOT_ENOUGH_GOLD.
    return KD_ERROR_TABLE[code].name;
}

Value makeWCONST() {
    Value prop = Value::record({{"FOOD", Value(1)}, {"GOLD", Value(2)}, {"WOOD", Value(3)}, {"STONE", Value(4)},
                                {"DIAMOND", Value(5)}});
    // DIAMOND is 6 here but 5 in PROP_INDEX, as EXP takes 5. NAME below follows this numbering.
    Value tid = Value::record({{"FOOD", Value(1)}, {"GOLD", Value(2)}, {"WOOD", Value(3)}, {"STONE", Value(4)},
                               {"EXP", Value(5)}, {"DIAMOND", Value(6)}});
    Value name = Value::list({Value("food"), Value("gold"), Value("wood"), Value("stone"), Value("exp"),
                              Value("diamond")});
    Value item = Value::record({{"TID", tid}, {"NAME", name}});
    Value w = Value::record({{"PROP_INDEX", prop}, {"ITEM", item}});
    return readonly(nodefault(w));
}

}  // namespace zq
