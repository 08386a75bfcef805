#pragma once
// Non-blocking TCP client socket, driven from the main loop.
//
// Sections: events, lifecycle (connect, update, close), sending, reading.
//
// Nothing here blocks but name resolution. The owner calls update(dt) every frame (it advances the connect
// poll and finishes partial writes) and read() whenever it wants the received bytes. Events are raised only
// from inside connect(), update() and read(); a handler may call send() or close(), but must not destroy
// the socket.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// ---- Events ------------------------------------------------------------------------------------------

enum class SocketEvent {
    Connected,       // the connection is up
    Closed,          // a connection that was up has ended (peer closed, reset)
    ConnectFailure,  // connecting failed or timed out; also a connection lost before it was reported up
    Data,            // bytes arrived; one event per chunk read
};

class TcpSocket {
public:
    using EventHandler = std::function<void(SocketEvent event, std::string_view data)>;

    struct Options {
        double pollInterval = 0.02;      // seconds between two checks of a connection in progress
        double connectTimeout = 6.0;     // seconds of polling after which connecting fails
        size_t maxPendingBytes = 8 << 20;  // unsent bytes kept before send() refuses more
    };

    enum class State { Idle, Connecting, Connected };
    enum class SendResult { Sent, NotConnected, Refused };

    TcpSocket(std::string host, int port, EventHandler handler, Options options);
    TcpSocket(std::string host, int port, EventHandler handler) : TcpSocket(std::move(host), port, std::move(handler), Options{}) {}
    ~TcpSocket();  // closes without an event
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // ---- Lifecycle -----------------------------------------------------------------------------------
    // connect() resolves the host (IPv6 addresses first where the resolver offers both), tries at once and,
    // when the connection is not made yet, leaves it to update(). An address that refuses moves on to the
    // next one; when none is left, or the polling has added up to the time-out, ConnectFailure is raised.
    // Called again while connecting or connected, it starts over.
    void connect();
    // Advances the connect poll by dt seconds and writes what send() could not write at once.
    void update(double dt);
    // Closes at once; no event follows, pending writes are dropped.
    void close();
    // Checks a connection in progress now instead of at the next poll; true when connected.
    bool checkConnect();

    State state() const { return state_; }
    bool isConnected() const { return state_ == State::Connected; }
    void setPollInterval(double seconds) { options_.pollInterval = seconds; }
    void setConnectTimeout(double seconds) { options_.connectTimeout = seconds; }

    // ---- Sending -------------------------------------------------------------------------------------
    // Writes as much as the kernel takes now and keeps the rest, in order, for later polls: bytes passed
    // to a successful send are never dropped while the connection lives.
    SendResult send(std::string_view bytes);
    size_t pendingBytes() const { return pending_.size() - pendingOffset_; }

    // ---- Reading -------------------------------------------------------------------------------------
    // Reads everything pending, raising Data per chunk; a peer that has closed (or reset) closes the
    // socket and raises Closed. Does nothing unless connected.
    void read();

private:
    void startNextAddress();
    void finishConnect();
    void failConnect();
    void flushPending();
    void closeFd();
    void raise(SocketEvent event, std::string_view data = {});

    std::string host_;
    int port_;
    EventHandler handler_;
    Options options_;
    State state_ = State::Idle;
    int fd_ = -1;
    std::vector<std::vector<unsigned char>> addresses_;  // sockaddr bytes, in the order they are tried
    size_t nextAddress_ = 0;
    double sincePoll_ = 0.0;
    double waited_ = 0.0;
    std::string pending_;
    size_t pendingOffset_ = 0;
    bool broken_ = false;  // a write failed hard; the next read reports the end
    unsigned generation_ = 0;  // changes on every close/connect, so a handler's close() is noticed
};

}  // namespace eng
