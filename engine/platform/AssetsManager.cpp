#include "engine/platform/AssetsManager.h"

#include "engine/assets/FileUtils.h"
#include "engine/platform/Crypto.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kInstalledManifest = "project.manifest";
constexpr const char* kSwapMarker = "project.manifest.swap";
constexpr const char* kTempFolder = "_temp";

bool isHexDigest(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Relative, forward slashes only, no "..", and clear of the folder's own bookkeeping names.
bool isAcceptableAssetPath(const std::string& path) {
    if (!FileUtils::isSafeRelativeName(path) || path.find('\\') != std::string::npos) return false;
    if (path == kInstalledManifest || path == kTempFolder || path.rfind(std::string(kTempFolder) + "/", 0) == 0) return false;
    if (path.back() == '/') return false;
    return true;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Percent-encodes what a URL path may not carry as it stands; "/" stays a separator.
std::string encodePath(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

struct VersionPart {
    std::string digits;  // without leading zeros
    std::string rest;
};

std::vector<VersionPart> splitVersion(std::string_view v) {
    std::vector<VersionPart> parts;
    size_t start = 0;
    while (start <= v.size()) {
        size_t end = v.find('.', start);
        if (end == std::string_view::npos) end = v.size();
        std::string_view part = v.substr(start, end - start);
        size_t digits = 0;
        while (digits < part.size() && std::isdigit(static_cast<unsigned char>(part[digits]))) ++digits;
        std::string number(part.substr(0, digits));
        number.erase(0, std::min(number.find_first_not_of('0'), number.size()));
        parts.push_back({number, std::string(part.substr(digits))});
        start = end + 1;
    }
    return parts;
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
    auto pa = splitVersion(a), pb = splitVersion(b);
    size_t n = std::max(pa.size(), pb.size());
    for (size_t i = 0; i < n; ++i) {
        VersionPart x = i < pa.size() ? pa[i] : VersionPart{};
        VersionPart y = i < pb.size() ? pb[i] : VersionPart{};
        if (x.digits.size() != y.digits.size()) return x.digits.size() < y.digits.size() ? -1 : 1;
        if (int c = x.digits.compare(y.digits)) return c < 0 ? -1 : 1;
        if (int c = x.rest.compare(y.rest)) return c < 0 ? -1 : 1;
    }
    return 0;
}

// ---- Manifest ------------------------------------------------------------------------------------------

std::optional<Manifest> Manifest::parse(std::string_view json, bool requireAssets) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = doc.find(key);
        if (it == doc.end()) return std::string();
        if (!it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    Manifest m;
    auto version = text("version"), engine = text("engineVersion"), package = text("packageUrl"),
         versionUrl = text("remoteVersionUrl"), manifestUrl = text("remoteManifestUrl");
    if (!version || !engine || !package || !versionUrl || !manifestUrl || version->empty()) return std::nullopt;
    m.version = *version;
    m.engineVersion = *engine;
    m.packageUrl = *package;
    m.remoteVersionUrl = *versionUrl;
    m.remoteManifestUrl = *manifestUrl;
    auto assets = doc.find("assets");
    if (assets == doc.end()) {
        if (requireAssets) return std::nullopt;
        return m;
    }
    if (!assets->is_object()) return std::nullopt;
    for (auto& [path, entry] : assets->items()) {
        if (!isAcceptableAssetPath(path) || !entry.is_object()) return std::nullopt;
        auto md5 = entry.find("md5");
        if (md5 == entry.end() || !md5->is_string() || !isHexDigest(md5->get<std::string>())) return std::nullopt;
        ManifestAsset asset{.md5 = lower(md5->get<std::string>())};
        auto size = entry.find("size");
        if (size != entry.end()) {
            if (!size->is_number_unsigned()) return std::nullopt;
            asset.size = size->get<size_t>();
        }
        m.assets.emplace(path, std::move(asset));
    }
    return m;
}

std::string Manifest::toJson() const {
    nlohmann::json doc = {{"version", version},
                          {"engineVersion", engineVersion},
                          {"packageUrl", packageUrl},
                          {"remoteVersionUrl", remoteVersionUrl},
                          {"remoteManifestUrl", remoteManifestUrl},
                          {"assets", nlohmann::json::object()}};
    for (const auto& [path, asset] : assets) doc["assets"][path] = {{"md5", asset.md5}, {"size", asset.size}};
    return doc.dump(1);
}

// ---- The manager -----------------------------------------------------------------------------------------

AssetsManager::AssetsManager(const FileUtils& files, HttpClient& http, std::string localManifest,
                             std::string storagePath, Options options)
    : files_(files),
      http_(http),
      localManifestName_(std::move(localManifest)),
      storage_(std::move(storagePath)),
      options_(std::move(options)) {
    while (storage_.size() > 1 && storage_.back() == '/') storage_.pop_back();
    if (options_.parallelDownloads == 0) options_.parallelDownloads = 1;
    completeUnfinishedSwap();
    loadLocalManifest();
}

AssetsManager::~AssetsManager() {
    *alive_ = false;
    for (uint64_t id : inFlight_) http_.cancel(id);
}

std::string AssetsManager::resolve(const std::string& url) const {
    if (url.empty() || url.find("://") != std::string::npos) return url;
    if (options_.remoteBase.empty()) return {};
    std::string base = options_.remoteBase;
    if (base.back() != '/') base.push_back('/');
    return base + (url.front() == '/' ? url.substr(1) : url);
}

void AssetsManager::loadLocalManifest() {
    std::optional<Manifest> packaged;
    if (auto bytes = files_.readResource(localManifestName_)) packaged = Manifest::parse(*bytes);
    std::optional<Manifest> installed;
    if (auto bytes = FileUtils::readFile(storage_ + "/" + kInstalledManifest)) installed = Manifest::parse(*bytes);
    // An update installed earlier stays in force until the app itself ships something at least as new.
    if (installed && (!packaged || compareVersions(installed->version, packaged->version) > 0))
        local_ = std::move(installed);
    else
        local_ = std::move(packaged);
}

void AssetsManager::completeUnfinishedSwap() {
    std::string temp = tempPath();
    std::string marker = temp + "/" + kSwapMarker;
    auto bytes = FileUtils::readFile(marker);
    if (!bytes) return;
    auto manifest = Manifest::parse(*bytes);
    if (!manifest) {
        // The marker is written whole or not at all; one that does not parse was not ours to act on.
        FileUtils::removeFile(marker);
        return;
    }
    std::error_code ec;
    for (const auto& [path, asset] : manifest->assets) {
        std::string from = temp + "/" + path;
        if (!FileUtils::exists(from)) continue;  // already moved, or unchanged from the installed version
        std::string to = storage_ + "/" + path;
        fs::create_directories(fs::path(to).parent_path(), ec);
        fs::rename(from, to, ec);
        FileUtils::noteFilesChanged();
        if (ec) return;  // left for the next start; the marker stays
    }
    // Files of the old version that the new one no longer lists.
    std::vector<std::string> stale;
    for (auto it = fs::recursive_directory_iterator(storage_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string rel = fs::relative(it->path(), storage_, ec).generic_string();
        if (rel == kTempFolder) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec) && rel != kInstalledManifest && !manifest->assets.count(rel)) stale.push_back(rel);
    }
    for (const auto& rel : stale) FileUtils::removeFile(storage_ + "/" + rel);
    if (!FileUtils::writeFile(storage_ + "/" + kInstalledManifest, *bytes)) return;
    FileUtils::removeDirectory(temp);
}

namespace {

AssetsEvent makeEvent(AssetsEventCode code, std::string assetId = {}, std::string message = {}, double percent = 0,
                      size_t downloaded = 0, size_t total = 0) {
    return AssetsEvent{.code = code,
                       .assetId = std::move(assetId),
                       .percent = percent,
                       .downloadedBytes = downloaded,
                       .totalBytes = total,
                       .message = std::move(message)};
}

}  // namespace

bool AssetsManager::emit(AssetsEvent event) {
    if (!handler_) return true;
    std::weak_ptr<bool> alive = alive_;
    handler_(event);
    return !alive.expired();
}

bool AssetsManager::emitProgress(const std::string& assetId, double percent) {
    return emit(makeEvent(AssetsEventCode::Progression, assetId, {}, std::clamp(percent, 0.0, 100.0)));
}

void AssetsManager::fail(AssetsEventCode code, std::string assetId, std::string message) {
    stage_ = Stage::Idle;
    remote_.reset();
    emit(makeEvent(code, std::move(assetId), std::move(message)));
}

void AssetsManager::update() {
    if (stage_ != Stage::Idle) return;
    if (!local_) {
        emit(makeEvent(AssetsEventCode::NoLocalManifest, {}, "no local manifest"));
        return;
    }
    failed_.clear();
    HttpRequestOptions request = options_.request;
    std::weak_ptr<bool> alive = alive_;
    if (resolve(local_->remoteVersionUrl).empty()) {
        stage_ = Stage::Manifest;
        onVersion(HttpResponse{});
        return;
    }
    stage_ = Stage::Version;
    request.onProgress = [this, alive](uint64_t, size_t received, size_t total) {
        if (!alive.expired()) emitProgress(kVersionAssetId, total ? 100.0 * double(received) / double(total) : 0.0);
    };
    uint64_t id = http_.get(resolve(local_->remoteVersionUrl), [this](const HttpResponse& r) { onVersion(r); }, request);
    if (id == 0) {
        fail(AssetsEventCode::DownloadManifestFailed, kVersionAssetId, "cannot start the version download");
        return;
    }
    inFlight_.push_back(id);
}

void AssetsManager::onVersion(const HttpResponse& response) {
    std::erase(inFlight_, response.id);
    std::string manifestUrl = local_->remoteManifestUrl;
    if (stage_ == Stage::Version) {
        if (!response.succeeded()) {
            fail(AssetsEventCode::DownloadManifestFailed, kVersionAssetId,
                 "version file: " + (response.error.empty() ? "status " + std::to_string(response.status) : response.error));
            return;
        }
        if (!emitProgress(kVersionAssetId, 100)) return;
        auto version = Manifest::parse(response.body, false);
        if (!version) {
            fail(AssetsEventCode::ParseManifestFailed, kVersionAssetId, "version file does not parse");
            return;
        }
        if (compareVersions(version->version, local_->version) <= 0) {
            stage_ = Stage::Idle;
            emit(makeEvent(AssetsEventCode::AlreadyUpToDate, {}, "already up to date"));
            return;
        }
        if (!version->remoteManifestUrl.empty()) manifestUrl = version->remoteManifestUrl;
    }
    stage_ = Stage::Manifest;
    HttpRequestOptions request = options_.request;
    std::weak_ptr<bool> alive = alive_;
    request.onProgress = [this, alive](uint64_t, size_t received, size_t total) {
        if (!alive.expired()) emitProgress(kManifestAssetId, total ? 100.0 * double(received) / double(total) : 0.0);
    };
    uint64_t id = http_.get(resolve(manifestUrl), [this](const HttpResponse& r) { onRemoteManifest(r); }, request);
    if (id == 0) {
        fail(AssetsEventCode::DownloadManifestFailed, kManifestAssetId, "cannot start the manifest download");
        return;
    }
    inFlight_.push_back(id);
}

void AssetsManager::onRemoteManifest(const HttpResponse& response) {
    std::erase(inFlight_, response.id);
    if (!response.succeeded()) {
        fail(AssetsEventCode::DownloadManifestFailed, kManifestAssetId,
             "manifest: " + (response.error.empty() ? "status " + std::to_string(response.status) : response.error));
        return;
    }
    if (!emitProgress(kManifestAssetId, 100)) return;
    auto remote = Manifest::parse(response.body);
    if (!remote) {
        fail(AssetsEventCode::ParseManifestFailed, kManifestAssetId, "manifest does not parse or names an unsafe path");
        return;
    }
    if (compareVersions(remote->version, local_->version) <= 0) {
        stage_ = Stage::Idle;
        emit(makeEvent(AssetsEventCode::AlreadyUpToDate, {}, "already up to date"));
        return;
    }
    remote_ = std::move(remote);
    if (!emit(makeEvent(AssetsEventCode::NewVersionFound, {}, remote_->version))) return;
    startFiles();
}

void AssetsManager::startFiles() {
    stage_ = Stage::Files;
    queue_.clear();
    receiving_.clear();
    totalBytes_ = doneBytes_ = 0;
    FileUtils::createDirectory(tempPath());
    for (const auto& [path, asset] : remote_->assets) {
        auto installed = local_->assets.find(path);
        if (installed != local_->assets.end() && installed->second.md5 == asset.md5) continue;
        totalBytes_ += asset.size;
        // Resume: a file that arrived in an earlier attempt and still matches is not fetched again.
        if (md5File(tempPath() + "/" + path) == asset.md5) {
            doneBytes_ += asset.size;
            continue;
        }
        queue_.push_back(path);
    }
    std::reverse(queue_.begin(), queue_.end());  // popped from the back, in manifest order
    pumpDownloads();
}

void AssetsManager::pumpDownloads() {
    if (stage_ != Stage::Files) return;
    std::string base = resolve(remote_->packageUrl);
    if (!base.empty() && base.back() != '/') base.push_back('/');
    while (inFlight_.size() < options_.parallelDownloads && !queue_.empty()) {
        std::string path = queue_.back();
        queue_.pop_back();
        HttpRequestOptions request = options_.request;
        std::weak_ptr<bool> alive = alive_;
        request.onProgress = [this, alive, path](uint64_t, size_t received, size_t) {
            if (!alive.expired()) onFileProgress(path, received);
        };
        receiving_[path] = 0;
        uint64_t id = http_.get(base + encodePath(path), [this, path](const HttpResponse& r) { onFile(path, r); }, request);
        if (id == 0) {
            receiving_.erase(path);
            failed_.insert(path);
            if (!emit(makeEvent(AssetsEventCode::AssetFailed, path, "cannot start the download")))
                return;
            continue;
        }
        inFlight_.push_back(id);
    }
    if (inFlight_.empty() && queue_.empty()) finishFiles();
}

void AssetsManager::onFileProgress(const std::string& path, size_t received) {
    receiving_[path] = received;
    size_t downloaded = doneBytes_;
    for (const auto& [p, n] : receiving_) downloaded += n;
    double percent = totalBytes_ ? 100.0 * double(downloaded) / double(totalBytes_) : 0.0;
    emit(makeEvent(AssetsEventCode::Progression, path, {}, std::clamp(percent, 0.0, 100.0), downloaded,
                   std::max(totalBytes_, downloaded)));
}

void AssetsManager::onFile(const std::string& path, const HttpResponse& response) {
    std::erase(inFlight_, response.id);
    receiving_.erase(path);
    const ManifestAsset& asset = remote_->assets.at(path);
    std::string problem;
    if (!response.succeeded())
        problem = response.error.empty() ? "status " + std::to_string(response.status) : response.error;
    else if (md5(response.body) != asset.md5)
        problem = "digest does not match the manifest";
    else if (!FileUtils::writeFile(tempPath() + "/" + path, response.body))
        problem = "cannot write the downloaded file";
    if (!problem.empty()) {
        failed_.insert(path);
        if (!emit(makeEvent(AssetsEventCode::AssetFailed, path, problem))) return;
    } else {
        if (asset.size == 0) totalBytes_ += response.body.size();
        doneBytes_ += asset.size ? asset.size : response.body.size();
        double percent = totalBytes_ ? std::clamp(100.0 * double(doneBytes_) / double(totalBytes_), 0.0, 100.0) : 100.0;
        if (!emit(makeEvent(AssetsEventCode::Progression, path, {}, percent, doneBytes_,
                            std::max(totalBytes_, doneBytes_))))
            return;
        if (!emit(makeEvent(AssetsEventCode::AssetUpdated, path))) return;
    }
    pumpDownloads();
}

void AssetsManager::finishFiles() {
    if (stage_ != Stage::Files) return;
    if (!failed_.empty()) {
        std::string message = std::to_string(failed_.size()) + " file(s) did not arrive";
        stage_ = Stage::Idle;
        remote_.reset();
        emit(makeEvent(AssetsEventCode::UpdateFailed, {}, message));
        return;
    }
    if (!swapIn()) {
        stage_ = Stage::Idle;
        remote_.reset();
        emit(makeEvent(AssetsEventCode::UpdateFailed, {}, "cannot install the downloaded files"));
        return;
    }
    local_ = std::move(remote_);
    remote_.reset();
    stage_ = Stage::Idle;
    emit(makeEvent(AssetsEventCode::UpdateFinished, {}, local_->version));
}

bool AssetsManager::swapIn() {
    if (!FileUtils::writeFile(tempPath() + "/" + kSwapMarker, remote_->toJson())) return false;
    completeUnfinishedSwap();
    return !FileUtils::exists(tempPath() + "/" + kSwapMarker);
}

}  // namespace eng
