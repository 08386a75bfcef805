#include "game/ui/LoadingBarEx.h"

#include <memory>
#include <optional>

namespace zq {

namespace {

// The bar's own timer: it runs only while the bar is on screen and goes with the bar.
void startWatch(eng::LoadingBar& bar, const std::shared_ptr<std::optional<float>>& shown) {
    eng::LoadingBar* b = &bar;
    bar.schedule(
        [b, shown](float) {
            if (*shown == b->getPercent()) return;
            *shown = b->getPercent();
            LoadingBarEx::placeTip(*b);
        },
        {.interval = LoadingBarEx::kCheckInterval});
}

}  // namespace

eng::LoadingBar& LoadingBarEx::extend(eng::LoadingBar& bar) {
    // The percent the tip was last placed for; a fresh entry places it at once.
    auto shown = std::make_shared<std::optional<float>>();
    bar.setNodeEventHandler([shown](eng::Node& node, eng::NodeEvent e) {
        if (e == eng::NodeEvent::Enter) {
            shown->reset();
            startWatch(static_cast<eng::LoadingBar&>(node), shown);
        }
    });
    if (bar.isRunning()) startWatch(bar, shown);
    return bar;
}

void LoadingBarEx::placeTip(eng::LoadingBar& bar) {
    eng::Node* tip = bar.getChildByTag(kTipTag);
    if (!tip) return;
    const float percent = bar.getPercent();
    const eng::Size size = bar.getContentSize();
    const float filled = size.width * percent / 100;
    const float x = bar.getDirection() == eng::LoadingBarDirection::Left ? filled : size.width - filled;
    tip->setPosition(x, size.height / 2);
    tip->setScale(percent < 20 ? percent / 20 : 1);
    tip->setVisible(percent < 100);
}

}  // namespace zq
