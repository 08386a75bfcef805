#pragma once
// The narrow socket the connection needs: a non-blocking TCP client that connects with a polled time-out,
// sends bytes, reads everything pending and closes. Events come back through the sink given to open();
// the engine's socket sits behind it in the app, a scripted fake in tests.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zq {

struct TcpPortEvents {
    std::function<void()> connected;
    std::function<void()> closed;         // the peer or the network ended an established connection
    std::function<void()> connectFailed;  // the time-out ran out, or the address could not be reached
    std::function<void(std::string_view)> data;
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
