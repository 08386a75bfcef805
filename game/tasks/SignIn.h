#pragma once
// The daily sign-in rule over the login reply's attendance record: whether today's sign-in may be taken,
// whether missed days come first, and what making them up costs. No screen sends the sign-in yet; the
// rule is what a sign-in screen would ask.

#include <cstdint>
#include <optional>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

struct SignCheck {
    bool allowed = false;
    KdError code = KdError::KD_ERROR_NONE;
    bool operator==(const SignCheck&) const = default;
};

// Never signed in (rounds 0): allowed; missed days waiting: refused, they come first; else allowed from
// tick_time on.
SignCheck isCanSign_daily(const RuleContext& ctx);
// Missed days wait to be made up (rounds above 0 and tick_lost above 0).
bool isNeedSupplementSign(const RuleContext& ctx);
// Make-up days given free; none are.
constexpr int64_t getRemainFreeSupplementDays() {
    return 0;
}
// -1 no make-up needed, 0 free, else the price of one day times tick_lost; nullopt while the day's price
// cannot be read, so the make-up is unpurchasable rather than free.
std::optional<int64_t> getSupplementSignCost(const RuleContext& ctx);
// Refused when no make-up is needed, when its price cannot be read (KD_ERROR_DEFAULT) or when the
// player's diamonds fall short of the cost.
SignCheck isCanSign_supplement(const RuleContext& ctx);

}  // namespace zq
