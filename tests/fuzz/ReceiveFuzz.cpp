// libFuzzer target of the receive path: framing, inflate and decode (by the compiled body codec, which
// pbpack takes for every game message), and the encoding of what decodes.
//
// Input: byte 0 picks the chunk size the stream is read in, byte 1 picks a message of the id table and
// byte 2 its Crypt; the rest is both a raw byte stream fed to the connection and, separately, a body decoded
// as the picked message. Built and run by tools/fuzz.sh; ZQ_FUZZ_GEN names the folder holding tbin/.

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "game/net/MsgIds.h"
#include "game/net/MsgPack.h"
#include "game/net/NetTcp.h"
#include "game/net/PbPack.h"

namespace {

struct Schema {
    zq::pbpack pb;
    zq::WPBCONST ids;
    std::unique_ptr<zq::msgpack> codec;
    Schema() {
        const char* gen = std::getenv("ZQ_FUZZ_GEN");
        const std::string dir = gen ? gen : "build-fuzz/gen";
        if (!pb.initFile(dir + "/tbin/cmd.pb") || !ids.loadFile(dir + "/tbin/msgids.txt").ok()) std::abort();
        codec = std::make_unique<zq::msgpack>(pb, ids, zq::LogHook{}, 1 << 20);
    }
};

struct ChunkPort : zq::TcpPort {
    zq::TcpPortSink* ev = nullptr;
    std::deque<std::string> inbox;
    void connect(const std::string&, int, double, double) override {}
    long send(std::string_view b) override { return static_cast<long>(b.size()); }
    void read() override {
        while (!inbox.empty()) {
            std::string c = std::move(inbox.front());
            inbox.pop_front();
            ev->onData(c);
        }
    }
    void close() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Schema schema;
    if (size < 3) return 0;
    const size_t chunk = 1 + data[0] * 7u;
    const std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);

    ChunkPort* port = nullptr;
    zq::NetTcp tcp(*schema.codec, [&](zq::TcpPortSink& sink) {
        auto p = std::make_unique<ChunkPort>();
        p->ev = &sink;
        port = p.get();
        return p;
    });
    size_t handed = 0;
    struct Owner final : zq::NetTcpOwner {
        explicit Owner(size_t& handed) : handed(handed) {}
        uint32_t headerUid() const override { return 0; }
        void reportError(const std::string&) override {}
        void onConnected(zq::NetTcp&) override {}
        void onClosed(zq::NetTcp&) override {}
        void onConnectFailed(zq::NetTcp&) override {}
        void onMessage(zq::NetTcp&, zq::ReceivedMessage& m) override { handed += m.param.size() + 1; }
        size_t& handed;
    } owner(handed);
    tcp.Init(std::nullopt, "127.0.0.1", 1, &owner);
    tcp.Connect();
    port->ev->onConnected();
    for (size_t off = 0; off < rest.size(); off += chunk) port->inbox.push_back(rest.substr(off, chunk));
    tcp.Recv();

    const auto& entries = schema.ids.entries();
    zq::ReceivedMessage m;
    m.head.Type = entries[data[1] % entries.size()].second;
    m.head.Crypt = data[2] % 4;
    m.body = rest;
    if (schema.codec->unpack_body(m) == zq::WCODE::OK) {
        // What decodes must encode again under the same name.
        const std::string full = std::string(zq::recvPackage(m.head.Type)) + m.pbtype;
        if (!schema.pb.pack(m.param, full) && schema.pb.check(full)) std::abort();
    }
    return handed == SIZE_MAX ? 1 : 0;
}
