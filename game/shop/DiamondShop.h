#pragma once
// openDiamondShop: the mall's gold-pack tab, panel mallGold with {mType = 2}.

#include "game/ui/PnlMgr.h"

namespace zq {

inline void openDiamondShop(pnlMgr& panels) {
    panels.open("mallGold", PanelParams(Value::record({{"mType", Value(int64_t{2})}})));
}

}  // namespace zq
