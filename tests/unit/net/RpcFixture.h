#pragma once
// The request client over scripted sockets: the test plays the game server. Each dial makes a new socket
// whose state outlives it, so a test can still read what an old connection was sent. Time is virtual:
// step() moves the scheduler and the clock together by the loop's 0.1 s.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "game/config/CfgMgr.h"
#include "game/net/NetStack.h"

namespace zq::testing {

// One socket's life as the server side sees it.
struct PortState {
    enum class Connect { Accept, Fail, Hold };
    Connect mode = Connect::Accept;
    TcpPortSink* ev = nullptr;
    int connects = 0;
    bool pendingConnect = false;
    bool closedByOwner = false;
    bool sendError = false;
    bool peerClosed = false;
    std::string written;
    std::deque<std::string> inbox;
};

struct ScriptedPort : TcpPort {
    std::shared_ptr<PortState> s;
    explicit ScriptedPort(std::shared_ptr<PortState> state) : s(std::move(state)) {}
    void connect(const std::string&, int, double, double) override {
        ++s->connects;
        s->pendingConnect = true;
    }
    long send(std::string_view bytes) override {
        if (s->sendError) return -1;
        s->written.append(bytes);
        return static_cast<long>(bytes.size());
    }
    void read() override {
        while (!s->inbox.empty()) {
            std::string chunk = std::move(s->inbox.front());
            s->inbox.pop_front();
            s->ev->onData(chunk);
        }
        if (s->peerClosed) {
            s->peerClosed = false;
            s->ev->onClosed();
        }
    }
    void close() override { s->closedByOwner = true; }
    // The connect answer arrives on the poll after connect, as a real socket's would.
    void update(double) override {
        if (!s->pendingConnect || s->mode == PortState::Connect::Hold) return;
        s->pendingConnect = false;
        if (s->mode == PortState::Connect::Accept)
            s->ev->onConnected();
        else
            s->ev->onConnectFailed();
    }
};

// A request as the server received it.
struct SentRequest {
    PacketHeader head;
    std::string name;
    Value body;
};

// The result-code table and texts the toast tests read.
inline std::optional<std::string> fixtureFile(std::string_view name) {
    if (name == "conf/t_kd_cfg_code_return.json")
        return std::string(R"({"fields": ["Code", "Info"], "rows": [[3001, 9001], [100000, 9002], [7, 0]]})");
    return std::nullopt;
}

struct ResultCodeLang final : LangSource {
    std::optional<int64_t> textId(std::string_view) const override { return std::nullopt; }
    std::optional<Value> langField(int64_t id, std::string_view) const override {
        if (id == 9001) return Value("Not yet");
        if (id == 9002) return Value("Not enough {1}");
        return std::nullopt;
    }
};

struct RpcRig {
    BuiltSchema schema;
    msgpack codec{schema.pb, schema.ids};
    eng::Scheduler scheduler;
    eng::ManualClock clock{1'700'000'000.0, 5000.0};
    RecordingNetUi ui;
    CfgMgr cfg{CfgMgrOptions{.read = fixtureFile, .phone = true, .log = {}, .onError = {}}};
    ResultCodeLang langSource;
    TextLookup lookup{langSource, "en"};
    std::vector<std::string> logLines;
    std::vector<std::string> warnings;  // the lines of logLines written at warning level
    std::vector<std::string> errors;
    std::vector<std::string> stored;  // names of the messages handed to the data model, in order
    std::vector<std::shared_ptr<PortState>> ports;
    PortState::Connect nextMode = PortState::Connect::Accept;
    int64_t userId = 0;
    std::optional<double> serverNow;  // set by the test, and by any stored message carrying server_time.now
    std::map<std::string, Value> userValues;
    LoginValues login{.serverip = "127.0.0.1",
                      .server_port = 4000,
                      .server_id = 3,
                      .account_id = 1001,
                      .login_key = "key-1001",
                      .googlefcm = std::nullopt};
    int backToLogin = 0;
    int afterReconnect = 0;
    // The rig's player data and login values as the login requests and the recovery read them.
    struct Host final : LoginStore, RecoveryHost, NetRpcHost {
        explicit Host(RpcRig& rig) : r(rig) {}
        int64_t getUserId() const override { return r.userId; }
        std::optional<double> serverNow() const override { return r.serverNow; }
        void setUser(std::string_view k, Value v) override { r.userValues[std::string(k)] = std::move(v); }
        LoginValues loginValues() const override { return r.login; }
        void backToLogin() override { ++r.backToLogin; }
        void afterReconnect() override { ++r.afterReconnect; }
        void afterSilentLogin() override {}
        uint32_t headerUid() const override { return static_cast<uint32_t>(r.userId); }
        void reportError(const std::string& e) override { r.errors.push_back(e); }
        RpcRig& r;
    } host{*this};
    std::unique_ptr<NetStack> net;

    RpcRig() {
        NetStackDeps d{.codec = codec, .scheduler = scheduler, .clock = clock, .ui = ui, .cfg = cfg};
        d.lookup = &lookup;
        d.makePort = [this](TcpPortSink& sink) {
            auto st = std::make_shared<PortState>();
            st->ev = &sink;
            st->mode = nextMode;
            ports.push_back(st);
            return std::make_unique<ScriptedPort>(st);
        };
        d.store = [this](uint32_t, std::string_view name, const Value& body) {
            stored.emplace_back(name);
            const Value* time = body.find("server_time");
            const Value* now = time ? time->find("now") : nullptr;
            if (now && now->isNumber()) serverNow = now->asNumber();
        };
        d.loginStore = &host;
        d.recovery = &host;
        d.rpcHost = &host;
        d.names.item = [](int64_t id) -> std::optional<std::string> {
            if (id == 1003) return std::string("Iron");
            return std::nullopt;
        };
        d.log = LogHook{[this](LogHook::Level level, std::string_view l) {
            logLines.emplace_back(l);
            if (level == LogHook::Level::Warn) warnings.emplace_back(l);
        }};
        net = std::make_unique<NetStack>(std::move(d));
        rpc().Init();
    }

    NetRpc& rpc() { return net->netRpc; }
    gameReq& req() { return net->req; }
    LoginApi& loginApi() { return net->loginApi; }
    PortState& port() { return *ports.back(); }

    // Virtual time moves by 0.1 s a step; the network loop runs once per step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock.advance(0.1);
            scheduler.update(0.1);
        }
    }
    void stepSeconds(double seconds) { step(static_cast<int>(seconds * 10 + 0.5)); }

    // Dials and lets the connection come up.
    void connect() {
        rpc().DialGameSvr(NetZone{.host = "127.0.0.1", .port = 4000});
        step();
    }

    // Every request written to the current (or given) socket, parsed back.
    std::vector<SentRequest> sent(PortState* p = nullptr) const {
        const std::string& w = (p ? *p : *ports.back()).written;
        std::vector<SentRequest> out;
        size_t pos = 0;
        while (w.size() - pos >= kHeaderLen) {
            auto head = unpackHeader(std::string_view(w).substr(pos));
            SentRequest r;
            r.head = *head;
            const std::string* name = schema.ids.name(head->Type);
            r.name = name ? *name : "?";
            const std::string body = w.substr(pos + kHeaderLen, head->Len - kHeaderLen);
            if (name) {
                auto v = schema.pb.unpack(body, std::string(sendPackage(head->Type)) + *name);
                if (v) r.body = *v;
            }
            out.push_back(std::move(r));
            pos += head->Len;
        }
        return out;
    }
    std::vector<std::string> sentNames(PortState* p = nullptr) const {
        std::vector<std::string> names;
        for (const SentRequest& r : sent(p)) names.push_back(r.name);
        return names;
    }
    std::vector<uint32_t> sentSeqs() const {
        std::vector<uint32_t> seqs;
        for (const SentRequest& r : sent()) seqs.push_back(r.head.seq);
        return seqs;
    }

    // The server's answer to a request, arriving on the next read.
    void answer(const std::string& replyName, uint32_t seq, const Value& fields = Value::newTable(),
                uint32_t result = 0) {
        const uint32_t type = *schema.ids.id(replyName);
        std::string body;
        if (fields.isTable() && fields.size() > 0)
            body = *schema.pb.pack(fields, std::string(recvPackage(type)) + replyName);
        PacketHeader h;
        h.Type = type;
        h.seq = seq;
        h.result = result;
        h.OriginLen = static_cast<uint32_t>(body.size());
        h.Len = h.OriginLen + kHeaderLen;
        std::string out(kHeaderLen, '\0');
        packHeader(h, out.data());
        port().inbox.push_back(out + body);
    }
    // Answers the last request sent with its reply.
    void answerLast(const Value& fields = Value::newTable(), uint32_t result = 0) {
        const SentRequest last = sent().back();
        answer("Rsp" + last.name.substr(3), last.head.seq, fields, result);
    }

    // A request message with a few fields.
    static Value msg(const char* name) { return msgpack::newmsg(name); }
};

}  // namespace zq::testing
