/*
 * Updates a folder of resource files from a remote host in steps driven by HTTP callbacks: version
 * file, manifest, files, then a swap into the storage folder. update() starts the chain; each
 * stage checks what it got, reports through the event handler and starts the next, with stage_
 * admitting one run at a time. Downloads gather in the temp folder, and a marker written there
 * once they are complete lets the constructor finish or undo an interrupted swap. The handler may
 * destroy the manager, so code that goes on after an event first checks that it still exists.
 */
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
constexpr const char* kBackupFolder = "_backup";
constexpr size_t kMaxVersionFileBytes = 64u << 10;
constexpr size_t kMaxVersionParts = 4;
// Nine digits keep std::stoull in numericVersion well inside 64 bits; they are counted after
// leading zeros are stripped.
constexpr size_t kMaxVersionDigits = 9;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isHexDigest(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The name itself or anything beneath it, in any case: storage on a phone may not tell cases apart.
bool isUnder(const std::string& path, std::string_view name) {
    // The slash in the second test keeps "_template" from counting as under "_temp", while
    // "_TEMP/x" does count.
    const std::string p = lower(path), n = lower(std::string(name));
    return p == n || p.rfind(n + "/", 0) == 0;
}

// Relative, forward slashes only, and every part a real name: "a//b" or "./a" would reach a file under
// another name than the one checked.
bool isCanonicalPath(const std::string& path) {
    if (!FileUtils::isSafeRelativeName(path) || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The bound is inclusive so that a trailing slash is seen: for "a/" start reaches 2, the size,
    // and the empty last part is refused. An empty path fails the same way.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Clear of the folder's own bookkeeping names.
bool isAcceptableAssetPath(const std::string& path) {
    return isCanonicalPath(path) && !isUnder(path, kInstalledManifest) && !isUnder(path, kTempFolder) &&
           !isUnder(path, kBackupFolder);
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

// Splits at each dot and keeps empty parts: "1.02.3b" gives the digits 1, 2 and 3, with the rest
// "b" on the last part.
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
        // For all zeros find_first_not_of gives npos, which min turns into the size. The whole
        // number goes, so "0", "00" and a part without digits all end up with empty digits.
        number.erase(0, std::min(number.find_first_not_of('0'), number.size()));
        parts.push_back({number, std::string(part.substr(digits))});
        start = end + 1;
    }
    return parts;
}

// The strict reading behind the reach check: digits only, one to four parts, or no value at all.
// "1.2" gives {1, 2}, "1.2b" gives none.
std::optional<std::vector<uint64_t>> numericVersion(std::string_view v) {
    std::vector<uint64_t> numbers;
    for (const VersionPart& part : splitVersion(v)) {
        if (!part.rest.empty() || part.digits.size() > kMaxVersionDigits) return std::nullopt;
        numbers.push_back(part.digits.empty() ? 0 : std::stoull(part.digits));
    }
    // Every part had digits or was all zeros; an empty part ("1..2", "") is no number.
    size_t start = 0;
    while (start <= v.size()) {
        size_t end = std::min(v.find('.', start), v.size());
        if (end == start) return std::nullopt;
        start = end + 1;
    }
    if (numbers.empty() || numbers.size() > kMaxVersionParts) return std::nullopt;
    return numbers;
}

// A file and a folder of one name, or two names that differ in case only.
bool namesCollide(const std::map<std::string, ManifestAsset>& assets) {
    // Lower-cased names in one set reveal case twins. The second pass looks up each parent folder,
    // so "a" and "A/b.png" collide because "a/b.png" has the parent "a".
    std::set<std::string> names;
    for (const auto& [path, asset] : assets)
        if (!names.insert(lower(path)).second) return true;
    for (const std::string& name : names)
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            if (names.count(name.substr(0, slash))) return true;
    return false;
}

AssetsFailure failureOf(const HttpResponse& r, AssetsFailure tooLarge) {
    switch (r.failure) {
        case HttpFailure::Certificate:
            return AssetsFailure::Certificate;
        case HttpFailure::Refused:
            return AssetsFailure::Insecure;
        case HttpFailure::TooLarge:
            return tooLarge;
        case HttpFailure::Write:
            return AssetsFailure::Install;
        default:
            return AssetsFailure::Network;
    }
}

std::string problemOf(const HttpResponse& r) {
    return r.error.empty() ? "status " + std::to_string(r.status) : r.error;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Regular files under root, relative with "/" separators, without the top-level names given.
std::vector<std::string> filesUnder(const std::string& root,
                                    std::initializer_list<const char*> skipTop = {}) {
    // The list is gathered in full before it is returned, so callers can move and delete the files
    // without disturbing a directory iterator. A missing root gives an empty list.
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        if (it.depth() == 0 &&
            std::any_of(skipTop.begin(), skipTop.end(), [&](const char* name) { return rel == name; })) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) out.push_back(std::move(rel));
    }
    return out;
}

// Empty folders under root, deepest first, so that a file may take the place of an old folder.
void pruneEmptyFolders(const std::string& root) {
    std::vector<fs::path> folders;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec)) folders.push_back(it->path());
    // A child's path is longer than its parent's, so sorting by length visits "a/b" before "a",
    // and "a" is then empty in its turn if "b" was all it held.
    std::sort(folders.begin(), folders.end(),
              [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
    for (const fs::path& folder : folders)
        if (fs::is_empty(folder, ec)) fs::remove(folder, ec);
}

bool moveFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::create_directories(fs::path(to).parent_path(), ec);
    fs::rename(from, to, ec);
    return !ec;
}

// Whether dir is root or lies inside it, as written or as the file system resolves it.
bool isWithin(const std::string& dir, const std::string& root) {
    std::error_code ec;
    const fs::path d = fs::weakly_canonical(fs::path(dir.empty() ? "." : dir), ec);
    if (ec) return false;
    const fs::path r = fs::weakly_canonical(fs::path(root), ec);
    if (ec) return false;
    // Compared part by part rather than as text, so "/data/res2" is not within "/data/res". dir
    // lies inside when all parts of root were matched.
    auto [rootEnd, dirAt] = std::mismatch(r.begin(), r.end(), d.begin(), d.end());
    return rootEnd == r.end();
}

}  // namespace

// Returns -1, 0 or 1. Missing parts count as empty, so "1" equals "1.0". A longer digit string is
// the larger number, which puts 1.10 above 1.9 and compares numbers of any length without
// overflow.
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

// Each part may exceed the shipped one by at most kVersionReach, with parts the shipped version
// lacks taken as 0. Lower parts pass, since order is the business of compareVersions. A version
// far out of reach, once installed, would outrank the releases that follow it. A shipped version
// that is not numeric sets no limit, but the version itself must still be numeric.
bool versionWithinReach(std::string_view version, std::string_view shipped) {
    auto v = numericVersion(version);
    if (!v) return false;
    auto s = numericVersion(shipped);
    if (!s) return true;
    for (size_t i = 0; i < v->size(); ++i)
        if ((*v)[i] > (i < s->size() ? (*s)[i] : 0) + kVersionReach) return false;
    return true;
}

// ---- Manifest ------------------------------------------------------------------------------------------

std::optional<Manifest> Manifest::parse(std::string_view json, bool requireAssets) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    // A missing key reads as an empty string, while a value that is not a string gives nullopt and
    // fails the whole parse.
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
    // Only the version file is read with requireAssets false; its version and manifest URL are all
    // the update takes from it.
    if (assets == doc.end()) {
        if (requireAssets) return std::nullopt;
        return m;
    }
    if (!assets->is_object()) return std::nullopt;
    for (auto& [path, entry] : assets->items()) {
        // One bad entry refuses the whole manifest, because these paths are later joined to the
        // storage and temp folders and written, moved or deleted there.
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
    if (namesCollide(m.assets)) return std::nullopt;
    return m;
}

// swapIn writes this text as the swap marker, which later becomes the installed manifest, so it
// has to pass parse again at the next start.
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
    // With 0, pumpDownloads would start nothing and, with files queued, never reach finishFiles.
    if (options_.parallelDownloads == 0) options_.parallelDownloads = 1;
    // The order matters: the packaged manifest supplies the hosts and the shipped version that
    // later checks use, and an unfinished swap has to be settled before loadLocalManifest reads
    // the manifest it may replace.
    loadPackagedManifest();
    // Hosts come from the options and the packaged manifest only; a downloaded manifest can name
    // URLs but adds nothing to trusted_. Relative URLs are passed over, since they resolve against
    // remoteBase.
    auto trust = [this](const std::string& url) {
        if (url.find("://") == std::string::npos) return;
        if (auto origin = urlOrigin(url)) trusted_.push_back(*origin);
    };
    trust(options_.remoteBase);
    if (packaged_)
        for (const std::string* url :
             {&packaged_->packageUrl, &packaged_->remoteVersionUrl, &packaged_->remoteManifestUrl})
            trust(*url);
    completeUnfinishedSwap();
    loadLocalManifest();
}

AssetsManager::~AssetsManager() {
    *alive_ = false;
    // The completion callbacks hold a bare this, without the alive check of the progress ones, so
    // requests still listed have to be cancelled before the object goes.
    for (uint64_t id : inFlight_) http_.cancel(id);
}

// An absolute or empty URL comes back as it is. A relative one is joined to remoteBase with one
// slash: "res" and "/a.json" give "res/a.json". An empty result means there is no URL to use.
std::string AssetsManager::resolve(const std::string& url) const {
    if (url.empty() || url.find("://") != std::string::npos) return url;
    if (options_.remoteBase.empty()) return {};
    std::string base = options_.remoteBase;
    if (base.back() != '/') base.push_back('/');
    return base + (url.front() == '/' ? url.substr(1) : url);
}

// Empty when the URL may be used, otherwise the reason as text for the event. It is asked before a
// request is made, and allowRedirect puts redirect targets to the same test.
std::string AssetsManager::urlRefusal(const std::string& url) const {
    std::optional<UrlOrigin> origin = urlOrigin(url);
    if (!origin) return url + " is not an http or https URL";
    if (origin->scheme != "https" && !options_.allowPlainHttp) return url + " is not https";
    const bool trusted = std::any_of(trusted_.begin(), trusted_.end(), [&](const UrlOrigin& t) {
        return t.host == origin->host && t.port == origin->port;
    });
    if (!trusted) return url + " is not on the resource host";
    return {};
}

// Applied wherever a manifest could take effect: version file, remote manifest, swap marker and
// installed manifest. packaged_ must be loaded first; without it any numeric version is within
// reach.
std::string AssetsManager::contentRefusal(const Manifest& manifest) const {
    const std::string shipped = packaged_ ? packaged_->version : std::string();
    if (!versionWithinReach(manifest.version, shipped))
        return "version " + manifest.version + " is no version within reach of the shipped " +
               (shipped.empty() ? std::string("(none)") : shipped);
    for (const auto& [path, asset] : manifest.assets)
        if (isUnder(path, localManifestName_)) return "it names the shipped manifest " + path;
    return {};
}

HttpRequestOptions AssetsManager::requestOptions(size_t maxBytes) const {
    HttpRequestOptions request;
    request.connectTimeoutMs = options_.connectTimeoutMs;
    request.timeoutMs = 0;  // a slow link that keeps moving gets there
    request.stallTimeoutMs = options_.stallTimeoutMs;
    request.maxBodyBytes = maxBytes;
    // The client may hold this longer than the manager lives, hence the weak pointer; once it has
    // expired, redirects are refused.
    request.allowRedirect = [this, alive = std::weak_ptr<bool>(alive_)](const std::string& url) {
        return !alive.expired() && urlRefusal(url).empty();
    };
    return request;
}

void AssetsManager::loadPackagedManifest() {
    // Straight from the app's own folders: a file of that name in the storage folder is no shipped manifest.
    if (!localManifestName_.empty() && localManifestName_.front() == '/') {
        if (isWithin(fs::path(localManifestName_).parent_path().string(), storage_)) return;
        if (auto bytes = FileUtils::readFile(localManifestName_)) packaged_ = Manifest::parse(*bytes);
        return;
    }
    if (!FileUtils::isSafeRelativeName(localManifestName_)) return;
    // The first search folder outside storage that has the file decides, even if the file does not
    // parse; packaged_ is then empty.
    for (const std::string& dir : files_.searchPaths()) {
        if (isWithin(dir, storage_)) continue;
        const std::string path = dir.empty() ? localManifestName_ : dir + "/" + localManifestName_;
        if (!isRegularFile(path)) continue;
        if (auto bytes = FileUtils::readFile(path)) packaged_ = Manifest::parse(*bytes);
        return;
    }
}

// Picks the manifest in force. An installed one wins only with a strictly higher version:
// installed 1.3 beats shipped 1.2, while at 1.3 against 1.3 the shipped one counts. With neither,
// local_ is empty and update() reports NoLocalManifest.
void AssetsManager::loadLocalManifest() {
    std::optional<Manifest> installed;
    if (auto bytes = FileUtils::readFile(storage_ + "/" + kInstalledManifest)) installed = Manifest::parse(*bytes);
    // One written by an earlier client from a host that named an absurd version or the shipped manifest is
    // not in force: the shipped one is, and the next update starts from it.
    if (installed && !contentRefusal(*installed).empty()) installed.reset();
    // An update installed earlier stays in force until the app itself ships something at least as new.
    if (installed && (!packaged_ || compareVersions(installed->version, packaged_->version) > 0))
        local_ = std::move(installed);
    else
        local_ = packaged_;
}

// A copy in storage decides alone, even when the packaged file would match, so a damaged copy
// there is fetched again. Without one, the digest listed in the packaged manifest is compared; the
// packaged file itself is not read.
bool AssetsManager::isCurrent(const std::string& path, const std::string& md5) const {
    const std::string inStorage = storage_ + "/" + path;
    std::error_code ec;
    if (fs::exists(inStorage, ec)) return isRegularFile(inStorage) && md5File(inStorage) == md5;
    if (!packaged_) return false;
    auto it = packaged_->assets.find(path);
    return it != packaged_->assets.end() && it->second.md5 == md5;
}

// A marker means that all files had arrived and a swap was due, so it is carried through if
// possible and undone otherwise. Without a marker the temp folder is left alone, as its files let
// the next update resume.
void AssetsManager::completeUnfinishedSwap() {
    const std::string marker = tempPath() + "/" + kSwapMarker;
    if (auto bytes = FileUtils::readFile(marker)) {
        std::optional<Manifest> next = Manifest::parse(*bytes);
        if (!next || !contentRefusal(*next).empty() || !completeSwap(*next, true)) rollBack();
        return;
    }
    // A swap that got as far as its marker's rename but no further left its set-aside files behind.
    FileUtils::removeDirectory(backupPath());
}

// Puts the new version in place in steps that can be repeated after an interruption: old files to
// the backup, new files in, then the marker's rename. It returns false at the first step that
// fails and leaves the undoing to the caller, which runs rollBack.
bool AssetsManager::completeSwap(const Manifest& next, bool verifyInPlace) {
    const std::string temp = tempPath(), backup = backupPath();
    // What the new version does not list goes aside, so that nothing of the old one is left over and a
    // file may take the place of an old folder.
    for (const std::string& rel : filesUnder(storage_, {kTempFolder, kBackupFolder, kInstalledManifest})) {
        if (next.assets.count(rel)) continue;
        if (FileUtils::exists(backup + "/" + rel)) {
            FileUtils::removeFile(storage_ + "/" + rel);  // set aside before; this one is no installed file
        } else if (!moveFile(storage_ + "/" + rel, backup + "/" + rel)) {
            return false;
        }
    }
    pruneEmptyFolders(storage_);
    for (const auto& [path, asset] : next.assets) {
        const std::string from = temp + "/" + path, to = storage_ + "/" + path;
        if (FileUtils::exists(from)) {
            // A backup copy that exists already is the old version's and is kept; a second move
            // would overwrite it, and rollBack needs it.
            if (isRegularFile(to) && !FileUtils::exists(backup + "/" + path) &&
                !moveFile(to, backup + "/" + path))
                return false;
            FileUtils::noteFilesChanged();
            if (!moveFile(from, to)) return false;
        } else if (verifyInPlace && !isCurrent(path, asset.md5)) {
            return false;  // neither waiting nor in place: this version cannot be put together
        }
    }
    std::error_code ec;
    // This rename is the commit: before it the old manifest stands and the swap can be undone,
    // after it the new one is installed. It also takes the marker away in the same step, so it has
    // to come after all the file moves and before the backup is deleted.
    fs::rename(temp + "/" + kSwapMarker, storage_ + "/" + kInstalledManifest, ec);
    if (ec) return false;
    FileUtils::noteFilesChanged();
    FileUtils::removeDirectory(backup);
    FileUtils::removeDirectory(temp);
    return true;
}

// Undoes a swap in two passes: set-aside files go back over whatever took their place, then files
// in storage that do not match the old manifest are removed.
void AssetsManager::rollBack() {
    const std::string backup = backupPath();
    for (const std::string& rel : filesUnder(backup)) {
        const std::string to = storage_ + "/" + rel;
        if (moveFile(backup + "/" + rel, to)) continue;
        // Something stands in the way (a folder of the new version): it goes, and the old file comes back.
        std::error_code ec;
        fs::remove_all(to, ec);
        moveFile(backup + "/" + rel, to);
    }
    // The installed manifest was never replaced (that is the swap's last step); what it does not describe
    // with its digest is of the version that did not complete, or damaged, and goes.
    std::optional<Manifest> installed;
    if (auto bytes = FileUtils::readFile(storage_ + "/" + kInstalledManifest))
        installed = Manifest::parse(*bytes);
    if (installed && !contentRefusal(*installed).empty()) installed.reset();
    // Without a usable installed manifest the packaged one describes storage. With neither,
    // described() is false throughout and all the files listed below are removed.
    const Manifest* old = installed ? &*installed : packaged_ ? &*packaged_ : nullptr;
    auto described = [&](const std::string& rel) {
        if (!old) return false;
        auto it = old->assets.find(rel);
        return it != old->assets.end() && md5File(storage_ + "/" + rel) == it->second.md5;
    };
    for (const std::string& rel : filesUnder(storage_, {kTempFolder, kBackupFolder, kInstalledManifest}))
        if (!described(rel)) FileUtils::removeFile(storage_ + "/" + rel);
    pruneEmptyFolders(storage_);
    // The marker goes with the temp folder only once the old files are back, so an interruption
    // before this point leaves it for the next start to act on.
    FileUtils::removeDirectory(tempPath());
    FileUtils::removeDirectory(backup);
    FileUtils::noteFilesChanged();
}

// Needs remote_ to be set, and runs before startFiles looks for files to resume. Emptied folders
// go too, since a new file may need the name of one.
void AssetsManager::pruneTemp() {
    // What an earlier attempt left for another manifest can only be in the way of this one's files.
    for (const std::string& rel : filesUnder(tempPath()))
        if (!remote_->assets.count(rel)) FileUtils::removeFile(tempPath() + "/" + rel);
    pruneEmptyFolders(tempPath());
}

namespace {

AssetsEvent makeEvent(AssetsEventCode code, std::string assetId = {}, std::string message = {},
                      double percent = 0, size_t downloaded = 0, size_t total = 0,
                      AssetsFailure failure = AssetsFailure::None) {
    return AssetsEvent{.code = code,
                       .assetId = std::move(assetId),
                       .percent = percent,
                       .downloadedBytes = downloaded,
                       .totalBytes = total,
                       .message = std::move(message),
                       .failure = failure};
}

}  // namespace

// Returns false when the handler destroyed the manager; the caller must then return without
// touching a member. The weak pointer lives on the stack so that it can still be asked after the
// call.
bool AssetsManager::emit(AssetsEvent event) {
    if (!handler_) return true;
    std::weak_ptr<bool> alive = alive_;
    handler_(event);
    return !alive.expired();
}

bool AssetsManager::emitProgress(const std::string& assetId, double percent) {
    return emit(makeEvent(AssetsEventCode::Progression, assetId, {}, std::clamp(percent, 0.0, 100.0)));
}

// The state is reset before the event, so the handler may call update() again from inside it.
// assetId and message are taken by value and survive the reset of remote_.
void AssetsManager::fail(AssetsEventCode code, AssetsFailure failure, std::string assetId,
                         std::string message) {
    stage_ = Stage::Idle;
    remote_.reset();
    emit(makeEvent(code, std::move(assetId), std::move(message), 0, 0, 0, failure));
}

void AssetsManager::update() {
    if (stage_ != Stage::Idle) return;
    if (!local_) {
        emit(makeEvent(AssetsEventCode::NoLocalManifest, {}, "no local manifest"));
        return;
    }
    failed_.clear();
    firstFailure_ = AssetsFailure::None;
    firstProblem_.clear();
    const std::string url = resolve(local_->remoteVersionUrl);
    if (url.empty()) {
        // Without a version URL the run goes straight to the manifest: with stage_ already at
        // Manifest, onVersion skips the version checks and only requests the manifest.
        stage_ = Stage::Manifest;
        onVersion(HttpResponse{});
        return;
    }
    if (std::string refusal = urlRefusal(url); !refusal.empty()) {
        fail(AssetsEventCode::DownloadManifestFailed, AssetsFailure::Insecure, kVersionAssetId,
             "version file: " + refusal);
        return;
    }
    stage_ = Stage::Version;
    HttpRequestOptions request = requestOptions(kMaxVersionFileBytes);
    std::weak_ptr<bool> alive = alive_;
    request.onProgress = [this, alive](uint64_t, size_t received, size_t total) {
        if (!alive.expired()) emitProgress(kVersionAssetId, total ? 100.0 * double(received) / double(total) : 0.0);
    };
    uint64_t id = http_.get(
        url, [this](const HttpResponse& r) { onVersion(r); }, request);
    if (id == 0) {
        fail(AssetsEventCode::DownloadManifestFailed, AssetsFailure::Network, kVersionAssetId,
             "cannot start the version download");
        return;
    }
    // Listed after get returns, while onVersion erases it, so the code needs the completion
    // callback to come later than this line.
    inFlight_.push_back(id);
}

void AssetsManager::onVersion(const HttpResponse& response) {
    std::erase(inFlight_, response.id);
    std::string manifestUrl = local_->remoteManifestUrl;
    if (stage_ == Stage::Version) {
        if (!response.succeeded()) {
            fail(AssetsEventCode::DownloadManifestFailed, failureOf(response, AssetsFailure::BadManifest),
                 kVersionAssetId, "version file: " + problemOf(response));
            return;
        }
        if (!emitProgress(kVersionAssetId, 100)) return;
        auto version = Manifest::parse(response.body, false);
        if (!version) {
            fail(AssetsEventCode::ParseManifestFailed, AssetsFailure::BadManifest, kVersionAssetId,
                 "version file does not parse");
            return;
        }
        if (std::string refusal = contentRefusal(*version); !refusal.empty()) {
            fail(AssetsEventCode::ParseManifestFailed, AssetsFailure::BadManifest, kVersionAssetId,
                 "version file refused: " + refusal);
            return;
        }
        if (compareVersions(version->version, local_->version) <= 0) {
            stage_ = Stage::Idle;
            emit(makeEvent(AssetsEventCode::AlreadyUpToDate, {}, "already up to date"));
            return;
        }
        if (!version->remoteManifestUrl.empty()) manifestUrl = version->remoteManifestUrl;
    }
    const std::string url = resolve(manifestUrl);
    if (std::string refusal = urlRefusal(url); !refusal.empty()) {
        fail(AssetsEventCode::DownloadManifestFailed, AssetsFailure::Insecure, kManifestAssetId,
             "manifest: " + (url.empty() ? "no URL" : refusal));
        return;
    }
    stage_ = Stage::Manifest;
    HttpRequestOptions request = requestOptions(options_.maxManifestBytes);
    std::weak_ptr<bool> alive = alive_;
    request.onProgress = [this, alive](uint64_t, size_t received, size_t total) {
        if (!alive.expired()) emitProgress(kManifestAssetId, total ? 100.0 * double(received) / double(total) : 0.0);
    };
    uint64_t id = http_.get(
        url, [this](const HttpResponse& r) { onRemoteManifest(r); }, request);
    if (id == 0) {
        fail(AssetsEventCode::DownloadManifestFailed, AssetsFailure::Network, kManifestAssetId,
             "cannot start the manifest download");
        return;
    }
    inFlight_.push_back(id);
}

void AssetsManager::onRemoteManifest(const HttpResponse& response) {
    std::erase(inFlight_, response.id);
    if (!response.succeeded()) {
        fail(AssetsEventCode::DownloadManifestFailed, failureOf(response, AssetsFailure::BadManifest),
             kManifestAssetId, "manifest: " + problemOf(response));
        return;
    }
    if (!emitProgress(kManifestAssetId, 100)) return;
    auto remote = Manifest::parse(response.body);
    if (!remote) {
        fail(AssetsEventCode::ParseManifestFailed, AssetsFailure::BadManifest, kManifestAssetId,
             "manifest does not parse or names an unsafe path");
        return;
    }
    std::string refusal = contentRefusal(*remote);
    // The first problem found is the one reported. An empty refusal after the loop proves that
    // each size is within maxFileBytes, so one enormous size cannot slip through by wrapping the
    // 64-bit sum.
    uint64_t total = 0;
    for (const auto& [path, asset] : remote->assets) {
        if (refusal.empty() && asset.size > options_.maxFileBytes)
            refusal = path + " is larger than a file may be (" + std::to_string(asset.size) + " bytes)";
        total += asset.size;
    }
    if (refusal.empty() && total > options_.maxUpdateBytes)
        refusal = "its files come to " + std::to_string(total) + " bytes, more than an update may";
    if (!refusal.empty()) {
        fail(AssetsEventCode::ParseManifestFailed, AssetsFailure::BadManifest, kManifestAssetId,
             "manifest refused: " + refusal);
        return;
    }
    // Asked again because the manifest may name another version than the version file did, or no
    // version file was fetched.
    if (compareVersions(remote->version, local_->version) <= 0) {
        stage_ = Stage::Idle;
        emit(makeEvent(AssetsEventCode::AlreadyUpToDate, {}, "already up to date"));
        return;
    }
    const std::string package = resolve(remote->packageUrl);
    if (std::string bad = urlRefusal(package); !bad.empty()) {
        fail(AssetsEventCode::DownloadManifestFailed, AssetsFailure::Insecure, kManifestAssetId,
             "manifest: files from " + (package.empty() ? "no URL" : bad));
        return;
    }
    remote_ = std::move(remote);
    // stage_ is still Manifest here, so an update() call from the handler returns at once.
    if (!emit(makeEvent(AssetsEventCode::NewVersionFound, {}, remote_->version))) return;
    startFiles();
}

void AssetsManager::startFiles() {
    stage_ = Stage::Files;
    queue_.clear();
    receiving_.clear();
    totalBytes_ = doneBytes_ = 0;
    FileUtils::createDirectory(tempPath());
    pruneTemp();
    for (const auto& [path, asset] : remote_->assets) {
        if (isCurrent(path, asset.md5)) continue;
        totalBytes_ += asset.size;
        // Resume: a file that arrived in an earlier attempt and still matches is not fetched again.
        if (md5File(tempPath() + "/" + path) == asset.md5) {
            // Files waiting from before count in both sums: with sizes 100 and 300 and the first
            // already there, totalBytes_ is 400 and doneBytes_ 100, so progress starts from 25
            // percent.
            doneBytes_ += asset.size;
            continue;
        }
        queue_.push_back(path);
    }
    std::reverse(queue_.begin(), queue_.end());  // popped from the back, in manifest order
    // Called even with an empty queue: pumpDownloads then goes on to finishFiles, which installs
    // the new manifest though no file was fetched.
    pumpDownloads();
}

// Keeps up to parallelDownloads requests running. startFiles calls it once and onFile after each
// response; the call that finds nothing queued or in flight ends the stage.
void AssetsManager::pumpDownloads() {
    if (stage_ != Stage::Files) return;
    std::string base = resolve(remote_->packageUrl);
    if (!base.empty() && base.back() != '/') base.push_back('/');
    while (inFlight_.size() < options_.parallelDownloads && !queue_.empty()) {
        std::string path = queue_.back();
        queue_.pop_back();
        const ManifestAsset& asset = remote_->assets.at(path);
        const std::string target = tempPath() + "/" + path;
        FileUtils::createDirectory(fs::path(target).parent_path().string());
        // The body goes to its file as it arrives, capped by the size the manifest gives it.
        HttpRequestOptions request = requestOptions(asset.size ? asset.size : options_.maxFileBytes);
        request.bodyFile = target;
        std::weak_ptr<bool> alive = alive_;
        request.onProgress = [this, alive, path](uint64_t, size_t received, size_t) {
            if (!alive.expired()) onFileProgress(path, received);
        };
        receiving_[path] = 0;
        uint64_t id = http_.get(base + encodePath(path), [this, path](const HttpResponse& r) { onFile(path, r); }, request);
        // A file that cannot start does not stop the others: they are still fetched and stay in
        // the temp folder for the next attempt, while finishFiles turns the recorded failure into
        // UpdateFailed.
        if (id == 0) {
            receiving_.erase(path);
            failed_.insert(path);
            if (firstFailure_ == AssetsFailure::None) {
                firstFailure_ = AssetsFailure::Install;
                firstProblem_ = path + ": cannot write its file";
            }
            if (!emit(makeEvent(AssetsEventCode::AssetFailed, path, "cannot write its file", 0, 0, 0,
                                AssetsFailure::Install)))
                return;
            continue;
        }
        inFlight_.push_back(id);
    }
    if (inFlight_.empty() && queue_.empty()) finishFiles();
}

void AssetsManager::onFileProgress(const std::string& path, size_t received) {
    receiving_[path] = received;
    // Finished files plus what each running one has received so far. Files without a listed size
    // add nothing to totalBytes_ until they arrive, so the sum can exceed it; hence the clamp and
    // the max.
    size_t downloaded = doneBytes_;
    for (const auto& [p, n] : receiving_) downloaded += n;
    double percent = totalBytes_ ? 100.0 * double(downloaded) / double(totalBytes_) : 0.0;
    emit(makeEvent(AssetsEventCode::Progression, path, {}, std::clamp(percent, 0.0, 100.0), downloaded,
                   std::max(totalBytes_, downloaded)));
}

void AssetsManager::onFile(const std::string& path, const HttpResponse& response) {
    std::erase(inFlight_, response.id);
    // Taken out before doneBytes_ grows, so that the progress of other files does not count its
    // bytes twice.
    receiving_.erase(path);
    const ManifestAsset& asset = remote_->assets.at(path);
    const std::string target = tempPath() + "/" + path;
    std::string problem;
    AssetsFailure failure = AssetsFailure::None;
    if (!response.succeeded()) {
        problem = problemOf(response);
        failure = failureOf(response, AssetsFailure::BadFile);
    } else if (md5File(target) != asset.md5) {
        problem = "digest does not match the manifest";
        failure = AssetsFailure::BadFile;
    }
    if (!problem.empty()) {
        FileUtils::removeFile(target);  // a file that does not match is never kept
        failed_.insert(path);
        if (firstFailure_ == AssetsFailure::None) {
            firstFailure_ = failure;
            firstProblem_ = path + ": " + problem;
        }
        if (!emit(makeEvent(AssetsEventCode::AssetFailed, path, problem, 0, 0, 0, failure))) return;
    } else {
        // A file without a listed size joins the total on arrival: at 100 of 400 bytes, a body of
        // 100 gives 200 of 500, which is 40 percent.
        if (asset.size == 0) totalBytes_ += response.bodyBytes;
        doneBytes_ += asset.size ? asset.size : response.bodyBytes;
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
    // One missing file is enough to leave the installed version as it is. Those that did arrive
    // remain in the temp folder, where startFiles finds them in the next update.
    if (!failed_.empty()) {
        std::string message = std::to_string(failed_.size()) + " file(s) did not arrive; " + firstProblem_;
        fail(AssetsEventCode::UpdateFailed, firstFailure_, {}, std::move(message));
        return;
    }
    if (!swapIn()) {
        fail(AssetsEventCode::UpdateFailed, AssetsFailure::Install, {},
             "cannot install the downloaded files; the installed version stays");
        return;
    }
    local_ = std::move(remote_);
    remote_.reset();
    stage_ = Stage::Idle;
    emit(makeEvent(AssetsEventCode::UpdateFinished, {}, local_->version));
}

bool AssetsManager::swapIn() {
    // Written only after the downloads have passed their digest checks, because a marker found at
    // the next start is taken to mean that the new version can be put together.
    if (!FileUtils::writeFile(tempPath() + "/" + kSwapMarker, remote_->toJson())) return false;
    if (completeSwap(*remote_, false)) return true;
    // This drops the temp folder as well, so after a failed installation the next update fetches
    // its files anew.
    rollBack();
    return false;
}

}  // namespace eng
