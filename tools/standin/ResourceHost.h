// The stand-in's resource host: HTTPS on loopback with the loopback test certificate, serving under
// "remote-assets/" the announcement list "notice", the server list "serverlist", the hot-update version
// file and manifest, and the manifest's files. What it serves is the world's "resources" object:
//   {"notice": "return {...}", "serverlist": "return {...}",
// Beside the server list, "serverdir" names each game server's port ({"1": port, "2": port}), which the
// desktop account stand-in answers its login with.
//    "manifest": {"version": "1.0.1", "engineVersion": "1.0.0", "files": {"conf/x.json": "<content>"}}}
// The manifest is served with each file's digest and size worked out from its content; "packageUrl",
// "remoteVersionUrl" and "remoteManifestUrl" in "manifest" replace the served ones (relative by default).
// Tests play a broken or hostile host through the faults of one file (the version file and the manifest
// are "version.manifest" and "project.manifest"): corrupt (served with one byte changed, so its digest no
// longer matches), cut (the connection closes half-way through its body), stall (half the body, then
// nothing while the client waits), flood (bytes without end, whatever size the manifest gives) and
// redirect (an answer that sends the client to another URL).
//
// Threading: requests are answered on the HTTP library's threads; every call here is safe from any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "tools/standin/Status.h"

namespace httplib {
class Server;
}

namespace standin {

std::string defaultCertFile();
std::string defaultKeyFile();

class ResourceHost {
public:
    ResourceHost(std::string certFile, std::string keyFile);
    ~ResourceHost();
    ResourceHost(const ResourceHost&) = delete;
    ResourceHost& operator=(const ResourceHost&) = delete;

    // Binds 127.0.0.1 (port 0: any free one) and serves until stop().
    Status start(std::uint16_t port, nlohmann::json resources);
    void stop();
    std::uint16_t port() const { return port_; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

    void setResources(nlohmann::json resources);
    void setServerDirectory(nlohmann::json directory);
    nlohmann::json resources() const;
    void corrupt(const std::string& file);
    void cut(const std::string& file);
    void stall(const std::string& file);
    void flood(const std::string& file);
    void redirect(const std::string& file, const std::string& to);
    void clearFaults();
    // How many GETs each path has had (without "remote-assets/").
    int hits(const std::string& file) const;

    enum class Fault { None, Cut, Stall, Flood };
    struct Served {
        int status = 404;
        std::string body;
        Fault fault = Fault::None;
        std::string redirect;
    };

private:
    Served serve(const std::string& file);  // with the file's faults
    Served content(const std::string& file) const;
    nlohmann::json manifestJson(bool withAssets) const;

    std::string certFile_, keyFile_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    nlohmann::json resources_ = nlohmann::json::object();
    nlohmann::json directory_ = nlohmann::json::object();
    std::set<std::string> corrupted_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, std::string> redirects_;
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
    std::map<std::string, int> hits_;
};

}  // namespace standin
