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
// The version file is the same object without "assets". An asset path is relative, with "/" separators
// and no empty, "." or ".." part; a manifest naming any other path (absolute, with a backslash or a NUL),
// two paths that differ only in case, or a path that is both a file and the folder of another, is refused
// whole (parse error).
// "md5" is required (32 hexadecimal characters); "size" (bytes) feeds the progress totals and caps the
// download of its file.
// A version is one to four dot-separated numbers of at most nine digits; the manager takes none whose
// number at some place passes the shipped manifest's number there by more than kVersionReach.
//
// ---- Storage ---------------------------------------------------------------------------------------------
//   <storage>/project.manifest      the installed manifest (once an update has finished)
//   <storage>/<asset path>          the installed files
//   <storage>/_temp/<asset path>    files downloaded for the update in progress (written as they arrive,
//                                   kept only once their MD5 matched the remote manifest)
//   <storage>/_temp/project.manifest.swap   written once every file is in _temp: the swap is decided
//   <storage>/_backup/<asset path>  files of the installed version set aside while a swap runs
// No asset may take one of these names (in any case), nor the shipped manifest's own name: nothing the
// host sends can stand in for what the update itself reads.
// The installed files change only after the swap marker exists; an interruption before it leaves the
// installed version as it was. The swap sets each replaced file aside, moves the new ones in and then
// renames the marker to the installed manifest, which is its one moment of change. The next manager
// created on the folder completes an interrupted swap; when it cannot (a file of the new version is
// neither waiting nor in place with its digest, or a move fails), it puts the set-aside files back and
// removes every file the installed manifest does not describe with its digest, so the folder holds the
// installed version as it was. Files already in _temp that still match are not downloaded again, so an
// interrupted update resumes. Which files an update fetches is decided by the digests of the files in
// place, not by the installed manifest's record alone.
//
// ---- Where from
// -------------------------------------------------------------------------------------------- Every URL the
// update asks for (the version file, the manifest, the files, each redirect) must be https (or http where
// Options::allowPlainHttp says so) on the resource host's origin or one the shipped manifest names in an
// absolute URL; any other is refused before it is asked for.

#include "engine/platform/HttpClient.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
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

// How far a version's number may pass the shipped one's at the same place.
inline constexpr uint64_t kVersionReach = 1000;
// Whether `version` is a well-formed version within reach of `shipped` (any well-formed version when
// `shipped` is not one).
bool versionWithinReach(std::string_view version, std::string_view shipped);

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

// What went wrong, by what the player can be told of it.
enum class AssetsFailure {
    None,
    Network,      // the host was not reached, answered with an error, stalled or cut a transfer off
    Certificate,  // the host's certificate is not trusted
    Insecure,     // a URL or a redirect away from https or from the resource host
    BadManifest,  // the version file or the manifest does not parse or is refused (paths, sizes, version)
    BadFile,      // a file did not match its digest or ran past its size
    Install,      // a file could not be written, or the swap could not complete and was rolled back
};

struct AssetsEvent {
    AssetsEventCode code;
    std::string assetId;   // kVersionAssetId, kManifestAssetId or the asset path; empty when none
    double percent = 0;    // 0..100: of the file for the two manifests, of all bytes for resource files
    size_t downloadedBytes = 0;
    size_t totalBytes = 0;
    std::string message;
    AssetsFailure failure = AssetsFailure::None;  // of the failure events
};

inline constexpr const char* kVersionAssetId = "@version";
inline constexpr const char* kManifestAssetId = "@manifest";

// ---- The manager -----------------------------------------------------------------------------------------

class AssetsManager {
public:
    using EventHandler = std::function<void(const AssetsEvent&)>;

    struct Options {
        size_t parallelDownloads = 4;
        long connectTimeoutMs = 10'000;
        // A download that receives no byte for this long fails; one that keeps moving has no time limit.
        long stallTimeoutMs = 20'000;
        // The resource host: a manifest URL without a scheme ("remote-assets/project.manifest") is taken
        // relative to it, so a packaged manifest need not name the host. Empty: such URLs do not resolve.
        std::string remoteBase;
        // Plain http is spoken only when this says so (a test host on this machine); https otherwise.
        bool allowPlainHttp = false;
        // The largest file a manifest may name; a file whose entry gives no size is capped by it.
        size_t maxFileBytes = 256u << 20;
        uint64_t maxUpdateBytes = 2ull << 30;  // all the files of one update together
        size_t maxManifestBytes = 16u << 20;   // the remote manifest (the version file: 64 KiB)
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
    std::string backupPath() const { return storage_ + "/_backup"; }

    // Checks the remote version and, when it is newer, downloads and installs it. Ignored while running.
    void update();
    bool isUpdating() const { return stage_ != Stage::Idle; }

private:
    enum class Stage { Idle, Version, Manifest, Files };

    void loadPackagedManifest();
    void loadLocalManifest();
    // The URL itself when it names a scheme, else remoteBase + url; empty when neither can be had.
    std::string resolve(const std::string& url) const;
    // Why the update may not ask for this URL; empty when it may.
    std::string urlRefusal(const std::string& url) const;
    // Why a manifest may not be installed or kept (reserved names, its version); empty when it may.
    std::string contentRefusal(const Manifest& manifest) const;
    HttpRequestOptions requestOptions(size_t maxBytes) const;
    // Whether the file in force for `path` has this digest: the storage folder's copy when there is one,
    // else the shipped file as the shipped manifest records it.
    bool isCurrent(const std::string& path, const std::string& md5) const;
    void completeUnfinishedSwap();
    // Moves the marker's version in; false when it cannot, leaving the rest to rollBack(). verifyInPlace
    // checks the digest of every file not waiting in _temp (after an interruption).
    bool completeSwap(const Manifest& next, bool verifyInPlace);
    void rollBack();
    void pruneTemp();
    void onVersion(const HttpResponse& response);
    void onRemoteManifest(const HttpResponse& response);
    void startFiles();
    void pumpDownloads();
    void onFile(const std::string& path, const HttpResponse& response);
    void onFileProgress(const std::string& path, size_t received);
    void finishFiles();
    bool swapIn();
    void fail(AssetsEventCode code, AssetsFailure failure, std::string assetId, std::string message);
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

    std::optional<Manifest> packaged_;
    std::vector<UrlOrigin> trusted_;
    std::optional<Manifest> local_;
    std::optional<Manifest> remote_;
    Stage stage_ = Stage::Idle;
    std::vector<uint64_t> inFlight_;
    std::vector<std::string> queue_;             // files still to download
    std::map<std::string, size_t> receiving_;    // bytes received of files being downloaded
    std::set<std::string> failed_;
    AssetsFailure firstFailure_ = AssetsFailure::None;
    std::string firstProblem_;
    size_t totalBytes_ = 0;
    size_t doneBytes_ = 0;
};

}  // namespace eng
