#pragma once
// Small helpers shared by the push handlers.

#include <string>
#include <string_view>
#include <utility>

#include "game/core/OtherHandler.h"
#include "game/core/Value.h"
#include "game/net/push/NoticeApi.h"

namespace zq::push {

// The parameter of a redraw of an already open screen.
inline Value notFirst() {
    return Value::record({{"isFirst", Value(false)}});
}

// An otherHandler key, only when a function is present under it.
inline void callHook(const NoticeApi& api, std::string_view key, const Value& arg = Value()) {
    if (const OtherHandler* h = api.context().otherHandler) h->call(key, arg);
}

// A feature hook, only when the feature filled it.
template <class Fn, class... Args>
void callIf(const Fn& fn, Args&&... args) {
    if (fn) fn(std::forward<Args>(args)...);
}

// A push that lacks a sub-record its handler needs is left at what storing did, with a line that says so.
inline void skipped(const NoticeApi& api, std::string_view push, std::string_view what) {
    api.log()(LogHook::Level::Warn,
              "[NoticeApi] " + std::string(push) + " without " + std::string(what) + ": handler skipped");
}

// Registers `body` as the handler of `name`; the body gets the table and the push.
template <class Body>
void listen(NoticeApi& api, std::string name, Body body) {
    NoticeApi* self = &api;
    std::string key = name;
    api.setHandler(std::move(key),
                   [self, name = std::move(name), body = std::move(body)](const RpcRet&, const Value& msg) {
                       self->printLog(name);
                       body(*self, msg);
                   });
}

}  // namespace zq::push
