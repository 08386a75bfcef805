/*
 * Downloads files over HTTP and stores each under a name taken from its URL. sendHttpRequest files
 * a task under the client's request id, complete takes it out again when the response comes and
 * saves the body, and finish reports the outcome to the task's callback. Requests that cannot
 * start go straight to finish. The status is shared by all requests and shows only the latest
 * event, so each outcome has to be read from its callback.
 */
#include "game/login/HttpFileDownLoad.h"

#include <filesystem>

#include "engine/assets/FileUtils.h"

namespace zq {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string urlDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // An escape needs two hex digits after the percent sign: "%41" becomes "A", while "%4" or
        // "%zz" is kept as it stands.
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

}  // namespace

HttpFileDownLoad::HttpFileDownLoad(eng::HttpClient& http, std::string writablePath)
    : http_(http), writable_(std::move(writablePath)) {
    setSaveFolder(kDefaultFolder);
}

HttpFileDownLoad::~HttpFileDownLoad() {
    // The response handlers capture this, so requests still running must be cancelled before the
    // object goes. Their callbacks are not called.
    for (const auto& [id, task] : tasks_) http_.cancel(id);
}

void HttpFileDownLoad::setSaveFolder(std::string_view folderName) {
    // A writable path of "/data" with the default folder gives "/data/patcher/serverInfo". Tasks
    // already running keep the save path they started with.
    path_ = writable_ + "/" + std::string(kParentFolder) + std::string(folderName);
    eng::FileUtils::createDirectory(path_);
}

std::optional<std::string> HttpFileDownLoad::fileNameOf(std::string_view url) {
    size_t scheme = url.find("://");
    std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    // Cut before the search for slashes, so that a slash inside a query is not taken for part of
    // the path.
    size_t cut = rest.find_first_of("?#");
    if (cut != std::string_view::npos) rest = rest.substr(0, cut);
    // Past the host: a URL with no path has no file name.
    if (scheme != std::string_view::npos) {
        size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        rest = rest.substr(slash);
    }
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    size_t last = rest.rfind('/');
    std::string name = urlDecode(last == std::string_view::npos ? rest : rest.substr(last + 1));
    if (name.empty() || name == "." || name.find("..") != std::string::npos ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
        return std::nullopt;
    return name;
}

std::optional<std::string> HttpFileDownLoad::getFileCachePath(std::string_view url, std::string_view folder) {
    std::optional<std::string> name = fileNameOf(url);
    if (!name) return std::nullopt;
    return std::string(folder) + "/" + *name;
}

void HttpFileDownLoad::sendHttpRequest(const std::string& url, std::string id, Callback callBackFunc) {
    status_ = "process";
    Task task{.id = std::move(id), .savePath = {}, .callback = std::move(callBackFunc)};
    std::optional<std::string> save = getFileCachePath(url, path_);
    uint64_t requestId = 0;
    if (save) {
        task.savePath = *save;
        requestId = http_.get(url, [this](const eng::HttpResponse& r) { complete(r.id, r); });
    }
    // A request id of 0 covers both a refused name and a get that did not start. The callback then
    // runs before sendHttpRequest returns.
    if (requestId == 0) {
        // Nothing started: the caller hears of it as of any failed request.
        Outcome failed;
        failed.status = "error";
        failed.id = task.id;
        finish(std::move(task), std::move(failed));
        return;
    }
    // The id is known only once get has returned, and complete ignores ids not filed here, so the
    // response must arrive after this line.
    tasks_.emplace(requestId, std::move(task));
}

void HttpFileDownLoad::setCallBackFunc(Callback callBackFunc) {
    // Reaches only the requests running now; later ones use the callback they are given.
    for (auto& [id, task] : tasks_) task.callback = callBackFunc;
}

void HttpFileDownLoad::complete(uint64_t requestId, const eng::HttpResponse& response) {
    auto it = tasks_.find(requestId);
    if (it == tasks_.end()) return;
    Task task = std::move(it->second);
    // Removed before the callback runs, so a callback may start or redirect requests without
    // meeting its own finished task.
    tasks_.erase(it);
    Outcome out;
    out.status = "error";
    out.id = task.id;
    out.readyState = static_cast<int>(response.readyState);
    // Filled in before saving, so an outcome of "error" can still carry a 200 when the write or
    // the rename failed.
    out.httpStatus = response.status;
    if (response.succeeded()) {
        // Whole or not at all: the copy a reader finds is always one complete download.
        const std::string temp = task.savePath + ".part";
        std::error_code ec;
        if (eng::FileUtils::writeFile(temp, response.body)) {
            std::filesystem::rename(temp, task.savePath, ec);
            eng::FileUtils::noteFilesChanged();
            if (!ec) {
                out.status = "success";
                out.message = std::string(kOk);
                out.path = task.savePath;
            }
        }
        if (!out.succeeded()) std::filesystem::remove(temp, ec);
    }
    finish(std::move(task), std::move(out));
}

void HttpFileDownLoad::finish(Task task, Outcome outcome) {
    // Set before the callback, which can therefore read the new status or start a request that
    // changes it again.
    status_ = outcome.status;
    if (task.callback) task.callback(outcome);
}

}  // namespace zq
