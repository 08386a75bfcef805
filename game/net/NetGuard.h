#pragma once
// The protected call at the network layer's callback boundaries (reply callbacks, push handlers, socket
// events): a throw is logged with `what` (a format with one {} for the reason) and handed to the error hook,
// and the loop goes on.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Guard.h"
#include "game/core/LogHook.h"

namespace zq {

inline void netGuard(const LogHook& log, const std::function<void(const std::string&)>& onError, const char* what,
                     const std::function<void()>& fn) {
    eng::guardedCall(
        [&](std::string_view, std::string_view reason) {
            const std::string line = fmt::format(fmt::runtime(what), reason);
            log.error(line);
            if (onError) onError(line);
        },
        what, fn);
}

}  // namespace zq
