/*
 * Counts the holds that block the back key; each hold reaches the counter through a weak pointer
 * and lowers it when dropped.
 */
#include "game/core/ReturnKeyGuard.h"

#include <fmt/format.h>

namespace zq {

ReturnKeyGuard::ReturnKeyGuard(LogHook log) : state_(std::make_shared<State>()) {
    state_->log = std::move(log);
}

OwnerHandle ReturnKeyGuard::addAndroidReturnKeyCount(std::string_view note) {
    ++state_->count;
    state_->log.debug(fmt::format("back key guard raised to {} ({})", state_->count, note));
    // The note is copied into a string, since the caller's text may be gone by the release.
    return OwnerHandle([weak = std::weak_ptr<State>(state_), note = std::string(note)] {
        auto state = weak.lock();
        if (!state) return;
        // Never below 0, though a hold cannot be released twice.
        if (state->count > 0) --state->count;
        state->log.debug(fmt::format("back key guard lowered to {} ({})", state->count, note));
    });
}

}  // namespace zq
