#pragma once
// openDiamondShop: the mall's gold-pack tab, panel mallGold with {mType = 2}; goToDiamondShop: the way there
// from a popup.

#include <span>
#include <string>
#include <string_view>

#include "game/core/Define.h"
#include "game/core/LogHook.h"
#include "game/ui/PnlMgr.h"

namespace zq {

inline void openDiamondShop(pnlMgr& panels) {
    panels.open("mallGold", PanelParams(Value::record({{"mType", Value(int64_t{2})}})));
}

// The bar on the city page, every panel above city_main closed but `keep`, then the diamond shop (a warning
// when the shop is not registered): where a "not enough diamonds" dialog sends the player.
inline void goToDiamondShop(pnlMgr& panels, const LogHook& log, std::string_view keep = {}) {
    panels.showLayerByBottomTag(static_cast<int>(BottomTag::BOTTOM_TAG_CITY));
    const std::string kept[] = {"city_main", std::string(keep)};
    panels.closeAll(false, std::span<const std::string>(kept, keep.empty() ? 1 : 2));
    if (panels.factories().find("mallGold"))
        openDiamondShop(panels);
    else
        log.warn("no diamond shop yet");
}

}  // namespace zq
