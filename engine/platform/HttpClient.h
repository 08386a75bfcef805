#pragma once
// HTTP GET on libcurl's multi interface, polled from the main loop.
//
// Sections: responses, requests, polling.
//
// Every callback (ready state and completion) runs inside poll(), on the caller's thread. TLS peers are
// verified; only http and https are followed, redirects included. A completion callback may start or cancel
// requests, but must not destroy the client.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

// ---- Responses ---------------------------------------------------------------------------------------

// The request's life as a browser reports it: 1 opened, 2 headers received, 3 body arriving, 4 done.
enum class ReadyState : int { Unsent = 0, Opened = 1, HeadersReceived = 2, Loading = 3, Done = 4 };

struct HttpResponse {
    uint64_t id = 0;
    ReadyState readyState = ReadyState::Unsent;
    long status = 0;     // the HTTP status; 0 when no response arrived (refused, timed out, TLS failure)
    std::string body;    // the bytes as received
    std::string error;   // why the transfer failed; empty when a response arrived whole
    // A whole response with a status from 200 to 206.
    bool succeeded() const { return error.empty() && readyState == ReadyState::Done && status >= 200 && status <= 206; }
};

// ---- Requests ----------------------------------------------------------------------------------------

struct HttpRequestOptions {
    long connectTimeoutMs = 10'000;
    long timeoutMs = 30'000;             // whole transfer
    size_t maxBodyBytes = 256u << 20;    // a longer body fails the request instead of filling memory
    std::function<void(uint64_t id, ReadyState state)> onReadyState;
    // Bytes of the body so far and the announced total (0 when unknown); called as bytes arrive.
    std::function<void(uint64_t id, size_t received, size_t total)> onProgress;
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();  // drops every request without calling back
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; the id names the request in its callbacks and for cancel(). The completion runs
    // exactly once, from a later poll(), unless the request is cancelled first. 0 when it cannot start.
    uint64_t get(const std::string& url, Completion completion, HttpRequestOptions options = {});
    // Drops the request; its callbacks are not called.
    void cancel(uint64_t id);
    size_t activeCount() const { return requests_.size(); }

    // ---- Polling -------------------------------------------------------------------------------------
    // Moves every transfer on without blocking and delivers what has completed.
    void poll();

    // Certificate bundle for TLS; the system's default bundle when empty.
    void setCaFile(std::string path) { caFile_ = std::move(path); }

private:
    struct Request;
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    void finish(uint64_t id, int curlCode);

    void* multi_ = nullptr;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::unique_ptr<Request>> requests_;
    std::string caFile_;
};

}  // namespace eng
