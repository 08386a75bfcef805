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

ResourceHost::~ResourceHost() {
    stop();
}

Status ResourceHost::start(std::uint16_t port, json resources) {
    setResources(std::move(resources));
    auto server = std::make_unique<httplib::SSLServer>(certFile_.c_str(), keyFile_.c_str());
    if (!server->is_valid())
        return Status::fail("the resource host cannot read its certificate " + certFile_);
    server->Get(R"(/remote-assets/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        Served s = serve(req.matches[1]);
        res.status = s.status;
        if (s.status != 200) return;
        if (!s.cut) {
            res.set_content(s.body, "application/octet-stream");
            return;
        }
        // Half the body, then the connection goes: the client sees a short transfer.
        const size_t total = s.body.size();
        res.set_content_provider(total, "application/octet-stream",
                                 [body = std::move(s.body)](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset >= body.size() / 2) return false;
                                     sink.write(body.data() + offset, body.size() / 2 - offset);
                                     return true;
                                 });
    });
    const int bound = port == 0 ? server->bind_to_any_port("127.0.0.1")
                                : (server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) return Status::fail("the resource host cannot listen on 127.0.0.1");
    port_ = static_cast<std::uint16_t>(bound);
    server_ = std::move(server);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Status::ok();
}

void ResourceHost::stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

void ResourceHost::setResources(json resources) {
    std::lock_guard lock(mutex_);
    resources_ = resources.is_object() ? std::move(resources) : json::object();
}

json ResourceHost::resources() const {
    std::lock_guard lock(mutex_);
    return resources_;
}

void ResourceHost::corrupt(const std::string& file) {
    std::lock_guard lock(mutex_);
    corrupted_.insert(file);
}

void ResourceHost::cut(const std::string& file) {
    std::lock_guard lock(mutex_);
    cut_.insert(file);
}

void ResourceHost::clearFaults() {
    std::lock_guard lock(mutex_);
    corrupted_.clear();
    cut_.clear();
}

int ResourceHost::hits(const std::string& file) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(file);
    return it == hits_.end() ? 0 : it->second;
}

json ResourceHost::manifestJson(bool withAssets) const {
    static const json kNone = json::object();
    auto m = resources_.find("manifest");
    const json& manifest = m != resources_.end() && m->is_object() ? *m : kNone;
    json out = {{"version", manifest.value("version", "1.0.0")},
                {"engineVersion", manifest.value("engineVersion", "1.0.0")},
                {"packageUrl", "remote-assets/"},
                {"remoteVersionUrl", "remote-assets/version.manifest"},
                {"remoteManifestUrl", "remote-assets/project.manifest"}};
    if (!withAssets) return out;
    json assets = json::object();
    auto found = manifest.find("files");
    const json* files = found != manifest.end() && found->is_object() ? &*found : nullptr;
    for (auto it = files ? files->begin() : kNone.begin(); files && it != files->end(); ++it) {
        const std::string& path = it.key();
        const json& content = it.value();
        if (!content.is_string()) continue;
        const std::string& bytes = content.get_ref<const std::string&>();
        assets[path] = {{"md5", eng::md5(bytes)}, {"size", bytes.size()}};
    }
    out["assets"] = std::move(assets);
    return out;
}

void ResourceHost::setServerDirectory(json directory) {
    std::lock_guard lock(mutex_);
    directory_ = std::move(directory);
}

ResourceHost::Served ResourceHost::serve(const std::string& file) {
    std::lock_guard lock(mutex_);
    ++hits_[file];
    if (file == "notice" || file == "serverlist") {
        auto it = resources_.find(file);
        if (it == resources_.end() || !it->is_string()) return {};
        return {.status = 200, .body = it->get<std::string>()};
    }
    if (file == "serverdir") return {.status = 200, .body = directory_.dump()};
    if (file == "version.manifest") return {.status = 200, .body = manifestJson(false).dump()};
    if (file == "project.manifest") return {.status = 200, .body = manifestJson(true).dump()};
    auto m = resources_.find("manifest");
    if (m == resources_.end() || !m->is_object()) return {};
    auto files = m->find("files");
    if (files == m->end() || !files->is_object()) return {};
    auto it = files->find(file);
    if (it == files->end() || !it->is_string()) return {};
    Served s{.status = 200, .body = it->get<std::string>()};
    if (corrupted_.count(file)) {
        if (s.body.empty()) s.body.push_back('x');
        s.body[0] = static_cast<char>(s.body[0] ^ 0x20);
    }
    s.cut = cut_.count(file) > 0;
    return s;
}

}  // namespace standin
