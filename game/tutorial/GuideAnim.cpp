/*
 * Counts the holds that are out, referenced weakly so one may outlive the state.
 */
#include "game/tutorial/GuideAnim.h"

namespace zq {

OwnerHandle GuideAnimState::stepShown() {
    ++*count_;
    return OwnerHandle([weak = std::weak_ptr<int>(count_)] {
        if (auto count = weak.lock(); count && *count > 0) --*count;
    });
}

}  // namespace zq
