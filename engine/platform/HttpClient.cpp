#include "engine/platform/HttpClient.h"

#include <curl/curl.h>
#include <vector>

namespace eng {

struct HttpClient::Request {
    uint64_t id = 0;
    CURL* easy = nullptr;
    Completion completion;
    HttpRequestOptions options;
    ReadyState state = ReadyState::Opened;
    std::string body;
    bool tooLarge = false;
    // Notifications gathered inside curl's callbacks and delivered once curl has returned, so that a
    // handler may cancel requests freely.
    std::vector<ReadyState> stateChanges;
    bool progressed = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {
CURLM* asMulti(void* p) { return static_cast<CURLM*>(p); }
}  // namespace

HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& [id, request] : requests_) {
        curl_multi_remove_handle(asMulti(multi_), request->easy);
        curl_easy_cleanup(request->easy);
    }
    requests_.clear();
    curl_multi_cleanup(asMulti(multi_));
    curl_global_cleanup();
}

size_t HttpClient::onHeader(char*, size_t size, size_t count, void* self) {
    auto* request = static_cast<Request*>(self);
    if (request->state < ReadyState::HeadersReceived) {
        request->state = ReadyState::HeadersReceived;
        request->stateChanges.push_back(ReadyState::HeadersReceived);
    }
    return size * count;
}

size_t HttpClient::onBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<Request*>(self);
    size_t n = size * count;
    if (request->body.size() + n > request->options.maxBodyBytes) {
        request->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    if (request->state < ReadyState::Loading) {
        request->state = ReadyState::Loading;
        request->stateChanges.push_back(ReadyState::Loading);
    }
    request->body.append(data, n);
    request->progressed = true;
    return n;
}

uint64_t HttpClient::get(const std::string& url, Completion completion, HttpRequestOptions options) {
    CURL* easy = curl_easy_init();
    if (!easy || !multi_) return 0;
    auto request = std::make_unique<Request>();
    request->id = nextId_++;
    request->easy = easy;
    request->completion = std::move(completion);
    request->options = std::move(options);

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request->options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request->options.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClient::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(request->id)));
    if (curl_multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return 0;
    }
    uint64_t id = request->id;
    requests_.emplace(id, std::move(request));
    return id;
}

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
                request.progressed = false;
                if (auto onProgress = request.options.onProgress) {
                    curl_off_t total = -1;
                    curl_easy_getinfo(request.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
                    onProgress(id, request.body.size(), total > 0 ? static_cast<size_t>(total) : 0);
                }
                continue;
            }
            break;
        }
    }

    std::vector<std::pair<uint64_t, int>> done;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        done.emplace_back(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(privateData)), message->data.result);
    }
    for (auto [id, code] : done) finish(id, code);
}

void HttpClient::finish(uint64_t id, int curlCode) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    std::unique_ptr<Request> request = std::move(it->second);
    requests_.erase(it);

    HttpResponse response;
    response.id = id;
    response.readyState = ReadyState::Done;
    long status = 0;
    curl_easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (request->tooLarge) {
        response.error = "response body too large";
    } else if (curlCode != CURLE_OK) {
        response.error = request->errorText[0] ? request->errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        // A transfer cut short has no trustworthy status.
        if (curlCode == CURLE_OPERATION_TIMEDOUT || curlCode == CURLE_COULDNT_CONNECT) response.status = 0;
    }
    response.body = std::move(request->body);
    curl_multi_remove_handle(asMulti(multi_), request->easy);
    curl_easy_cleanup(request->easy);
    if (request->options.onReadyState) request->options.onReadyState(id, ReadyState::Done);
    if (request->completion) request->completion(response);
}

}  // namespace eng
