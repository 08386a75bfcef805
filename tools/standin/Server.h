// The stand-in game server: listens on loopback, frames and decodes requests from the schema, answers them
// from the handler table and its world, sends pushes, and lets tests script it in process or through a
// line-based JSON control port.
//
// Sections: options; life cycle; connections and pushes; scripted answers; clock and settings; world;
// request log; control protocol.
//
// Threading: the server runs its own poll loop on a thread of its own, so a client under test can run on
// the test's main thread. Every public call is safe from any thread and takes effect before it returns
// (a push is queued for sending; a close has shut the socket). Nothing here blocks on the network.
#pragma once

#include "tools/standin/Clock.h"
#include "tools/standin/Frame.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/Log.h"
#include "tools/standin/ResourceHost.h"
#include "tools/standin/Schema.h"
#include "tools/standin/Status.h"
#include "tools/standin/World.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace standin {

// ---- Options ---------------------------------------------------------------------------------------------
struct Options {
    std::string schemaFile;  // "" = <gen>/tbin/cmd.pb
    std::string msgidsFile;  // "" = <gen>/tbin/msgids.txt
    std::string worldFile;   // the seed world; "" = tools/standin/world/default.json
    std::string resDir;      // the client's resources (its design tables); "" = res/
    std::string dataDir;     // where the world persists; "" = in memory only
    std::uint16_t port = 0;  // 0 = an ephemeral port
    // Game server 2 over the same world: none = only server 1; 0 = ephemeral.
    std::optional<std::uint16_t> secondPort;
    std::optional<std::uint16_t> controlPort;  // none = no control port; 0 = ephemeral
    int keepAliveSeconds = 90;
    // "NtfNewDay" after each login's reply and at each day end, and the pushes a reply sends after itself
    // (the login's announcements); off for tests that read raw frames.
    bool newDayPushes = true;
    // Replies and pushes whose body reaches this size go out zlib-compressed (Crypt 2); 0 = never.
    std::size_t compressFrom = 0;
    // Request fields whose values the request log shows as "<redacted>" (secrets never leave the server).
    std::set<std::string> redactedFields = {"login_key", "push_code"};
    // The HTTPS resource host (announcements, server list, hot update); none = not served; 0 = ephemeral.
    std::optional<std::uint16_t> resourcePort;
    std::string tlsCert;  // "" = the loopback test certificate under tools/standin/tls
    std::string tlsKey;
    LogSink logSink;  // empty = stderr; runs on the server's thread under its lock, so it must not call back
    LogLevel logLevel = LogLevel::Info;
};

std::string defaultSchemaFile();
std::string defaultMsgidsFile();
std::string defaultWorldFile();
std::string defaultResDir();

inline constexpr int kAllConnections = 0;

struct ConnectionInfo {
    int id = 0;
    std::optional<std::int64_t> userId;
    std::int64_t account = 0;
};

struct RequestRecord {
    int connection = 0;
    std::uint32_t seq = 0;
    std::uint32_t id = 0;
    std::string name;
    nlohmann::json fields;  // the decoded body, secrets redacted; null when it did not decode
    std::int64_t time = 0;  // server clock when it arrived
    std::uint32_t result = 0;
    std::string outcome;  // "sent", "delayed", "dropped", or "closed" when the connection went first
    nlohmann::json toJson() const;
};

class Server {
public:
    explicit Server(Options options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // ---- Life cycle ----------------------------------------------------------------------------------
    // start loads the schema and the world and opens the ports; stop closes everything and saves the
    // world. restart is a server restart as a client sees it: every connection dropped, the world saved
    // and read back from the data folder, scripted answers forgotten; the ports, clock, settings and
    // request log stay.
    Status start();
    void stop();
    Status restart();
    bool running() const;
    std::uint16_t port() const { return port_; }
    // Game server 2's port; 0 when it is not served.
    std::uint16_t secondPort() const { return secondPort_; }
    std::uint16_t controlPort() const { return controlPort_; }
    // The resource host, or null when none was asked for.
    ResourceHost* resourceHost() { return resources_.get(); }

    // ---- Connections and pushes ----------------------------------------------------------------------
    std::vector<ConnectionInfo> connections() const;
    // Sends a push (seq 0) to one connection, or to all; fails when the name has no push id or the
    // fields do not encode.
    Status push(std::string_view name, const nlohmann::json& fields, int connection = kAllConnections);
    // Closes one connection, or all of them; the peer sees the socket closed.
    void closeConnection(int connection = kAllConnections);

    // ---- Scripted answers ------------------------------------------------------------------------------
    // Each applies to the next `count` requests of that name ("" = any request), in the order scripted.
    // An injected result answers with that code and an empty body, without running the handler. A delayed
    // or dropped reply is still handled (the world changes); only its reply is late or lost.
    void injectResult(std::uint32_t code, std::string_view request = {}, int count = 1);
    void delayReply(std::chrono::milliseconds delay, std::string_view request = {}, int count = 1);
    void dropReply(std::string_view request = {}, int count = 1);
    void clearScripts();

    // ---- Clock and settings ----------------------------------------------------------------------------
    std::int64_t now() const;
    void moveClock(std::int64_t seconds);
    void setClock(std::int64_t unixSeconds);
    void freezeClock(bool frozen);
    void setKeepAliveInterval(int seconds);

    // ---- World -----------------------------------------------------------------------------------------
    nlohmann::json world() const;
    // The client's design tables the rules read; null when they did not load.
    const zq::CfgMgr* catalogue() const { return catalogue_.get(); }
    // Runs edit on the world (must not call back into the server) and saves it.
    Status editWorld(const std::function<void(nlohmann::json&)>& edit);

    // ---- Request log -----------------------------------------------------------------------------------
    std::vector<RequestRecord> requests(std::string_view name = {}) const;
    void clearRequests();
    // Waits until the log holds at least count requests of that name ("" = any); bounded by timeout.
    bool waitForRequests(std::string_view name, std::size_t count, std::chrono::milliseconds timeout) const;

    // ---- Schema faults ---------------------------------------------------------------------------------
    // Each field a reply or push body held that its message does not have ("RspName.path"), once, in name
    // order. Such a field never reaches the client, so a handler that writes one misnames it or the schema
    // lacks it; each is also a warning in the log when it first happens.
    std::vector<std::string> unknownFields() const;

    // ---- Control protocol -----------------------------------------------------------------------------
    // One command object in, one answer object out; the control port runs the same for each line it reads.
    //   {"cmd":"push","name":N,"fields":{...},"conn":C}     {"cmd":"result","code":R,"name":N,"count":K}
    //   {"cmd":"delay","ms":M,"name":N,"count":K}            {"cmd":"drop","name":N,"count":K}
    //   {"cmd":"close","conn":C}   {"cmd":"restart"}   {"cmd":"clear_scripts"}   {"cmd":"connections"}
    //   {"cmd":"clock","advance":S | "set":T | "freeze":B}   {"cmd":"keepalive","interval":S}
    //   {"cmd":"requests","name":N}   {"cmd":"clear_requests"}   {"cmd":"ping"}
    //   {"cmd":"grant","user_id":U,"gifts":[[cat,gid,num],...]}  (saves, then pushes NtfDrop reason 1)
    //   {"cmd":"topup","user_id":U,"topup_gid":G}  (the provider confirms; saves, then pushes NtfTopup)
    //   {"cmd":"offer","user_id":U}  (a triggered offer on sale; saves, then pushes NtfTopupLists reason 2)
    //   {"cmd":"board_points","user_id":U,"category":1-4,"points":P}  (a faction board's points; saves, then
    //   pushes NtfLeaderBoard to every player when a milestone got its first achiever)
    //   {"cmd":"resources","set":{...}}  (also kept in the world)   {"cmd":"resources","corrupt":FILE}
    //   {"cmd":"resources","cut":FILE}   {"cmd":"resources","stall":FILE}   {"cmd":"resources","flood":FILE}
    //   {"cmd":"resources","redirect":{"file":FILE,"to":URL}}   {"cmd":"resources","clear_faults":true}
    // Answers are {"ok":true,...} or {"ok":false,"error":"..."}; "name" and "conn" may be left out (any
    // request, every connection), "count" defaults to 1.
    nlohmann::json control(const nlohmann::json& command);

private:
    enum class ScriptKind { Result, Delay, Drop };
    struct Script {
        ScriptKind kind;
        std::string request;  // "" = any
        int remaining;
        std::uint32_t code = 0;
        std::chrono::milliseconds delay{0};
    };
    struct Session {
        int id = 0;
        int fd = -1;
        bool control = false;
        bool closing = false;  // shut down; the loop releases it
        FrameReader reader;
        std::string lineBuffer;  // control connections
        std::string out;
        std::size_t outOffset = 0;
        SessionState state;
    };
    struct DelayedReply {
        std::chrono::steady_clock::time_point due;
        int session;
        std::string bytes;
    };

    void loop();
    void acceptFrom(int listenFd, bool control, int gameServer = 1);
    void readFrom(Session& session);
    void flush(Session& session);
    void shutdownSession(Session& session);
    void onPacket(Session& session, Packet packet);
    void onControlLine(Session& session, const std::string& line);
    void sendTo(Session& session, std::string bytes);
    Session* findSession(int id);
    std::optional<Script> takeScript(std::string_view request, ScriptKind kind);
    // Encodes a reply or push body; each field the schema does not have is left out, warned of once and kept
    // for unknownFields.
    std::optional<std::string> encodeBody(std::uint32_t id, const nlohmann::json& fields, std::string* error);
    void saveIfDirty();
    // Pushes the new day of the server clock to the session and remembers its end.
    void pushNewDay(Session& session);
    // A player's last connection ended: its online time becomes now and its friends and members hear.
    void announceLeaving(std::int64_t userId);
    // The holiday event's parts again, when one of its windows opened or closed.
    void pushThemeEvents(Session& session);
    // The championship's tip at a round end (ArenaChampionshipHandlers.cpp), and the next round end.
    void pushChampionshipTip(Session& session);
    void wake();

    Options options_;
    Logger log_;
    // Read table by table on first use, on the server's thread.
    std::unique_ptr<zq::CfgMgr> catalogue_;
    Schema schema_;
    World world_;
    ServerClock clock_;
    int keepAliveSeconds_;

    mutable std::recursive_mutex mutex_;
    mutable std::condition_variable_any requestArrived_;
    std::thread thread_;
    bool stopping_ = false;
    int listenFd_ = -1;
    int secondFd_ = -1;
    std::uint16_t secondPort_ = 0;
    int controlFd_ = -1;
    int wakeFd_ = -1;
    std::uint16_t port_ = 0;
    std::uint16_t controlPort_ = 0;
    int nextSessionId_ = 1;
    std::map<int, Session> sessions_;
    std::deque<Script> scripts_;
    std::vector<DelayedReply> delayed_;
    std::vector<RequestRecord> requestLog_;
    std::set<std::string> reportedUnknown_;
    std::unique_ptr<ResourceHost> resources_;
};

}  // namespace standin
