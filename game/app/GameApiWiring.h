#pragma once
// The Game's request builders and push handlers, joined to the rest of the Game.
//
// Sections
//   GameRequestRoute   where a built request goes: a sink a test set, else the network layer's request entry
//   GameApiReads       what the builders read from the run (device record, last chat number, tutorial)
//   wirePushState      the push handlers' own state, emptied with the store's for every new login
//
// The builders are built with the Game, before its network layer exists, so the route looks up the request
// entry when a request is sent rather than when the builders are made.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/LogHook.h"
#include "game/net/api/ApiCall.h"

namespace zq {

class Game;
class GuideLines;
class Runtime;
class gameReq;

// ---------------------------------------------------------------------------------------------------------
// GameRequestRoute
// ---------------------------------------------------------------------------------------------------------

class GameRequestRoute {
public:
    // The request entry of the network layer now, or null while there is none.
    using EntryOf = std::function<gameReq*()>;

    GameRequestRoute(EntryOf entry, LogHook log) : entry_(std::move(entry)), log_(std::move(log)) {}
    GameRequestRoute(const GameRequestRoute&) = delete;
    GameRequestRoute& operator=(const GameRequestRoute&) = delete;

    // The sink the builders hold; valid while the route lives.
    RequestSink sink();
    // Every later request goes to `sink` instead of the network layer (a recorder in screen tests); an
    // empty sink gives the network layer back.
    void setSink(RequestSink sink) { override_ = std::move(sink); }
    // Told of every request before it goes wherever it goes (the screen driver's request list); empty: none.
    using Observer = std::function<void(const std::string& mod, const std::string& method, const Value& msg)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }
    // Told of the result of every request sent from now on, when its reply comes (`name` is the request's
    // message name, or mod.method); empty: none. A request already out when it is set goes untold.
    using ReplyObserver = std::function<void(const std::string& name, int64_t result)>;
    void setReplyObserver(ReplyObserver observer) { replyObserver_ = std::move(observer); }

private:
    void send(const std::string& mod, const std::string& method, RpcCallback callback, Value msg);

    EntryOf entry_;
    LogHook log_;
    RequestSink override_;
    Observer observer_;
    ReplyObserver replyObserver_;
    gameReq* boundTo_ = nullptr;
    RequestSink net_;  // requestSinkOf(*boundTo_)
};

// ---------------------------------------------------------------------------------------------------------
// GameApiReads
// ---------------------------------------------------------------------------------------------------------

// The device-wide setting that keeps the highest chat number seen, shared by every account on the device.
inline constexpr std::string_view kChatLastSeqnoKey = "ChatLastSeqno";

// The device record of the native login answer (none before it) and the last chat number from the device
// settings (0 when unset), and the progress of the step the given tutorial driver shows (none: no step).
// Both must outlive it.
class GameApiReads final : public ApiReads {
public:
    GameApiReads(Runtime& runtime, const GuideLines& tutorial) : runtime_(runtime), tutorial_(tutorial) {}
    OptKeyValue tutorialKeyValue() const override;
    const DeviceRecord* deviceInfo() const override;
    int64_t chatLastSeqno() const override;

private:
    Runtime& runtime_;
    const GuideLines& tutorial_;
};

// ---------------------------------------------------------------------------------------------------------
// wirePushState
// ---------------------------------------------------------------------------------------------------------

// Registers, once per Game, the store's init hook that empties the push table's state of whichever network
// layer the Game has at that moment (none: nothing to empty).
void wirePushState(Game& game);

}  // namespace zq
