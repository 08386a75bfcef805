/*
 * Builds the whole request client in one constructor, passing each part references to the parts
 * built before it.
 */
#include "game/net/NetStack.h"

namespace zq {

// Construction follows the member order in the header, not this list: req needs netRpc and
// dataDeal, so moving it above them there would hand it unbuilt objects.
NetStack::NetStack(NetStackDeps d)
    : noticeApi(d.log),
      dataDeal(d.codec.ids(), d.store, noticeApi, d.handles, d.log),
      netRpc(NetRpcDeps{.codec = d.codec,
                        .scheduler = d.scheduler,
                        .clock = d.clock,
                        .ui = d.ui,
                        .dataDeal = dataDeal,
                        .makePort = d.makePort,
                        .host = d.rpcHost,
                        .log = d.log,
                        .lookup = d.lookup}),
      req(netRpc, dataDeal, d.ui, d.cfg, d.lookup, d.names, d.log),
      loginApi(req, netRpc, d.clock, d.loginStore, d.platform, d.log),
      recovery(netRpc, loginApi, d.ui, d.recovery, d.lookup, d.log) {}

}  // namespace zq
