/*
 * Turns the shared argument records into wire tables and carries finished messages from the
 * builders to the sink, which in the game is the request entry.
 */
#include "game/net/api/ApiCall.h"

#include "game/net/GameReq.h"

namespace zq {

Value toWire(const InfoUserKeyValue& v) {
    return Value::record({{"cat", Value(v.cat)}, {"key", Value(v.key)}, {"val", Value(v.val)}});
}

Value toWire(const InfoTeamHero& v) {
    Value r = Value::record({{"position", Value(v.position)}, {"seqno", Value(v.seqno)}});
    // Tests presence, not value: owner 0 is meaningful and must still be sent.
    if (v.owner) r.set("owner", Value(*v.owner));
    return r;
}

RequestSink requestSinkOf(gameReq& req) {
    return [&req](const std::string& mod, const std::string& method, RpcCallback callback, Value msg) {
        req.CallRpc(mod, method, std::move(callback), std::move(msg));
    };
}

void ApiCall::send(ApiLabels labels, RpcCallback callback, ApiMsg msg) const {
    // With an empty sink the request is dropped and its callback never runs.
    if (!sink_) return;
    const std::string method = labels.method.empty() ? msg.name() : std::string(labels.method);
    sink_(std::string(labels.mod), method, std::move(callback), std::move(msg).take());
}

}  // namespace zq
