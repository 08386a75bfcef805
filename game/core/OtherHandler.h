#pragma once
// otherHandler: the shared table of callbacks by key ("heroList_refresh", "battleTeamSet_close", ...).
//
// The owner of a key (a panel while it is open, a manager) sets it and keeps the handle; dropping the
// handle removes the key again. Callers test for the key, and a missing key is simply skipped, so
// call() answers nothing for it. Setting a key that is present replaces its callback; the first owner's
// handle then removes nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/OwnerHandle.h"
#include "game/core/Value.h"

namespace zq {

using OtherHandlerFn = std::function<Value(const Value& arg)>;

class OtherHandler {
public:
    OtherHandler();

    OwnerHandle set(std::string key, OtherHandlerFn fn);
    bool has(std::string_view key) const;
    // The callback's answer, or nothing when no callback is set under the key. The callback may drop its
    // own key meanwhile.
    std::optional<Value> call(std::string_view key, const Value& arg = Value()) const;
    size_t size() const;
    std::vector<std::string> keys() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace zq
