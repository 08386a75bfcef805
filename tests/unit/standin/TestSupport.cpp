/*
 * Writes the scratch files a test server starts from and talks to that server over loopback
 * sockets. A test makes its fixture first, because the codec builds its descriptor pool from the
 * schema file written there. The codec turns JSON into message bodies and back, packet() puts the
 * 48-byte header in front of a body, and the raw client cuts the byte stream into frames again.
 * Both clients keep received bytes in their own buffer between calls, as one receive may bring
 * less or more than one message. Unreadable files and unknown messages throw, while socket trouble
 * shows as an empty or false result.
 */
#include "tests/unit/standin/TestSupport.h"

#include "engine/core/BuildPaths.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/json_util.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace standin_test {
namespace pb = google::protobuf;
namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An empty string parses as a valid, empty descriptor set, so a missing file has to be caught
    // here.
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Short writes can sit in the stream's buffer; flushing brings a write error to light here and
    // not when the file is read later.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// The name is looked up in the real schema under ProtoGame, so it must match the name declared
// inside the text.
struct FixtureMessage {
    const char* name;
    const char* text;  // a DescriptorProto in text form
};

// A field refers to another message by its full name, which resolves whether that message comes
// from the real schema or from this table.
constexpr FixtureMessage kFixtureMessages[] = {
    {"ServerTime",
     R"(name: "ServerTime" field { name: "now" number: 1 label: LABEL_OPTIONAL type: TYPE_INT64 })"},
    {"ReqClientKeepAlive", R"(name: "ReqClientKeepAlive"
        field { name: "action" number: 1 label: LABEL_OPTIONAL type: TYPE_INT32 }
        field { name: "push_code" number: 2 label: LABEL_OPTIONAL type: TYPE_STRING })"},
    {"RspClientKeepAlive", R"(name: "RspClientKeepAlive"
        field { name: "keep_avlie" number: 1 label: LABEL_OPTIONAL type: TYPE_INT32 }
        field { name: "server_time" number: 2 label: LABEL_OPTIONAL type: TYPE_MESSAGE
                type_name: ".ProtoGame.ServerTime" })"},
    {"ReqStandinProbe",
     R"(name: "ReqStandinProbe" field { name: "n" number: 1 label: LABEL_OPTIONAL type: TYPE_INT32 })"},
    {"RspStandinProbe", R"(name: "RspStandinProbe")"},
    {"NtfStandinProbe", R"(name: "NtfStandinProbe"
        field { name: "text" number: 1 label: LABEL_OPTIONAL type: TYPE_STRING }
        field { name: "values" number: 2 label: LABEL_REPEATED type: TYPE_INT64 })"},
};

// Id and name as they stand on a line of the id table; the Rsp messages get no row.
constexpr const char* kFixtureIds[][2] = {
    {"0x00000002", "ReqClientKeepAlive"},
    {"0x00000CF0", "ReqStandinProbe"},
    {"0x19FFFF01", "NtfStandinProbe"},
};

// Returns the real files plus one more that holds the fixture messages the real schema lacks. That
// file is added even when it ends up with no messages.
std::string fixtureSchema(const std::string& realSchema) {
    pb::FileDescriptorSet set;
    if (!set.ParseFromString(readFile(realSchema)))
        throw std::runtime_error("bad descriptor set " + realSchema);
    pb::DescriptorPool real;
    // BuildFile needs a file's imports in the pool already, so the set must list dependencies
    // before the files that use them.
    for (const auto& file : set.file()) real.BuildFile(file);
    pb::FileDescriptorProto extra;
    extra.set_name("standin_test_fixture.proto");
    extra.set_package("ProtoGame");
    extra.set_syntax("proto2");
    // Importing each real file lets a fixture field use a type from there, such as ServerTime once
    // the real schema defines it.
    for (const auto& file : set.file()) extra.add_dependency(file.name());
    for (const auto& message : kFixtureMessages) {
        // A second definition of the same full name would keep the extra file from building.
        if (real.FindMessageTypeByName(std::string("ProtoGame.") + message.name)) continue;
        if (!pb::TextFormat::ParseFromString(message.text, extra.add_message_type()))
            throw std::runtime_error(std::string("bad fixture message ") + message.name);
    }
    *set.add_file() = extra;
    return set.SerializeAsString();
}

std::string fixtureIds(const std::string& realIds) {
    std::string table = readFile(realIds);
    for (const auto& [id, name] : kFixtureIds)
        if (table.find(std::string(" ") + name) == std::string::npos)
            table += std::string(id) + " " + name + "\n";
    return table;
}

// Lowest byte first: 0x00000CF0 goes out as F0 0C 00 00.
void putWord(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t word(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // Without the cast to unsigned char, a byte of 0x80 or more would be sign-extended and set the
    // higher bits too. The caller makes sure that four bytes exist from this position on.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Gives a connected socket that the caller must close, or -1; it does not throw, so a test can
// check for a refused connection.
int dial(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// Reads what arrives within the time; false on a closed connection or time-out.
bool readSome(int fd, std::string& buffer, std::chrono::steady_clock::time_point deadline, bool& eof) {
    // The time left is worked out anew on each call, so a caller that loops keeps to one deadline
    // however many pieces arrive.
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A passed deadline has to end here: poll() takes a negative time-out as no limit and would
    // block.
    if (left.count() <= 0 || fd < 0) return false;
    pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
    // A time-out leaves eof untouched, which is how callers tell it from a closed connection.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[65536];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    // Zero is an orderly close and a negative value an error such as a reset; both count as
    // closed.
    if (n <= 0) {
        eof = true;
        return false;
    }
    buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

Fixture makeFixture(const std::string& name, const json& world) {
    const char* tmp = std::getenv("ZQ_TEST_TMP");
    // An unset and an empty variable both lead to the default folder.
    fs::path dir = fs::path(tmp && *tmp ? tmp : "/tmp/zq-test-tmp") / "standin" / name;
    // Clears what an earlier run left. Tests running at the same time need different names, or one
    // would delete the other's files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The data folder is just named here, not created.
    Fixture f{.dir = dir.string(),
              .schemaFile = (dir / "cmd.pb").string(),
              .msgidsFile = (dir / "msgids.txt").string(),
              .worldFile = (dir / "seed.json").string(),
              .dataDir = (dir / "data").string()};
    writeFile(f.schemaFile, fixtureSchema((std::string(ZQ_GEN_DIR) + "/tbin/cmd.pb")));
    writeFile(f.msgidsFile, fixtureIds((std::string(ZQ_GEN_DIR) + "/tbin/msgids.txt")));
    writeFile(f.worldFile, world.dump(1));
    return f;
}

// Parsed anew on each call, so a test may change its copy freely.
json smallWorld() {
    return json::parse(R"({
        "accounts": [
            {"account": 1001, "login_key": "key-1001", "user_id": 501},
            {"account": 1002, "login_key": "key-1002"}
        ],
        "players": {"501": {"user": {"user_id": 501, "name": "Tester"}, "diamond": 77}},
        "new_player": {"user": {"name": "Fresh"}, "diamond": 5},
        "next_user_id": 600
    })");
}

// The factory points at the pool and must be destroyed before it; members go in reverse order, so
// the pool has to stay declared first.
struct Codec::Impl {
    pb::DescriptorPool pool;
    pb::DynamicMessageFactory factory{&pool};
};

Codec::Codec(const std::string& schemaFile) : impl_(std::make_unique<Impl>()) {
    pb::FileDescriptorSet set;
    set.ParseFromString(readFile(schemaFile));
    // Set order matters: the fixture file comes last because it imports the others.
    for (const auto& file : set.file()) impl_->pool.BuildFile(file);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Codec::~Codec() = default;

bool Codec::has(const std::string& fullName) const {
    return impl_->pool.FindMessageTypeByName(fullName);
}

// An unknown message answers false, as a missing field does, so tests can probe a schema that is
// still growing.
bool Codec::hasField(const std::string& fullName, const std::string& field) const {
    const auto* type = impl_->pool.FindMessageTypeByName(fullName);
    return type && type->FindFieldByName(field);
}

std::string Codec::encode(const std::string& fullName, const json& fields) const {
    const auto* type = impl_->pool.FindMessageTypeByName(fullName);
    if (!type) throw std::runtime_error("no message " + fullName);
    std::unique_ptr<pb::Message> m(impl_->factory.GetPrototype(type)->New());
    // Unknown field names are an error in this conversion, so a misspelt field in a test throws
    // and is not silently dropped.
    auto status = pb::util::JsonStringToMessage(fields.dump(), m.get());
    if (!status.ok()) throw std::runtime_error(fullName + ": " + status.ToString());
    return m->SerializeAsString();
}

json Codec::decode(const std::string& fullName, const std::string& body) const {
    const auto* type = impl_->pool.FindMessageTypeByName(fullName);
    if (!type) throw std::runtime_error("no message " + fullName);
    std::unique_ptr<pb::Message> m(impl_->factory.GetPrototype(type)->New());
    if (!m->ParseFromString(body)) throw std::runtime_error(fullName + " does not decode");
    std::string text;
    pb::util::JsonPrintOptions options;
    // Otherwise server_time would come out as serverTime and lookups by the schema's names would
    // miss it.
    options.preserve_proto_field_names = true;
    (void)pb::util::MessageToJsonString(*m, &text, options);
    // The JSON mapping writes 64-bit integers as strings, so callers convert those before
    // comparing them with numbers.
    return json::parse(text);
}

std::string header(std::uint32_t len, std::uint32_t seq, std::uint32_t type, std::uint32_t crypt,
                   std::uint32_t originLen) {
    std::string out = "\xEE\xEE\xFF\xFF";
    // Eleven words after the four marker bytes make 48 bytes. Length lands at offset 4, seq at 12,
    // type at 16, crypt at 28 and originLen at 32, where RawClient::read() looks for them.
    for (std::uint32_t v : {len, 0u, seq, type, 0u, 0u, crypt, originLen, 0u, 0u, 0u}) putWord(out, v);
    return out;
}

// The length field counts header and bytes as sent, originLen the plain body: 5 plain bytes with
// crypt 0 give 53 and 5. A crypt of 2 compresses the body; other values are written to the header
// with the body unchanged.
std::string packet(std::uint32_t seq, std::uint32_t type, const std::string& body, std::uint32_t crypt) {
    std::string wire = crypt == 2 ? zlib(body) : body;
    return header(static_cast<std::uint32_t>(48 + wire.size()), seq, type, crypt,
                  static_cast<std::uint32_t>(body.size())) +
           wire;
}

std::string zlib(const std::string& plain) {
    // The bound is the largest size the result can reach; compress() then puts the real length
    // into size, and the string is cut to it.
    uLongf size = compressBound(plain.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
             plain.size());
    out.resize(size);
    return out;
}

std::string unzlib(const std::string& compressed) {
    // Room for 1 MiB of plain bytes; a longer result throws below, just as damaged input does.
    uLongf size = 1 << 20;
    std::string out(size, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()) != Z_OK)
        throw std::runtime_error("not a zlib stream");
    out.resize(size);
    return out;
}

RawClient::RawClient(std::uint16_t port) : fd_(dial(port)) {}

RawClient::~RawClient() {
    if (fd_ >= 0) ::close(fd_);
}

void RawClient::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // The kernel may take part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error where SIGPIPE would end the test process.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

std::optional<Frame> RawClient::read(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // The buffer is looked at before the socket, so a frame that came along with an earlier
        // one is returned even after the server has closed.
        if (buffer_.size() >= 48) {
            std::uint32_t len = word(buffer_, 4);
            // The length includes the header; the lower limit also keeps len - 48 from wrapping
            // around.
            if (len >= 48 && buffer_.size() >= len) {
                Frame f{.len = len,
                        .seq = word(buffer_, 12),
                        .type = word(buffer_, 16),
                        .uid = word(buffer_, 20),
                        .result = word(buffer_, 24),
                        .crypt = word(buffer_, 28),
                        .originLen = word(buffer_, 32),
                        .body = buffer_.substr(48, len - 48)};
                // Bytes past this frame stay for the next call: with 60 buffered and a length of
                // 53, the body has 5 bytes and 7 remain. The body is returned as sent, still
                // compressed if it was.
                buffer_.erase(0, len);
                return f;
            }
        }
        if (!readSome(fd_, buffer_, deadline, eof_)) return std::nullopt;
    }
}

bool RawClient::closedByServer(std::chrono::milliseconds timeout) {
    // An end noticed by an earlier read() answers true at once; a client that never connected gets
    // false.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!eof_ && readSome(fd_, buffer_, deadline, eof_)) buffer_.clear();
    return eof_;
}

ControlClient::ControlClient(std::uint16_t port) : fd_(dial(port)) {}

ControlClient::~ControlClient() {
    if (fd_ >= 0) ::close(fd_);
}

// dump() without indentation escapes newlines inside strings, so the command stays on one line.
json ControlClient::call(const json& command, std::chrono::milliseconds timeout) {
    return callRaw(command.dump(), timeout);
}

// Takes the text as it is, so a test can also send a line that is not valid JSON.
json ControlClient::callRaw(const std::string& line, std::chrono::milliseconds timeout) {
    std::string out = line + "\n";
    // A partly sent line counts as failure and gives a null answer, as a time-out or a closed
    // connection does.
    if (fd_ < 0 || ::send(fd_, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size()))
        return json();
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool eof = false;
    while (true) {
        if (auto end = buffer_.find('\n'); end != std::string::npos) {
            // With exceptions off, an answer that is not JSON comes back as a discarded value and
            // does not throw.
            json answer = json::parse(buffer_.substr(0, end), nullptr, false);
            // Anything after the newline is kept, so answers are matched to calls by their order
            // alone.
            buffer_.erase(0, end + 1);
            return answer;
        }
        if (!readSome(fd_, buffer_, deadline, eof)) return json();
    }
}

}  // namespace standin_test
