/*
 * Puts a wrapper around the feature's callback and queues that with NetRpc, so the shared handling
 * of an answer runs first. The wrapper carries the request's message name, under which DataDeal
 * receives a successful body. For other codes toastText decides between a toast and a debug line.
 */
#include "game/net/GameReq.h"

#include <fmt/format.h>

#include "game/net/DataDeal.h"

namespace zq {

gameReq::gameReq(NetRpc& rpc, DataDeal& deal, NetUi& ui, const CfgMgr& cfg, const TextLookup* lookup,
                 CodeTextNames names, LogHook log)
    : rpc_(rpc),
      deal_(deal),
      ui_(ui),
      cfg_(cfg),
      lookup_(lookup),
      names_(std::move(names)),
      log_(std::move(log)) {}

std::optional<std::string> gameReq::toastText(int64_t code) const {
    std::optional<CodeText> text = codeReturnText(cfg_, code, names_);
    if (!text) return std::nullopt;
    if (!lookup_) return std::to_string(text->textId);
    return lookup_->lan(text->textId, text->params);
}

void gameReq::CallRpc(const std::string& mod, const std::string& method, RpcCallback callBack, Value args) {
    // Read before the call: the queue strips the tag before encoding.
    const Value* tag = args.find(msgpack::kMsgTypeTag);
    // Copied into a string because tag points into args, which is moved away in the Call below.
    std::string name = tag && tag->isString() ? std::string(tag->str()) : std::string();
    // The wrapper captures this, so the object must still exist when the answer arrives.
    RpcCallback wrapper = [this, name, callBack = std::move(callBack)](const RpcRet& ret, const Value& msg) {
        if (ret.retcode == WCODE::OK) {
            deal_.DoMessage(msg, name);
        } else if (std::optional<std::string> text = toastText(ret.retcode)) {
            ui_.showToast(*text, 1);
        } else {
            log_.debug(fmt::format("no toast for result {} of {}", ret.retcode, name));
        }
        if (callBack) callBack(ret, msg);
    };
    rpc_.Call(mod, method, std::move(wrapper), std::move(args));
}

}  // namespace zq
