/*
 * Runs an HTTPS server on its own thread and answers GETs from JSON held in memory. Each request
 * goes through serve, which takes the mutex, counts the hit, applies redirects, asks content for
 * the body and attaches the file's faults; the handler then sends that copy with the lock
 * released. The setters take the same mutex, so a change shows from the next request on. stop()
 * shares an atomic flag with the long-running bodies so that they end early.
 */
#include "tools/standin/ResourceHost.h"

#include "engine/core/BuildPaths.h"

// The system's cpp-httplib is a compiled library built with these three; the header must agree with it.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <chrono>

#include "engine/platform/Crypto.h"

namespace standin {
using nlohmann::json;

std::string defaultCertFile() {
    return (std::string(ZQ_SOURCE_DIR) + "/tools/standin/tls/loopback-cert.pem");
}
std::string defaultKeyFile() {
    return (std::string(ZQ_SOURCE_DIR) + "/tools/standin/tls/loopback-key.pem");
}

ResourceHost::ResourceHost(std::string certFile, std::string keyFile)
    : certFile_(std::move(certFile)), keyFile_(std::move(keyFile)) {}

// The serving thread uses this object, and destroying a joinable std::thread would end the
// process, so it is joined first.
ResourceHost::~ResourceHost() {
    stop();
}

// The server stays in a local until it is bound, so a failed start leaves server_, thread_ and
// port_ as they were, though the resources are already replaced. Call stop() before starting
// again, since assigning over a running thread_ ends the process.
Status ResourceHost::start(std::uint16_t port, json resources) {
    setResources(std::move(resources));
    auto server = std::make_unique<httplib::SSLServer>(certFile_.c_str(), keyFile_.c_str());
    if (!server->is_valid())
        return Status::fail("the resource host cannot read its certificate " + certFile_);
    // Cleared here so that a host can start again after stop().
    stopping_->store(false);
    // The group also takes slashes, so remote-assets/conf/x.json asks for conf/x.json.
    server->Get(R"(/remote-assets/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        Served s = serve(req.matches[1]);
        if (!s.redirect.empty()) return res.set_redirect(s.redirect);
        res.status = s.status;
        if (s.status != 200) return;
        // Taken before the body is moved into a provider. Cut and Stall announce this full length,
        // which is what makes their half a short transfer.
        const size_t total = s.body.size();
        switch (s.fault) {
            case Fault::None:
                res.set_content(s.body, "application/octet-stream");
                return;
            case Fault::Cut:
                // Half the body, then the connection goes: the client sees a short transfer.
                res.set_content_provider(
                    total, "application/octet-stream",
                    [body = std::move(s.body)](size_t offset, size_t, httplib::DataSink& sink) {
                        // With 1000 bytes the first call writes 500; the next comes with offset
                        // 500 and returns false, which drops the connection.
                        if (offset >= body.size() / 2) return false;
                        sink.write(body.data() + offset, body.size() / 2 - offset);
                        return true;
                    });
                return;
            case Fault::Stall:
                // Half the body, then nothing, for as long as the client waits (at most a minute).
                res.set_content_provider(total, "application/octet-stream",
                                         [body = std::move(s.body), stopping = stopping_](
                                             size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset < body.size() / 2)
                                                 return sink.write(body.data() + offset,
                                                                   body.size() / 2 - offset);
                                             // 600 waits of 100 ms make the minute. The flag is
                                             // held through a shared pointer, so the body can poll
                                             // it without touching the host.
                                             for (int i = 0; i < 600 && !*stopping && sink.is_writable(); ++i)
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                             return false;
                                         });
                return;
            case Fault::Flood:
                // Without a length and without end (1 GiB at most), until the client hangs up.
                res.set_chunked_content_provider(
                    "application/octet-stream",
                    [stopping = stopping_](size_t offset, httplib::DataSink& sink) {
                        // One 64 KiB block serves all flood requests; the 1 GiB limit is reached
                        // after 16384 of them.
                        static const std::string chunk(64u << 10, 'f');
                        if (*stopping || offset >= (1ull << 30)) {
                            sink.done();
                            return true;
                        }
                        return sink.write(chunk.data(), chunk.size());
                    });
                return;
        }
    });
    // Binding happens on the caller's thread, so the port is known and a failure can be reported
    // before any thread exists.
    const int bound = port == 0 ? server->bind_to_any_port("127.0.0.1")
                                : (server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) return Status::fail("the resource host cannot listen on 127.0.0.1");
    port_ = static_cast<std::uint16_t>(bound);
    server_ = std::move(server);
    // server_ and port_ are set before this point because the new thread reads server_.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Gives the accept loop about two seconds to come up, in steps of 1 ms.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Status::ok();
}

// The flag goes up first so that stalled and flooding bodies finish; otherwise the join could wait
// on them. The server is destroyed after the join because the thread is still inside it until
// then. Calling this twice, or without a start, does nothing more.
void ResourceHost::stop() {
    stopping_->store(true);
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

// Anything but an object becomes an empty one, so the lookups in content and manifestJson can rely
// on the type.
void ResourceHost::setResources(json resources) {
    std::lock_guard lock(mutex_);
    resources_ = resources.is_object() ? std::move(resources) : json::object();
}

json ResourceHost::resources() const {
    std::lock_guard lock(mutex_);
    return resources_;
}

// Kept apart from faults_, so a file can be corrupted and also cut, stalled or flooded.
void ResourceHost::corrupt(const std::string& file) {
    std::lock_guard lock(mutex_);
    corrupted_.insert(file);
}

// Cut, stall and flood share one slot per file, and the last call wins.
void ResourceHost::cut(const std::string& file) {
    std::lock_guard lock(mutex_);
    faults_[file] = Fault::Cut;
}

void ResourceHost::stall(const std::string& file) {
    std::lock_guard lock(mutex_);
    faults_[file] = Fault::Stall;
}

void ResourceHost::flood(const std::string& file) {
    std::lock_guard lock(mutex_);
    faults_[file] = Fault::Flood;
}

void ResourceHost::redirect(const std::string& file, const std::string& to) {
    std::lock_guard lock(mutex_);
    redirects_[file] = to;
}

// Hit counts and resources stay as they are.
void ResourceHost::clearFaults() {
    std::lock_guard lock(mutex_);
    corrupted_.clear();
    faults_.clear();
    redirects_.clear();
}

// Counts redirected and not-found requests too, as serve counts before it looks anything up.
int ResourceHost::hits(const std::string& file) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(file);
    return it == hits_.end() ? 0 : it->second;
}

// Reads resources_ without locking: the caller must hold mutex_, which is not recursive, so
// locking here again would not work. Without assets the result is the version file, with them the
// full manifest.
json ResourceHost::manifestJson(bool withAssets) const {
    static const json kNone = json::object();
    auto m = resources_.find("manifest");
    const json& manifest = m != resources_.end() && m->is_object() ? *m : kNone;
    json out = {{"version", manifest.value("version", "1.0.0")},
                {"engineVersion", manifest.value("engineVersion", "1.0.0")},
                {"packageUrl", manifest.value("packageUrl", "remote-assets/")},
                {"remoteVersionUrl", manifest.value("remoteVersionUrl", "remote-assets/version.manifest")},
                {"remoteManifestUrl", manifest.value("remoteManifestUrl", "remote-assets/project.manifest")}};
    if (!withAssets) return out;
    json assets = json::object();
    auto found = manifest.find("files");
    const json* files = found != manifest.end() && found->is_object() ? &*found : nullptr;
    for (auto it = files ? files->begin() : kNone.begin(); files && it != files->end(); ++it) {
        const std::string& path = it.key();
        const json& content = it.value();
        // content serves string entries only, so others are not listed either.
        if (!content.is_string()) continue;
        const std::string& bytes = content.get_ref<const std::string&>();
        // Worked out from the intact content. serve corrupts the body later, which is why the
        // digest then disagrees.
        assets[path] = {{"md5", eng::md5(bytes)}, {"size", bytes.size()}};
    }
    out["assets"] = std::move(assets);
    return out;
}

void ResourceHost::setServerDirectory(json directory) {
    std::lock_guard lock(mutex_);
    directory_ = std::move(directory);
}

namespace {
ResourceHost::Served servedBody(std::string body) {
    ResourceHost::Served s;
    s.status = 200;
    s.body = std::move(body);
    return s;
}
}  // namespace

// The order matters: a redirect wins over everything and works even for a file that does not
// exist, while a missing file returns its 404 before any fault applies.
ResourceHost::Served ResourceHost::serve(const std::string& file) {
    std::lock_guard lock(mutex_);
    ++hits_[file];
    if (auto to = redirects_.find(file); to != redirects_.end()) {
        Served s;
        s.redirect = to->second;
        return s;
    }
    Served s = content(file);
    if (s.status != 200) return s;
    if (corrupted_.count(file)) {
        // An empty body has no byte to change, so it gets one and is served as "X". A manifest's
        // leading "{" becomes "[", which breaks it as JSON.
        if (s.body.empty()) s.body.push_back('x');
        s.body[0] = static_cast<char>(s.body[0] ^ 0x20);
    }
    if (auto fault = faults_.find(file); fault != faults_.end()) s.fault = fault->second;
    return s;
}

// Runs under the lock serve holds. The fixed names are tested first, so a manifest file of the
// same name is not reachable. An empty Served carries status 404, which is how each failed lookup
// answers.
ResourceHost::Served ResourceHost::content(const std::string& file) const {
    if (file == "notice" || file == "serverlist") {
        auto it = resources_.find(file);
        if (it == resources_.end() || !it->is_string()) return {};
        return servedBody(it->get<std::string>());
    }
    if (file == "serverdir") return servedBody(directory_.dump());
    if (file == "version.manifest") return servedBody(manifestJson(false).dump());
    if (file == "project.manifest") return servedBody(manifestJson(true).dump());
    auto m = resources_.find("manifest");
    if (m == resources_.end() || !m->is_object()) return {};
    auto files = m->find("files");
    if (files == m->end() || !files->is_object()) return {};
    auto it = files->find(file);
    if (it == files->end() || !it->is_string()) return {};
    return servedBody(it->get<std::string>());
}

}  // namespace standin
