#include "game/tutorial/GuideLine.h"

namespace zq {

GuideLineResult checkGuideLine(const GuideLineCheck&) {
    return {};
}

int64_t getCurGuideSpecialType() {
    return 0;
}

OptKeyValue getKeyValueFormatDataByLineIdAndOrder() {
    return std::nullopt;
}

}  // namespace zq
