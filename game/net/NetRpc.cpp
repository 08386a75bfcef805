#include "game/net/NetRpc.h"
#include "game/net/NetGuard.h"

#include <fmt/format.h>

#include <cmath>

#include "game/net/DataDeal.h"

namespace zq {

NetRpc::NetRpc(NetRpcDeps deps)
    : codec_(deps.codec),
      scheduler_(deps.scheduler),
      clock_(deps.clock),
      ui_(deps.ui),
      dataDeal_(deps.dataDeal),
      makePort_(std::move(deps.makePort)),
      host_(deps.host),
      log_(std::move(deps.log)),
      lookup_(deps.lookup) {}

NetRpc::~NetRpc() {
    if (mtimer_rpc) scheduler_.unschedule(mtimer_rpc);
    if (mtimer_tick_) scheduler_.unschedule(mtimer_tick_);
    cancelKeepAlive();
    if (mnet) mnet->Close();
}

// ---------------------------------------------------------------------------------------------------------
// Client
// ---------------------------------------------------------------------------------------------------------

void NetRpc::Init() {
    if (minited) return;
    // Cancelled rather than only forgotten, so no earlier chain can run beside the next one.
    cancelKeepAlive();
    SetEnc(menc);
    Start();
    minited = true;
}

void NetRpc::Start() {
    mses_logic = SES_MIN_LOGIC;
    if (mtimer_rpc) scheduler_.unschedule(mtimer_rpc);
    if (mtimer_tick_) scheduler_.unschedule(mtimer_tick_);
    mtimer_rpc =
        scheduler_.scheduleRepeat([this](float) { _handle_loop(); }, static_cast<float>(mtick_rpc), this);
    mtimer_tick_ = scheduler_.schedule(
        [this](float dt) {
            retired_.clear();
            if (mnet) mnet->Tick(dt);
        },
        {.interval = 0, .delay = 0, .target = this});
}

void NetRpc::SetEnc(Value enc) {
    menc = std::move(enc);
    if (mnet) mnet->SetEnc(menc);
}

uint32_t NetRpc::_next_ses_logic() {
    ++mses_logic;
    if (mses_logic >= SES_MAX_LOGIC) mses_logic = 1;
    return mses_logic;
}

void NetRpc::Call(const std::string& mod, const std::string& method, RpcCallback response, Value args) {
    const Value* tag = args.find(msgpack::kMsgTypeTag);
    std::string name = tag && tag->isString() ? std::string(tag->str()) : std::string();
    RpcCallback wrapper = [this, response = std::move(response), name](const RpcRet& ret, const Value& msg) {
        if (ret.retcode == WCODE::ERR_LOGIN_NEED_LOGIN) {
            if (recovery_) recovery_->OnNeedLoginError(name);
            return;
        }
        if (response) response(ret, msg);
    };
    ui_.openWaiting();
    const uint32_t sesid = _next_ses_logic();
    _call(sesid, mod, method, std::move(wrapper), std::move(args));
}

void NetRpc::dropInvalid(const std::string& line) {
    log_.error(line);
    // Nothing will answer a dropped request, so the panel its Call opened must not stay up.
    ui_.closeWaiting();
}

void NetRpc::_call(uint32_t sesid, const std::string& mod, const std::string& method, RpcCallback response,
                   Value args) {
    auto rec = std::make_shared<RpcRecord>();
    rec->sesid = sesid;
    rec->req.mod = mod;
    rec->req.method = method;
    rec->req.params = args;
    rec->msg.mod = mod;
    rec->msg.method = method;
    rec->cb = std::move(response);
    rec->st = RPC_STATE::RPC_INIT;
    rec->tm = utc();

    const Value* tag = args.find(msgpack::kMsgTypeTag);
    if (!tag || !tag->isString()) {
        dropInvalid(fmt::format("invalid rpc pb arg:{}.{}, {}", mod, method, tag ? tostring(*tag) : "nil"));
        return;
    }
    rec->req.mtype = std::string(tag->str());
    const std::optional<uint32_t> id = codec_.ids().id(rec->req.mtype);
    if (!id) {
        dropInvalid(
            fmt::format("invalid rpc pb arg:{}.{}, {} has no message id", mod, method, rec->req.mtype));
        return;
    }
    const std::string fullName = std::string(sendPackage(*id)) + rec->req.mtype;
    args.erase(msgpack::kMsgTypeTag);
    args.erase(msgpack::kEncTypeTag);
    if (codec_.pb().check(fullName)) {
        if (!codec_.pb().pack(args, fullName)) {
            const std::string line = fmt::format("rpc pb arg pack failed:{}.{}, {}", mod, method, fullName);
            reportError(line);
            dropInvalid(line);
            return;
        }
    } else {
        log_(LogHook::Level::Warn,
             fmt::format("rpc pb arg pack warning no pbtype:{}.{}, {}", mod, method, fullName));
    }
    rec->msg.param_type = "";
    rec->msg.param = args;
    _send_req(rec);
}

void NetRpc::ClearAll() {
    mqueue.clear();
    mrqcache.clear();
    mrqqueue.clear();
}

// ---------------------------------------------------------------------------------------------------------
// Routing and sending
// ---------------------------------------------------------------------------------------------------------

void NetRpc::_send_req(const RecordPtr& rec) {
    if (IsLogin()) {
        mrqqueue.push_back(rec);
        if (mlast_returned) _send_msg();
        return;
    }
    mrqcache.push_back(rec);
    if (!IsConnected() && !mnet) DialGameSvr();
}

void NetRpc::_set_ses_queue(uint32_t sesid, RecordPtr rec) {
    if (rec)
        mqueue[sesid] = std::move(rec);
    else
        mqueue.erase(sesid);
}

void NetRpc::_send_msg() {
    if (!mlast_returned || mrqqueue.empty() || !IsConnected()) return;
    RecordPtr rec = mrqqueue.front();
    mrqqueue.pop_front();
    rec->st = RPC_STATE::RPC_WAIT;
    _set_ses_queue(rec->sesid, rec);
    mlast_returned = false;
    mline_sesid_ = rec->sesid;
    const std::optional<bool> sent = mnet->Send(rec->msg.param, rec->sesid, rec->req.mtype);
    if (!sent) {
        // Connected, yet no packet could be built: the message does not fit the schema. Sending it again
        // over a new connection cannot help, so it is dropped like any invalid request.
        _set_ses_queue(rec->sesid, nullptr);
        mnosendcache.erase(rec->sesid);
        mlast_returned = true;
        mline_sesid_ = 0;
        dropInvalid(fmt::format("rpc send dropped, the message does not encode:{}.{}, {}", rec->req.mod,
                                rec->req.method, rec->req.mtype));
        return;
    }
    if (*sent)
        mnosendcache.erase(rec->sesid);
    else
        mnosendcache.insert(rec->sesid);
}

// ---------------------------------------------------------------------------------------------------------
// The network loop
// ---------------------------------------------------------------------------------------------------------

void NetRpc::_handle_loop() {
    retired_.clear();
    _send_msg();
    _recv_msg();
    _rpc_tick();
}

void NetRpc::_recv_msg() {
    if (!IsConnected()) return;
    // A handler may close the connection inside Recv; the object then waits in retired_ until a safe point.
    NetTcp* conn = mnet.get();
    conn->Recv();
}

void NetRpc::_proc_msg(ReceivedMessage& msg) {
    // A push is handled at once, a reply's callback on the next pass: replies that came before this push
    // complete first, so the push meets the state they leave (a friendship accepted right after it was
    // asked for finds the request it answers).
    if (isPushId(msg.head.Type)) {
        _complete_done();
        dataDeal_.DoNoticeMessage(msg.param, msg.pbtype);
        return;
    }
    auto it = mqueue.find(msg.head.seq);
    if (it == mqueue.end()) {
        if (msg.head.seq == 0) {
            _complete_done();
            dataDeal_.DoNoticeMessage(msg.param, msg.pbtype);
        } else {
            log_.debug(
                fmt::format("rpc reply {} seq {} matches no request, dropped", msg.pbtype, msg.head.seq));
        }
        return;
    }
    RpcRecord& rec = *it->second;
    if (rec.st != RPC_STATE::RPC_WAIT) {
        log_.debug(fmt::format("rpc reply {} seq {} is not awaited, dropped", msg.pbtype, msg.head.seq));
        return;
    }
    rec.rsp.mt = msg.param;
    rec.rsp.h = msg.head;
    rec.st = RPC_STATE::RPC_DONE;
    if (mline_sesid_ == rec.sesid || mline_sesid_ == 0) {
        mlast_returned = true;
        mline_sesid_ = 0;
    }
}

void NetRpc::_rpc_tick() {
    _complete_done();
    _expire();
}

void NetRpc::_complete_done() {
    // Collected before any runs, so records their callbacks add wait for the next pass.
    std::vector<RecordPtr> done;
    for (auto it = mqueue.begin(); it != mqueue.end();) {
        if (it->second->st == RPC_STATE::RPC_DONE) {
            done.push_back(it->second);
            it = mqueue.erase(it);
        } else {
            ++it;
        }
    }
    for (const RecordPtr& rec : done) {
        const RpcRet ret{.retcode = static_cast<int64_t>(rec->rsp.h.result)};
        Value body = ret.retcode == WCODE::OK ? rec->rsp.mt : Value();
        protect("rpc completion call failed:{}", [&] { complete(rec, ret, std::move(body)); });
    }
}

void NetRpc::_expire() {
    // A request whose send failed is not left to wait out the time-out: it is recovered now.
    const int64_t now = utc();
    std::vector<RecordPtr> expired;
    std::deque<RecordPtr> keep;
    for (RecordPtr& rec : mrqqueue) {
        if (rec->tm + mtimeout <= now)
            expired.push_back(std::move(rec));
        else
            keep.push_back(std::move(rec));
    }
    mrqqueue.swap(keep);
    for (auto it = mqueue.begin(); it != mqueue.end();) {
        RpcRecord& rec = *it->second;
        const bool failedSend = rec.st == RPC_STATE::RPC_WAIT && mnosendcache.count(rec.sesid) != 0;
        if (rec.st != RPC_STATE::RPC_DONE && (rec.tm + mtimeout <= now || failedSend)) {
            // An expired request no longer holds the line, so the requests behind it can go.
            if (mline_sesid_ == rec.sesid) {
                mlast_returned = true;
                mline_sesid_ = 0;
            }
            expired.push_back(it->second);
            it = mqueue.erase(it);
        } else {
            ++it;
        }
    }
    for (const RecordPtr& rec : expired) {
        rec->st = RPC_STATE::RPC_TIMEOUT;
        protect("rpc timeout call failed:{}",
                [&] { complete(rec, RpcRet{.retcode = WCODE::ERR_RPC_TIMEOUT}, Value()); });
    }
}

void NetRpc::complete(const RecordPtr& rec, const RpcRet& ret, Value body) {
    if (ret.retcode == WCODE::ERR_RPC_TIMEOUT) {
        timeoutRule(rec);
        return;
    }
    if (body.isNil()) body = Value::newTable();
    ui_.closeWaiting();
    if (rec->cb) rec->cb(ret, body);
}

void NetRpc::timeoutRule(const RecordPtr& rec) {
    if (mnosendcache.count(rec->sesid) == 0) {
        log_.debug(fmt::format("rpc {}.{} {} seq {} given up", rec->req.mod, rec->req.method, rec->req.mtype,
                               rec->sesid));
        return;
    }
    log_.info(
        fmt::format("rpc {} seq {} was not sent: reconnecting to send it again", rec->req.mtype, rec->sesid));
    mlast_returned = true;
    mline_sesid_ = 0;
    Close();
    rec->tm = utc();
    rec->st = RPC_STATE::RPC_INIT;
    _send_req(rec);
    ui_.openWaiting();
}

void NetRpc::protect(const char* what, const std::function<void()>& fn) {
    netGuard(log_, [this](const std::string& line) { reportError(line); }, what, fn);
}

uint32_t NetRpc::headerUid() const {
    return host_ ? host_->headerUid() : 0;
}

void NetRpc::reportError(const std::string& line) {
    if (host_) host_->reportError(line);
}

int64_t NetRpc::utc() const {
    // Only differences are used, so the monotonic clock serves and a change of the wall clock cannot expire
    // every request at once.
    return static_cast<int64_t>(std::floor(clock_.highResSeconds()));
}

// ---------------------------------------------------------------------------------------------------------
// Connection
// ---------------------------------------------------------------------------------------------------------

void NetRpc::DialGameSvr(std::optional<NetZone> zonecfg, std::function<void(bool)> okcall) {
    if (zonecfg) mzone = std::move(*zonecfg);
    if (mnet) Close();
    auto conn = std::make_unique<NetTcp>(codec_, makePort_, log_);
    mdialDone_ = std::move(okcall);
    conn->Init(std::nullopt, mzone.host, mzone.port, this);
    conn->SetEnc(menc);
    mnet = std::move(conn);
    log_.info(fmt::format("dialling the game server {}:{}", mzone.host, mzone.port));
    NetTcp* raw = mnet.get();
    raw->Connect();
}

void NetRpc::onConnected(NetTcp& conn) {
    if (&conn != mnet.get()) {
        // A dial given up for a newer one: its completion went with it.
        conn.Close();
        return;
    }
    log_.info(fmt::format("connected to the game server {}:{}", mzone.host, mzone.port));
    // Taken first: the hand-off or the completion may close the connection or dial again.
    const std::function<void(bool)> done = mdialDone_;
    Login();
    if (done) done(true);
}

void NetRpc::onClosed(NetTcp& conn) {
    if (&conn != mnet.get()) return;
    log_.info("the game server closed the connection");
    if (recovery_) recovery_->onServerClosed();
    Close();
}

void NetRpc::onConnectFailed(NetTcp& conn) {
    if (&conn != mnet.get()) return;
    log_.info(fmt::format("could not connect to the game server {}:{}", mzone.host, mzone.port));
    Close();
    ui_.closeWaiting();
    if (mrqcache.empty())
        ui_.showToast(lan("服务器连接失败"), 1);
    else
        ClearRQCache();
}

void NetRpc::onMessage(NetTcp& conn, ReceivedMessage& msg) {
    if (&conn != mnet.get()) {
        conn.Close();
        return;
    }
    _proc_msg(msg);
}

void NetRpc::Login() {
    if (mnet) mnet->SetEnc(menc);
    mlogin = true;
    SendRQCache();
}

void NetRpc::SendRQCache() {
    std::deque<RecordPtr> cache;
    cache.swap(mrqcache);
    // The time-out counts from when a request can go: one that waited out a long reconnect in the cache
    // would otherwise be sent and then given up in the same pass, its reply dropped.
    const int64_t now = utc();
    for (const RecordPtr& rec : cache) {
        rec->tm = now;
        _send_req(rec);
    }
}

void NetRpc::ClearRQCache() {
    std::deque<RecordPtr> cache;
    cache.swap(mrqcache);
    for (const RecordPtr& rec : cache) {
        rec->st = RPC_STATE::RPC_INIT;
        protect("rpc cache call failed:{}",
                [&] { complete(rec, RpcRet{.retcode = WCODE::ERR_RPC_TIMEOUT}, Value()); });
    }
}

void NetRpc::cancelKeepAlive() {
    if (KeepAlivehandle) scheduler_.unschedule(KeepAlivehandle);
    KeepAlivehandle = 0;
}

void NetRpc::Close() {
    cancelKeepAlive();
    if (!mnet) return;
    mnet->Close();
    retired_.push_back(std::move(mnet));
    mdialDone_ = nullptr;
    mlogin = false;
    mlast_returned = true;
    mline_sesid_ = 0;
    minited = false;
}

}  // namespace zq
