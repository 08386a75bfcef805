#pragma once
// HTTP GET on libcurl's multi interface, polled from the main loop.
//
// Sections: responses, requests, URLs, polling.
//
// Every callback (ready state and completion) runs inside poll(), on the caller's thread. TLS peers are
// verified; only http and https are spoken. Redirects are followed here, one hop at a time, so that each
// hop is judged before it is asked for: never from https down to http, and, where the request names a
// rule, only where the rule allows. A completion callback may start or cancel requests, but must not
// destroy the client.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace eng {

// ---- Responses ---------------------------------------------------------------------------------------

// The request's life as a browser reports it: 1 opened, 2 headers received, 3 body arriving, 4 done.
enum class ReadyState : int { Unsent = 0, Opened = 1, HeadersReceived = 2, Loading = 3, Done = 4 };

// Why a request failed, by what the caller may tell its user.
enum class HttpFailure {
    None,
    Status,       // a whole response arrived, with a status outside 200 to 206
    Unreachable,  // no connection: the name did not resolve, the peer refused or did not answer in time
    Certificate,  // the TLS peer could not be verified
    Refused,      // a URL or a redirect this client does not follow (scheme, host, too many hops)
    Stalled,      // no byte arrived for the stall limit, or the whole transfer ran past its limit
    Cut,          // the connection ended before the body was whole
    TooLarge,     // the body ran past maxBodyBytes
    Write,        // the body file could not be written
    Other,
};

struct HttpResponse {
    uint64_t id = 0;
    ReadyState readyState = ReadyState::Unsent;
    long status = 0;     // the HTTP status; 0 when no response arrived (refused, timed out, TLS failure)
    std::string body;    // the bytes as received; empty when they went to a body file
    size_t bodyBytes = 0;  // how many bytes of the body arrived, in memory or in the file
    std::string url;       // the URL the last hop asked for (after the redirects followed)
    std::string error;   // why the transfer failed; empty when a response arrived whole
    HttpFailure failure = HttpFailure::None;
    // A whole response with a status from 200 to 206.
    bool succeeded() const { return error.empty() && readyState == ReadyState::Done && status >= 200 && status <= 206; }
};

// ---- Requests ----------------------------------------------------------------------------------------

struct HttpRequestOptions {
    long connectTimeoutMs = 10'000;
    long timeoutMs = 30'000;           // the whole transfer; 0: no limit on the whole (see stallTimeoutMs)
    long stallTimeoutMs = 0;           // fails a transfer that receives no byte for this long; 0: none
    size_t maxBodyBytes = 256u << 20;  // a longer body fails the request instead of filling memory or disk
    // When set, the body goes into this file as it arrives (created or emptied when the request starts,
    // its folder must exist) and HttpResponse::body stays empty. The file is left as it is on failure.
    std::string bodyFile;
    // Asked before every redirect with the absolute URL it leads to; false refuses it (HttpFailure::Refused).
    // Without one, a redirect is followed unless it leaves https for http.
    std::function<bool(const std::string& url)> allowRedirect;
    int maxRedirects = 5;
    std::function<void(uint64_t id, ReadyState state)> onReadyState;
    // Bytes of the body so far and the announced total (0 when unknown); called as bytes arrive.
    std::function<void(uint64_t id, size_t received, size_t total)> onProgress;
};

// ---- URLs --------------------------------------------------------------------------------------------

// Where a URL leads, as the transfer itself would read it: scheme and host in lower case, the port
// filled in from the scheme when the URL names none. nullopt for text that is not an absolute http or
// https URL.
struct UrlOrigin {
    std::string scheme;
    std::string host;
    int port = 0;
    bool operator==(const UrlOrigin&) const = default;
};
std::optional<UrlOrigin> urlOrigin(const std::string& url);

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();  // drops every request without calling back
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; the id names the request in its callbacks and for cancel(). The completion runs
    // exactly once, from a later poll(), unless the request is cancelled first. 0 when it cannot start
    // (the body file cannot be opened among others).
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
    bool startHop(Request& request, const std::string& url);
    // Follows the response's redirect when it has one and may; true when a new hop started.
    bool followRedirect(Request& request, HttpResponse& response);
    void finish(uint64_t id, int curlCode);

    void* multi_ = nullptr;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::unique_ptr<Request>> requests_;
    std::string caFile_;
};

}  // namespace eng
