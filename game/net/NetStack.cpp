#include "game/net/NetStack.h"

namespace zq {

namespace {

std::function<uint32_t()> headerUid(const NetStackDeps& d) {
    if (d.uid) return d.uid;
    if (!d.loginStore) return {};
    return [store = d.loginStore] { return static_cast<uint32_t>(store->getUserId()); };
}

}  // namespace

NetStack::NetStack(NetStackDeps d)
    : noticeApi(d.log),
      dataDeal(d.codec.ids(), d.store, noticeApi, d.handles, d.log),
      netRpc(NetRpcDeps{.codec = d.codec,
                        .scheduler = d.scheduler,
                        .clock = d.clock,
                        .ui = d.ui,
                        .dataDeal = dataDeal,
                        .makePort = d.makePort,
                        .uid = headerUid(d),
                        .log = d.log,
                        .onError = d.onError,
                        .lookup = d.lookup}),
      req(netRpc, dataDeal, d.ui, d.cfg, d.lookup, d.names, d.log),
      loginApi(req, netRpc, d.clock, d.loginStore, d.platform, d.log),
      recovery(netRpc, loginApi, d.ui, d.recovery, d.lookup, d.log) {}

}  // namespace zq
