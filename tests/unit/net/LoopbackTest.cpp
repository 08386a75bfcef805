// The connection over the engine socket against a peer on 127.0.0.1: connect, send, framing across real
// reads, and the peer closing. Every wait is a bounded number of short passes.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "NetFixture.h"
#include "game/net/EngineTcpPort.h"
#include "game/net/NetTcp.h"

namespace zq {
namespace {

using testing::BuiltSchema;
using testing::framePacket;

// The server side of the connection, run on the test's own thread. It owns the listening and the
// accepted descriptor, and both are non-blocking when polled, so neither accepting nor reading can
// stall the client's passes.
struct Peer {
    int listenFd = -1;
    int fd = -1;
    int port = 0;
    Peer() {
        listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at zero, which makes the kernel pick a free one; getsockname then reads
        // it back so that the client can be pointed at it.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(listenFd, 1), 0);
        socklen_t n = sizeof a;
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        ::fcntl(listenFd, F_SETFL, O_NONBLOCK);
    }
    ~Peer() {
        if (fd >= 0) ::close(fd);
        ::close(listenFd);
    }
    bool tryAccept() {
        // With no connection waiting, accept returns -1 and fd stays unset, so the call can be
        // repeated. Once a connection is held, further calls leave it alone.
        if (fd < 0) fd = ::accept(listenFd, nullptr, nullptr);
        return fd >= 0;
    }
    void write(const std::string& bytes) { ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size())); }
    std::string readSome() {
        char buf[4096];
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // An empty string stands for no data yet, a closed connection and an error alike; callers
        // just try again within their bound.
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }
};

template <class Done>
bool pump(NetTcp& tcp, Done done, Peer* peer = nullptr) {
    // At most 400 passes with a 5 ms sleep give about two seconds before it reports failure. The
    // condition is checked after each pass, so at least one Tick and Recv run even if it already
    // holds.
    for (int i = 0; i < 400; ++i) {
        tcp.Tick(0.005);
        tcp.Recv();
        if (peer) peer->tryAccept();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(NetTcpLoopback, ConnectSendFrameAndPeerClose) {
    BuiltSchema s;
    msgpack codec(s.pb, s.ids);
    Peer peer;
    std::vector<std::string> events;
    std::vector<uint32_t> seqs;
    NetTcp tcp(codec, &EngineTcpPort::make);
    // A local struct cannot use the test's local variables directly, so the two vectors are handed
    // in by reference and the test reads what the callbacks recorded.
    struct Owner final : NetTcpOwner {
        Owner(std::vector<std::string>& events, std::vector<uint32_t>& seqs) : events(events), seqs(seqs) {}
        uint32_t headerUid() const override { return 0; }
        void reportError(const std::string&) override {}
        void onConnected(NetTcp&) override { events.push_back("connected"); }
        void onClosed(NetTcp&) override { events.push_back("closed"); }
        void onConnectFailed(NetTcp&) override { events.push_back("failed"); }
        void onMessage(NetTcp&, ReceivedMessage& m) override { seqs.push_back(m.head.seq); }
        std::vector<std::string>& events;
        std::vector<uint32_t>& seqs;
    } owner(events, seqs);
    ASSERT_TRUE(tcp.Init(std::nullopt, "127.0.0.1", peer.port, &owner));
    tcp.Connect();
    // Both ends are awaited, since the client can be connected before the peer has accepted, and
    // the peer needs its descriptor for reading and writing.
    ASSERT_TRUE(pump(tcp, [&] { return tcp.IsConnected() && peer.fd >= 0; }, &peer)) << "no connection on loopback";

    ASSERT_EQ(tcp.Send(msgpack::newmsg("ReqClientKeepAlive"), 4, "ReqClientKeepAlive"), std::optional<bool>(true));
    std::string got;
    for (int i = 0; i < 200 && got.size() < kHeaderLen; ++i) {
        tcp.Tick(0.005);
        got += peer.readSome();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    auto head = unpackHeader(got);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Type, 0x2u);
    EXPECT_EQ(head->seq, 4u);

    const std::string body = *s.pb.pack(Value::record({{"keep_avlie", Value(60)}}), "ProtoGame.RspClientKeepAlive");
    const std::string third = framePacket(0x1002, body, 3);
    // Two whole frames and the first 30 bytes of a third go out together. The cut falls inside the
    // 48-byte header, so the client has to deliver two messages and keep the fragment until the
    // rest arrives.
    peer.write(framePacket(0x1002, body, 1) + framePacket(0x1002, body, 2) + third.substr(0, 30));
    ASSERT_TRUE(pump(tcp, [&] { return seqs.size() == 2; }));
    peer.write(third.substr(30));
    ASSERT_TRUE(pump(tcp, [&] { return seqs.size() == 3; }));
    EXPECT_EQ(seqs, (std::vector<uint32_t>{1, 2, 3}));

    ::close(peer.fd);
    // Clearing fd keeps the destructor from closing the same descriptor number a second time.
    peer.fd = -1;
    ASSERT_TRUE(pump(tcp, [&] { return !events.empty() && events.back() == "closed"; }));
    EXPECT_FALSE(tcp.IsConnected());
    // The full list is compared, so a repeated close or a stray connect failure would show up as
    // well.
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "closed"}));
}

}  // namespace
}  // namespace zq
