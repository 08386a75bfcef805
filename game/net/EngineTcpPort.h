#pragma once
// The connection's socket port over the engine's non-blocking TCP socket.

#include <memory>

#include "game/net/TcpPort.h"

namespace eng {
class TcpSocket;
}

namespace zq {

class EngineTcpPort : public TcpPort {
public:
    explicit EngineTcpPort(TcpPortSink& sink);
    ~EngineTcpPort() override;

    void connect(const std::string& host, int port, double pollSec, double timeoutSec) override;
    long send(std::string_view bytes) override;
    void read() override;
    void close() override;
    void update(double dt) override;

    // The factory NetTcp takes.
    static std::unique_ptr<TcpPort> make(TcpPortSink& sink);

private:
    TcpPortSink& sink_;
    std::unique_ptr<eng::TcpSocket> socket_;
    std::string host_;
    int port_ = 0;
};

}  // namespace zq
