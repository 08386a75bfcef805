#pragma once
// The request client with its neighbours, built and wired in one place: the push table, the dispatcher,
// netRpc, the request entry, the login requests and the connection recovery. The game context owns one
// and gives it the layers above (the data store, the screens, the login values).

#include <functional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "game/config/CodeText.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"
#include "game/net/DataDeal.h"
#include "game/net/EngineTcpPort.h"
#include "game/net/GameReq.h"
#include "game/net/MsgPack.h"
#include "game/net/NetRecovery.h"
#include "game/net/NetRpc.h"
#include "game/net/NetUi.h"
#include "game/net/api/LoginApi.h"
#include "game/net/push/NoticeApi.h"

namespace zq {

class CfgMgr;

// The references must outlive the stack.
struct NetStackDeps {
    const msgpack& codec;
    eng::Scheduler& scheduler;
    const eng::Clock& clock;
    NetUi& ui;
    const CfgMgr& cfg;
    const TextLookup* lookup = nullptr;  // toasts and dialog texts; none: shown as written
    NetTcp::PortFactory makePort = &EngineTcpPort::make;
    StoreSink store = {};    // the data model's storing flow (storeMessage)
    HandleIds handles = {};  // the shared handle ids
    // What the login requests and the recovery paths ask of the layers above; each must outlive the stack.
    LoginStore* loginStore = nullptr;
    LoginPlatform* platform = nullptr;
    RecoveryHost* recovery = nullptr;
    NetRpcHost* rpcHost = nullptr;  // the headers' user id and the error hook
    CodeTextNames names = {};            // the item named by a code from 100000 up
    LogHook log = {};
};

class NetStack {
public:
    explicit NetStack(NetStackDeps deps);

    NoticeApi noticeApi;
    DataDeal dataDeal;
    NetRpc netRpc;
    gameReq req;
    LoginApi loginApi;
    NetRecovery recovery;
};

}  // namespace zq
