// What the stand-in server's tests share: a raw client with its own few lines of framing (independent of
// the server's), a message codec on the test's own descriptor pool, and fixture files (schema, id table,
// world) written to the scratch folder.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace standin_test {

using nlohmann::json;
using namespace std::chrono_literals;

// Messages the tests need whatever stage the real schema is at; each is added only when the real schema
// lacks it, so the tests follow the schema as it grows.
inline constexpr std::uint32_t kLoginId = 0x00000001;
inline constexpr std::uint32_t kKeepAliveId = 0x00000002;
inline constexpr std::uint32_t kProbeId = 0x00000CF0;      // a request the server has no answer for
inline constexpr std::uint32_t kProbePushId = 0x19FFFF01;  // a push
inline constexpr std::uint32_t kReply = 0x1000;

// Ids of the schema's messages that several tests send or wait for, and a result they expect.
inline constexpr std::uint32_t kRecruit = 0x03;              // ReqHeroRecruit
inline constexpr std::uint32_t kTowerAction = 0x1f;          // ReqTowerAction
inline constexpr std::uint32_t kArenaUserAction = 0x23;      // ReqArenaUserAction
inline constexpr std::uint32_t kBlockAction = 0x27;          // ReqBlockAction
inline constexpr std::uint32_t kLabyrinthAction = 0x3b;      // ReqLabyrinthAction
inline constexpr std::uint32_t kNtfRemind = 0x10000001;      // NtfAllyAllyRemind
inline constexpr std::uint32_t kNtfAllyMember = 0x10000003;  // NtfAllyMember
inline constexpr std::uint32_t kNtfMyAlly = 0x1000000d;      // NtfMyAlly
inline constexpr std::uint32_t kNtfChat = 0x1a00f002;        // NtfChat
inline constexpr std::uint32_t kNoRight = 6304;              // the player's union rank does not allow it

// The id of a chat or social request, by its message name.
inline std::uint32_t idOf(const std::string& name) {
    static const std::map<std::string, std::uint32_t> ids = {{"ReqChat", 0x0a000001},
                                                             {"ReqGetChat", 0x0a000002},
                                                             {"ReqGetFriends", 0x0a000006},
                                                             {"ReqBlackListAction", 0x0a000007},
                                                             {"ReqChatReport", 0x0a000102},
                                                             {"ReqTranslate", 0x0a000105},
                                                             {"ReqChannelSubscribe", 0x0a000106},
                                                             {"ReqChannelMessage", 0x0a000107},
                                                             {"ReqGetRpt", 0x0a000108},
                                                             {"ReqRptAction", 0x0a000109}};
    return ids.at(name);
}

// Times the tests set the server's clock to (UTC).
inline constexpr std::int64_t kNewYearNoon = 1767268800;    // 2026-01-01 12:00
inline constexpr std::int64_t kWednesdayNoon = 1798027200;  // 2026-12-23 12:00
inline constexpr std::int64_t kMonday = 1798416000;         // 2026-12-28 00:00, a Monday
// 2026-12-28 12:00: the arena and labyrinth seasons run, faction bosses 1 and 8 are open.
inline constexpr std::int64_t kMondayNoon = 1798459200;
inline constexpr std::int64_t kLater = 4000000000;  // an expiry after every clock the tests set

struct Fixture {
    std::string dir;  // a fresh scratch folder for this test
    std::string schemaFile;
    std::string msgidsFile;
    std::string worldFile;
    std::string dataDir;
};

// Writes the fixture files into <ZQ_TEST_TMP>/standin/<name> (emptied first).
Fixture makeFixture(const std::string& name, const json& world);
// A small world: account 1001 (key "key-1001") with player 501, account 1002 (key "key-1002") with none.
json smallWorld();

// Encodes and decodes bodies by full message name on a pool built from the fixture schema.
class Codec {
public:
    explicit Codec(const std::string& schemaFile);
    ~Codec();
    std::string encode(const std::string& fullName, const json& fields) const;
    json decode(const std::string& fullName, const std::string& body) const;
    bool has(const std::string& fullName) const;
    bool hasField(const std::string& fullName, const std::string& field) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

struct Frame {
    std::uint32_t len = 0, seq = 0, type = 0, uid = 0, result = 0, crypt = 0, originLen = 0;
    std::string body;
};

// The header as the protocol lays it out, written here by hand.
std::string header(std::uint32_t len, std::uint32_t seq, std::uint32_t type, std::uint32_t crypt = 0,
                   std::uint32_t originLen = 0);
std::string packet(std::uint32_t seq, std::uint32_t type, const std::string& body, std::uint32_t crypt = 0);
std::string zlib(const std::string& plain);
std::string unzlib(const std::string& compressed);

// A blocking loopback client whose every wait is bounded.
class RawClient {
public:
    explicit RawClient(std::uint16_t port);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    void send(const std::string& bytes);
    // The next whole frame, or nothing when none arrives in time or the server closed the connection.
    std::optional<Frame> read(std::chrono::milliseconds timeout = 2000ms);
    // Whether the server closes the connection within the time (frames arriving first are discarded).
    bool closedByServer(std::chrono::milliseconds timeout = 2000ms);

private:
    int fd_ = -1;
    std::string buffer_;
    bool eof_ = false;
};

// A control-port client: one JSON line out, one JSON line back.
class ControlClient {
public:
    explicit ControlClient(std::uint16_t port);
    ~ControlClient();
    json call(const json& command, std::chrono::milliseconds timeout = 2000ms);
    json callRaw(const std::string& line, std::chrono::milliseconds timeout = 2000ms);

private:
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace standin_test
