/*
 * Wires a client without screens and drives it in virtual time. The constructor builds the codec,
 * tables, texts and store, then hands them to the network stack, which reaches back through host_
 * and through lambdas that hold this object. Server messages flow through the store hook into the
 * data manager, where Host reads the user id and server time. A test calls saveLogin before logIn,
 * and nothing moves unless step runs, directly or through pumpUntil, advance or logIn.
 */
#include "tests/e2e/support/ClientStack.h"

#include "engine/core/BuildPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "game/data/DataViews.h"

namespace e2e {

namespace {

// Gives nothing when the file cannot be opened, but an empty string for an empty file. Binary mode
// keeps the bytes unchanged.
std::optional<std::string> readResource(std::string_view name) {
    std::ifstream in(std::string(ZQ_RES_DIR) + "/" + std::string(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

// The order matters: each part is built before the line that dereferences it. Failed loads are
// reported with EXPECT_TRUE, since ASSERT_TRUE cannot return from a constructor.
ClientStack::ClientStack() {
    zq::LogHook log{[this](zq::LogHook::Level level, std::string_view line) {
        logLines.push_back(std::to_string(static_cast<int>(level)) + " " + std::string(line));
    }};
    EXPECT_TRUE(pb.initFile((std::string(ZQ_GEN_DIR) + "/tbin/cmd.pb")));
    EXPECT_TRUE(ids.loadFile((std::string(ZQ_GEN_DIR) + "/tbin/msgids.txt")).ok());
    codec = std::make_unique<zq::msgpack>(pb, ids, log);
    cfg = std::make_unique<zq::CfgMgr>(
        zq::CfgMgrOptions{.read = readResource, .phone = true, .log = log, .onError = {}});
    langSource = std::make_unique<zq::CfgLangSource>(*cfg);
    EXPECT_TRUE(langSource->loadTextIds(readResource, log).ok());
    lookup = std::make_unique<zq::TextLookup>(*langSource, "en");
    zq::StoreHooks hooks;
    hooks.log = log;
    data = std::make_unique<zq::dataIndexMgr>(store, listen, std::move(hooks));
    zq::NetStackDeps d{.codec = *codec, .scheduler = scheduler, .clock = clock, .ui = ui, .cfg = *cfg};
    d.lookup = lookup.get();
    // Looks up data when a message arrives, so the data manager has to live as long as the network
    // stack.
    d.store = [this](uint32_t id, std::string_view name, const zq::Value& body) {
        data->storeMessage(id, name, body);
    };
    d.handles =
        zq::HandleIds{.get = [this] { return handles.get(); }, .del = [this](int id) { handles.del(id); }};
    d.loginStore = &host_;
    d.recovery = &host_;
    d.rpcHost = &host_;
    // Reads itemNames at each call, so names a test adds after construction are found; an unknown
    // id gives nothing.
    d.names.item = [this](int64_t id) -> std::optional<std::string> {
        auto it = itemNames.find(id);
        if (it == itemNames.end()) return std::nullopt;
        return it->second;
    };
    d.log = log;
    net_ = std::make_unique<zq::NetStack>(std::move(d));
    // Has to follow the creation of net_, which rpc() dereferences.
    rpc().Init();
}

int64_t ClientStack::Host::getUserId() const {
    return zq::getUserId(c.store);
}

// Empty until the store holds a numeric server_time.now.
std::optional<double> ClientStack::Host::serverNow() const {
    const zq::Value* now = c.store.peek("server_time", "now");
    if (!now || !now->isNumber()) return std::nullopt;
    return now->asNumber();
}

void ClientStack::Host::setUser(std::string_view name, zq::Value value) {
    c.store.set("user", name, std::move(value));
}

ClientStack::~ClientStack() {
    // The network stack goes first, while the store, scheduler and host it was given still exist,
    // whatever order the members are declared in.
    net_.reset();
}

void ClientStack::step() {
    // The clock moves before the scheduler, so callbacks run in this step already see the new
    // time.
    clock.advance(kStep);
    scheduler.update(kStep);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool ClientStack::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // A condition that already holds costs no step. The cap of 100000 steps equals 10000 virtual
    // seconds; the check after the loop covers the last step.
    for (int i = 0; i < 100000; ++i) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) break;
        step();
    }
    return done();
}

void ClientStack::advance(double seconds) {
    // The half step in the loop absorbs rounding: ten additions of 0.1 come to just under 1.0,
    // which would otherwise cost an eleventh step.
    const double end = scheduler.now() + seconds;
    while (scheduler.now() + kStep / 2 < end) step();
}

void ClientStack::saveLogin(const std::string& host, int port, int64_t serverId, int64_t account,
                            std::string loginKey) {
    login = zq::LoginValues{.serverip = host,
                            .server_port = port,
                            .server_id = serverId,
                            .account_id = account,
                            .login_key = std::move(loginKey),
                            .googlefcm = std::nullopt};
}

// True means the login was answered, whatever its return code. If the link fails, nothing sets the
// flag and the call returns false after the full timeout.
bool ClientStack::logIn() {
    bool told = false;
    loginApi().linkServer(login.serverip, login.server_port, [this, &told](bool connected) {
        if (!connected) return;
        loginApi().startLogin(*login.server_id, *login.account_id, login.login_key, login.googlefcm,
                              [&told](const zq::RpcRet&, const zq::Value&) { told = true; });
    });
    return pumpUntil([&] { return told; });
}

bool ClientStack::logged(const std::string& part) const {
    // Lines are kept with their level number in front and are not cleared here, so a match may
    // come from any earlier moment.
    for (const std::string& l : logLines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace e2e
