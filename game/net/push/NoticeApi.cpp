#include "game/net/push/NoticeApi.h"

#include "game/net/NetRpc.h"

namespace zq {

void NoticeApi::setHandler(std::string name, Handler handler) {
    if (!handler) {
        handlers_.erase(name);
        return;
    }
    handlers_[std::move(name)] = std::move(handler);
}

bool NoticeApi::hasHandler(std::string_view name) const {
    return handlers_.count(std::string(name)) != 0;
}

void NoticeApi::handleRsp(const Value& data, const std::string& msgType) const {
    auto it = handlers_.find(msgType);
    if (it == handlers_.end()) {
        log_.debug("push without a handler: " + msgType);
        return;
    }
    it->second(RpcRet{.retcode = WCODE::OK}, data);
}

}  // namespace zq
