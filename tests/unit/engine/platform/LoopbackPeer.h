/*
 * LoopbackListener binds, listens and learns its port in the constructor, so a test can connect to
 * port() at once and call accept() later. accept() hands back a plain descriptor, which the caller
 * passes to readExactly and writeAll and must close itself. The two helpers hold no state and
 * report trouble through a short string or false.
 */
#pragma once
// A plain blocking TCP peer on loopback for socket tests: listen on an ephemeral port, accept one client,
// send and receive with bounded waits.

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace eng::test {

class LoopbackListener {
public:
    explicit LoopbackListener(bool ipv6 = false, int backlog = 16) {
        // SOCK_CLOEXEC keeps the descriptor out of programs the test process may exec.
        fd_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (ipv6) {
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_addr = in6addr_loopback;
            ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        } else {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
        ::listen(fd_, backlog);
        // The bind above leaves the port at 0, so the kernel picks a free one and getsockname is
        // the way to learn it. sockaddr_storage has room for either address family.
        sockaddr_storage bound{};
        socklen_t size = sizeof bound;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &size);
        port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                           : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    }
    ~LoopbackListener() { closeListener(); }
    int port() const { return port_; }
    void closeListener() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // The accepted connection's descriptor, or -1 after timeoutMs.
    int accept(int timeoutMs = 2000) {
        pollfd p{.fd = fd_, .events = POLLIN, .revents = 0};
        // A time-out (0) and a poll error (-1) both end as -1, so the caller need not tell them
        // apart.
        if (::poll(&p, 1, timeoutMs) <= 0) return -1;
        return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Reads from fd until `count` bytes arrived or timeoutMs passed.
inline std::string readExactly(int fd, size_t count, int timeoutMs = 5000) {
    std::string out;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[65536];
    while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
        // Waiting in slices of 50 ms lets the loop look at the deadline again while the peer is
        // silent.
        if (::poll(&p, 1, 50) <= 0) continue;
        // The cap leaves bytes beyond `count` in the kernel for a later read.
        ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, count - out.size()), 0);
        // A closed or failed connection ends the read early, and the caller gets what had arrived,
        // so it must check the size.
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

inline bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // could end the test process. A send may take a part of the bytes, hence the loop.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace eng::test
