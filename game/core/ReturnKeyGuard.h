#pragma once
// The back-key guard counter: while it is above 0 the back key does nothing. Screens raise it around the
// animations that must not be cut short (a popup growing in, a wheel spinning) and lower it when they end.
//
// A raise is an owned hold: the counter goes down when the hold is released, reset or destroyed, exactly
// once, whichever comes first. So an owner that goes away mid-animation (a popup closed while it grows, a
// node freed) cannot leave the key blocked, and nothing can lower the counter twice for one raise. The
// counter belongs to the process: scene switches and soft restarts leave it alone; it is 0 again once every
// hold is gone. Holds may outlive the guard; releasing them then does nothing.

#include <memory>
#include <string>
#include <string_view>

#include "game/core/LogHook.h"
#include "game/core/OwnerHandle.h"

namespace zq {

class ReturnKeyGuard {
public:
    explicit ReturnKeyGuard(LogHook log = {});
    ReturnKeyGuard(const ReturnKeyGuard&) = delete;
    ReturnKeyGuard& operator=(const ReturnKeyGuard&) = delete;

    // Raises the counter by one until the returned hold goes (removeAndroidReturnKeyCount). `note` only
    // goes to the debug log, with the raise and with the release.
    [[nodiscard]] OwnerHandle addAndroidReturnKeyCount(std::string_view note = {});
    // True while no hold is out: the back key may act.
    bool isValidAndroidReturnKey() const { return state_->count == 0; }
    int count() const { return state_->count; }

private:
    struct State {
        int count = 0;
        LogHook log;
    };
    std::shared_ptr<State> state_;
};

}  // namespace zq
