#include "game/net/EngineTcpPort.h"

#include "engine/platform/TcpSocket.h"

namespace zq {

EngineTcpPort::EngineTcpPort(TcpPortEvents events) : events_(std::move(events)) {}
EngineTcpPort::~EngineTcpPort() = default;

std::unique_ptr<TcpPort> EngineTcpPort::make(TcpPortEvents events) {
    return std::make_unique<EngineTcpPort>(std::move(events));
}

void EngineTcpPort::connect(const std::string& host, int port, double pollSec, double timeoutSec) {
    if (!socket_ || host != host_ || port != port_) {
        host_ = host;
        port_ = port;
        eng::TcpSocket::Options options;
        options.pollInterval = pollSec;
        options.connectTimeout = timeoutSec;
        socket_ = std::make_unique<eng::TcpSocket>(
            host, port,
            [this](eng::SocketEvent event, std::string_view data) {
                switch (event) {
                    case eng::SocketEvent::Connected:
                        if (events_.connected) events_.connected();
                        break;
                    case eng::SocketEvent::Closed:
                        if (events_.closed) events_.closed();
                        break;
                    case eng::SocketEvent::ConnectFailure:
                        if (events_.connectFailed) events_.connectFailed();
                        break;
                    case eng::SocketEvent::Data:
                        if (events_.data) events_.data(data);
                        break;
                }
            },
            options);
    }
    socket_->connect();
}

long EngineTcpPort::send(std::string_view bytes) {
    // The engine socket keeps what the kernel did not take and finishes it in update(), so a successful send
    // has taken every byte.
    if (!socket_ || socket_->send(bytes) != eng::TcpSocket::SendResult::Sent) return -1;
    return static_cast<long>(bytes.size());
}

void EngineTcpPort::read() {
    if (socket_) socket_->read();
}

void EngineTcpPort::close() {
    if (socket_) socket_->close();
}

void EngineTcpPort::update(double dt) {
    if (socket_) socket_->update(dt);
}

}  // namespace zq
