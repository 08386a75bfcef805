#pragma once
// The protected call: every callback the engine runs for game code (timers, actions, touches, keys,
// animation events) goes through guardedCall, so a throwing callback is reported to the error hook and
// the frame goes on instead of unwinding through the engine.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

// where: what kind of callback failed ("scheduler", "touch", ...); what: the exception text.
using ErrorHook = std::function<void(std::string_view where, std::string_view what)>;

template <class F>
bool guardedCall(const ErrorHook& hook, std::string_view where, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        if (hook) hook(where, e.what());
    } catch (...) {
        if (hook) hook(where, "unknown exception");
    }
    return false;
}

}  // namespace eng
