/*
 * Runs a carousel as a closed ring of ids. A drag enters through addSignValue, which wraps the
 * scroll value, takes at most one recycling step through shiftList, draws the items between their
 * slots and has seamRule refill the item crossing the seam. An animated step goes through moveOne,
 * which changes curId only when the animation ends. A settle and an animated step both end in
 * fixRingIds, which corrects ids that no longer match their slots.
 */
#include "game/ui/widget/RingSelectList.h"

#include <algorithm>
#include <cmath>

namespace zq {

std::shared_ptr<RingSelectList> RingSelectList::create(const WidgetEnv& env, Params params) {
    auto l = std::make_shared<RingSelectList>();
    if (!l->onInit(env, std::move(params))) return nullptr;
    return l;
}

void RingSelectList::setSelect(int id) {
    SelectList::setSelect(isRing() ? getLoopId(id) : id);
}

bool RingSelectList::shift(int n, std::optional<float> time) {
    return SelectList::shift(n, time.value_or(kDefaultShiftSeconds));
}

void RingSelectList::release(float lastMove, double) {
    const int type = params_.touchType;
    if (type == 3 || (type == 1 && lastMove != 0)) allItemRun();
}

void RingSelectList::settled() {
    fixRingIds();
    // The ids are corrected before the callback, and fn is a copy, so the callback may replace the
    // one in params_ while it runs.
    if (auto fn = params_.onMoveEnd) fn();
}

void RingSelectList::fixRingIds() {
    if (!isRing()) return;
    for (int pos = 1; pos <= slotCount(); ++pos) {
        eng::Node* item = getItemAt(pos);
        if (!item || !item->isVisible()) continue;
        const int want = getLoopId(getIdByPos(pos));
        if (filledId(*item) != want) fill(*item, want);
    }
}

void RingSelectList::seamRule(int direction) {
    eng::Node* item = getItemAt(slotCount());
    if (!item || direction == 0) return;
    // With 5 slots, sel 3 and curId 4, slot 1 shows id 2: travel toward lower ids asks for id 1,
    // toward higher ids for id 6, each wrapped by getLoopId.
    const int want = getLoopId(direction > 0 ? curId - sel() : curId - sel() + slotCount());
    const std::optional<int> has = filledId(*item);
    if (has && *has != want) fill(*item, want);
}

bool RingSelectList::shiftList(int direction, bool isSet) {
    if (!isRing()) return SelectList::shiftList(direction, isSet);
    // A difference of more than one item can only come from the seam.
    int dir = direction > 0 ? 1 : -1;
    // With max 10, going from 1 to 10 arrives as 1 - 10 = -9 and must count as +1; from 10 to 1 it
    // arrives as 9 and counts as -1.
    if (std::abs(direction) > 1) dir = curId == 1 ? 1 : -1;
    shiftListStep(dir, getLoopId(curId - dir), isSet);
    return true;
}

void RingSelectList::addSignValue(float add) {
    if (!isRing()) {
        dragUpdate(add, false);
        return;
    }
    const float rate = params_.rate;
    const int max = params_.max;
    if (max < 1) return;
    // 1.
    add = std::clamp(add, -rate, rate);
    sign_ += add;
    // 2. One period of the ring.
    const float period = static_cast<float>(max) * rate;
    if (sign_ > 0)
        sign_ -= period;
    else if (sign_ < maxSign_)
        sign_ += period;
    // 3.
    const float p = std::fabs(sign_) / rate;
    int cur = static_cast<int>(std::floor(p + 0.5f));
    // Rounding to 0 means the last id. With rate 130, sign_ -40 gives p = 0.31, which rounds to 0
    // and so to max.
    if (cur == 0) cur = max;
    if (cur != curId) shiftList(curId - cur, false);
    // 4.
    ringInterpolate();
    // 5.
    const float diff = static_cast<float>(curId) - p;
    int direction = diff > 0 ? 1 : (diff < 0 ? -1 : 0);
    // Across the seam the plain difference has the wrong sign: curId 10 at p = 0.31 gives 9.69,
    // though the ring has moved on toward higher ids.
    if (std::fabs(diff) > 1) direction = curId == 1 ? 1 : (curId == max ? -1 : direction);
    seamRule(direction);
}

void RingSelectList::ringInterpolate() {
    const int n = slotCount();
    float p = std::fabs(sign_) / params_.rate;
    // Lifts the seam position next to curId: with max 10, 0.31 becomes 10.31, so d is -0.31 and
    // each item is drawn toward the slot below, slot 1 toward slot n.
    if (curId == params_.max && p < 1) p += static_cast<float>(params_.max);
    const float d = static_cast<float>(curId) - p;
    if (d == 0) {
        for (int k = 1; k <= n; ++k)
            if (eng::Node* item = getItemAt(k)) setItem(k, *item);
        return;
    }
    if (d > 0) {
        for (int k = 1; k < n; ++k)
            if (eng::Node* item = getItemAt(k)) drawBetween(*item, k, k + 1, d);
        if (eng::Node* item = getItemAt(n)) drawBetween(*item, n, 1, d);
        return;
    }
    for (int k = 2; k <= n; ++k)
        if (eng::Node* item = getItemAt(k)) drawBetween(*item, k, k - 1, -d);
    if (eng::Node* item = getItemAt(1)) drawBetween(*item, 1, n, -d);
}

bool RingSelectList::moveOne(int direction, float time, std::function<void()> end) {
    if (!isRing() || slotCount() < 2) return SelectList::moveOne(direction, time, std::move(end));
    if (direction == 0 || params_.max < 1) return false;
    const int n = slotCount();
    // Runs before the animation so that the travelling item already shows the id it will carry
    // into its new slot.
    seamRule(direction);
    std::weak_ptr<eng::Node> weak = weak_from_this();
    auto finish = [this, weak, end](int step) {
        // Checked before any member is touched, because the action may end after the list is gone.
        if (!weak.lock()) return;
        curId += step;
        isMoving = false;
        fixRingIds();
        if (end) end();
    };
    isMoving = true;
    if (direction > 0) {
        // The last slot's item travels to slot 1 with the others instead of jumping there.
        if (eng::Node* traveller = getItemAt(n)) {
            showItem(*traveller, true);
            itemRunAction(*traveller, 1, time);
        }
        for (int k = n - 1; k >= 1; --k) {
            eng::Node* item = getItemAt(k);
            if (!item) continue;
            if (k == 1)
                itemRunAction(*item, 2, time, [finish] { finish(-1); });
            else
                itemRunAction(*item, k + 1, time);
        }
        // Comes after the loop, which still looks the items up by the slots they are leaving.
        rotate(1);
    } else {
        if (eng::Node* traveller = getItemAt(1)) {
            showItem(*traveller, true);
            itemRunAction(*traveller, n, time);
        }
        for (int k = 2; k <= n; ++k) {
            eng::Node* item = getItemAt(k);
            if (!item) continue;
            if (k == n)
                itemRunAction(*item, n - 1, time, [finish] { finish(1); });
            else
                itemRunAction(*item, k - 1, time);
        }
        rotate(-1);
    }
    shiftListSuc = true;
    return true;
}

}  // namespace zq
