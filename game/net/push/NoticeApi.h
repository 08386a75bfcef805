#pragma once
// NoticeApi: the push handlers, one per push name. The dispatcher stores a push first and then hands it
// here, so a handler already reads the new values in the store; it does what storing does not: redraws
// open screens through otherHandler, keeps the state that lives outside the store (PushState), and shows
// reward popups and toasts. A push without a handler is only logged.
//
// The table registers every handler when it is built (init) and keeps them for its life. Handlers reach
// the layers above through the context's hooks, which the game fills when it wires the network layer.
// Handlers hold a reference to the table, so the table never moves.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/core/LogHook.h"
#include "game/core/Value.h"
#include "game/net/push/PushContext.h"
#include "game/net/push/PushState.h"

namespace zq {

struct RpcRet;

class NoticeApi {
public:
    // Called with {retcode = OK} and the push body.
    using Handler = std::function<void(const RpcRet& ret, const Value& data)>;

    explicit NoticeApi(LogHook log = {});
    NoticeApi(const NoticeApi&) = delete;
    NoticeApi& operator=(const NoticeApi&) = delete;

    // Registers every push handler (each push's registering function). Built tables already did.
    void init();

    // A later registration under the same name replaces the earlier one; an empty handler removes it.
    void setHandler(std::string name, Handler handler);
    bool hasHandler(std::string_view name) const;

    // Runs the handler of msgType with {retcode = OK} and data; nothing without data or a name.
    void handleRsp(const Value& data, const std::string& msgType) const;
    // The debug line a handler writes when its push arrives.
    void printLog(std::string_view msgType) const;

    PushContext& context() { return context_; }
    const PushContext& context() const { return context_; }
    PushState& state() { return state_; }
    const PushState& state() const { return state_; }
    const LogHook& log() const { return log_; }

private:
    LogHook log_;
    PushContext context_;
    PushState state_;
    std::unordered_map<std::string, Handler> ListenList;
};

}  // namespace zq
