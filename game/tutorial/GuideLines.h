#pragma once
// GuideLines: the tutorial driver, the one entry through which every screen runs a step. A screen checks a
// step (line, step number); when the validity rule allows it and no step is on screen, the step becomes
// current and goes to the highlight overlay. The screen that owns the step's target ends it with
// closeGuideTips, which records the progress into the store's copy (and sends it when the row says so) and
// removes the overlay.
//
// The driver holds the only tutorial state in memory: the current step, the playing flag (a hold on
// GuideAnimState, which the back key reads), the soft-line flag and the overlay's live stencil. Each Game
// owns its driver; the free functions of GuideLine.h and GuideTips.h take the driver they act on.
//
// Sections
//   GUIDE_LINE_TRIGGER_*   the lines other screens start by number
//   GuideStepParams        what a screen passes with a check
//   GuideHooks, GuideStories, StreetGuide   what the driver asks of the tutorial and the street map
//   GuideLines             the driver

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Node.h"
#include "game/core/OwnerHandle.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/net/api/ApiCall.h"
#include "game/tutorial/GuideAnim.h"
#include "game/tutorial/GuideRules.h"

namespace zq {

inline constexpr int64_t GUIDE_LINE_TRIGGER_SUMMON = 9011000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_PILLAGE = 9011500;
inline constexpr int64_t GUIDE_LINE_TRIGGER_TOWER = 9012000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_UINON = 9013000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_ARENA = 9014000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_CAMP = 9015000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_DISPATCH = 9016000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_TURNTABLE_NOMAL = 9016500;
inline constexpr int64_t GUIDE_LINE_TRIGGER_RANK = 9017000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_TRAIN = 9018000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_TURNTABLE_HARD = 9020000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_HERO_COMPOSE = 9051000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_HERO_DECOMPOSE = 9052000;
inline constexpr int64_t GUIDE_LINE_TRIGGER_HERO_JIYINBUZU = 9057000;
// Started when a hero level-up is refused for lack of gold; step 4 points at a gold item in the bag.
inline constexpr int64_t GUIDE_LINE_TRIGGER_HERO_MEIJINBUZU = 9058000;

// What a screen passes with a check, handed on to the overlay unchanged.
struct GuideStepParams {
    int64_t guideLineId = 0;
    int64_t lineOrder = 0;
    // Run by the overlay after a dialogue step has ended and been recorded.
    std::function<void()> guideEndCallback = {};
    // A ready first target in place of the target table's; empty: the table's.
    eng::WeakNode targetNode1 = {};
};

// The step rows of the catalogue by line and step number, as one driver indexes them on first use.
using GuideStepRows =
    std::unordered_map<int64_t, std::unordered_map<int64_t, const conf::t_kd_cfg_guide_row*>>;

// What the driver drives, implemented by the tutorial's wiring (Tutorial).
class GuideHooks {
public:
    virtual ~GuideHooks() = default;
    // The overlay: shows the step (sets the playing flag).
    virtual void showGuideTips(const GuideStepParams& params) = 0;
    // Removes the running scene's "guideLayer".
    virtual void removeOverlay() = 0;
    // "ReqUserKeyValue"; not awaited.
    virtual void sendKeyValue(KeyValueList list) = 0;
    // The analytics bridge's step event.
    virtual void recordNewTaskEvent(const std::string& text) = 0;
};

// The dialogue player, which the story triggers and the dialogue steps share (Tutorial).
class GuideStories {
public:
    virtual ~GuideStories() = default;
    // Plays the story; the callback runs after its last row closed.
    virtual void execStory(int64_t storyId, std::function<void()> dialogEndCallback) = 0;
    // The per-user played flag.
    virtual bool isStoryPlayed(int64_t storyId) const = 0;
};

// The city map's guide entry, which the game gives the tutorial (TutorialHost).
class StreetGuide {
public:
    virtual ~StreetGuide() = default;
    // Shows a street step's hand on the running scene's city map: {isForce, guideData: {guideCfgData},
    // streetGid}; nothing without a city map.
    virtual void showForGuide(const Value& params) = 0;
};

class GuideLines {
public:
    // The rules outlive the driver; without them no step is valid.
    explicit GuideLines(GuideAnimState& anim, const RuleContext* rules = nullptr);
    GuideLines(const GuideLines&) = delete;
    GuideLines& operator=(const GuideLines&) = delete;

    struct Check {
        bool due = false;
        int64_t specialType = 0;
    };
    // Nothing while a step plays or for line 0; else whether the step may run. With isNeedExec a valid
    // step runs at once and the check carries its special type; a test-only check carries 0.
    std::optional<Check> checkGuideLine(GuideStepParams params, bool isNeedExec = true);
    std::optional<Check> checkGuideLine(const RuleContext&, int64_t line, int64_t order,
                                        std::function<void()> guideEndCallback = {}, bool isNeedExec = true) {
        return checkGuideLine(GuideStepParams{line, order, std::move(guideEndCallback)}, isNeedExec);
    }
    // Ends the current step: clears the playing flag and the stencil, records the step, removes the
    // overlay. Safe at any time.
    void closeGuideTips();
    // Clears the step without recording it: the soft and full restarts, and a hand step whose target
    // cannot be found, so nothing lost with its scene keeps blocking checks and the back key.
    void resetForRestart();

    bool isPlayingGuideAnim() const { return hold_.active(); }
    // Kept for the screens and tests that ask whether a step is on screen.
    bool showing() const { return isPlayingGuideAnim(); }
    std::pair<int64_t, int64_t> getCurPlayingGuidelineIdAndOrder() const { return current_; }
    // The current step, if any.
    std::optional<std::pair<int64_t, int64_t>> shownStep() const;
    // The last step recorded by closeGuideTips.
    std::optional<std::pair<int64_t, int64_t>> lastShown() const { return last_; }
    int64_t getCurGuideSpecialType() const;
    // The progress list of the current step, sent as key_value with the action that ends it.
    OptKeyValue getKeyValueFormatDataByLineIdAndOrder() const;
    // (step, line) stored for the line (0: the main record).
    std::pair<int64_t, int64_t> getLastGuideLinePro(int64_t guideLineId = 0) const;

    // What the overlay writes.
    void setPlaying();
    bool softLineFlag() const { return softLine_; }
    void setSoftLineFlag(bool on) { softLine_ = on; }
    // GUIDE_STENCIL: the stencil of the overlay now shown; empty or expired when none.
    eng::WeakNode stencil;

    // The switch IS_OPEN_GUIDE: off, no step is valid.
    bool isOpenGuide = true;

    // The city map's guide entry; null: no city map.
    StreetGuide* streetMap = nullptr;
    // A street step: checked as any step; only when it runs does its building go to the city map.
    void execStreetGuide(const RuleContext&, int64_t line, int64_t order);

    // The overlay, the progress request and the analytics event; null: a step only sets the playing flag.
    GuideHooks* hooks = nullptr;
    // The dialogue player; null: a story calls back at once and none counts as played.
    GuideStories* story = nullptr;

private:
    void execGuide(GuideStepParams params);
    void updateGudieData();

    GuideAnimState& anim_;
    const RuleContext* rules_;
    std::pair<int64_t, int64_t> current_ = {0, 0};
    std::optional<std::pair<int64_t, int64_t>> last_;
    bool softLine_ = false;
    OwnerHandle hold_;
    mutable std::optional<GuideStepRows> steps_;
};

}  // namespace zq
