#pragma once
// netRpc: the request client. Every game request reaches the server through it and every reply comes
// back through it. It numbers the requests, keeps one on the wire at a time, matches replies by request
// number, hands pushes to the dispatcher, and owns the one connection to the game server.
//
// Sections
//   Records        RpcRet, RpcRecord, RPC_STATE, NetZone
//   Neighbours     NetRpcRecovery (the recovery paths), NetRpcDeps (what the client is built from)
//   Client         Init / Start, Call, ClearAll, IsConnected / IsLogin
//   Connection     DialGameSvr, Login (the hand-off), the reconnect cache, Close
//   Keep-alive     the one slot of the keep-alive timer, cancelled by Close
//
// The network loop runs every 0.1 s on the scheduler: send the head of the send queue when the line is
// free, read the socket (replies are matched, pushes stored and handled), then run the completions of the
// replies read and expire what waited too long. A reply's callback thus runs in the pass that read it; a
// callback that makes a request on a free line sends it at once.
//
// Routing of a new request: connected and handed off, it joins the send queue; connected but not handed
// off, or not connected, it waits in the reconnect cache, which is sent in creation order once the next
// connection is up; with no connection at all the saved address is dialled.
//
// A request callback never runs for a request that times out, is dropped as invalid, is given up from the
// reconnect cache after a failed connection attempt, or is answered with ERR_LOGIN_NEED_LOGIN.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"
#include "game/core/Value.h"
#include "game/net/MsgPack.h"
#include "game/net/NetTcp.h"
#include "game/net/NetUi.h"

namespace zq {

class DataDeal;

// ---------------------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------------------

// The outcome a request callback gets: OK, or the server's result code.
struct RpcRet {
    int64_t retcode = WCODE::OK;
};

// A request callback: (ret, msg), msg the decoded reply on success and an empty table after an error.
using RpcCallback = std::function<void(const RpcRet& ret, const Value& msg)>;

enum class RPC_STATE : int { RPC_INIT = 1, RPC_WAIT = 2, RPC_DONE = 3, RPC_TIMEOUT = 4 };

struct RpcRecord {
    uint32_t sesid = 0;
    std::string typ = "rpc";
    struct {
        std::string mod;
        std::string method;
        Value params;
        std::string mtype;
    } req;
    struct {
        std::string mod;
        std::string method;
        std::string param_type;
        Value param;
    } msg;
    RpcCallback cb;  // the caller's wrapped response
    struct {
        Value mt;
        PacketHeader h;
    } rsp;
    RPC_STATE st = RPC_STATE::RPC_INIT;
    int64_t tm = 0;  // creation (or re-queue) time, whole seconds
};

// The server address used when dialling.
struct NetZone {
    std::string host;
    int port = 0;
    std::string net = "tcp";
};

// ---------------------------------------------------------------------------------------------------------
// Neighbours
// ---------------------------------------------------------------------------------------------------------

// The recovery paths the queue starts; the connection recovery implements them.
class NetRpcRecovery {
public:
    virtual ~NetRpcRecovery() = default;
    // A reply carried ERR_LOGIN_NEED_LOGIN; `request` names the request it answered.
    virtual void OnNeedLoginError(const std::string& request) = 0;
    // The server or the network ended the established connection; runs before the connection is dropped.
    virtual void onServerClosed() = 0;
};

// What the client needs of the game: the user id each header carries, and the error hook.
class NetRpcHost {
public:
    virtual ~NetRpcHost() = default;
    virtual uint32_t headerUid() const = 0;  // 0 before the login
    // A callback failed (it threw), or a request could not be packed: the logged line.
    virtual void reportError(const std::string& line) = 0;
};

// Everything but `makePort` must outlive the client.
struct NetRpcDeps {
    const msgpack& codec;
    eng::Scheduler& scheduler;
    const eng::Clock& clock;
    NetUi& ui;
    DataDeal& dataDeal;
    NetTcp::PortFactory makePort;
    NetRpcHost* host = nullptr;  // none: headers carry user id 0 and failures are only logged
    LogHook log = {};
    const TextLookup* lookup = nullptr;  // localises a source text; none: shown as written
};

// ---------------------------------------------------------------------------------------------------------
// Client
// ---------------------------------------------------------------------------------------------------------

class NetRpc final : private NetTcpOwner {
public:
    static constexpr uint32_t SES_MIN_LOGIC = 0;
    static constexpr uint32_t SES_MAX_LOGIC = 99999999;
    static constexpr double mtick_rpc = 0.1;
    static constexpr int64_t mtimeout = 9999;

    explicit NetRpc(NetRpcDeps deps);
    // Stops the loop and the keep-alive timer and drops the connection; no callback runs.
    ~NetRpc() override;
    NetRpc(const NetRpc&) = delete;
    NetRpc& operator=(const NetRpc&) = delete;

    void setRecovery(NetRpcRecovery* recovery) { recovery_ = recovery; }

    // Once (again only after Close): forgets the keep-alive timer and runs Start.
    void Init();
    // Numbering starts again at 1 and the loop is (re)scheduled every 0.1 s.
    void Start();
    void SetEnc(Value enc);

    // Sends one request. `mod` and `method` label the log lines; `args` is a message made by newmsg, whose
    // two tags are removed here. `response` runs at most once, after the waiting panel has closed.
    void Call(const std::string& mod, const std::string& method, RpcCallback response, Value args);

    // Empties the in-flight map, the reconnect cache and the send queue; no callback runs.
    void ClearAll();

    bool IsConnected() const { return mnet && mnet->IsConnected(); }
    bool IsLogin() const { return IsConnected() && mlogin; }

    // ---- Connection --------------------------------------------------------------------------------------
    // Dials zonecfg (saved for later dials), or the saved address when none is given; an existing
    // connection is closed first. okcall(true) runs after the hand-off once the connection is up; a failed
    // attempt never calls it.
    void DialGameSvr(std::optional<NetZone> zonecfg = std::nullopt, std::function<void(bool)> okcall = {});
    // The hand-off after connecting: marks the client logged in and sends the reconnect cache.
    void Login();
    void SendRQCache();
    // Gives up every cached request through the time-out rule (a request whose send had failed is queued
    // again on a new dial; any other is dropped without callback).
    void ClearRQCache();
    bool HasRQCache() const { return !mrqcache.empty(); }
    // Cancels the keep-alive timer; drops the connection when there is one, freeing the line. The queues
    // stay as they are.
    void Close();

    // ---- Keep-alive --------------------------------------------------------------------------------------
    // The last keep-alive timer armed (0: none). Close cancels it.
    eng::ScheduleId keepAliveHandle() const { return KeepAlivehandle; }
    void setKeepAliveHandle(eng::ScheduleId handle) { KeepAlivehandle = handle; }
    void cancelKeepAlive();

    // ---- State, for the recovery paths and tests -------------------------------------------------------
    eng::Scheduler& scheduler() { return scheduler_; }
    const NetZone& zone() const { return mzone; }
    bool lineFree() const { return mlast_returned; }
    bool inited() const { return minited; }
    uint32_t lastSesid() const { return mses_logic; }
    // Numbering goes on after n; lets a test reach the wrap without 99999998 requests.
    void setLastSesid(uint32_t n) { mses_logic = n; }
    size_t sendQueueSize() const { return mrqqueue.size(); }
    size_t cacheSize() const { return mrqcache.size(); }
    size_t inFlightSize() const { return mqueue.size(); }
    // A request is out or waits to go, or a reply waits for its callback: the screens' data is not settled.
    // Requests cached while no connection exists or is being made wait for nothing that will come.
    bool awaitingServer() const {
        return !mqueue.empty() || !mrqqueue.empty() || (!mrqcache.empty() && mnet);
    }
    NetTcp* connection() { return mnet.get(); }

private:
    using RecordPtr = std::shared_ptr<RpcRecord>;

    uint32_t _next_ses_logic();
    void _call(uint32_t sesid, const std::string& mod, const std::string& method, RpcCallback response,
               Value args);
    void _send_req(const RecordPtr& rec);
    void _send_msg();
    void _handle_loop();
    void _recv_msg();
    void _proc_msg(ReceivedMessage& msg);
    void _rpc_tick();
    void _complete_done();  // the callbacks of the replies already in
    void _expire();         // time-outs and failed sends
    void _set_ses_queue(uint32_t sesid, RecordPtr rec);

    // The completion function of a record, and the time-out rule it applies to ERR_RPC_TIMEOUT.
    void complete(const RecordPtr& rec, const RpcRet& ret, Value body);
    void timeoutRule(const RecordPtr& rec);
    // Runs fn; a failure goes to the log and the error hook and the caller goes on.
    void protect(const char* what, const std::function<void()>& fn);
    int64_t utc() const;
    void dropInvalid(const std::string& line);
    std::string lan(std::string_view text) const { return lookup_ ? lookup_->lan(text) : std::string(text); }

    // NetTcpOwner: what happens on the connection; one that is no longer the current one is closed or
    // ignored. The header's user id and the failures are the host's.
    uint32_t headerUid() const override;
    void reportError(const std::string& line) override;
    void onConnected(NetTcp& conn) override;
    void onClosed(NetTcp& conn) override;
    void onConnectFailed(NetTcp& conn) override;
    void onMessage(NetTcp& conn, ReceivedMessage& msg) override;

    const msgpack& codec_;
    eng::Scheduler& scheduler_;
    const eng::Clock& clock_;
    NetUi& ui_;
    DataDeal& dataDeal_;
    NetTcp::PortFactory makePort_;
    NetRpcHost* host_;
    LogHook log_;
    const TextLookup* lookup_;
    NetRpcRecovery* recovery_ = nullptr;

    std::unique_ptr<NetTcp> mnet;
    // The completion the current dial was given: told once its connection is up and handed off.
    std::function<void(bool)> mdialDone_;
    // Connections dropped while one of their calls may still be on the stack; freed at the next safe point.
    std::vector<std::unique_ptr<NetTcp>> retired_;
    Value menc;
    bool mlogin = false;
    bool minited = false;
    bool mlast_returned = true;
    uint32_t mline_sesid_ = 0;  // the request holding the line, 0 when it is free
    NetZone mzone;
    uint32_t mses_logic = 0;
    std::map<uint32_t, RecordPtr> mqueue;
    eng::ScheduleId mtimer_rpc = 0;
    eng::ScheduleId mtimer_tick_ = 0;  // advances the socket's connect poll and writes every frame
    std::deque<RecordPtr> mrqqueue;
    std::deque<RecordPtr> mrqcache;
    std::set<uint32_t> mnosendcache;
    eng::ScheduleId KeepAlivehandle = 0;
};

}  // namespace zq
