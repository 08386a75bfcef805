/*
 * Looks up each button by name, skips names the panel lacks, and replaces the title with its
 * translation in place.
 */
#include "game/growth/GrowthLabels.h"

#include "engine/ui/Button.h"

namespace zq {

void translateButtonTitles(const PanelContext& ctx, Panel& panel,
                           std::initializer_list<std::string_view> buttons) {
    for (std::string_view name : buttons)
        if (auto* button = panel.bind<eng::Button>(name))
            button->setTitleText(ctx.text.lan(button->getTitleText()));
}

}  // namespace zq
