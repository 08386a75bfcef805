#include "game/ui/TouchFuncs.h"

#include <cmath>
#include <memory>

namespace zq {

void touch(eng::Widget* ui, TouchFun fun, TouchParams params, GSound* sound) {
    if (!ui) return;
    ui->setTouchEnabled(true);
    if (!fun) return;
    // The rest scale recorded at the press, restored at the end.
    auto rest = std::make_shared<std::optional<eng::Vec2>>();
    ui->addTouchEventListener([fun = std::move(fun), params = std::move(params), sound, rest](
                                  eng::Widget& sender, eng::TouchEventType type) {
        bool doaction = false;
        switch (type) {
            case eng::TouchEventType::Began:
                *rest = eng::Vec2{sender.getScaleX(), sender.getScaleY()};
                if (params.scale != 0)
                    sender.setScale(rest->value().x + params.scale, rest->value().y + params.scale);
                break;
            case eng::TouchEventType::Moved:
                break;
            case eng::TouchEventType::Ended:
            case eng::TouchEventType::Canceled: {
                if (type == eng::TouchEventType::Ended) {
                    doaction = true;
                } else {
                    const eng::Vec2 from = sender.getTouchBeganPosition();
                    const eng::Vec2 to = sender.getTouchEndPosition();
                    doaction = std::fabs(to.x - from.x) <= kTouchCancelTolerance &&
                               std::fabs(to.y - from.y) <= kTouchCancelTolerance;
                }
                if (params.scale != 0 && rest->has_value()) sender.setScale(rest->value().x, rest->value().y);
                rest->reset();
                break;
            }
        }
        if (!doaction && !params.all) return;
        if (sound && !params.effect.empty() && params.effect != "0") sound->playEffect(Value(params.effect));
        fun(sender, type, doaction);
    });
}

}  // namespace zq
