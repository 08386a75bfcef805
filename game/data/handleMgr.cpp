/*
 * Issues ids as positions in held_ plus one, so freeing one only clears its marker and never
 * shifts others.
 */
#include "game/data/handleMgr.h"

namespace zq {

int handleMgr::get() {
    if (!free_.empty()) {
        const int id = free_.back();
        free_.pop_back();
        held_[id - 1] = 1;
        return id;
    }
    held_.push_back(1);
    return static_cast<int>(held_.size());
}

void handleMgr::del(int id) {
    if (!isHeld(id)) return;
    held_[id - 1] = 0;
    free_.push_back(id);
}

}  // namespace zq
