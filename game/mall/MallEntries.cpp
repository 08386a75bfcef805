// The mall's ways in: the investment goals that end on its timed gifts.

#include "game/mall/MallFeature.h"

namespace zq {

void registerMallEntries(FeatureRegistry& registry) {
    for (int64_t type : {330, 332})
        registry.investJumps.add({.type = type, .act = InvestJumpAct::Panel, .target = "mallGiftTime"});
}

}  // namespace zq
