#pragma once
// Easing: curves that reshape an interval action's progress, and the action that applies one.
//
// Every curve maps 0 to 0 and 1 to 1 exactly, so an eased action still ends on its end value. Back and
// elastic curves overshoot in between. `rate` is the exponent of In/Out/InOut, `period` that of the
// elastic curves (0.3 when not given).

#include <optional>
#include <string_view>

#include "engine/core/Action.h"

namespace eng {

enum class EaseType {
    Linear,
    In, Out, InOut,  // power curves with a rate
    SineIn, SineOut, SineInOut,
    ExponentialIn, ExponentialOut, ExponentialInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
};

// param: the rate for In/Out/InOut (default 2), the period for the elastic curves (default 0.3).
float ease(EaseType type, float t, float param = 0);
// "sineIn", "exponentialOut", "backInOut" ... (the type's name with a lower-case first letter).
std::optional<EaseType> easeTypeByName(std::string_view name);

class EaseAction final : public ActionInterval {
public:
    static std::shared_ptr<EaseAction> create(EaseType type, FiniteTimeActionPtr inner, float param = 0);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionPtr clone() const override;
    EaseType getType() const { return type_; }

private:
    EaseAction(EaseType type, FiniteTimeActionPtr inner, float param)
        : ActionInterval(inner ? inner->getDuration() : 0), type_(type), inner_(std::move(inner)), param_(param) {}
    EaseType type_;
    FiniteTimeActionPtr inner_;
    float param_;
};

// Shorthand: easeAction(EaseType::ExponentialOut, MoveTo::create(...)).
inline std::shared_ptr<EaseAction> easeAction(EaseType type, FiniteTimeActionPtr inner, float param = 0) {
    return EaseAction::create(type, std::move(inner), param);
}

}  // namespace eng
