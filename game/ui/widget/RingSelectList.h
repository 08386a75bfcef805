#pragma once
// RingSelectList: the carousel made for a ring of items. With looping on (ring mode) every item moves during
// a drag, the one crossing the seam between the last slot and slot 1 included, and a drag passes from the
// last id to the first and back without stopping. Otherwise it is the carousel of SelectList, except that
// in both modes:
// - touch type 1 never flings: a release settles;
// - a settle takes 0.5 s, and onMoveEnd follows the end of every settle and of every animated chain;
// - a drag does not report progress;
// - shift's time may be left out (0.3 s).
//
// Ring mode. The scroll value wraps by one period (max x rate), so the position p runs over (0, max];
// positions between 0 and 1 are the seam between max and 1. A recycling step across the seam (cur and curId
// more than one apart) counts as one step. The seam rule keeps the item of the last slot showing the id
// it should for the direction of travel; after every step and settle each shown item shows the loop id of
// its slot, also when there are more ids than slots.

#include <memory>

#include "game/ui/widget/SelectList.h"

namespace zq {

class RingSelectList : public SelectList {
public:
    static constexpr float kRingSettleSeconds = 0.5f;
    static constexpr float kDefaultShiftSeconds = 0.3f;

    static std::shared_ptr<RingSelectList> create(const WidgetEnv& env, Params params);
    std::string_view kind() const override { return "RingSelectList"; }

    void setSelect(int id) override;
    bool shift(int n, std::optional<float> time) override;
    bool moveOne(int direction, float time, std::function<void()> end) override;
    bool shiftList(int direction, bool isSet) override;
    void addSignValue(float add) override;
    bool isRing() const { return params_.loop; }

    // Fills the item of the last slot for a direction of travel: toward lower ids (> 0) with the id entering
    // at slot 1, toward higher ids (< 0) with the last slot's own id; 0 asks for nothing.
    void seamRule(int direction);
    // Every shown item to the loop id of its slot.
    void fixRingIds();

protected:
    void release(float lastMove, double interval) override;
    float settleTime() const override { return kRingSettleSeconds; }
    void settled() override;
    void ringInterpolate();
};

}  // namespace zq
