/*
 * Decides from the stored attendance fields whether a sign-in may be taken and what missed days
 * cost. The supplement check builds on the cost, whose -1 and empty results are told apart from a
 * real price before diamonds are compared.
 */
#include "game/tasks/SignIn.h"

#include "game/data/DataViews.h"

namespace zq {

namespace {

int64_t attendance(const RuleContext& ctx, std::string_view field) {
    const Value* v = ctx.store.peek("attendance", field);
    return v ? v->asInt(0) : 0;
}

}  // namespace

SignCheck isCanSign_daily(const RuleContext& ctx) {
    // Tested first, so a tick_lost left beside rounds 0 does not block the first sign-in. A
    // missing rounds field reads as 0 and lands here too.
    if (attendance(ctx, "rounds") == 0) return {true, KdError::KD_ERROR_NONE};
    if (attendance(ctx, "tick_lost") > 0) return {false, KdError::KD_ERROR_NEED_SUPPLEMENT_SIGN};
    if (ctx.now() >= static_cast<double>(attendance(ctx, "tick_time"))) return {true, KdError::KD_ERROR_NONE};
    return {false, KdError::KD_ERROR_NOT_ENOUGH_TIME};
}

bool isNeedSupplementSign(const RuleContext& ctx) {
    return attendance(ctx, "rounds") != 0 && attendance(ctx, "tick_lost") > 0;
}

std::optional<int64_t> getSupplementSignCost(const RuleContext& ctx) {
    if (!isNeedSupplementSign(ctx)) return -1;
    const int64_t lost = attendance(ctx, "tick_lost");
    if (getRemainFreeSupplementDays() >= lost) return 0;
    const std::optional<int64_t> price = ctx.prices.published().Supplement_Sign_Cost;
    if (!price) return std::nullopt;
    // A price of 20 with 3 days lost costs 60.
    return *price * lost;
}

SignCheck isCanSign_supplement(const RuleContext& ctx) {
    const std::optional<int64_t> cost = getSupplementSignCost(ctx);
    if (!cost) return {false, KdError::KD_ERROR_DEFAULT};
    if (*cost == -1) return {false, KdError::KD_ERROR_NOT_NEED_SUPPLEMENT_SIGN};
    if (*cost == 0 || getUserDiamond(ctx.store) >= *cost) return {true, KdError::KD_ERROR_NONE};
    return {false, KdError::KD_ERROR_NOT_ENOUGH_DIAMOND};
}

}  // namespace zq
