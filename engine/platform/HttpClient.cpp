/*
 * Runs HTTP GET requests on one curl multi handle, driven entirely by calls to poll(). get() sets
 * up an easy handle and startHop() hands it to curl; during poll() curl calls onHeader and onBody,
 * which only record what happened in the Request. Once curl has returned, poll() delivers the
 * notifications and passes ended or stalled transfers to finish(). finish() either lets
 * followRedirect() start the next hop on the same handle or removes the request and reports its
 * result. Handlers may cancel requests, so ids are looked up again before each use.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <vector>

namespace eng {

using Clock = std::chrono::steady_clock;

// All state of one request, kept across its redirects. curl holds raw pointers to it, so it lives
// on the heap at a fixed address, and its easy handle must be cleaned up before it is destroyed;
// the destructor closes only the file.
struct HttpClient::Request {
    uint64_t id = 0;
    CURL* easy = nullptr;
    Completion completion;
    HttpRequestOptions options;
    ReadyState state = ReadyState::Opened;
    std::string url;  // of the hop under way
    int hops = 0;
    long hopStatus = 0;  // from the status line of the hop under way
    std::string body;
    // Body bytes taken in this hop, whether into body or file; body stays empty when a file is
    // used.
    size_t received = 0;
    std::FILE* file = nullptr;
    // These three flags tell finish() why a transfer ended, which curl's result code alone does
    // not: an oversized body and a failed file write both reach curl as the same write error.
    bool tooLarge = false;
    bool writeFailed = false;
    bool stalled = false;
    Clock::time_point lastByte;
    // Notifications gathered inside curl's callbacks and delivered once curl has returned, so that a
    // handler may cancel requests freely.
    std::vector<ReadyState> stateChanges;
    bool progressed = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Request() {
        if (file) std::fclose(file);
    }
    bool redirecting() const { return hopStatus >= 300 && hopStatus < 400; }
};

namespace {
CURLM* asMulti(void* p) { return static_cast<CURLM*>(p); }

// The statuses whose Location is followed. Another 3xx such as 304 goes on through finish() and
// ends as HttpFailure::Status.
bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpFailure failureOf(int curlCode, bool anyHeader) {
    switch (static_cast<CURLcode>(curlCode)) {
        case CURLE_OK:
            return HttpFailure::None;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpFailure::Unreachable;
        case CURLE_OPERATION_TIMEDOUT:
            // A timeout after some header means the server answered and then went quiet; before
            // that it counts as never reached.
            return anyHeader ? HttpFailure::Stalled : HttpFailure::Unreachable;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_ISSUER_ERROR:
            return HttpFailure::Certificate;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpFailure::Refused;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return HttpFailure::Cut;
        default:
            return HttpFailure::Other;
    }
}
}  // namespace

std::optional<UrlOrigin> urlOrigin(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<UrlOrigin> origin;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        UrlOrigin o{.scheme = scheme, .host = host, .port = std::atoi(port)};
        // Scheme and host ignore case, so both are lowered to let origins be compared as plain
        // strings.
        for (std::string* s : {&o.scheme, &o.host})
            for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((o.scheme == "http" || o.scheme == "https") && !o.host.empty() && o.port > 0)
            origin = std::move(o);
    }
    // The chain above may stop early; pointers it never filled are still null, which curl_free
    // accepts.
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(u);
    return origin;
}

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Handles leave the multi handle before they are cleaned up, and the Requests go last because
    // the handles point into them. Requests still under way end here without their completion
    // being called.
    for (auto& [id, request] : requests_) {
        curl_multi_remove_handle(asMulti(multi_), request->easy);
        curl_easy_cleanup(request->easy);
    }
    requests_.clear();
    curl_multi_cleanup(asMulti(multi_));
    curl_global_cleanup();
}

size_t HttpClient::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<Request*>(self);
    const size_t n = size * count;
    request->lastByte = Clock::now();
    // Runs once per header line, and each status line replaces the last: "HTTP/1.1 302 Found" sets
    // 302. onBody relies on this value to tell a redirect's body from a real one.
    if (n > 5 && std::equal(data, data + 5, "HTTP/")) {
        const char* space = std::find(data, data + n, ' ');
        request->hopStatus = space < data + n ? std::strtol(space + 1, nullptr, 10) : 0;
    }
    // state only moves forward and is not reset between hops, so HeadersReceived is announced once
    // per request, at the first header of the first hop.
    if (request->state < ReadyState::HeadersReceived) {
        request->state = ReadyState::HeadersReceived;
        request->stateChanges.push_back(ReadyState::HeadersReceived);
    }
    return n;
}

size_t HttpClient::onBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<Request*>(self);
    size_t n = size * count;
    request->lastByte = Clock::now();
    // What a redirect says besides its Location is nobody's body.
    if (request->redirecting()) return n;
    // The whole chunk is refused before any of it is stored. With 900 bytes received and a limit
    // of 1000, a chunk of 100 still fits and one of 101 ends the transfer.
    if (request->received + n > request->options.maxBodyBytes) {
        request->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    if (request->state < ReadyState::Loading) {
        request->state = ReadyState::Loading;
        request->stateChanges.push_back(ReadyState::Loading);
    }
    if (request->file) {
        if (std::fwrite(data, 1, n, request->file) != n) {
            request->writeFailed = true;
            return 0;
        }
    } else {
        request->body.append(data, n);
    }
    request->received += n;
    request->progressed = true;
    return n;
}

// Returns the new id, or 0 when the request could not start, in which case the completion is never
// called. Nothing is transferred until poll() runs.
uint64_t HttpClient::get(const std::string& url, Completion completion, HttpRequestOptions options) {
    if (!multi_) return 0;
    auto request = std::make_unique<Request>();
    request->completion = std::move(completion);
    request->options = std::move(options);
    if (!request->options.bodyFile.empty()) {
        request->file = std::fopen(request->options.bodyFile.c_str(), "wb");
        if (!request->file) return 0;
    }
    CURL* easy = curl_easy_init();
    if (!easy) return 0;
    request->id = nextId_++;
    request->easy = easy;

    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by finish(), which judges each hop first.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request->options.connectTimeoutMs);
    // curl takes 0 as no limit, so negative values mean that too. Each hop is a transfer of its
    // own, and the limit starts over with it.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(0L, request->options.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClient::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText);
    // The id rather than a pointer, so that poll() finds the request through the map and a
    // vanished one is simply not found.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(request->id)));
    if (!startHop(*request, url)) {
        curl_easy_cleanup(easy);
        return 0;
    }
    uint64_t id = request->id;
    // Moving the unique_ptr leaves the Request where it is, so the pointers given to curl above
    // stay valid.
    requests_.emplace(id, std::move(request));
    return id;
}

// Used for the first address and for each redirect. The easy handle must not be in the multi
// handle at this point; finish() takes it out before a redirect. Clearing the per-hop fields keeps
// the last hop's status, bytes and error text out of the next.
bool HttpClient::startHop(Request& request, const std::string& url) {
    request.url = url;
    request.hopStatus = 0;
    request.body.clear();
    request.received = 0;
    request.errorText[0] = '\0';
    // The stall clock starts with the hop, so time spent resolving and connecting counts towards
    // it as well.
    request.lastByte = Clock::now();
    if (request.file && request.hops > 0) {
        // The bytes of the hop before are not the body: the file starts again empty.
        std::fclose(request.file);
        request.file = std::fopen(request.options.bodyFile.c_str(), "wb");
        if (!request.file) return false;
    }
    curl_easy_setopt(request.easy, CURLOPT_URL, url.c_str());
    return curl_multi_add_handle(asMulti(multi_), request.easy) == CURLM_OK;
}

// Drops the request without calling any handler; an unknown or finished id does nothing. It must
// not run inside curl's callbacks, which is why those only record events.
void HttpClient::cancel(uint64_t id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    curl_multi_remove_handle(asMulti(multi_), it->second->easy);
    curl_easy_cleanup(it->second->easy);
    requests_.erase(it);
}

void HttpClient::poll() {
    if (requests_.empty()) return;
    int running = 0;
    curl_multi_perform(asMulti(multi_), &running);

    // Ready-state and progress notifications first, then completions; each looks its request up again
    // because an earlier handler may have cancelled it.
    std::vector<uint64_t> ids;
    ids.reserve(requests_.size());
    for (auto& [id, request] : requests_) ids.push_back(id);
    for (uint64_t id : ids) {
        for (;;) {
            auto it = requests_.find(id);
            if (it == requests_.end()) break;
            Request& request = *it->second;
            if (!request.stateChanges.empty()) {
                ReadyState state = request.stateChanges.front();
                request.stateChanges.erase(request.stateChanges.begin());
                // A copy runs: the handler may cancel this very request, which frees its options.
                if (auto onReadyState = request.options.onReadyState) onReadyState(id, state);
                continue;
            }
            if (request.progressed) {
                // Cleared before the handler runs. However many chunks arrived in this poll(), the
                // handler is called once with the total so far, and with 0 as the expected size
                // when curl does not know it.
                request.progressed = false;
                if (auto onProgress = request.options.onProgress) {
                    curl_off_t total = -1;
                    curl_easy_getinfo(request.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
                    onProgress(id, request.received, total > 0 ? static_cast<size_t>(total) : 0);
                }
                continue;
            }
            break;
        }
    }

    std::vector<std::pair<uint64_t, int>> done;
    int queued = 0;
    // The results are copied out first because finish() removes handles, and a message does not
    // survive the removal of its handle.
    while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        done.emplace_back(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(privateData)), message->data.result);
    }
    // A transfer that has had no byte for its stall limit ends here, however long it has run in all.
    const Clock::time_point now = Clock::now();
    for (auto& [id, request] : requests_) {
        const long stall = request->options.stallTimeoutMs;
        if (stall <= 0 || now - request->lastByte < std::chrono::milliseconds(stall)) continue;
        // A transfer that has already ended keeps its own result. Without this check a completed
        // one could be marked stalled, and a redirect just started by finish() would be ended by
        // the second entry.
        if (std::any_of(done.begin(), done.end(), [id = id](const auto& d) { return d.first == id; }))
            continue;
        request->stalled = true;
        done.emplace_back(id, CURLE_OPERATION_TIMEDOUT);
    }
    for (auto [id, code] : done) finish(id, code);
}

// Returns true when the next hop has started. False with an empty error means there was no
// Location, and finish() then reports the redirect status itself; false with an error is a
// refusal.
bool HttpClient::followRedirect(Request& request, HttpResponse& response) {
    char* location = nullptr;
    // With following switched off, curl still works out the absolute address it would go to, so a
    // relative Location is already resolved. The text belongs to the handle and is copied before
    // the handle is used again.
    curl_easy_getinfo(request.easy, CURLINFO_REDIRECT_URL, &location);
    if (!location || !*location) return false;
    const std::string target = location;
    std::optional<UrlOrigin> to = urlOrigin(target);
    std::optional<UrlOrigin> from = urlOrigin(request.url);
    std::string refusal;
    // With maxRedirects at 5, hops 1 to 5 are followed and the sixth redirect is refused; 0
    // refuses the first.
    if (request.hops >= request.options.maxRedirects)
        refusal = "too many redirects";
    else if (!to)
        refusal = "a redirect to an address that is not http or https";
    else if (request.options.allowRedirect ? !request.options.allowRedirect(target)
                                           : (from && from->scheme == "https" && to->scheme != "https"))
        refusal = "a redirect to " + target + " is not followed";
    if (refusal.empty()) {
        // Counted before startHop(), which reopens the body file only when hops is above 0.
        ++request.hops;
        if (startHop(request, target)) return true;
        refusal = "the redirect to " + target + " cannot start";
    }
    response.error = refusal;
    response.failure = HttpFailure::Refused;
    response.status = 0;
    return false;
}

void HttpClient::finish(uint64_t id, int curlCode) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    Request& live = *it->second;
    // Must come first: a handle can only be added again for the next hop, or cleaned up, once it
    // is out of the multi handle.
    curl_multi_remove_handle(asMulti(multi_), live.easy);

    HttpResponse response;
    response.id = id;
    response.readyState = ReadyState::Done;
    long status = 0;
    curl_easy_getinfo(live.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (curlCode == CURLE_OK && !live.tooLarge && !live.stalled && isRedirectStatus(status) &&
        followRedirect(live, response))
        return;  // the next hop is under way

    // Taken out of the map before any handler runs, so a handler that cancels this id finds
    // nothing and the Request lives until the end of this function.
    std::unique_ptr<Request> request = std::move(it->second);
    requests_.erase(it);
    if (!response.error.empty()) {
        // refused by followRedirect
    } else if (request->tooLarge) {
        response.error = "response body too large";
        response.failure = HttpFailure::TooLarge;
    } else if (request->writeFailed) {
        response.error = "cannot write " + request->options.bodyFile;
        response.failure = HttpFailure::Write;
    } else if (request->stalled) {
        response.error = "no data for " + std::to_string(request->options.stallTimeoutMs) + " ms";
        response.failure =
            request->state >= ReadyState::HeadersReceived ? HttpFailure::Stalled : HttpFailure::Unreachable;
    } else if (curlCode != CURLE_OK) {
        response.error = request->errorText[0] ? request->errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        response.failure = failureOf(curlCode, request->state >= ReadyState::HeadersReceived);
    } else if (status < 200 || status > 206) {
        response.failure = HttpFailure::Status;
    }
    // A transfer cut short has no trustworthy status.
    if (response.failure == HttpFailure::Stalled || response.failure == HttpFailure::Unreachable)
        response.status = 0;
    if (request->file) {
        // Buffered bytes may reach the disk only on closing, so a full disk can show up here
        // first. An earlier failure is kept rather than overwritten.
        if (std::fclose(request->file) != 0 && response.failure == HttpFailure::None) {
            response.error = "cannot write " + request->options.bodyFile;
            response.failure = HttpFailure::Write;
        }
        // fclose() ends the stream even when it fails, so the destructor must not close it again.
        request->file = nullptr;
    }
    response.body = std::move(request->body);
    response.bodyBytes = request->received;
    response.url = request->url;
    curl_easy_cleanup(request->easy);
    // The last notification comes before the completion, both after the handle is gone and the
    // file is closed, so a handler can read the finished file.
    if (request->options.onReadyState) request->options.onReadyState(id, ReadyState::Done);
    if (request->completion) request->completion(response);
}

}  // namespace eng
