// The connection over a scripted socket: framing, hand-over, bounds, partial writes and the event states.

#include <gtest/gtest.h>

#include <deque>

#include "NetFixture.h"
#include "game/net/NetTcp.h"

namespace zq {
namespace {

using testing::BuiltSchema;
using testing::framePacket;

// A socket whose peer is the test: chunks queued with deliver() arrive on the next read; send takes at most
// `sendLimit` bytes a call.
struct FakePort : TcpPort {
    // Where the port raises its events. It is not owned, and the Harness factory sets it before
    // handing the port over, so every test event, such as ev->onConnected(), reaches the
    // connection through it.
    TcpPortSink* ev = nullptr;
    // Each entry arrives as one onData call, so the way a test splits its strings decides where
    // the chunks are cut.
    std::deque<std::string> inbox;
    std::string written;
    long sendLimit = 1 << 30;
    bool sendError = false;
    // Stays set until the test clears it, so every read in between reports the close again.
    bool peerClosed = false;
    int connects = 0;
    bool closedByOwner = false;

    // Counts the attempt and raises nothing. The test decides when, and whether, the connected or
    // failed event follows.
    void connect(const std::string&, int, double, double) override { ++connects; }
    // Returns -1 for a broken socket, otherwise the number of bytes taken, which may be fewer than
    // offered. The caller has to keep the remainder: with a limit of 10, a 70-byte packet leaves
    // 60 bytes behind.
    long send(std::string_view bytes) override {
        if (sendError) return -1;
        const long n = std::min<long>(sendLimit, static_cast<long>(bytes.size()));
        written.append(bytes.substr(0, static_cast<size_t>(n)));
        return n;
    }
    // Delivers all waiting chunks before reporting the close, so bytes the peer sent before
    // closing are not lost. Each chunk is moved out and removed first, because onData can lead
    // into test handlers, and the data has to stay valid while they run.
    void read() override {
        while (!inbox.empty()) {
            std::string chunk = std::move(inbox.front());
            inbox.pop_front();
            ev->onData(chunk);
        }
        if (peerClosed) ev->onClosed();
    }
    // Merely notes the call. Chunks still in the inbox go on arriving after it, so the connection
    // itself has to ignore data once it is closed.
    void close() override { closedByOwner = true; }
};

// The connection's owner: records what it hears.
struct Harness final : NetTcpOwner {
    // The order of the members matters: codec refers to schema, and tcp refers to codec, so each
    // must be built after what it uses and destroyed before it.
    BuiltSchema schema;
    std::vector<std::string> logLines;
    msgpack codec{schema.pb, schema.ids};
    // Points into the port that tcp holds through a unique_ptr; it is null until the factory below
    // has run, so it must not be used before Connect.
    FakePort* port = nullptr;
    std::vector<std::string> events;
    std::vector<ReceivedMessage> got;
    std::function<void(NetTcp&, ReceivedMessage&)> onMsg;
    NetTcp tcp{codec,
               [this](TcpPortSink& sink) {
                   auto p = std::make_unique<FakePort>();
                   p->ev = &sink;
                   port = p.get();
                   return p;
               },
               LogHook{[this](LogHook::Level, std::string_view line) { logLines.emplace_back(line); }}};

    Harness() { EXPECT_TRUE(tcp.Init(std::nullopt, "127.0.0.1", 4000, this)); }
    uint32_t headerUid() const override { return 77; }
    void reportError(const std::string&) override {}
    void onConnected(NetTcp&) override { events.push_back("connected"); }
    void onClosed(NetTcp&) override { events.push_back("closed"); }
    void onConnectFailed(NetTcp&) override { events.push_back("failed"); }
    // The message is copied into got before onMsg runs, so it is recorded even when the handler
    // closes the connection or throws.
    void onMessage(NetTcp& c, ReceivedMessage& m) override {
        got.push_back(m);
        if (onMsg) onMsg(c, m);
    }
    // Plays both sides: Connect makes the port, and the event the network would bring is raised by
    // hand.
    void connect() {
        tcp.Connect();
        port->ev->onConnected();
    }
    // The key has to match the schema's own spelling, keep_avlie. The packer skips keys that name
    // no field, so another spelling would produce a packet without the interval.
    std::string keepAlive(int interval, uint32_t seq) {
        auto body = schema.pb.pack(Value::record({{"keep_avlie", Value(interval)}}), "ProtoGame.RspClientKeepAlive");
        return framePacket(0x1002, *body, seq);
    }
    void deliver(std::initializer_list<std::string> chunks) {
        for (const auto& c : chunks) port->inbox.push_back(c);
    }
    bool logged(std::string_view part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST(NetTcp, TwoPacketsInOneChunkBothHandedOverInOrder) {
    Harness h;
    h.connect();
    // Both packets form one string and thus one onData call, so the framing has to go on looking
    // for a further packet after it has found the first.
    h.deliver({h.keepAlive(60, 1) + h.keepAlive(90, 2)});
    h.tcp.Recv();
    ASSERT_EQ(h.got.size(), 2u);
    EXPECT_EQ(h.got[0].head.seq, 1u);
    EXPECT_EQ(h.got[1].param.getInt("keep_avlie"), 90);
    EXPECT_EQ(h.got[1].pbtype, "RspClientKeepAlive");
}

TEST(NetTcp, PacketSplitOverThreeReadsHandedOverOnceAfterTheLast) {
    Harness h;
    h.connect();
    auto body = h.schema.pb.pack(
        Value::record({{"user", Value::record({{"name", Value("a player name long enough to split")}})}}),
        "ProtoGame.RspUserLogin");
    const std::string p = framePacket(0x1001, *body, 5);
    ASSERT_GT(p.size(), 60u);
    // The cuts fall at 20 and 50 bytes: the first inside the 48-byte header, the second two bytes
    // into the body. So neither an incomplete header nor an incomplete body may be handed over.
    h.deliver({p.substr(0, 20)});
    h.tcp.Recv();
    h.deliver({p.substr(20, 30)});
    h.tcp.Recv();
    EXPECT_TRUE(h.got.empty());
    h.deliver({p.substr(50)});
    h.tcp.Recv();
    ASSERT_EQ(h.got.size(), 1u);
    EXPECT_EQ(h.got[0].param.getTable("user").getString("name"), "a player name long enough to split");
}

TEST(NetTcp, UndecodablePacketsAreDroppedAndFramingGoesOn) {
    Harness h;
    h.connect();
    // The three bad packets all have a correct Len, so the framing can find the packet behind
    // each. They fail at different points: decoding the body, looking up the id and unpacking the
    // zlib data. Seqs 2, 3 and 4 are therefore missing from got, while 1, 5 and 6 arrive.
    const std::string badBody = framePacket(0x1002, "\xFF\xFF\xFF", 2);
    const std::string unknownId = framePacket(0x0FFFFFFE, "", 3);
    const std::string badZlib = framePacket(0x1002, "not zlib", 4, kCryptZlib);
    const std::string emptyBody = framePacket(0x1002, "", 6);
    h.deliver({h.keepAlive(1, 1) + badBody + unknownId + badZlib + h.keepAlive(2, 5) + emptyBody});
    h.tcp.Recv();
    ASSERT_EQ(h.got.size(), 3u);
    EXPECT_EQ(h.got[0].head.seq, 1u);
    EXPECT_EQ(h.got[1].head.seq, 5u);
    EXPECT_EQ(h.got[2].head.seq, 6u) << "a packet of exactly 48 bytes is a message with an empty body";
    EXPECT_EQ(h.got[2].param.size(), 0u);
    EXPECT_TRUE(h.logged("type 4098 (0x1002)")) << "a dropped packet is logged with its type";
    EXPECT_TRUE(h.tcp.IsConnected());
}

TEST(NetTcp, LengthOutOfBoundsClosesTheConnection) {
    struct Case {
        const char* name;
        uint32_t len;
    };
    // The two lengths lie one step outside the allowed range: 47 is one less than the header
    // alone, and the other is one more than the cap.
    for (const Case& c : {Case{"below the header", 47}, Case{"above the cap", kMaxPacketLen + 1}}) {
        Harness h;
        h.connect();
        std::string bad = framePacket(0x1002, "");
        // Len sits in bytes 4 to 7 of the header, lowest byte first, so 47 is written as 2F 00 00
        // 00. framePacket would compute a valid length, hence the overwriting afterwards.
        bad[4] = static_cast<char>(c.len & 0xFF);
        bad[5] = static_cast<char>((c.len >> 8) & 0xFF);
        bad[6] = static_cast<char>((c.len >> 16) & 0xFF);
        bad[7] = static_cast<char>((c.len >> 24) & 0xFF);
        // The second chunk holds a good packet, and the port delivers it even after being closed.
        // That got stays at one message shows that the connection takes no data after a length it
        // refused.
        h.deliver({h.keepAlive(1, 1) + bad, h.keepAlive(2, 2)});
        FakePort* port = h.port;
        h.tcp.Recv();
        EXPECT_EQ(h.got.size(), 1u) << c.name << ": the good packet before it is still handed over";
        EXPECT_EQ(h.events, (std::vector<std::string>{"connected", "closed"})) << c.name;
        EXPECT_FALSE(h.tcp.IsConnected()) << c.name;
        EXPECT_TRUE(port->closedByOwner) << c.name;
        EXPECT_TRUE(h.logged("out of bounds")) << c.name;
    }
}

TEST(NetTcp, PartialWritesKeepTheRestAndTheOrder) {
    Harness h;
    h.connect();
    h.port->sendLimit = 10;
    Value login = msgpack::newmsg("ReqUserLogin");
    login.set("login_key", Value("secret-key-value"));
    // A result of true means the packet was accepted, not that it is fully written: here 10 bytes
    // are out and the rest is pending.
    ASSERT_EQ(h.tcp.Send(login, 1, "ReqUserLogin"), std::optional<bool>(true));
    const std::string first = h.port->written;
    EXPECT_EQ(first.size(), 10u);
    EXPECT_GT(h.tcp.pendingSendBytes(), 0u);
    // Made while the login is still half written. Its bytes have to be placed behind the pending
    // ones, or the peer would read a keep-alive header in the middle of the login body.
    ASSERT_EQ(h.tcp.Send(msgpack::newmsg("ReqClientKeepAlive"), 2, "ReqClientKeepAlive"), std::optional<bool>(true));
    h.port->sendLimit = 1 << 20;
    // Recv also writes out pending bytes, so a packet cut short by the socket is completed on a
    // later pass without another Send.
    h.tcp.Recv();
    EXPECT_EQ(h.tcp.pendingSendBytes(), 0u);
    // The peer sees two whole packets, login first, each with the player's id in the header.
    const std::string& w = h.port->written;
    auto head1 = unpackHeader(w);
    ASSERT_TRUE(head1);
    EXPECT_EQ(head1->Type, 0x1u);
    EXPECT_EQ(head1->uid, 77u);
    // Len includes the header, so the login takes head1->Len bytes and the second header starts
    // right there. The keep-alive request has an empty body and adds just its 48 header bytes.
    ASSERT_EQ(w.size(), head1->Len + 48u);
    auto head2 = unpackHeader(std::string_view(w).substr(head1->Len));
    ASSERT_TRUE(head2);
    EXPECT_EQ(head2->Type, 0x2u);
    EXPECT_EQ(head2->seq, 2u);
}

// Send has three results. An empty optional means nothing was handed to the socket, because there
// is no live connection or the message cannot be built; false means the socket refused the bytes;
// true means the packet was taken.
TEST(NetTcp, SendResults) {
    Harness h;
    EXPECT_EQ(h.tcp.Send(msgpack::newmsg("ReqClientKeepAlive"), 1, "ReqClientKeepAlive"), std::nullopt)
        << "before any socket";
    h.tcp.Connect();
    EXPECT_EQ(h.tcp.Send(msgpack::newmsg("ReqClientKeepAlive"), 1, "ReqClientKeepAlive"), std::nullopt)
        << "before the connected event";
    EXPECT_TRUE(h.port->written.empty());
    h.port->ev->onConnected();
    EXPECT_EQ(h.tcp.Send(msgpack::newmsg("ReqNoSuch"), 1, "ReqNoSuch"), std::nullopt) << "a name without an id";
    Value bad = Value::record({{"action", Value("x")}});
    EXPECT_EQ(h.tcp.Send(bad, 1, "ReqClientKeepAlive"), std::nullopt) << "a body that does not encode";
    h.port->sendError = true;
    EXPECT_EQ(h.tcp.Send(msgpack::newmsg("ReqClientKeepAlive"), 1, "ReqClientKeepAlive"), std::optional<bool>(false));
}

TEST(NetTcp, EventsAndClose) {
    Harness h;
    h.tcp.Connect();
    FakePort* port = h.port;
    EXPECT_EQ(port->connects, 1);
    h.tcp.Connect();
    EXPECT_EQ(port->connects, 2) << "connecting again reuses the socket";
    port->ev->onConnectFailed();
    EXPECT_EQ(h.events, (std::vector<std::string>{"failed"}));

    h.connect();
    // These 30 bytes are less than a header. If they stayed in the buffer, the first 18 bytes of
    // the next packet would be read as the rest of that header.
    h.deliver({h.keepAlive(1, 1).substr(0, 30)});
    h.tcp.Recv();
    port->peerClosed = true;
    h.tcp.Recv();
    EXPECT_FALSE(h.tcp.IsConnected());
    EXPECT_EQ(h.events.back(), "closed");
    // Cleared so that the reads after the reconnect do not report another close.
    port->peerClosed = false;
    port->ev->onConnected();
    h.deliver({h.keepAlive(1, 9)});
    h.tcp.Recv();
    ASSERT_EQ(h.got.size(), 1u) << "half a packet from before the reconnect does not carry over";
    EXPECT_EQ(h.got[0].head.seq, 9u);

    h.tcp.Close();
    EXPECT_TRUE(port->closedByOwner);
    EXPECT_FALSE(h.tcp.IsConnected());
    EXPECT_EQ(h.tcp.host(), "");
    EXPECT_EQ(h.tcp.port(), 0);
    h.tcp.Recv();  // a closed connection reads nothing and raises nothing
    // The last event is still "connected": closing from the owner's side raises no closed event,
    // unlike a close by the peer or a length out of bounds.
    EXPECT_EQ(h.events.back(), "connected");
}

TEST(NetTcp, HandlersThatCloseOrFailDoNotStopTheHandOver) {
    Harness h;
    std::vector<std::string> errors;
    h.connect();
    int calls = 0;
    // The first call closes the connection and the second throws, so the third message arrives
    // only if the hand-over loop survives both.
    h.onMsg = [&](NetTcp& c, ReceivedMessage&) {
        if (++calls == 1) c.Close();
        if (calls == 2) throw std::runtime_error("boom");
    };
    h.deliver({h.keepAlive(1, 1) + h.keepAlive(2, 2) + h.keepAlive(3, 3)});
    h.tcp.Recv();
    EXPECT_EQ(h.got.size(), 3u) << "messages framed from the same chunk are all handed over";
    EXPECT_TRUE(h.logged("tcp rsp call:boom"));
}

TEST(NetTcp, InitRefusesAConnectionWithoutOwner) {
    BuiltSchema s;
    msgpack codec(s.pb, s.ids);
    // The socket factory can be empty here because Init refuses the missing owner before any
    // socket is needed.
    NetTcp tcp(codec, nullptr);
    EXPECT_FALSE(tcp.Init(std::nullopt, "127.0.0.1", 1, nullptr));
}

}  // namespace
}  // namespace zq
