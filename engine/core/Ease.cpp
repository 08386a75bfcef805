/*
 * Turns linear progress into eased progress and feeds it to a wrapped action. ease() pins both
 * ends and picks a formula by type; EaseAction::update sends its progress through ease() and hands
 * the result to the inner action, which is started and stopped along with the wrapper.
 * easeTypeByName lets text select a curve. The curves keep no state between calls.
 */
#include "engine/core/Ease.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Math.h"

namespace eng {

namespace {

float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

constexpr float kBack = 1.70158f;

}  // namespace

float ease(EaseType type, float t, float param) {
    // Some formulas miss their ends without these returns: ExponentialIn at 0 would give 2^-10,
    // about 0.001.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float rate = param > 0 ? param : 2.0f;
    const float period = param > 0 ? param : 0.3f;
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::In: return std::pow(t, rate);
        case EaseType::Out: return std::pow(t, 1 / rate);
        case EaseType::InOut: {
            float u = t * 2;
            return u < 1 ? 0.5f * std::pow(u, rate) : 1.0f - 0.5f * std::pow(2 - u, rate);
        }
        case EaseType::SineIn: return 1 - std::cos(t * kPi / 2);
        case EaseType::SineOut: return std::sin(t * kPi / 2);
        case EaseType::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
        case EaseType::ExponentialIn: return std::pow(2.0f, 10 * (t - 1));
        case EaseType::ExponentialOut: return 1 - std::pow(2.0f, -10 * t);
        case EaseType::ExponentialInOut: {
            float u = t * 2;
            return u < 1 ? 0.5f * std::pow(2.0f, 10 * (u - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (u - 1)));
        }
        // Negative while t is below kBack / (kBack + 1), about 0.63; t = 0.5 gives about -0.088.
        case EaseType::BackIn: return t * t * ((kBack + 1) * t - kBack);
        case EaseType::BackOut: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case EaseType::BackInOut: {
            const float s = kBack * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case EaseType::ElasticIn: {
            // The quarter-period shift puts the sine at -1 when u is 0, so the curve arrives at 1.
            float s = period / 4, u = t - 1;
            return -std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / period);
        }
        case EaseType::ElasticOut: {
            float s = period / 4;
            return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
        }
        case EaseType::ElasticInOut: {
            float p = param > 0 ? param : 0.3f * 1.5f;
            float s = p / 4, u = t * 2 - 1;
            if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / p);
            return std::pow(2.0f, -10 * u) * std::sin((u - s) * 2 * kPi / p) * 0.5f + 1;
        }
        // Bounce-out run backwards in time and flipped, so the small bounces come first.
        case EaseType::BounceIn: return 1 - bounceOut(1 - t);
        case EaseType::BounceOut: return bounceOut(t);
        case EaseType::BounceInOut:
            return t < 0.5f ? (1 - bounceOut(1 - t * 2)) * 0.5f : bounceOut(t * 2 - 1) * 0.5f + 0.5f;
    }
    return t;
}

std::optional<EaseType> easeTypeByName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, EaseType>, 19> kNames{{
        {"linear", EaseType::Linear},
        {"in", EaseType::In},
        {"out", EaseType::Out},
        {"inOut", EaseType::InOut},
        {"sineIn", EaseType::SineIn},
        {"sineOut", EaseType::SineOut},
        {"sineInOut", EaseType::SineInOut},
        {"exponentialIn", EaseType::ExponentialIn},
        {"exponentialOut", EaseType::ExponentialOut},
        {"exponentialInOut", EaseType::ExponentialInOut},
        {"backIn", EaseType::BackIn},
        {"backOut", EaseType::BackOut},
        {"backInOut", EaseType::BackInOut},
        {"elasticIn", EaseType::ElasticIn},
        {"elasticOut", EaseType::ElasticOut},
        {"elasticInOut", EaseType::ElasticInOut},
        {"bounceIn", EaseType::BounceIn},
        {"bounceOut", EaseType::BounceOut},
        {"bounceInOut", EaseType::BounceInOut},
    }};
    // The match is exact and case-sensitive: "SineIn" yields nullopt.
    for (auto& [n, t] : kNames)
        if (n == name) return t;
    return std::nullopt;
}

std::shared_ptr<EaseAction> EaseAction::create(EaseType type, FiniteTimeActionPtr inner, float param) {
    return std::shared_ptr<EaseAction>(new EaseAction(type, std::move(inner), param));
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseAction::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

// Back and elastic curves pass values outside 0 to 1, so the inner update must extrapolate for the
// overshoot to show.
void EaseAction::update(float t) {
    if (inner_) inner_->update(ease(type_, t, param_));
}

// The inner action is cloned too, so the two copies do not share its progress. create() takes no
// tag, hence the separate copy.
ActionPtr EaseAction::clone() const {
    auto e = create(type_, inner_ ? std::static_pointer_cast<FiniteTimeAction>(inner_->clone()) : nullptr, param_);
    e->setTag(tag_);
    return e;
}

}  // namespace eng
