#pragma once
// The tutorial's rules, pure over the catalogue and the store: the kinds of guide line, the step rows, the
// progress records the server keeps, whether a step may run now, and the measures of the tip bubble.
//
// Sections
//   Lines and kinds    the line ids screens start, the kind a line id decides
//   Step rows          a step's row through the line index
//   Progress           the key-value records (category, key, value) per kind, reading and writing the copy
//   Validity           isValidGuideStep and the soft-line reset
//   Tip bubble         which side of the hand and how large
//
// Progress lives in the store's "userKeyValue" (category -> key -> value): category 0 key 1 holds the one
// main record, line x 1000 + step; category 1 one record per other line, key the line, value the step.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/data/RuleContext.h"
#include "game/net/api/ApiCall.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// Lines and kinds
// ---------------------------------------------------------------------------------------------------------

inline constexpr int64_t MainGuideLineMaxId = 500000;
inline constexpr int64_t SoftGuideLineMaxId = 1000000;
inline constexpr int64_t MainGuideLineType = 1;
inline constexpr int64_t SoftGuideLineType = 2;
inline constexpr int64_t TriggerGuideLineType = 3;

inline constexpr int64_t GUIDE_LINE_HERO_1 = 14000;
inline constexpr int64_t GUIDE_LINE_SOFT_BATTLE = 501000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_SUMMON_WISH = 9053000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_MERCENARY = 9054000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_MATCH = 9055000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_HERO_TRY_TEST = 9059000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_SLG_BATTLE_DEFEAT = 9001500;
inline constexpr int64_t GUIDE_LINE_TRIGGER_MANOR_LEVY = 9003000;

// Special types screens act on while the step is current.
inline constexpr int64_t kGuideSpecialFixedSlot = 13;  // formation: drop only on slot 4, no taking out

// Step types.
inline constexpr int64_t kGuideTypeDialog = 1;
inline constexpr int64_t kGuideTypeNothing = 2;
inline constexpr int64_t kGuideTypeHand = 3;
inline constexpr int64_t kGuideTypeTwoHands = 100;

int64_t getGuideLineType(int64_t guideLineId);
inline bool isSoftGuideLine(int64_t line) {
    return getGuideLineType(line) == SoftGuideLineType;
}

// ---------------------------------------------------------------------------------------------------------
// Step rows
// ---------------------------------------------------------------------------------------------------------

// The row id of (line, step) through the line index; 0 when the line or the step has none.
int64_t getGuideIdByLineAndOrder(const CfgMgr& cfg, int64_t line, int64_t order);
// The step's row, or null.
const conf::t_kd_cfg_guide_row* guideStepRow(const CfgMgr& cfg, int64_t line, int64_t order);
const conf::t_kd_cfg_guide_row* guideStepRow(const RuleContext& ctx, int64_t line, int64_t order);

// ---------------------------------------------------------------------------------------------------------
// Progress
// ---------------------------------------------------------------------------------------------------------

// The one record of (line, step): {0, 1, line x 1000 + step} for a main line, {1, line, step} otherwise;
// none for no step (0) and for a soft line, which the server never learns of.
OptKeyValue guideKeyValue(int64_t line, int64_t order);
// (last step, line) stored for the line: a soft or trigger line its own (0 when none, and the line); a main
// line, or none given (0), the main record decoded, (0, 0) when there is none.
std::pair<int64_t, int64_t> getLastGuideLinePro(const dataMgr& store, int64_t guideLineId = 0);
// Writes the records into the copy, without firing subscriptions.
void writeGuideProgress(dataMgr& store, const KeyValueList& records);
// The analytics text of a step: "11000,1,6,1" for step 6 of line 11000.
std::string guideStepEventText(int64_t line, int64_t order);

// ---------------------------------------------------------------------------------------------------------
// Validity
// ---------------------------------------------------------------------------------------------------------

struct GuideGates {
    bool isOpenGuide = true;
    // Set while a soft line's later steps may run (its step 1 showed and nothing else came between).
    bool softLineFlag = false;
};

// For a soft line: its local record becomes step 1; nothing for any other line.
void resetSoftGuideLineData(dataMgr& store, int64_t guideLineId);
// Whether step `order` of `line` may run now: the switch, the row, its stage and function gates, then the
// rule of the line's kind over the stored progress. Testing step 1 of a soft line resets that line.
bool isValidGuideStep(const RuleContext& ctx, const GuideGates& gates, int64_t line, int64_t order);

// ---------------------------------------------------------------------------------------------------------
// Tip bubble
// ---------------------------------------------------------------------------------------------------------

inline constexpr float kGuideTipsWrapWidth = 220;

struct TipBubbleLayout {
    bool right = true;   // the right bubble, else the left one
    float x = 0, y = 0;  // in the hand panel's space
    float width = 0, height = 0;
};
// The hand's world x decides the side (the right bubble up to the middle of the design width); the size
// comes from the text's single-line width and, for a text wider than the wrap, its wrapped size.
TipBubbleLayout tipBubbleLayout(float handWorldX, int64_t offsetX, int64_t offsetY, float naturalWidth,
                                float wrappedWidth, float wrappedHeight);

}  // namespace zq
