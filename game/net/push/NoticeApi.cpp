/*
 * Keeps a map from push name to handler, filled during construction and looked up for each push.
 */
#include "game/net/push/NoticeApi.h"

#include "game/net/NetRpc.h"
#include "game/net/push/PushHandlers.h"

namespace zq {

NoticeApi::NoticeApi(LogHook log) : log_(std::move(log)) {
    // Runs in the constructor body, when the map and the state already exist for the handlers to
    // register with.
    init();
}

void NoticeApi::init() {
    push::registerAll(*this);
}

void NoticeApi::setHandler(std::string name, Handler handler) {
    if (!handler) {
        // Erasing instead of storing the empty function keeps hasHandler truthful and handleRsp
        // from calling an empty one.
        ListenList.erase(name);
        return;
    }
    ListenList[std::move(name)] = std::move(handler);
}

bool NoticeApi::hasHandler(std::string_view name) const {
    return ListenList.count(std::string(name)) != 0;
}

void NoticeApi::handleRsp(const Value& data, const std::string& msgType) const {
    if (data.isNil() || msgType.empty()) return;
    auto it = ListenList.find(msgType);
    if (it == ListenList.end()) {
        log_.debug("[NoticeApi:handleRsp] 当前消息未注册 msgType :" + msgType);
        return;
    }
    // The handler runs in place from the map, so it must not replace or remove its own entry
    // meanwhile.
    it->second(RpcRet{.retcode = WCODE::OK}, data);
}

void NoticeApi::printLog(std::string_view msgType) const {
    log_.debug("[NoticeApi:printLog] 收到 " + std::string(msgType) + " 的通知" + std::string(32, '-'));
}

}  // namespace zq
