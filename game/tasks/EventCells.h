#pragma once
// What the event screens' list cells share: a cell layout is loaded outside the panel's binding, so its
// fixed texts are looked up here as the binding looks up the panel's own.

#include <initializer_list>
#include <string_view>

#include "engine/ui/Text.h"
#include "game/ui/PanelContext.h"

namespace zq {

inline void translateTexts(const PanelContext& ctx, eng::Node& item,
                           std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        if (auto* label = dynamic_cast<eng::Text*>(item.findChildByName(name)))
            label->setString(ctx.text.lan(label->getString()));
}

}  // namespace zq
