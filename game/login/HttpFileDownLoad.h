#pragma once
// HttpFileDownLoad: fetches the small files of the resource host (the announcement and server lists) into
// the writable folder "patcher/serverInfo", one HTTP GET per request.
//
// Each request keeps its own id and callback, so two screens fetching at once each hear of their own file.
// setCallBackFunc replaces the callback of every request still running (none detaches them): a screen that
// no longer wants a result drops it that way, and a late completion then reaches nothing.
//
// A file is saved under the last non-empty part of the URL's path, decoded; a name holding "/", "\", ".."
// or NUL is refused (the request fails without writing). The body goes to a temporary file that is renamed
// over the saved copy, so a failed write is reported and never leaves half a file.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/HttpClient.h"

namespace zq {

class HttpFileDownLoad {
public:
    static constexpr std::string_view kParentFolder = "patcher/";
    static constexpr std::string_view kDefaultFolder = "serverInfo";
    static constexpr std::string_view kOk = "down load ok";

    // success: ("success", "down load ok", saved path, id); failure: ("error", ready state, HTTP status,
    // the id).
    struct Outcome {
        std::string status;  // "success" or "error"
        std::string message;
        std::string path;
        std::string id;
        int readyState = 0;
        long httpStatus = 0;
        bool succeeded() const { return status == "success"; }
    };
    using Callback = std::function<void(const Outcome&)>;

    // The save folder is created under the writable path.
    HttpFileDownLoad(eng::HttpClient& http, std::string writablePath);
    ~HttpFileDownLoad();
    HttpFileDownLoad(const HttpFileDownLoad&) = delete;
    HttpFileDownLoad& operator=(const HttpFileDownLoad&) = delete;

    // Starts the download of url for the task id. One that cannot start (a refused file name, a URL the
    // client does not take) tells its callback of the failure at once.
    void sendHttpRequest(const std::string& url, std::string id, Callback callBackFunc);
    void setCallBackFunc(Callback callBackFunc);

    void setSaveFolder(std::string_view folderName);
    const std::string& path() const { return path_; }
    // folder, a separator and the file name of the URL; nullopt when the name is refused.
    static std::optional<std::string> getFileCachePath(std::string_view url, std::string_view folder);
    // The decoded last non-empty path part of a URL (query and fragment left out); nullopt when it is empty
    // or names anything but one plain file.
    static std::optional<std::string> fileNameOf(std::string_view url);

    const std::string& status() const { return status_; }
    size_t running() const { return tasks_.size(); }

private:
    struct Task {
        std::string id;
        std::string savePath;
        Callback callback;
    };
    void complete(uint64_t requestId, const eng::HttpResponse& response);
    void finish(Task task, Outcome outcome);

    eng::HttpClient& http_;
    std::string writable_;
    std::string path_;
    std::string status_ = "wait";
    std::map<uint64_t, Task> tasks_;
};

}  // namespace zq
