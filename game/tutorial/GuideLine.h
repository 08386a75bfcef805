#pragma once
// The tutorial driver's checks and readers as screens call them with the driver of their context
// (PanelContext::guideLines); without one no step is due, the special type is 0 and there is no progress
// to report.

#include <cstdint>
#include <functional>
#include <optional>

#include "game/net/api/ApiCall.h"
#include "game/tutorial/GuideLines.h"

namespace zq {

// The union trigger line (GUIDE_LINE_TRIGGER_UINON): its steps 5 (naming in the union list), 6 (rename
// popup opened) and 7 (rename popup closed) concern the rename popup.
// The special type of a step during which the rename popup may not be dismissed.
inline constexpr int64_t kGuideSpecialNoDismiss = 12;

struct GuideLineCheck {
    int64_t guideLineId = 0;
    int64_t lineOrder = 0;
    std::function<void()> guideEndCallback = {};
};
struct GuideLineResult {
    bool valid = false;
    int64_t specialType = 0;
};

GuideLineResult checkGuideLine(GuideLines* driver, const GuideLineCheck& params);
int64_t getCurGuideSpecialType(const GuideLines* driver);
OptKeyValue getKeyValueFormatDataByLineIdAndOrder(const GuideLines* driver);

}  // namespace zq
