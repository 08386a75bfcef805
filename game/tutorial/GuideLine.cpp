/*
 * Passes the screens' guide calls on to the driver and gives default results without one, so
 * callers need no null test.
 */
#include "game/tutorial/GuideLine.h"

#include "game/tutorial/GuideLines.h"

namespace zq {

GuideLineResult checkGuideLine(GuideLines* driver, const GuideLineCheck& params) {
    if (!driver) return {};
    const auto check = driver->checkGuideLine(
        GuideStepParams{params.guideLineId, params.lineOrder, params.guideEndCallback});
    // Empty when a step is already playing or the line id is 0.
    if (!check) return {};
    return {.valid = check->due, .specialType = check->specialType};
}

int64_t getCurGuideSpecialType(const GuideLines* driver) {
    return driver ? driver->getCurGuideSpecialType() : 0;
}

OptKeyValue getKeyValueFormatDataByLineIdAndOrder(const GuideLines* driver) {
    return driver ? driver->getKeyValueFormatDataByLineIdAndOrder() : std::nullopt;
}

}  // namespace zq
