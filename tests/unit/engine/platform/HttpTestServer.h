#pragma once
// An HTTP (or HTTPS) server on a loopback ephemeral port, run in a thread of the test.

// The system's cpp-httplib is a compiled library built with these three; the header must agree with it.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace eng::test {

class HttpTestServer {
public:
    // Plain HTTP, or HTTPS with the given certificate and key files.
    HttpTestServer() : server_(std::make_unique<httplib::Server>()) {}
    HttpTestServer(const std::string& certFile, const std::string& keyFile)
        : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {}
    ~HttpTestServer() { stop(); }

    httplib::Server& routes() { return *server_; }

    // Binds 127.0.0.1 on a free port and serves until stop().
    void start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace eng::test
