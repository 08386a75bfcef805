#include "engine/platform/AssetsManager.h"

#include "HttpTestServer.h"
#include "TestTmp.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/Crypto.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

TEST(AssetsManagerManifest, RefusesUnsafeOrMalformedManifests) {
    auto manifest = [](const std::string& path, const std::string& md5 = eng::md5("x")) {
        return nlohmann::json{{"version", "1"}, {"assets", {{path, {{"md5", md5}, {"size", 1}}}}}}.dump();
    };
    EXPECT_TRUE(Manifest::parse(manifest("dir/file.png")));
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
        {"temporary folder", manifest("_temp/x")},
        {"digest not hex", manifest("a", std::string(32, 'z'))},
        {"digest missing", R"({"version":"1","assets":{"a":{"size":1}}})"},
        {"no version", R"({"assets":{}})"},
        {"not json", "return {}"},
        {"size negative", R"({"version":"1","assets":{"a":{"md5":"0cc175b9c0f1b6a831c399e269772661","size":-1}}})"},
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
        AssetsManager manager(files, http, "manifest/project.manifest", storage);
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
        AssetsManager again(files, http, "manifest/project.manifest", storage);
        EXPECT_EQ(again.localVersion(), "1.9") << why;
    }

    std::string root, res, storage;
    FileUtils files;
    // What the routes read comes before the server, so it outlives the server's threads: a request the
    // client dropped may still be in a route when the test ends.
    std::mutex mutex;
    std::map<std::string, int> requests;
    std::map<std::string, std::string> remoteFiles;
    std::string remoteVersion = "1.10";
    std::string corruptPath, interruptPath, manifestBody;
    int manifestStatus = 200;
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
    AssetsManager again(files, http, "manifest/project.manifest", storage);
    EXPECT_EQ(again.localVersion(), "1.10");
}

TEST_F(AssetsManagerTest, FailuresLeaveTheInstalledVersionWorking) {
    struct Case {
        const char* name;
        std::function<void(AssetsManagerTest&)> arrange;
        AssetsEventCode want;
    };
    const Case cases[] = {
        {"corrupted file", [](AssetsManagerTest& t) { t.corruptPath = "c/d.txt"; }, AssetsEventCode::UpdateFailed},
        {"interrupted mid-download", [](AssetsManagerTest& t) { t.interruptPath = "c/d.txt"; },
         AssetsEventCode::UpdateFailed},
        {"missing file", [](AssetsManagerTest& t) { t.manifestBody = t.manifestJson("1.10", {{"gone.txt", "x"}}); },
         AssetsEventCode::UpdateFailed},
        {"parent path in the manifest",
         [](AssetsManagerTest& t) { t.manifestBody = t.manifestJson("1.10", {{"../escape.txt", "x"}}); },
         AssetsEventCode::ParseManifestFailed},
        {"absolute path in the manifest",
         [](AssetsManagerTest& t) { t.manifestBody = t.manifestJson("1.10", {{"/tmp/escape.txt", "x"}}); },
         AssetsEventCode::ParseManifestFailed},
        {"manifest not found", [](AssetsManagerTest& t) { t.manifestStatus = 404; }, AssetsEventCode::DownloadManifestFailed},
        {"manifest not json", [](AssetsManagerTest& t) { t.manifestBody = "<html>"; }, AssetsEventCode::ParseManifestFailed},
    };
    for (const auto& c : cases) {
        corruptPath.clear();
        interruptPath.clear();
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
    AssetsManager manager(files, http, "manifest/project.manifest", storage);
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

    AssetsManager manager(files, http, "manifest/project.manifest", storage);
    EXPECT_EQ(manager.localVersion(), "1.10");
    EXPECT_EQ(files.readResource("a.txt"), "new a");
    EXPECT_EQ(files.readResource("c/d.txt"), std::string(50000, 'd'));
    EXPECT_FALSE(FileUtils::exists(storage + "/old-only.txt"));
    EXPECT_FALSE(FileUtils::exists(storage + "/_temp"));
}

TEST_F(AssetsManagerTest, TheHandlerMayDestroyTheManager) {
    for (AssetsEventCode at : {AssetsEventCode::NewVersionFound, AssetsEventCode::Progression, AssetsEventCode::AssetUpdated}) {
        FileUtils::removeDirectory(storage);
        auto manager = std::make_unique<AssetsManager>(files, http, "manifest/project.manifest", storage);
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

}  // namespace
}  // namespace eng
