/*
 * Runs a non-blocking TCP connection as a state machine that its owner drives. connect() resolves
 * the host into a list of addresses, and startNextAddress() works through it until one connects or
 * none is left; update() polls an attempt in progress and, once connected, flushes unsent bytes. A
 * hard write error only sets broken_, and read() turns that into the Closed event after handing
 * over what can still be received. closeFd() changes generation_, by which loops that call the
 * handler notice a close or restart.
 */
#include "engine/platform/TcpSocket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace eng {

TcpSocket::TcpSocket(std::string host, int port, EventHandler handler, Options options)
    : host_(std::move(host)), port_(port), handler_(std::move(handler)), options_(options) {}

TcpSocket::~TcpSocket() { closeFd(); }

void TcpSocket::raise(SocketEvent event, std::string_view data) {
    if (handler_) handler_(event, data);
}

void TcpSocket::closeFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // Counts up even when no descriptor was open, so a saved value that still matches proves
    // closeFd() hasn't run since.
    ++generation_;
}

void TcpSocket::close() {
    closeFd();
    state_ = State::Idle;
    addresses_.clear();
    pending_.clear();
    pendingOffset_ = 0;
    broken_ = false;
}

void TcpSocket::connect() {
    close();
    state_ = State::Connecting;
    sincePoll_ = 0.0;
    waited_ = 0.0;
    nextAddress_ = 0;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port_);
    // The port is checked first, so a bad one fails without a lookup; on either failure there is
    // no result list to free.
    if (port_ <= 0 || port_ > 65535 || ::getaddrinfo(host_.c_str(), service.c_str(), &hints, &found) != 0) {
        failConnect();
        return;
    }
    // IPv6 first, then IPv4, each in the resolver's order.
    for (int family : {AF_INET6, AF_INET})
        for (addrinfo* a = found; a; a = a->ai_next)
            if (a->ai_family == family) {
                auto* bytes = reinterpret_cast<const unsigned char*>(a->ai_addr);
                // Copied as raw bytes, because the resolver's list is freed before later attempts
                // need their address.
                addresses_.emplace_back(bytes, bytes + a->ai_addrlen);
            }
    ::freeaddrinfo(found);
    startNextAddress();
}

// Opens a socket for the next address and starts connecting; raises ConnectFailure when none is left.
void TcpSocket::startNextAddress() {
    while (nextAddress_ < addresses_.size()) {
        const auto& address = addresses_[nextAddress_++];
        auto* sa = reinterpret_cast<const sockaddr*>(address.data());
        closeFd();
        fd_ = ::socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) continue;
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(fd_, sa, static_cast<socklen_t>(address.size())) == 0) {
            finishConnect();
            return;
        }
        // Other errors move on to the next address; closeFd() on the next pass, or in
        // failConnect(), releases this descriptor.
        if (errno == EINPROGRESS) return;  // update() polls it
    }
    failConnect();
}

void TcpSocket::finishConnect() {
    // Set before the event is raised, so the handler can already call send().
    state_ = State::Connected;
    addresses_.clear();
    raise(SocketEvent::Connected);
}

void TcpSocket::failConnect() {
    // Closing comes before the event, so a handler that calls connect() again doesn't have its new
    // attempt wiped.
    close();
    raise(SocketEvent::ConnectFailure);
}

bool TcpSocket::checkConnect() {
    if (state_ != State::Connecting || fd_ < 0) return isConnected();
    pollfd p{.fd = fd_, .events = POLLOUT, .revents = 0};
    // The zero time-out makes this a glance: 0 means the attempt is still in progress.
    if (::poll(&p, 1, 0) <= 0) return false;
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
    // A failed attempt also makes the socket ready, so readiness alone proves nothing; SO_ERROR
    // tells the two apart.
    if (error == 0 && (p.revents & POLLOUT)) {
        finishConnect();
        return true;
    }
    startNextAddress();
    return isConnected();
}

void TcpSocket::update(double dt) {
    if (state_ == State::Connecting) {
        sincePoll_ += dt;
        // A long frame makes up its missed checks: at an interval of 0.02, a dt of 0.05 allows two
        // and carries about 0.01 over.
        while (state_ == State::Connecting && sincePoll_ >= options_.pollInterval) {
            sincePoll_ -= options_.pollInterval;
            unsigned generation = generation_;
            if (checkConnect() || state_ != State::Connecting || generation != generation_) break;
            waited_ += options_.pollInterval;
            if (waited_ >= options_.connectTimeout) {
                failConnect();
                break;
            }
        }
        return;
    }
    if (state_ == State::Connected) flushPending();
}

TcpSocket::SendResult TcpSocket::send(std::string_view bytes) {
    if (state_ != State::Connected) return SendResult::NotConnected;
    if (broken_) return SendResult::Refused;
    // Refused whole, before any byte is written or queued, so the stream never holds part of a
    // message turned away here.
    if (pendingBytes() + bytes.size() > options_.maxPendingBytes) return SendResult::Refused;
    if (pendingBytes() == 0) {
        pending_.clear();
        pendingOffset_ = 0;
        size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
            // SIGPIPE, which by default ends the process.
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            broken_ = true;
            return SendResult::Refused;
        }
        pending_.assign(bytes.substr(sent));
        return SendResult::Sent;
    }
    // Older bytes are still waiting, so the new ones must queue behind them to keep the stream in
    // order.
    pending_.append(bytes);
    flushPending();
    return broken_ ? SendResult::Refused : SendResult::Sent;
}

void TcpSocket::flushPending() {
    while (pendingBytes() > 0 && !broken_) {
        ssize_t n = ::send(fd_, pending_.data() + pendingOffset_, pendingBytes(), MSG_NOSIGNAL);
        if (n > 0) {
            pendingOffset_ += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        broken_ = true;
    }
    if (pendingBytes() == 0) {
        pending_.clear();
        pendingOffset_ = 0;
    } else if (pendingOffset_ > (1 << 16) && pendingOffset_ > pending_.size() / 2) {
        // Erasing shifts the rest down, so it waits for a sent part that is both over 64 KiB and
        // over half the buffer: 100,000 sent of 150,000 is erased, 100,000 of 300,000 stays.
        pending_.erase(0, pendingOffset_);
        pendingOffset_ = 0;
    }
}

void TcpSocket::read() {
    if (state_ != State::Connected) return;
    flushPending();
    char buffer[64 * 1024];
    unsigned generation = generation_;
    for (;;) {
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            raise(SocketEvent::Data, std::string_view(buffer, static_cast<size_t>(n)));
            if (generation != generation_ || state_ != State::Connected) return;  // the handler closed it
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // After a failed write, an emptied receive buffer means the end, so control falls
            // through to the close.
            if (!broken_) return;
        }
        // The peer closed, the connection was reset, or a write failed for good.
        close();
        raise(SocketEvent::Closed);
        return;
    }
}

}  // namespace eng
