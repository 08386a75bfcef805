#pragma once
// Labels the star-up and dismiss pages share: the button titles their layouts write in the source language
// (a button's title is not translated when its layout is bound). Their faction tabs are named by
// game/ui/FactionTabs.h.

#include <initializer_list>
#include <string_view>

#include "game/ui/FactionTabs.h"
#include "game/ui/Panel.h"

namespace zq {

// Translates the titles of the panel's buttons of those names.
void translateButtonTitles(const PanelContext& ctx, Panel& panel,
                           std::initializer_list<std::string_view> buttons);

}  // namespace zq
