#pragma once
// The tutorial's trigger lines as the city runs them: whether a line's step is due, showing it, its end,
// and the street step that hands it to the city map. Which steps are due is held here as a set that the
// tutorial's progress rules fill (tests set it directly); a shown step leaves the set.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>

#include "game/core/OwnerHandle.h"
#include "game/core/Value.h"
#include "game/data/RuleContext.h"
#include "game/tutorial/GuideAnim.h"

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

class GuideLines {
public:
    explicit GuideLines(GuideAnimState& anim) : anim_(anim) {}

    void setDue(int64_t line, int64_t order, bool due = true);
    bool isDue(int64_t line, int64_t order) const { return due_.contains({line, order}); }

    struct Check {
        bool due = false;
        int64_t specialType = 0;
    };
    // Nothing while a step shows or for line 0. A due step is shown (it leaves the due set and holds the
    // playing mark until closeGuideTips); guideEndCallback runs when it ends.
    std::optional<Check> checkGuideLine(const RuleContext& ctx, int64_t line, int64_t order,
                                        std::function<void()> guideEndCallback = {});
    // Ends the step on screen (its end callback runs after the mark is gone); nothing when none shows.
    void closeGuideTips();
    bool showing() const { return shown_.has_value(); }
    // (line, order) of the step on screen.
    std::optional<std::pair<int64_t, int64_t>> shownStep() const { return shown_; }
    std::optional<std::pair<int64_t, int64_t>> lastShown() const { return last_; }

    // The city map's guide entry, {isForce, guideData: {guideCfgData}, streetGid}; empty: no city map.
    std::function<void(const Value& params)> showForGuide;
    // A street step: the step's row goes to the city map; nothing for a step without a row or a street.
    void execStreetGuide(const RuleContext& ctx, int64_t line, int64_t order) const;

private:
    GuideAnimState& anim_;
    std::set<std::pair<int64_t, int64_t>> due_;
    std::optional<std::pair<int64_t, int64_t>> shown_;
    std::optional<std::pair<int64_t, int64_t>> last_;
    std::function<void()> end_;
    OwnerHandle hold_;
};

// The step's design row (Line, Order), or null.
const conf::t_kd_cfg_guide_row* guideStepRow(const RuleContext& ctx, int64_t line, int64_t order);

}  // namespace zq
