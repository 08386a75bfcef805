#pragma once
// Hot update: brings the writable storage folder up to the version a remote manifest describes.
//
// Sections: manifest format, events, the manager.
//
// ---- Manifest format -----------------------------------------------------------------------------------
// A manifest is a JSON object:
//   {
//     "version": "1.0.12",                       numeric parts compared one by one: 1.10 is newer than 1.9
//     "engineVersion": "1.0",                    optional, kept for the store-version check
//     "packageUrl": "https://host/remote-assets/",     where the files are: packageUrl + asset path
//     "remoteVersionUrl": "https://host/remote-assets/version.manifest",
//     "remoteManifestUrl": "https://host/remote-assets/project.manifest",
//     "assets": {
//       "src/main.lua": { "md5": "0cc175b9c0f1b6a831c399e269772661", "size": 1 },
//       ...
//     }
//   }
// The version file is the same object without "assets". An asset path is relative, with "/" separators;
// a manifest naming an absolute path, a ".." part, a NUL or a backslash is refused whole (parse error).
// "md5" is required (32 hexadecimal characters); "size" (bytes) feeds the progress totals.
//
// ---- Storage ---------------------------------------------------------------------------------------------
//   <storage>/project.manifest      the installed manifest (once an update has finished)
//   <storage>/<asset path>          the installed files
//   <storage>/_temp/<asset path>    files downloaded and verified for the update in progress
//   <storage>/_temp/project.manifest.swap   written once every file is in _temp: the swap is decided
// A file enters _temp only after its MD5 matched the remote manifest. The installed files change only
// after the swap marker exists; an interruption before it leaves the installed version as it was, and an
// interruption after it is completed by the next manager created on the folder. Files already in _temp
// that still match are not downloaded again, so an interrupted update resumes.

#include "engine/platform/HttpClient.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

class FileUtils;

struct ManifestAsset {
    std::string md5;
    size_t size = 0;
};

struct Manifest {
    std::string version;
    std::string engineVersion;
    std::string packageUrl;
    std::string remoteVersionUrl;
    std::string remoteManifestUrl;
    std::map<std::string, ManifestAsset> assets;

    // nullopt for text that is not a manifest, or that names an unsafe path. requireAssets is false for
    // the version file.
    static std::optional<Manifest> parse(std::string_view json, bool requireAssets = true);
    std::string toJson() const;
};

// -1, 0 or 1 as a is older than, equal to or newer than b, by numeric parts ("1.10" > "1.9", "1.0" == "1").
int compareVersions(std::string_view a, std::string_view b);

// ---- Events ----------------------------------------------------------------------------------------------

enum class AssetsEventCode {
    NoLocalManifest,
    DownloadManifestFailed,  // the version file or the remote manifest did not arrive
    ParseManifestFailed,     // one of them is not a valid manifest
    NewVersionFound,
    AlreadyUpToDate,
    Progression,             // a download moved on (version file, manifest or a resource file)
    AssetUpdated,            // one file downloaded and verified
    AssetFailed,             // one file did not arrive or did not match its digest
    UpdateFinished,          // the new version is installed
    UpdateFailed,            // some files did not arrive; those that did are kept for the next attempt
};

struct AssetsEvent {
    AssetsEventCode code;
    std::string assetId;   // kVersionAssetId, kManifestAssetId or the asset path; empty when none
    double percent = 0;    // 0..100: of the file for the two manifests, of all bytes for resource files
    size_t downloadedBytes = 0;
    size_t totalBytes = 0;
    std::string message;
};

inline constexpr const char* kVersionAssetId = "@version";
inline constexpr const char* kManifestAssetId = "@manifest";

// ---- The manager -----------------------------------------------------------------------------------------

class AssetsManager {
public:
    using EventHandler = std::function<void(const AssetsEvent&)>;

    struct Options {
        size_t parallelDownloads = 4;
        HttpRequestOptions request;  // time-outs and size cap of every download
        // The resource host: a manifest URL without a scheme ("remote-assets/project.manifest") is taken
        // relative to it, so a packaged manifest need not name the host. Empty: such URLs do not resolve.
        std::string remoteBase;
    };

    // localManifest is a resource name found through files (e.g. "manifest/project.manifest");
    // storagePath the writable folder the update goes to. A swap left unfinished by an earlier run is
    // completed here.
    AssetsManager(const FileUtils& files, HttpClient& http, std::string localManifest, std::string storagePath,
                  Options options);
    AssetsManager(const FileUtils& files, HttpClient& http, std::string localManifest, std::string storagePath)
        : AssetsManager(files, http, std::move(localManifest), std::move(storagePath), Options{}) {}
    ~AssetsManager();  // cancels its downloads; no event follows
    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;

    // Events are delivered from HttpClient::poll(), or from update() for the immediate outcomes. The handler
    // may destroy the manager.
    void setEventHandler(EventHandler handler) { handler_ = std::move(handler); }

    bool isLocalManifestLoaded() const { return local_.has_value(); }
    const Manifest* localManifest() const { return local_ ? &*local_ : nullptr; }
    std::string localVersion() const { return local_ ? local_->version : std::string(); }
    const std::string& storagePath() const { return storage_; }
    std::string tempPath() const { return storage_ + "/_temp"; }

    // Checks the remote version and, when it is newer, downloads and installs it. Ignored while running.
    void update();
    bool isUpdating() const { return stage_ != Stage::Idle; }

private:
    enum class Stage { Idle, Version, Manifest, Files };

    void loadLocalManifest();
    // The URL itself when it names a scheme, else remoteBase + url; empty when neither can be had.
    std::string resolve(const std::string& url) const;
    void completeUnfinishedSwap();
    void onVersion(const HttpResponse& response);
    void onRemoteManifest(const HttpResponse& response);
    void startFiles();
    void pumpDownloads();
    void onFile(const std::string& path, const HttpResponse& response);
    void onFileProgress(const std::string& path, size_t received);
    void finishFiles();
    bool swapIn();
    void fail(AssetsEventCode code, std::string assetId, std::string message);
    // Delivers an event; false when the handler destroyed the manager (the caller must return at once).
    bool emit(AssetsEvent event);
    bool emitProgress(const std::string& assetId, double percent);

    const FileUtils& files_;
    HttpClient& http_;
    std::string localManifestName_;
    std::string storage_;
    Options options_;
    EventHandler handler_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::optional<Manifest> local_;
    std::optional<Manifest> remote_;
    Stage stage_ = Stage::Idle;
    std::vector<uint64_t> inFlight_;
    std::vector<std::string> queue_;             // files still to download
    std::map<std::string, size_t> receiving_;    // bytes received of files being downloaded
    std::set<std::string> failed_;
    size_t totalBytes_ = 0;
    size_t doneBytes_ = 0;
};

}  // namespace eng
