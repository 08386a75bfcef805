#pragma once
// gameReq: the one entry through which every feature sends a game request. A request builder makes the
// message with newmsg, sets its fields and calls CallRpc; when the answer comes, the shared work runs
// before the feature's callback: a successful reply is stored and its listeners run, an error result
// shows its toast from the result-code table. The callback then gets (ret, msg) either way.
//
// ERR_LOGIN_NEED_LOGIN and time-outs never get here: the request client handles them.

#include <functional>
#include <optional>
#include <string>

#include "game/config/CodeText.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"
#include "game/net/NetRpc.h"

namespace zq {

class CfgMgr;
class DataDeal;

class gameReq {
public:
    // Everything must outlive the entry. Without a text lookup a toast shows its text id's digits;
    // `names.item` names the item of a code from 100000 up.
    gameReq(NetRpc& rpc, DataDeal& deal, NetUi& ui, const CfgMgr& cfg, const TextLookup* lookup,
            CodeTextNames names = {}, LogHook log = {});

    // mod and method only label log lines; args is the request message (its msgtype__ names it).
    void CallRpc(const std::string& mod, const std::string& method, RpcCallback callBack, Value args);

    // The centre toast an error result shows, or nothing.
    std::optional<std::string> toastText(int64_t code) const;

private:
    NetRpc& rpc_;
    DataDeal& deal_;
    NetUi& ui_;
    const CfgMgr& cfg_;
    const TextLookup* lookup_;
    CodeTextNames names_;
    LogHook log_;
};

}  // namespace zq
