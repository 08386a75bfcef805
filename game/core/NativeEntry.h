#pragma once
// RVNRun: the one entry through which native code calls the game, over an explicit registry of what the
// host may call. A name is a dotted path ("zq.getAPKVerName"); its leading parts are namespaces, which
// exist while something is registered below them.
//
// Answers, as JSON text: {"ERROR":1} when a part of the path names nothing (or a function stands before
// the last part), {"ERROR":2} when the path names a namespace, otherwise the list of the function's
// results ("[]" for none). The function's own failure is not caught here: it reaches the native caller.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LogHook.h"
#include "game/core/OwnerHandle.h"
#include "game/core/Value.h"

namespace zq {

using NativeFn = std::function<std::vector<Value>(const std::vector<Value>& args)>;

class NativeEntries {
public:
    explicit NativeEntries(LogHook log = {});

    // Registers a function under a dotted path; registering a path again replaces the function.
    OwnerHandle add(std::string path, NativeFn fn);
    std::string RVNRun(std::string_view name, const std::vector<Value>& args = {}) const;
    size_t size() const;

private:
    struct State;
    LogHook log_;
    std::shared_ptr<State> state_;
};

}  // namespace zq
