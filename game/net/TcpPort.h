#pragma once
// The narrow socket the connection needs: a non-blocking TCP client that connects with a polled time-out,
// sends bytes, reads everything pending and closes. What happens on it is told to the sink the port was
// made with; the engine's socket sits behind it in the app, a scripted fake in tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

// Hears what happens on one port: its owner, which outlives it.
class TcpPortSink {
public:
    virtual ~TcpPortSink() = default;
    virtual void onConnected() = 0;
    // The peer or the network ended an established connection.
    virtual void onClosed() = 0;
    // The time-out ran out, or the address could not be reached.
    virtual void onConnectFailed() = 0;
    // One chunk of the received stream.
    virtual void onData(std::string_view chunk) = 0;
};

class TcpPort {
public:
    virtual ~TcpPort() = default;

    // Starts connecting (again, on the same port); the port polls on its own at `pollSec` until it connects
    // or `timeoutSec` have been waited, and never reconnects by itself.
    virtual void connect(const std::string& host, int port, double pollSec, double timeoutSec) = 0;
    // Writes as much of `bytes` as the socket takes now: the count taken (maybe fewer than given, maybe 0),
    // or -1 on an error.
    virtual long send(std::string_view bytes) = 0;
    // Reads everything pending, raising one data event per chunk; a peer that closed raises closed (or
    // connectFailed while still connecting).
    virtual void read() = 0;
    // Closes at once; no event follows.
    virtual void close() = 0;
    // Advances the connect poll and any unfinished write by dt seconds; called from the owner's loop.
    virtual void update(double dt) { (void)dt; }
};

}  // namespace zq
