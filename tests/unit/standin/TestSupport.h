// What the stand-in server's tests share: a raw client with its own few lines of framing (independent of
// the server's), a message codec on the test's own descriptor pool, and fixture files (schema, id table,
// world) written to the scratch folder.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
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
