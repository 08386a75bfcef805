#pragma once
// The labyrinth map screen "pillage" with what it reaches of the game beyond the panel context: the
// tutorial, the function locks, the conqueror pass, the once-a-day dot and the router. A hook left empty
// does nothing (a lock reads as shut).

#include <functional>
#include <memory>
#include <string_view>

#include "game/core/Value.h"
#include "game/ui/PanelFactory.h"

namespace zq {

class GuideLines;

struct PillageHooks {
    GuideLines* guideLines = nullptr;
    std::function<bool(int64_t funcType)> isUnlock = {};
    std::function<bool()> isConquerorOpen = {};
    // Marks the day's labyrinth dot seen (markPillageSeen over the game's settings and flag).
    std::function<void()> markSeen = {};
};
using PillageHooksPtr = std::shared_ptr<const PillageHooks>;

void registerPillagePanels(PanelFactory& panels, PillageHooksPtr hooks);

}  // namespace zq
