#pragma once
// A standard cell built once into a reward or goods slot, for screens that fill slots from the item and
// head templates.

#include <string_view>

#include "engine/ui/Widget.h"
#include "game/ui/PanelContext.h"

namespace zq {

// A standard cell (template "bagItem" root nodeBagBg, or "headBag01" root pnl01_headBag01) built under
// `slot` once and named `name`, centred and scaled; the existing one on later calls.
eng::Widget* slotCell(const PanelContext& ctx, eng::Node* slot, std::string_view templ, std::string_view root,
                      std::string_view name, float scale);

}  // namespace zq
