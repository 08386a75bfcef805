/*
 * Decides what the bag offers for an item, how many can be composed, used or sold at once, and
 * which gifts an idle-time item yields. The free functions work only on the row they are given,
 * while ItemCfg looks rows up and reports missing ones.
 */
#include "game/config/ItemCfg.h"

#include <algorithm>

#include "game/config/StageCfg.h"

namespace zq {

BagAction bagAction(const conf::t_kd_cfg_props_row& item, int64_t tab) {
    // The tab is tested before the item type, so everything on the fragment tab composes.
    if (tab == kBagTabFragment) return BagAction::Compose;
    if (item.Type == kItemTypeFactionPick) return BagAction::FactionPick;
    if (item.Type == kItemTypeHeroChoice) return BagAction::HeroChoice;
    return item.Use > 0 ? BagAction::BatchUse : BagAction::Tip;
}

int64_t composeCap(const conf::t_kd_cfg_props_row& item, int64_t owned) {
    if (item.Param3 <= 0 || owned <= 0) return 0;
    const int64_t byOwned = owned / item.Param3;
    // Both limits are in whole compositions. With Param3 30 and Use 100, owning 250 gives min(8,
    // 3) = 3. A Use below Param3 divides to 0 and sets no limit.
    const int64_t byUse = item.Use / item.Param3;
    return byUse > 0 ? std::min(byOwned, byUse) : byOwned;
}

int64_t useCap(const conf::t_kd_cfg_props_row& item, int64_t owned) {
    // The inner max keeps the upper bound at 0 or more, since std::clamp is undefined when the
    // bounds cross.
    return std::clamp<int64_t>(owned, 0, std::max<int64_t>(item.Use, 0));
}

int64_t sellCap(const conf::t_kd_cfg_props_row& item, int64_t owned) {
    const int64_t n = std::max<int64_t>(owned, 0);
    // Unlike Use in useCap, a SellNo of 0 or less means no limit.
    return item.SellNo > 0 ? std::min(n, item.SellNo) : n;
}

ItemCfg::ItemCfg(const CfgMgr& cfg, LogHook log) : cfg_(cfg), missing_(std::move(log)) {}

const conf::t_kd_cfg_props_row* ItemCfg::item(int64_t id) const {
    const auto* r = cfg_.get_t_kd_cfg_props_by(id);
    if (!r) missing_.report("t_kd_cfg_props", id);
    return r;
}

std::optional<int64_t> ItemCfg::toastItemId(int64_t code) {
    if (code < kItemResultCodeBase) return std::nullopt;
    return code - kItemResultCodeBase;
}

std::optional<int64_t> ItemCfg::toastItemName(int64_t code) const {
    const auto id = toastItemId(code);
    if (!id) return std::nullopt;
    const auto* r = item(*id);
    if (!r) return std::nullopt;
    return r->Name;
}

GiftList ItemCfg::idleItemGifts(const conf::t_kd_cfg_props_row& item, int64_t curNode) const {
    if (item.Type != kItemTypeIdleTime) return {};
    const auto* node = cfg_.get_t_kd_cfg_stage_point_by(curNode);
    if (!node) {
        // Node 0 yields no gifts without a report; another node without a row is reported.
        if (curNode != 0) missing_.report("t_kd_cfg_stage_point", curNode);
        return {};
    }
    return idleTimeGifts(*node, item.Param1, item.Param2);
}

}  // namespace zq
