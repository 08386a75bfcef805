#pragma once
// ApiCall: what every request builder shares, written once.
//
// Sections
//   Arguments    the optional argument kinds and the wire records the builders take (InfoUserKeyValue ...)
//   Message      ApiMsg: a request message whose fields are set only from the arguments present
//   Sending      RequestSink, ApiLabels, ApiReads, ApiCall
//
// A builder takes the reply callback first, then the request's arguments, each std::optional unless the
// server requires the field; it makes the message with ApiMsg, sets each field from the argument of the
// same name and hands it to ApiCall::send with its table's two log labels. An absent argument leaves its
// field unset, so proto2 presence keeps it off the wire. Builders store, show and chain nothing: the
// request entry stores the reply, shows the error toast and runs the callback.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/ErrorHook.h"
#include "game/core/Value.h"
#include "game/net/MsgPack.h"
#include "game/net/NetRpc.h"

namespace zq {

class gameReq;

// ---------------------------------------------------------------------------------------------------------
// Arguments
// ---------------------------------------------------------------------------------------------------------

using OptInt = std::optional<int64_t>;
using OptText = std::optional<std::string>;
using OptBool = std::optional<bool>;
using OptIds = std::optional<std::vector<int64_t>>;  // seqnos, user ids, configuration ids
using OptTexts = std::optional<std::vector<std::string>>;

// One step of tutorial progress: a main line sends cat 0, key 1, val line x 1000 + step; any other line
// cat 1, key the line, val the step.
struct InfoUserKeyValue {
    int64_t cat = 0;
    int64_t key = 0;
    int64_t val = 0;
};
using KeyValueList = std::vector<InfoUserKeyValue>;
using OptKeyValue = std::optional<KeyValueList>;

// One filled place of a fighting team. `owner` is sent only by the labyrinth: 0 for one of the player's own
// heroes, 1 for a roster hero (its seqno then counted from the roster's first seqno).
struct InfoTeamHero {
    int64_t position = 0;  // 1 to 5
    int64_t seqno = 0;
    OptInt owner = std::nullopt;
};
using TeamHeros = std::vector<InfoTeamHero>;
using OptTeam = std::optional<TeamHeros>;

// The wire form of each argument kind; records of the feature tables add their own next to them.
inline Value toWire(int64_t v) {
    return Value(v);
}
inline Value toWire(bool v) {
    return Value(v);
}
inline Value toWire(const std::string& v) {
    return Value(v);
}
Value toWire(const InfoUserKeyValue& v);
Value toWire(const InfoTeamHero& v);
template <class T>
Value toWire(const std::vector<T>& items) {
    Value list = Value::newTable(items.size());
    for (const T& item : items) list.push(toWire(item));
    return list;
}

// ---------------------------------------------------------------------------------------------------------
// Message
// ---------------------------------------------------------------------------------------------------------

class ApiMsg {
public:
    explicit ApiMsg(std::string_view name) : name_(name), msg_(msgpack::newmsg(name)) {}

    // Sets the field only when the argument is present.
    template <class T>
    ApiMsg& set(std::string_view field, const std::optional<T>& arg) {
        if (arg) msg_.set(field, toWire(*arg));
        return *this;
    }
    // A field the server requires, always sent.
    template <class T>
    ApiMsg& set(std::string_view field, const T& arg) {
        msg_.set(field, toWire(arg));
        return *this;
    }
    // A field filled in from a record the builder made itself.
    ApiMsg& setValue(std::string_view field, Value v) {
        msg_.set(field, std::move(v));
        return *this;
    }

    const std::string& name() const { return name_; }
    Value take() && { return std::move(msg_); }

private:
    std::string name_;
    Value msg_;
};

// ---------------------------------------------------------------------------------------------------------
// Sending
// ---------------------------------------------------------------------------------------------------------

// Where built requests go: CallRpc of the request entry in the game, a recorder in tests.
using RequestSink =
    std::function<void(const std::string& mod, const std::string& method, RpcCallback callback, Value msg)>;
// The request entry as a sink; `req` must outlive it.
RequestSink requestSinkOf(gameReq& req);

// The two log labels of a builder table; an empty method stands for the message's own name.
struct ApiLabels {
    std::string_view mod;
    std::string_view method = {};
};

// What the builders and their callers read from layers above the request client; the game implements it.
class ApiReads {
public:
    virtual ~ApiReads() = default;
    // The progress of the tutorial step now playing: none outside the tutorial and on a soft line. Screens
    // pass it as the key_value argument of the requests that carry progress.
    virtual OptKeyValue tutorialKeyValue() const = 0;
    // The device record of the native login, or null before one (and off Android); the crash report's.
    virtual const DeviceRecord* deviceInfo() const = 0;
    // The highest chat seqno received so far, which a chat-history request sends when given none.
    virtual int64_t chatLastSeqno() const = 0;
};

class ApiCall {
public:
    // Without reads (or with none yet) no tutorial step plays, no device is known and no chat seqno was
    // received. `reads` must outlive the call.
    explicit ApiCall(RequestSink sink, const ApiReads* reads = nullptr) : sink_(std::move(sink)), reads_(reads) {}

    void send(ApiLabels labels, RpcCallback callback, ApiMsg msg) const;

    // The current tutorial progress, for a screen's key_value argument.
    OptKeyValue tutorialKeyValue() const { return reads_ ? reads_->tutorialKeyValue() : std::nullopt; }
    const DeviceRecord* deviceInfo() const { return reads_ ? reads_->deviceInfo() : nullptr; }
    // None without reads.
    OptInt chatLastSeqno() const { return reads_ ? OptInt(reads_->chatLastSeqno()) : std::nullopt; }

private:
    RequestSink sink_;
    const ApiReads* reads_;
};

}  // namespace zq
