#pragma once
// DataDeal: where server data enters the client's data model. A successful reply is stored under its
// request's name and then its listeners run; a push is stored under its own name and then its handler
// runs. Storing always comes first, so listeners, handlers and request callbacks read the new values.
//
// The store itself sits above this layer: the game wires `store` to the data model's storing flow, and
// `handles` to the shared handle ids, so listener ids never collide with other registrations.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/core/LogHook.h"
#include "game/core/Value.h"
#include "game/net/MsgIds.h"

namespace zq {

class NoticeApi;

// Hands one message to the data model: its wire id (0 when the name has none), its name and body.
using StoreSink = std::function<void(uint32_t msgId, std::string_view name, const Value& body)>;

// The shared handle ids: get gives a free id, del frees one.
struct HandleIds {
    std::function<int()> get;
    std::function<void(int)> del;
};

class DataDeal {
public:
    using Listener = std::function<void(const Value& param, const Value& data)>;

    // `ids` and `notices` must outlive the dispatcher. Without `handles` ids are counted locally.
    DataDeal(const WPBCONST& ids, StoreSink store, NoticeApi& notices, HandleIds handles = {},
             LogHook log = {});

    // Stores one message, unless it is a reply of the social or report packages (kept out of the model;
    // their callbacks and listeners still get the body). Pushes are always stored.
    void setData(const Value& data, const std::string& msgType);
    // A successful reply: store, then every listener of the name with (its param, data).
    void DoMessage(const Value& data, const std::string& msgType);
    // A push: store, then its handler.
    void DoNoticeMessage(const Value& data, const std::string& msgType);

    // Adds a listener for replies stored under msgType; gives its handle id.
    int reg(const std::string& msgType, Listener callBack, Value param = {});
    // Removes it and frees the id; an unknown name or id changes nothing.
    void unReg(const std::string& msgType, int id);
    size_t listenerCount(const std::string& msgType) const;

    // Ids strictly between these are the social and report replies.
    static constexpr uint32_t kUnstoredFrom = 0x0A000000;
    static constexpr uint32_t kUnstoredTo = 0x10000000;

private:
    struct Entry {
        Listener callBack;
        Value param;
    };

    const WPBCONST& ids_;
    StoreSink store_;
    NoticeApi& notices_;
    HandleIds handles_;
    LogHook log_;
    int localNextId_ = 0;
    std::unordered_map<std::string, std::map<int, Entry>> ListenList;
};

}  // namespace zq
