#include "game/tutorial/GuideLine.h"

#include "game/tutorial/GuideLines.h"

namespace zq {

GuideLineResult checkGuideLine(const GuideLineCheck& params) {
    GuideLines* driver = GuideLines::active();
    if (!driver) return {};
    const auto check = driver->checkGuideLine(
        GuideStepParams{params.guideLineId, params.lineOrder, params.guideEndCallback});
    if (!check) return {};
    return {.valid = check->due, .specialType = check->specialType};
}

int64_t getCurGuideSpecialType() {
    GuideLines* driver = GuideLines::active();
    return driver ? driver->getCurGuideSpecialType() : 0;
}

OptKeyValue getKeyValueFormatDataByLineIdAndOrder() {
    GuideLines* driver = GuideLines::active();
    return driver ? driver->getKeyValueFormatDataByLineIdAndOrder() : std::nullopt;
}

}  // namespace zq
