/*
 * Adapts the engine socket to the port interface: calls go down to socket_, and its events come
 * back through one callback into sink_. The socket is created by the first connect and kept for
 * later connects to the same host and port. Until then read, close and update do nothing, and send
 * returns -1.
 */
#include "game/net/EngineTcpPort.h"

#include "engine/platform/TcpSocket.h"

namespace zq {

EngineTcpPort::EngineTcpPort(TcpPortSink& sink) : sink_(sink) {}
EngineTcpPort::~EngineTcpPort() = default;

std::unique_ptr<TcpPort> EngineTcpPort::make(TcpPortSink& sink) {
    return std::make_unique<EngineTcpPort>(sink);
}

void EngineTcpPort::connect(const std::string& host, int port, double pollSec, double timeoutSec) {
    // pollSec and timeoutSec are used only when a socket is built, so connecting again to the same
    // address keeps the earlier values.
    if (!socket_ || host != host_ || port != port_) {
        host_ = host;
        port_ = port;
        eng::TcpSocket::Options options;
        options.pollInterval = pollSec;
        options.connectTimeout = timeoutSec;
        // The callback uses this and sink_ without owning them, so the sink must stay alive as
        // long as events can arrive.
        socket_ = std::make_unique<eng::TcpSocket>(
            host, port,
            [this](eng::SocketEvent event, std::string_view data) {
                switch (event) {
                    case eng::SocketEvent::Connected:
                        sink_.onConnected();
                        break;
                    case eng::SocketEvent::Closed:
                        sink_.onClosed();
                        break;
                    case eng::SocketEvent::ConnectFailure:
                        sink_.onConnectFailed();
                        break;
                    case eng::SocketEvent::Data:
                        sink_.onData(data);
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
