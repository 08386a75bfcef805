#pragma once
// Named events without payload: an element that shows a value changing in many ways (the gold count, the
// total power) listens under the event's name, and the data model fires the event once it has stored
// such a change.
//
// Listeners take no argument; what the caller would pass as a parameter is captured by the callback.
// The handleMgr given to the constructor must outlive this object.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/data/handleMgr.h"

namespace zq {

// The two events the storing flow fires.
inline constexpr std::string_view kListenRefreshGold = "refreshGold";
inline constexpr std::string_view kListenRefreshPower = "refreshPower";

class globalListenMgr {
public:
    explicit globalListenMgr(handleMgr& handles);
    ~globalListenMgr();
    globalListenMgr(const globalListenMgr&) = delete;
    globalListenMgr& operator=(const globalListenMgr&) = delete;

    // The returned handle removes the listener when released; its id() is the listener's handle id.
    Subscription addListenEvent(std::string_view eventName, std::function<void()> func);
    // Removes the listener under that id when it is one of eventName's, and frees the id; anything else
    // (a released id, another event's id) changes nothing.
    void removeListenEvent(std::string_view eventName, int id);
    // Calls every listener of the name once. Listeners may add or remove listeners meanwhile: one removed
    // before its turn is not called, one added during the run waits for the next.
    void execListenEvent(std::string_view eventName);

    size_t listenerCount(std::string_view eventName) const;

private:
    struct Registry;
    std::shared_ptr<Registry> registry_;
};

}  // namespace zq
