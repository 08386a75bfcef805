#include "engine/platform/AssetsManager.h"

#include "HttpTestServer.h"
#include "TestTmp.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "engine/platform/Crypto.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>

namespace eng {
namespace {

using test::HttpTestServer;

TEST(AssetsManagerVersions, ComparesNumericParts) {
    struct Case {
        const char* a;
        const char* b;
        int want;
    };
    const Case cases[] = {{"1.10", "1.9", 1},  {"1.9", "1.10", -1}, {"1.0", "1", 0},        {"1.0.1", "1.0", 1},
                          {"2", "10", -1},     {"1.01", "1.1", 0},  {"1.2.3", "1.2.3", 0}, {"1.2a", "1.2", 1},
                          {"99999999999999999999.1", "99999999999999999998.9", 1}};
    for (const auto& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

TEST(AssetsManagerVersions, AVersionMustBeWellFormedAndWithinReachOfTheShippedOne) {
    struct Case {
        const char* version;
        const char* shipped;
        bool ok;
    };
    const Case cases[] = {
        {"1.0.1", "1.0.0", true},      {"1.0.1000", "1.0.0", true}, {"1.0.1001", "1.0.0", false},
        {"99999.0.0", "1.0.0", false}, {"2.0", "1.0.57", true},     {"1.0.0.5", "1.0", true},
        {"1.0.0.5000", "1.0", false},  {"1.0", "2.0", true},        {"1.10", "1.9", true},
        {"1.2a", "1.0", false},        {"1..2", "1.0", false},      {"", "1.0", false},
        {"1.", "1.0", false},          {"1.2.3.4.5", "1.0", false}, {"1.1234567890", "1.0", false},
        {"5.0", "not a version", true}};
    for (const auto& c : cases)
        EXPECT_EQ(versionWithinReach(c.version, c.shipped), c.ok) << c.version << " from " << c.shipped;
}

TEST(AssetsManagerManifest, RefusesUnsafeOrMalformedManifests) {
    auto manifest = [](const std::string& path, const std::string& md5 = eng::md5("x")) {
        return nlohmann::json{{"version", "1"}, {"assets", {{path, {{"md5", md5}, {"size", 1}}}}}}.dump();
    };
    auto two = [](const std::string& a, const std::string& b) {
        nlohmann::json entry = {{"md5", eng::md5("x")}, {"size", 1}};
        return nlohmann::json{{"version", "1"}, {"assets", {{a, entry}, {b, entry}}}}.dump();
    };
    EXPECT_TRUE(Manifest::parse(manifest("dir/file.png")));
    EXPECT_TRUE(Manifest::parse(two("a/b.png", "a/c.png")));
    EXPECT_TRUE(Manifest::parse(two("ab", "a/b"))) << "a name that only begins like a folder";
    struct Case {
        const char* name;
        std::string json;
    };
    const Case cases[] = {
        {"parent path", manifest("../outside.txt")},
        {"parent in the middle", manifest("a/../../b")},
        {"absolute path", manifest("/etc/passwd")},
        {"backslash", manifest("a\\b")},
        {"NUL", manifest(std::string("a\0b", 3))},
        {"bookkeeping file", manifest("project.manifest")},
        {"bookkeeping file in another case", manifest("Project.Manifest")},
        {"folder of the bookkeeping file's name", manifest("project.manifest/x")},
        {"temporary folder", manifest("_temp/x")},
        {"set-aside folder", manifest("_backup/x")},
        {"dot part", manifest("./a")},
        {"empty part", manifest("a//b")},
        {"trailing slash", manifest("a/")},
        {"a file beside a folder of its name", two("a", "a/b")},
        {"a file beside a deeper folder of its name", two("a/b", "a/b/c/d")},
        {"a file beside a folder of its name in another case", two("A", "a/b")},
        {"two names in different cases", two("a.png", "A.png")},
        {"digest not hex", manifest("a", std::string(32, 'z'))},
        {"digest missing", R"({"version":"1","assets":{"a":{"size":1}}})"},
        {"no version", R"({"assets":{}})"},
        {"not json", "return {}"},
        {"size negative",
         R"({"version":"1","assets":{"a":{"md5":"0cc175b9c0f1b6a831c399e269772661","size":-1}}})"},
    };
    for (const auto& c : cases) EXPECT_FALSE(Manifest::parse(c.json)) << c.name;
}

// A packaged version 1.9 and a remote 1.10 that changes a.txt, keeps b.txt and adds c/d.txt.
class AssetsManagerTest : public ::testing::Test {
public:
    void SetUp() override {
        root = test::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        res = root + "/res";
        storage = root + "/patch";
        files.setSearchPaths({storage, res});
        FileUtils::writeFile(res + "/a.txt", "old a");
        FileUtils::writeFile(res + "/b.txt", "same b");

        remoteFiles = {{"a.txt", "new a"}, {"b.txt", "same b"}, {"c/d.txt", std::string(50000, 'd')}};
        auto& r = server.routes();
        r.Get("/version.manifest", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(remoteVersionJson(), "application/json");
        });
        r.Get("/project.manifest", [this](const httplib::Request&, httplib::Response& res) {
            if (manifestStatus != 200) {
                res.status = manifestStatus;
                return;
            }
            res.set_content(manifestBody.empty() ? remoteManifestJson() : manifestBody, "application/json");
        });
        r.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string path = req.matches[1];
            {
                std::lock_guard lock(mutex);
                ++requests[path];
            }
            auto it = remoteFiles.find(path);
            if (it == remoteFiles.end()) {
                res.status = 404;
                return;
            }
            std::string body = it->second;
            if (path == corruptPath) body[0] ^= 0x20;
            if (path == stallPath) {
                // Half the body, then nothing more for far longer than the stall limit.
                res.set_content_provider(body.size(), "application/octet-stream",
                                         [body](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset > 0) {
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                                                 return false;
                                             }
                                             sink.write(body.data(), body.size() / 2);
                                             return true;
                                         });
                return;
            }
            if (path == interruptPath) {
                // Announce the whole length, send half, then drop the connection.
                res.set_content_provider(body.size(), "application/octet-stream",
                                         [body](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset > 0) return false;
                                             sink.write(body.data(), body.size() / 2);
                                             return true;
                                         });
                return;
            }
            res.set_content(body, "application/octet-stream");
        });
        server.start();
        FileUtils::writeFile(res + "/manifest/project.manifest", manifestJson("1.9", {{"a.txt", "old a"}, {"b.txt", "same b"}}));
    }

    std::string base() const { return server.url("/"); }
    std::string manifestJson(const std::string& version, const std::map<std::string, std::string>& contents) const {
        nlohmann::json assets = nlohmann::json::object();
        for (const auto& [path, bytes] : contents) assets[path] = {{"md5", md5(bytes)}, {"size", bytes.size()}};
        return nlohmann::json{{"version", version},
                              {"packageUrl", base() + "files/"},
                              {"remoteVersionUrl", base() + "version.manifest"},
                              {"remoteManifestUrl", base() + "project.manifest"},
                              {"assets", assets}}
            .dump();
    }
    std::string remoteVersionJson() const {
        return nlohmann::json{{"version", remoteVersion}, {"remoteManifestUrl", base() + "project.manifest"}}.dump();
    }
    std::string remoteManifestJson() const { return manifestJson(remoteVersion, remoteFiles); }

    // Runs one update to its end and gives the events.
    std::vector<AssetsEvent> runUpdate() {
        AssetsManager manager(files, http, "manifest/project.manifest", storage, options);
        std::vector<AssetsEvent> events;
        bool ended = false;
        manager.setEventHandler([&](const AssetsEvent& e) {
            events.push_back(e);
            using C = AssetsEventCode;
            ended = ended || e.code == C::UpdateFinished || e.code == C::UpdateFailed || e.code == C::AlreadyUpToDate ||
                    e.code == C::DownloadManifestFailed || e.code == C::ParseManifestFailed ||
                    e.code == C::NoLocalManifest;
        });
        manager.update();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(ended) << "the update did not end";
        return events;
    }

    static bool has(const std::vector<AssetsEvent>& events, AssetsEventCode code, const std::string& asset = "") {
        for (const auto& e : events)
            if (e.code == code && (asset.empty() || e.assetId == asset)) return true;
        return false;
    }

    void expectInstalledUnchanged(const std::string& why) {
        EXPECT_EQ(files.readResource("a.txt"), "old a") << why;
        EXPECT_EQ(files.readResource("b.txt"), "same b") << why;
        EXPECT_FALSE(files.readResource("c/d.txt")) << why;
        EXPECT_FALSE(FileUtils::exists(storage + "/project.manifest")) << why;
        AssetsManager again(files, http, "manifest/project.manifest", storage, options);
        EXPECT_EQ(again.localVersion(), "1.9") << why;
    }
    static const AssetsEvent* last(const std::vector<AssetsEvent>& events, AssetsEventCode code) {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->code == code) return &*it;
        return nullptr;
    }

    std::string root, res, storage;
    FileUtils files;
    // What the routes read comes before the server, so it outlives the server's threads: a request the
    // client dropped may still be in a route when the test ends.
    std::mutex mutex;
    std::map<std::string, int> requests;
    std::map<std::string, std::string> remoteFiles;
    std::string remoteVersion = "1.10";
    std::string corruptPath, interruptPath, stallPath, manifestBody;
    int manifestStatus = 200;
    AssetsManager::Options options = [] {
        AssetsManager::Options o;
        o.stallTimeoutMs = 400;
        o.allowPlainHttp = true;  // the test server is plain http on this machine
        return o;
    }();
    HttpTestServer server;  // declared before the client, so the client's connections close first
    HttpClient http;
};

TEST_F(AssetsManagerTest, InstallsANewerVersionAndThenReportsUpToDate) {
    auto events = runUpdate();
    ASSERT_TRUE(has(events, AssetsEventCode::UpdateFinished)) << "last event: " << events.back().message;
    EXPECT_TRUE(has(events, AssetsEventCode::NewVersionFound));
    EXPECT_TRUE(has(events, AssetsEventCode::Progression, kManifestAssetId));
    EXPECT_TRUE(has(events, AssetsEventCode::AssetUpdated, "a.txt"));
    EXPECT_TRUE(has(events, AssetsEventCode::AssetUpdated, "c/d.txt"));
    EXPECT_FALSE(has(events, AssetsEventCode::AssetUpdated, "b.txt")) << "an unchanged file is not fetched";

    size_t lastBytes = 0;
    for (const auto& e : events)
        if (e.code == AssetsEventCode::Progression && e.assetId[0] != '@') {
            EXPECT_GE(e.downloadedBytes, lastBytes) << "progress never goes back";
            lastBytes = e.downloadedBytes;
            EXPECT_EQ(e.totalBytes, 5u + 50000u);
        }
    EXPECT_EQ(lastBytes, 5u + 50000u);

    EXPECT_EQ(files.readResource("a.txt"), "new a");
    EXPECT_EQ(files.readResource("b.txt"), "same b");
    EXPECT_EQ(files.readResource("c/d.txt"), std::string(50000, 'd'));
    EXPECT_FALSE(FileUtils::exists(storage + "/_temp"));

    auto second = runUpdate();
    EXPECT_TRUE(has(second, AssetsEventCode::AlreadyUpToDate));
    AssetsManager again(files, http, "manifest/project.manifest", storage, options);
    EXPECT_EQ(again.localVersion(), "1.10");
}

TEST_F(AssetsManagerTest, FailuresLeaveTheInstalledVersionWorking) {
    struct Case {
        const char* name;
        std::function<void(AssetsManagerTest&)> arrange;
        AssetsEventCode want;
    };
    const Case cases[] = {
        {"corrupted file", [](AssetsManagerTest& t) { t.corruptPath = "c/d.txt"; },
         AssetsEventCode::UpdateFailed},
        {"interrupted mid-download", [](AssetsManagerTest& t) { t.interruptPath = "c/d.txt"; },
         AssetsEventCode::UpdateFailed},
        {"stalled mid-download", [](AssetsManagerTest& t) { t.stallPath = "c/d.txt"; },
         AssetsEventCode::UpdateFailed},
        {"missing file",
         [](AssetsManagerTest& t) {
             t.manifestBody = t.manifestJson("1.10", {{"gone.txt", "x"}});
         },
         AssetsEventCode::UpdateFailed},
        {"parent path in the manifest",
         [](AssetsManagerTest& t) {
             t.manifestBody = t.manifestJson("1.10", {{"../escape.txt", "x"}});
         },
         AssetsEventCode::ParseManifestFailed},
        {"absolute path in the manifest",
         [](AssetsManagerTest& t) {
             t.manifestBody = t.manifestJson("1.10", {{"/tmp/escape.txt", "x"}});
         },
         AssetsEventCode::ParseManifestFailed},
        {"manifest not found", [](AssetsManagerTest& t) { t.manifestStatus = 404; },
         AssetsEventCode::DownloadManifestFailed},
        {"manifest not json", [](AssetsManagerTest& t) { t.manifestBody = "<html>"; },
         AssetsEventCode::ParseManifestFailed},
    };
    for (const auto& c : cases) {
        corruptPath.clear();
        interruptPath.clear();
        stallPath.clear();
        manifestBody.clear();
        manifestStatus = 200;
        FileUtils::removeDirectory(storage);
        c.arrange(*this);
        auto events = runUpdate();
        EXPECT_TRUE(has(events, c.want)) << c.name << ": last event " << events.back().message;
        EXPECT_FALSE(has(events, AssetsEventCode::UpdateFinished)) << c.name;
        expectInstalledUnchanged(c.name);
        EXPECT_FALSE(FileUtils::exists(root + "/escape.txt")) << c.name;
    }
}

TEST_F(AssetsManagerTest, FailedFileIsReportedByName) {
    corruptPath = "a.txt";
    auto events = runUpdate();
    EXPECT_TRUE(has(events, AssetsEventCode::AssetFailed, "a.txt"));
    EXPECT_TRUE(has(events, AssetsEventCode::AssetUpdated, "c/d.txt"));
    EXPECT_FALSE(FileUtils::exists(storage + "/_temp/a.txt")) << "a file that does not match is never kept";
}

TEST_F(AssetsManagerTest, ASecondRunResumesWithoutFetchingWhatArrived) {
    interruptPath = "c/d.txt";
    auto first = runUpdate();
    ASSERT_TRUE(has(first, AssetsEventCode::UpdateFailed));
    EXPECT_TRUE(FileUtils::exists(storage + "/_temp/a.txt")) << "what arrived is kept for the next attempt";
    expectInstalledUnchanged("after the interrupted attempt");

    interruptPath.clear();
    auto second = runUpdate();
    ASSERT_TRUE(has(second, AssetsEventCode::UpdateFinished));
    EXPECT_FALSE(has(second, AssetsEventCode::AssetUpdated, "a.txt")) << "a.txt had arrived already";
    std::lock_guard lock(mutex);
    EXPECT_EQ(requests["a.txt"], 1);
    EXPECT_EQ(requests["c/d.txt"], 2);
    EXPECT_EQ(files.readResource("c/d.txt"), std::string(50000, 'd'));
}

TEST_F(AssetsManagerTest, OlderOrEqualRemoteIsUpToDate) {
    for (const char* version : {"1.9", "1.8.5", "1.09"}) {
        remoteVersion = version;
        auto events = runUpdate();
        EXPECT_TRUE(has(events, AssetsEventCode::AlreadyUpToDate)) << version;
        EXPECT_FALSE(has(events, AssetsEventCode::NewVersionFound)) << version;
    }
}

TEST_F(AssetsManagerTest, NoLocalManifestIsReported) {
    FileUtils::removeFile(res + "/manifest/project.manifest");
    AssetsManager manager(files, http, "manifest/project.manifest", storage, options);
    EXPECT_FALSE(manager.isLocalManifestLoaded());
    auto events = runUpdate();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, AssetsEventCode::NoLocalManifest);
}

// A run killed after deciding the swap: the next manager on the folder completes it.
TEST_F(AssetsManagerTest, AnInterruptedSwapIsCompletedOnTheNextStart) {
    FileUtils::writeFile(storage + "/old-only.txt", "from an older patch");
    FileUtils::writeFile(storage + "/_temp/a.txt", "new a");
    FileUtils::writeFile(storage + "/_temp/c/d.txt", std::string(50000, 'd'));
    auto manifest = Manifest::parse(remoteManifestJson());
    ASSERT_TRUE(manifest);
    FileUtils::writeFile(storage + "/_temp/project.manifest.swap", manifest->toJson());
    // Part of the move had happened before the kill.
    std::filesystem::rename(storage + "/_temp/a.txt", storage + "/a.txt");

    AssetsManager manager(files, http, "manifest/project.manifest", storage, options);
    EXPECT_EQ(manager.localVersion(), "1.10");
    EXPECT_EQ(files.readResource("a.txt"), "new a");
    EXPECT_EQ(files.readResource("c/d.txt"), std::string(50000, 'd'));
    EXPECT_FALSE(FileUtils::exists(storage + "/old-only.txt"));
    EXPECT_FALSE(FileUtils::exists(storage + "/_temp"));
}

TEST_F(AssetsManagerTest, TheHandlerMayDestroyTheManager) {
    for (AssetsEventCode at : {AssetsEventCode::NewVersionFound, AssetsEventCode::Progression, AssetsEventCode::AssetUpdated}) {
        FileUtils::removeDirectory(storage);
        auto manager =
            std::make_unique<AssetsManager>(files, http, "manifest/project.manifest", storage, options);
        int after = 0;
        manager->setEventHandler([&](const AssetsEvent& e) {
            if (!manager) {
                ++after;
                return;
            }
            if (e.code == at) manager.reset();
        });
        manager->update();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (manager && std::chrono::steady_clock::now() < deadline) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 50; ++i) http.poll();
        EXPECT_FALSE(manager);
        EXPECT_EQ(after, 0) << "no event after the manager is gone";
        EXPECT_EQ(http.activeCount(), 0u);
        expectInstalledUnchanged("destroyed mid-update");
    }
}

// Whatever name a file takes, the update machinery's own files stay its own: the shipped manifest above all,
// which would otherwise stand in for the app's from the patch folder, searched first.
TEST_F(AssetsManagerTest, NoFileTheHostSendsTakesTheNameOfWhatTheUpdateReads) {
    const std::string shadow = manifestJson("1.50", {});
    for (const char* name :
         {"manifest/project.manifest", "Manifest/Project.manifest", "manifest/project.manifest/x",
          "./manifest/project.manifest", "manifest//project.manifest", "_backup/a.txt", "project.manifest"}) {
        FileUtils::removeDirectory(storage);
        manifestBody = manifestJson("1.10", {{"a.txt", "new a"}, {name, shadow}});
        auto events = runUpdate();
        EXPECT_TRUE(has(events, AssetsEventCode::ParseManifestFailed))
            << name << ": " << events.back().message;
        EXPECT_FALSE(has(events, AssetsEventCode::NewVersionFound)) << name;
        expectInstalledUnchanged(name);
    }
    // A shadow an earlier client let in is no shipped manifest either.
    manifestBody.clear();
    FileUtils::removeDirectory(storage);
    FileUtils::writeFile(storage + "/manifest/project.manifest", shadow);
    AssetsManager manager(files, http, "manifest/project.manifest", storage, options);
    EXPECT_EQ(manager.localVersion(), "1.9") << "the shipped manifest, not the patch folder's";
}

// The resource host over HTTPS, and a host of an attacker beside it: nothing of the update may move to it.
TEST(AssetsManagerOrigin, TheUpdateStaysOnHttpsAtTheResourceHost) {
    const std::string tls = std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/platform/tls/";
    const std::string root = test::freshDir("origin");
    const std::string res = root + "/res", storage = root + "/patch";
    FileUtils files;
    files.setSearchPaths({storage, res});
    FileUtils::writeFile(res + "/manifest/project.manifest",
                         nlohmann::json{{"version", "1.0"},
                                        {"packageUrl", "remote-assets/"},
                                        {"remoteVersionUrl", "remote-assets/version.manifest"},
                                        {"remoteManifestUrl", "remote-assets/project.manifest"},
                                        {"assets", nlohmann::json::object()}}
                             .dump());
    std::atomic<int> elsewhere{0};
    HttpTestServer attacker;
    attacker.routes().Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++elsewhere;
        res.set_content("{}", "application/json");
    });
    attacker.start();
    HttpTestServer other(tls + "loopback-cert.pem", tls + "loopback-key.pem");  // https, another origin
    other.routes().Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++elsewhere;
        res.set_content("{}", "application/json");
    });
    other.start();

    struct Host {
        std::string versionFile, manifest, redirectVersion, redirectFile;
    } host;
    std::mutex mutex;
    HttpTestServer server(tls + "loopback-cert.pem", tls + "loopback-key.pem");
    server.routes().Get(R"(/remote-assets/(.+))", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const std::string file = req.matches[1];
        if (file == "version.manifest" && !host.redirectVersion.empty())
            return res.set_redirect(host.redirectVersion);
        if (file == "moved/version.manifest" || file == "version.manifest")
            return res.set_content(host.versionFile, "application/json");
        if (file == "project.manifest") return res.set_content(host.manifest, "application/json");
        if (file == "a.txt" && !host.redirectFile.empty()) return res.set_redirect(host.redirectFile);
        if (file == "a.txt") return res.set_content("new a", "text/plain");
        res.status = 404;
    });
    server.start();
    const std::string base = server.url("/", "https");
    auto manifest = [](const std::string& packageUrl) {
        return nlohmann::json{{"version", "1.1"},
                              {"packageUrl", packageUrl},
                              {"assets", {{"a.txt", {{"md5", md5("new a")}, {"size", 5}}}}}}
            .dump();
    };
    const std::string honestVersion = R"({"version": "1.1"})";

    struct Case {
        const char* name;
        Host host;
        std::string remoteBase;
        AssetsFailure want;
    };
    const std::string toAttacker = attacker.url("/x");
    const Case cases[] = {
        {"a redirect to http",
         {honestVersion, manifest("remote-assets/"), toAttacker, ""},
         base,
         AssetsFailure::Insecure},
        {"a redirect to https elsewhere",
         {honestVersion, manifest("remote-assets/"), other.url("/x", "https"), ""},
         base,
         AssetsFailure::Insecure},
        {"an absolute http manifest URL",
         {nlohmann::json{{"version", "1.1"}, {"remoteManifestUrl", toAttacker}}.dump(),
          manifest("remote-assets/"), "", ""},
         base,
         AssetsFailure::Insecure},
        {"an absolute http package URL",
         {honestVersion, manifest(attacker.url("/files/")), "", ""},
         base,
         AssetsFailure::Insecure},
        {"a file redirected to http",
         {honestVersion, manifest("remote-assets/"), "", toAttacker},
         base,
         AssetsFailure::Insecure},
        {"a resource host on plain http",
         {honestVersion, manifest("remote-assets/"), "", ""},
         attacker.url("/"),
         AssetsFailure::Insecure},
        {"a redirect within the host",
         {honestVersion, manifest("remote-assets/"), base + "remote-assets/moved/version.manifest", ""},
         base,
         AssetsFailure::None},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard lock(mutex);
            host = c.host;
        }
        FileUtils::removeDirectory(storage);
        elsewhere = 0;
        HttpClient http;
        http.setCaFile(tls + "loopback-cert.pem");
        AssetsManager::Options options;
        options.remoteBase = c.remoteBase;
        AssetsManager manager(files, http, "manifest/project.manifest", storage, options);
        std::optional<AssetsEvent> end;
        manager.setEventHandler([&](const AssetsEvent& e) {
            using C = AssetsEventCode;
            if (e.code == C::UpdateFinished || e.code == C::UpdateFailed || e.code == C::AlreadyUpToDate ||
                e.code == C::DownloadManifestFailed || e.code == C::ParseManifestFailed)
                end = e;
        });
        manager.update();
        for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             !end && std::chrono::steady_clock::now() < deadline;) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(end) << c.name;
        EXPECT_EQ(end->failure, c.want) << c.name << ": " << end->message;
        EXPECT_EQ(end->code == AssetsEventCode::UpdateFinished, c.want == AssetsFailure::None) << c.name;
        EXPECT_EQ(elsewhere.load(), 0) << c.name << ": nothing is asked of another host";
        EXPECT_EQ(FileUtils::exists(storage + "/a.txt"), c.want == AssetsFailure::None) << c.name;
    }
    FileUtils::removeDirectory(root);
}

namespace {
// The peak resident size since the last reset, in bytes; nullopt where the system keeps none.
std::optional<size_t> resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    if (!clear) return std::nullopt;
    return 0;
}
size_t peakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}
}  // namespace

// A host that sends without end, under a size in the manifest or under none: each download stops at its
// cap, and none is held in memory, so the process's peak stays near where it was.
TEST_F(AssetsManagerTest, MemoryStaysBoundedWhateverTheHostSends) {
    constexpr size_t kLargest = 4u << 20;
    options.maxFileBytes = kLargest;
    remoteFiles["big.bin"] = std::string(kLargest, 'b');
    std::atomic<bool> flooding{true};
    std::atomic<size_t> mostSent{0};
    server.routes().Get(R"(/flood/(.+))", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [&](size_t offset, httplib::DataSink& sink) {
                                             static const std::string chunk(64 << 10, 'f');
                                             mostSent = std::max(mostSent.load(), offset);
                                             // Up to 64 MiB, far past any cap, or until the client hangs up.
                                             if (!flooding || offset >= (64u << 20)) {
                                                 sink.done();
                                                 return true;
                                             }
                                             return sink.write(chunk.data(), chunk.size());
                                         });
    });
    nlohmann::json flood = nlohmann::json::parse(manifestJson("1.10", {}));
    flood["packageUrl"] = base() + "flood/";
    flood["assets"]["sized.bin"] = {{"md5", md5("s")}, {"size", 1u << 20}};
    flood["assets"]["unsized.bin"] = {{"md5", md5("u")}};
    ASSERT_TRUE(resetPeakMemory()) << "no peak memory to read here";
    const size_t before = peakMemory();

    manifestBody = flood.dump();
    auto flooded = runUpdate();
    const AssetsEvent* failed = last(flooded, AssetsEventCode::UpdateFailed);
    ASSERT_TRUE(failed) << flooded.back().message;
    EXPECT_EQ(failed->failure, AssetsFailure::BadFile) << failed->message;
    EXPECT_FALSE(FileUtils::exists(storage + "/_temp/sized.bin")) << "what ran past its size is not kept";
    EXPECT_FALSE(FileUtils::exists(storage + "/_temp/unsized.bin"));
    // The client hung up at its cap: what the host got out is that and what the sockets buffer.
    EXPECT_LT(mostSent.load(), 24u << 20);

    // The honest host sends its files straight from where it keeps them: a copy on its side would count
    // in this process's peak as well.
    server.routes().Get(R"(/stream/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string& body = remoteFiles.at(req.matches[1]);
        res.set_content_provider(body.size(), "application/octet-stream",
                                 [&body](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return sink.write(body.data() + offset, std::min<size_t>(length, 64u << 10));
                                 });
    });
    nlohmann::json honestManifest = nlohmann::json::parse(remoteManifestJson());
    honestManifest["packageUrl"] = base() + "stream/";
    manifestBody = honestManifest.dump();
    auto honest = runUpdate();
    ASSERT_TRUE(has(honest, AssetsEventCode::UpdateFinished)) << honest.back().message;
    EXPECT_EQ(std::filesystem::file_size(storage + "/big.bin"), kLargest);
    flooding = false;

    const size_t grown = peakMemory() - before;
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps what is freed in quarantine, so the peak says nothing of the client here.
    (void)grown;
#else
    EXPECT_LT(grown, 3 * kLargest) << "the peak grew by " << grown / 1024 << " KiB";
#endif
}

// An interrupted swap whose new version cannot be put together (a file of it was lost): the installed
// version comes back as it was, and the next update installs the new one whole.
TEST_F(AssetsManagerTest, ASwapThatCannotCompleteRollsBackToTheInstalledVersion) {
    const std::string installed = manifestJson("1.9.1", {{"a.txt", "patched a"}, {"b.txt", "same b"}});
    FileUtils::writeFile(storage + "/project.manifest", installed);
    FileUtils::writeFile(storage + "/a.txt", "patched a");
    auto next = Manifest::parse(remoteManifestJson());
    ASSERT_TRUE(next);
    FileUtils::writeFile(storage + "/_temp/project.manifest.swap", next->toJson());
    // Before the stop: a.txt was set aside and replaced; c/d.txt, still to come, is lost.
    FileUtils::writeFile(storage + "/_backup/a.txt", "patched a");
    FileUtils::writeFile(storage + "/a.txt", "new a");

    {
        AssetsManager manager(files, http, "manifest/project.manifest", storage, options);
        EXPECT_EQ(manager.localVersion(), "1.9.1");
    }
    EXPECT_EQ(files.readResource("a.txt"), "patched a") << "the set-aside file is back";
    EXPECT_FALSE(files.readResource("c/d.txt"));
    EXPECT_FALSE(FileUtils::exists(storage + "/_temp"));
    EXPECT_FALSE(FileUtils::exists(storage + "/_backup"));
    EXPECT_EQ(FileUtils::readFile(storage + "/project.manifest"), installed);

    auto events = runUpdate();
    ASSERT_TRUE(has(events, AssetsEventCode::UpdateFinished)) << events.back().message;
    EXPECT_EQ(files.readResource("a.txt"), "new a");
    EXPECT_EQ(files.readResource("c/d.txt"), std::string(50000, 'd'));
    AssetsManager again(files, http, "manifest/project.manifest", storage, options);
    EXPECT_EQ(again.localVersion(), "1.10");
}

// The installed manifest says a.txt is current, but the file in place is another: the update fetches it.
TEST_F(AssetsManagerTest, TheDigestsInPlaceDecideWhatIsFetched) {
    FileUtils::writeFile(storage + "/project.manifest",
                         manifestJson("1.9.1", {{"a.txt", "new a"}, {"b.txt", "same b"}}));
    FileUtils::writeFile(storage + "/a.txt", "damaged");
    auto events = runUpdate();
    ASSERT_TRUE(has(events, AssetsEventCode::UpdateFinished)) << events.back().message;
    EXPECT_TRUE(has(events, AssetsEventCode::AssetUpdated, "a.txt"));
    EXPECT_EQ(files.readResource("a.txt"), "new a");
}

// A version far past the shipped one would stop every later update: it is refused, and one that an earlier
// client installed is not in force.
TEST_F(AssetsManagerTest, AVersionFarPastTheShippedOneIsRefused) {
    remoteVersion = "99999.0.0";
    auto events = runUpdate();
    const AssetsEvent* refused = last(events, AssetsEventCode::ParseManifestFailed);
    ASSERT_TRUE(refused) << events.back().message;
    EXPECT_EQ(refused->failure, AssetsFailure::BadManifest);
    expectInstalledUnchanged("after the absurd version");

    FileUtils::writeFile(storage + "/project.manifest", manifestJson("99999.0.0", {{"a.txt", "old a"}}));
    remoteVersion = "1.10";
    AssetsManager manager(files, http, "manifest/project.manifest", storage, options);
    EXPECT_EQ(manager.localVersion(), "1.9");
    auto next = runUpdate();
    EXPECT_TRUE(has(next, AssetsEventCode::UpdateFinished)) << next.back().message;
}

}  // namespace
}  // namespace eng
