/*
 * Carries each built request from the builders to the network layer and supplies the values they
 * read from the run. A request enters through the sink, passes the observers, then goes to the
 * override if one is set, otherwise to the entry looked up at that moment. The push-state hook
 * looks up its target just as late, so both work across a network layer that comes and goes.
 */
#include "game/app/GameApiWiring.h"

#include <fmt/format.h>

#include "engine/platform/KeyValueStore.h"
#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/core/Runtime.h"
#include "game/net/GameReq.h"
#include "game/net/MsgPack.h"
#include "game/tutorial/GuideLines.h"

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// GameRequestRoute
// ---------------------------------------------------------------------------------------------------------

RequestSink GameRequestRoute::sink() {
    // Captures the route itself, not its current settings, so a sink handed out earlier follows
    // later changes of override or observer.
    return [this](const std::string& mod, const std::string& method, RpcCallback callback, Value msg) {
        send(mod, method, std::move(callback), std::move(msg));
    };
}

void GameRequestRoute::send(const std::string& mod, const std::string& method, RpcCallback callback,
                            Value msg) {
    if (observer_) observer_(mod, method, msg);
    if (replyObserver_) {
        // Read here because msg is moved away below. An untagged request with mod "HeroApi" and
        // method "get" is reported as "HeroApi.get".
        const std::string tag = msg.getString(msgpack::kMsgTypeTag);
        // The observer is copied into the wrapper, so replacing or clearing it later leaves
        // requests already out reporting to the old one.
        callback = [told = replyObserver_, name = tag.empty() ? mod + "." + method : tag,
                    inner = std::move(callback)](const RpcRet& ret, const Value& reply) {
            told(name, ret.retcode);
            if (inner) inner(ret, reply);
        };
    }
    if (override_) {
        override_(mod, method, std::move(callback), std::move(msg));
        return;
    }
    gameReq* entry = entry_ ? entry_() : nullptr;
    // On this path the callback is never run, so neither the caller nor the reply observer hears
    // of a result, though the request observer was already told.
    if (!entry) {
        // Without a network layer there is no connection to wait for: the request is lost, and says so.
        log_(LogHook::Level::Warn, fmt::format("request {}.{} dropped: no network layer", mod, method));
        return;
    }
    // The sink is rebuilt only when the entry's address changes; otherwise the one in net_ is
    // reused.
    if (entry != boundTo_) {
        boundTo_ = entry;
        net_ = requestSinkOf(*entry);
    }
    net_(mod, method, std::move(callback), std::move(msg));
}

// ---------------------------------------------------------------------------------------------------------
// GameApiReads
// ---------------------------------------------------------------------------------------------------------

OptKeyValue GameApiReads::tutorialKeyValue() const {
    return tutorial_.getKeyValueFormatDataByLineIdAndOrder();
}

const DeviceRecord* GameApiReads::deviceInfo() const {
    // Points into the Runtime's own record rather than a copy, so it is good only while that
    // record stays in place.
    return runtime_.InfoDevice ? &*runtime_.InfoDevice : nullptr;
}

int64_t GameApiReads::chatLastSeqno() const {
    return runtime_.userDefault.getIntegerForKey(kChatLastSeqnoKey, 0);
}

// ---------------------------------------------------------------------------------------------------------
// wirePushState
// ---------------------------------------------------------------------------------------------------------

void wirePushState(Game& game) {
    // The store keeps its init hooks for its life and the network layer may come and go before it, so
    // the hook finds the push table when it runs.
    game.data.addInitHook([&game] {
        if (GameWiring* wiring = game.wiring()) wiring->net().noticeApi.state().init();
    });
}

}  // namespace zq
