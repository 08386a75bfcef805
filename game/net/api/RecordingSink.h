#pragma once
// RecordingRequestSink: a request sink that keeps every request a builder hands over instead of sending
// it, for screen and builder tests. A test answers a kept request by running its callback.

#include <string>
#include <vector>

#include "game/net/api/ApiCall.h"

namespace zq {

struct RecordedRequest {
    std::string mod;
    std::string method;
    std::string name;  // the message name the request carries
    Value msg;         // as built, request tags included
    RpcCallback callback;
};

class RecordingRequestSink {
public:
    // Valid while the recorder lives.
    RequestSink sink() {
        return [this](const std::string& mod, const std::string& method, RpcCallback callback, Value msg) {
            const Value* tag = msg.find(msgpack::kMsgTypeTag);
            std::string name = tag && tag->isString() ? std::string(tag->str()) : std::string();
            sent.push_back({mod, method, std::move(name), std::move(msg), std::move(callback)});
        };
    }

    std::vector<RecordedRequest> sent;
};

}  // namespace zq
