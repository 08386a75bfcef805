/*
 * Runs TcpSocket against a real kernel peer on loopback. The socket makes progress when update()
 * and read() are called, so pump() plays the main loop while an Events object collects what the
 * handler is told. Time-outs count the virtual seconds given to update(), whereas pump() has its
 * own real-time bound to keep a broken test from hanging. Where a peer must send or receive a lot,
 * it runs on a second thread, because its calls block while the test thread has to keep pumping.
 */
#include "engine/platform/TcpSocket.h"

#include "LoopbackPeer.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace eng {
namespace {

using test::LoopbackListener;

// Records the events of one socket.
struct Events {
    // Data events are left out, so tests can compare this list exactly without depending on how
    // many chunks the stream came in.
    std::vector<SocketEvent> kinds;
    std::string data;
    size_t dataEvents = 0;
    TcpSocket::EventHandler handler() {
        // The handler holds `this`, so an Events must stay in place while its socket can still
        // raise events. Declaring it before the socket makes it outlive the socket.
        return [this](SocketEvent e, std::string_view bytes) {
            if (e == SocketEvent::Data) {
                data.append(bytes);
                ++dataEvents;
            } else {
                kinds.push_back(e);
            }
        };
    }
    bool has(SocketEvent e) const { return std::find(kinds.begin(), kinds.end(), e) != kinds.end(); }
};

// Drives the socket as a main loop would, in frames of `dt` virtual seconds, until `done` or a real-time
// bound passes.
template <typename Done>
bool pump(TcpSocket& socket, Done done, double dt = 0.02, int realMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    // done() runs before each frame, so it is also called once before the first update. A
    // condition that counts its own calls is therefore one ahead of the updates made.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        socket.update(dt);
        socket.read();
        // The short sleep gives the kernel and peer threads time to work, as virtual time alone
        // would not let any bytes arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Makes test bytes in which lost or moved data shows. i * 131 alone would repeat every 256 bytes;
// i / 251 breaks that period. For example, byte 0 is 0, byte 1 is 131 and byte 2 is 262 & 0xFF =
// 6, while byte 256 is 1 and not 0 again.
std::string pattern(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return s;
}

TEST(TcpSocket, ConnectsOverIpv4AndIpv6Loopback) {
    for (bool ipv6 : {false, true}) {
        LoopbackListener listener(ipv6);
        Events events;
        TcpSocket socket(ipv6 ? "::1" : "127.0.0.1", listener.port(), events.handler());
        EXPECT_EQ(socket.send("early"), TcpSocket::SendResult::NotConnected) << "nothing is written before connected";
        socket.connect();
        // The kernel finishes the handshake for a listening port by itself, so the socket can be
        // connected before accept() is called below.
        ASSERT_TRUE(pump(socket, [&] { return socket.isConnected(); })) << (ipv6 ? "ipv6" : "ipv4");
        EXPECT_EQ(events.kinds, std::vector<SocketEvent>{SocketEvent::Connected});
        int peer = listener.accept();
        ASSERT_GE(peer, 0);
        ::close(peer);
    }
}

TEST(TcpSocket, DeliversTheStreamWhateverItsChunking) {
    struct Case {
        const char* name;
        std::vector<size_t> chunks;
    };
    // TCP keeps no chunk borders, so the chunks shape the timing and not the expected result. The
    // second case, for instance, must yield 20 + 28 + 100 + 3 = 151 bytes in order, in however
    // many events.
    const Case cases[] = {
        {"one byte at a time", std::vector<size_t>(40, 1)},
        {"header split at 20", {20, 28, 100, 3}},
        {"one large chunk", {300000}},
        {"mixed", {1, 47, 48, 1000, 65536, 7}},
    };
    for (const auto& c : cases) {
        LoopbackListener listener;
        Events events;
        TcpSocket socket("127.0.0.1", listener.port(), events.handler());
        socket.connect();
        ASSERT_TRUE(pump(socket, [&] { return socket.isConnected(); })) << c.name;
        int peer = listener.accept();
        ASSERT_GE(peer, 0);
        size_t total = 0;
        for (size_t n : c.chunks) total += n;
        std::string stream = pattern(total);
        // The peer's writes may block once the kernel buffers are full, so they need their own
        // thread while this one pumps the socket.
        std::thread writer([&] {
            size_t off = 0;
            for (size_t n : c.chunks) {
                test::writeAll(peer, std::string_view(stream).substr(off, n));
                off += n;
                // The pause makes it likelier that small chunks arrive apart and are not merged
                // into one read.
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
        bool complete = pump(socket, [&] { return events.data.size() >= total; });
        // Joined before the assert below, because a failed ASSERT returns from the test and
        // destroying a joinable thread ends the process.
        writer.join();
        ::close(peer);
        ASSERT_TRUE(complete) << c.name << ": got " << events.data.size() << " of " << total;
        EXPECT_EQ(events.data, stream) << c.name;
    }
}

TEST(TcpSocket, CompletesAPartialWriteOnLaterPolls) {
    LoopbackListener listener;
    Events events;
    TcpSocket socket("127.0.0.1", listener.port(), events.handler());
    socket.connect();
    ASSERT_TRUE(pump(socket, [&] { return socket.isConnected(); }));
    int peer = listener.accept();
    ASSERT_GE(peer, 0);

    // More than the kernel buffers hold while the peer does not read: the rest must wait in the socket.
    std::string first = pattern(6 << 20);
    // Sent while part of the first message is still waiting, so it has to queue behind it. Writing
    // it straight to the kernel would put it in the middle of the first.
    std::string second = "and then this";
    // Sent means the socket has taken charge of the bytes, not that they have left; the remainder
    // shows in pendingBytes().
    ASSERT_EQ(socket.send(first), TcpSocket::SendResult::Sent);
    EXPECT_GT(socket.pendingBytes(), 0u) << "the peer is not reading, so some bytes must be kept back";
    ASSERT_EQ(socket.send(second), TcpSocket::SendResult::Sent);

    std::string received;
    std::thread reader([&] { received = test::readExactly(peer, first.size() + second.size(), 10000); });
    // The result is not used because pendingBytes() is checked after the join. An empty queue
    // means the kernel has the bytes; the reader thread then shows that they arrived.
    pump(socket, [&] { return socket.pendingBytes() == 0; }, 0.02, 10000);
    reader.join();
    ::close(peer);
    EXPECT_EQ(socket.pendingBytes(), 0u);
    ASSERT_EQ(received.size(), first.size() + second.size());
    // Comparing inside EXPECT_TRUE keeps a failure from printing more than 6 MB of bytes.
    EXPECT_TRUE(received == first + second) << "bytes arrived out of order or changed";
}

TEST(TcpSocket, ConnectFailureOnAClosedPortWithinTheTimeOut) {
    // The port is taken from a listener that is gone at the end of the inner block, so nothing is
    // listening there when the socket connects.
    int port;
    {
        LoopbackListener listener;
        port = listener.port();
    }
    Events events;
    TcpSocket socket("127.0.0.1", port, events.handler(), {.pollInterval = 0.02, .connectTimeout = 1.0});
    socket.connect();
    double virtualTime = 0;
    ASSERT_TRUE(pump(socket, [&] {
        // Adds one frame for each check, the first of which comes before any update. The 0.05
        // allowed below covers that extra 0.02.
        virtualTime += 0.02;
        return events.has(SocketEvent::ConnectFailure);
    }));
    EXPECT_LE(virtualTime, 1.0 + 0.05);
    EXPECT_EQ(events.kinds, std::vector<SocketEvent>{SocketEvent::ConnectFailure});
    EXPECT_EQ(socket.state(), TcpSocket::State::Idle);
}

TEST(TcpSocket, UnresolvableHostOrBadPortFailsToConnect) {
    // The .invalid domain is reserved and does not resolve. Port 0 cannot be connected to, and
    // 70000 is above 65535, the highest TCP port.
    for (auto [host, port] : {std::pair<const char*, int>{"no-such-host.invalid", 80}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}}) {
        Events events;
        TcpSocket socket(host, port, events.handler());
        socket.connect();
        // Stops at the first event of whatever kind, so a wrong one shows in the comparison below
        // and not as a time-out.
        pump(socket, [&] { return !events.kinds.empty(); });
        EXPECT_EQ(events.kinds, std::vector<SocketEvent>{SocketEvent::ConnectFailure}) << host << ":" << port;
    }
}

TEST(TcpSocket, PeerCloseRaisesClosedAndOwnCloseRaisesNothing) {
    LoopbackListener listener;
    Events events;
    TcpSocket socket("127.0.0.1", listener.port(), events.handler());
    socket.connect();
    ASSERT_TRUE(pump(socket, [&] { return socket.isConnected(); }));
    int peer = listener.accept();
    ASSERT_GE(peer, 0);
    // Data and close may both be waiting by the time the socket reads. It must hand over the data
    // before raising Closed.
    test::writeAll(peer, "last words");
    ::close(peer);
    ASSERT_TRUE(pump(socket, [&] { return events.has(SocketEvent::Closed); }));
    EXPECT_EQ(events.data, "last words") << "bytes sent before the close are still delivered";
    EXPECT_FALSE(socket.isConnected());

    // The second half closes from this side. The connection may stay unaccepted in the listener's
    // queue, as no peer is needed.
    Events second;
    TcpSocket other("127.0.0.1", listener.port(), second.handler());
    other.connect();
    ASSERT_TRUE(pump(other, [&] { return other.isConnected(); }));
    other.close();
    // Several more frames give a late event the chance to appear; the list must still hold just
    // Connected.
    for (int i = 0; i < 5; ++i) {
        other.update(0.1);
        other.read();
    }
    EXPECT_EQ(second.kinds, std::vector<SocketEvent>{SocketEvent::Connected});
}

TEST(TcpSocket, HandlerMayCloseTheSocketWhileDataArrives) {
    LoopbackListener listener;
    int dataEvents = 0;
    // The handler is built before the socket exists, so it reaches it through this pointer, which
    // is set before connect() can raise anything.
    TcpSocket* self = nullptr;
    std::vector<SocketEvent> kinds;
    TcpSocket socket("127.0.0.1", listener.port(), [&](SocketEvent e, std::string_view) {
        if (e == SocketEvent::Data) {
            ++dataEvents;
            self->close();
        } else {
            kinds.push_back(e);
        }
    });
    self = &socket;
    socket.connect();
    ASSERT_TRUE(pump(socket, [&] { return socket.isConnected(); }));
    int peer = listener.accept();
    // Far more than one small read, so that data is likely to remain when the handler closes the
    // socket during the first event.
    test::writeAll(peer, pattern(200000));
    pump(socket, [&] { return dataEvents > 0; });
    // Reading a closed socket must do nothing. A count above 1 would mean that read() went on
    // delivering after the handler's close().
    for (int i = 0; i < 5; ++i) socket.read();
    ::close(peer);
    EXPECT_EQ(dataEvents, 1);
    EXPECT_EQ(kinds, std::vector<SocketEvent>{SocketEvent::Connected});
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A listener that never accepts and whose queue is full leaves a connection attempt hanging, which is the
// only way to see the time-out on loopback.
TEST(TcpSocket, ConnectTimesOutAfterPollingForTheTimeOut) {
    // A backlog of 0 asks for the shortest queue. The kernel may still admit a connection or so,
    // which is why several fillers follow.
    LoopbackListener listener(false, 0);
    // The fillers stay alive to the end of the test, since destroying them could free places in
    // the queue.
    std::vector<std::unique_ptr<TcpSocket>> fillers;
    Events fillerEvents;
    for (int i = 0; i < 8; ++i) {
        fillers.push_back(std::make_unique<TcpSocket>("127.0.0.1", listener.port(), fillerEvents.handler()));
        fillers.back()->connect();
    }
    for (int i = 0; i < 20; ++i)
        for (auto& f : fillers) f->update(0.02);
    // Each comparison adds 0 or 1. If no filler is still connecting, the queue did not block and
    // the time-out cannot be seen here, so the test is skipped and not failed.
    size_t hanging = 0;
    for (auto& f : fillers) hanging += f->state() == TcpSocket::State::Connecting;
    if (hanging == 0) GTEST_SKIP() << "this kernel completes every handshake; no way to make one hang on loopback";

    Events events;
    TcpSocket socket("127.0.0.1", listener.port(), events.handler(), {.pollInterval = 0.1, .connectTimeout = 0.5});
    socket.connect();
    // Four updates of 0.1 make 0.4 virtual seconds, below the limit of 0.5; the fifth, further
    // down, reaches it. The real sleep of 5 ms gives a handshake the chance to finish and plays no
    // part in the time-out.
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        socket.update(0.1);
    }
    if (socket.isConnected()) GTEST_SKIP() << "the handshake completed despite the full queue";
    EXPECT_TRUE(events.kinds.empty()) << "four polls of 0.1 s stay inside a 0.5 s time-out";
    socket.update(0.1);
    EXPECT_EQ(events.kinds, std::vector<SocketEvent>{SocketEvent::ConnectFailure});
    EXPECT_EQ(socket.state(), TcpSocket::State::Idle);
}

}  // namespace
}  // namespace eng
