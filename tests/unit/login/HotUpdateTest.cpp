// The hot update against the stand-in's resource host playing a broken or a hostile host: each fault is
// refused with its own message and a log line with its cause, nothing is written outside the writable
// folder, the installed version stays, and after the back-off the player chooses to retry, repair or play.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/HttpClient.h"
#include "game/login/hotUpdate.h"
#include "tools/standin/ResourceHost.h"
#include "unit/engine/platform/HttpTestServer.h"

namespace zq {
namespace {

using nlohmann::json;

// Runs a real hotUpdate against a local https resource host whose manifest and faults the tests
// choose, and judges it by what it leaves behind: the recorded screen, the log lines, the restart
// count and the files on disk. Tests set the host up with serve() and its fault calls, then
// start() builds the update, which begins its round on construction. pump() then drives HTTP and
// scheduler time until the update offers its choice or asks for a restart. The fixture owns
// everything the update refers to, so the update must be destroyed before the other members.
struct RecordedScreen final : HotUpdateScreen {
    void setTips(const std::string& text) override { tips = text; }
    // Keeps the last text for the final state and the whole history as well, because the countdown
    // texts are overwritten by later ones before a test gets to look.
    void setTipsBottom(const std::string& text) override {
        bottom = text;
        bottoms.push_back(text);
    }
    void setPer(double percent) override { per = percent; }
    void setVersion(const std::string& v) override { version = v; }
    // Counted, not flagged, so that a second hand-over would show up in the expectations.
    void hotUpdateEnd() override { ++handOvers; }
    void showUpdateChoice(bool shown) override { choice = shown; }
    std::string tips, bottom, version;
    std::vector<std::string> bottoms;
    double per = 0;
    int handOvers = 0;
    bool choice = false;
};

// The screen the update always finds, and the restarts it asks for counted.
struct RecordedOwner final : HotUpdateOwner {
    // Both arguments are kept by reference, so they have to outlive the owner.
    RecordedOwner(RecordedScreen& screen, int& restarts) : shown(screen), restarts(restarts) {}
    HotUpdateScreen* screen() override { return &shown; }
    void recordEvent(const std::string&) override {}
    void closeNotice() override {}
    void restartReload() override { ++restarts; }
    // Being a reference, it still points at the right object after a test assigns a fresh
    // RecordedScreen to the fixture's screen.
    RecordedScreen& shown;
    int& restarts;
};

struct HotUpdateHost : ::testing::Test {
    void SetUp() override {
        // A variable that is set but empty counts as unset; otherwise the folder below would start
        // at the root of the file system.
        const char* tmp = std::getenv("ZQ_TEST_TMP");
        root = std::string(tmp && *tmp ? tmp : "/tmp/zq-test") + "/login/hot-update-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what a run that died before TearDown may have left. It has to come before the
        // shipped manifest is written, since that lies under the same root.
        eng::FileUtils::removeDirectory(root);
        storage = root + "/writable/patch";
        // The patch folder is listed ahead of the shipped resources. It does not exist yet, so
        // each test begins with the shipped 1.0.0 as the installed version.
        files.setSearchPaths({storage, root + "/res"});
        // The shipped manifest lists no assets, so a file named by a served manifest is new to the
        // client and has to be downloaded. Its URLs are relative; the base for them is the host's
        // address passed in start().
        eng::FileUtils::writeFile(root + "/res/manifest/project.manifest",
                                  json{{"version", "1.0.0"},
                                       {"engineVersion", "1.0.0"},
                                       {"packageUrl", "remote-assets/"},
                                       {"remoteVersionUrl", "remote-assets/version.manifest"},
                                       {"remoteManifestUrl", "remote-assets/project.manifest"},
                                       {"assets", json::object()}}
                                      .dump());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its host.
        ASSERT_TRUE(host.start(0, json::object()));
        // Answers whatever path is asked with valid JSON and counts the request, so that a client
        // that did follow a redirect here would be noticed by the count, not just by a failed
        // connection.
        elsewhere.routes().Get(R"(/.*)", [this](const httplib::Request&, httplib::Response& res) {
            ++asksElsewhere;
            res.set_content("{}", "application/json");
        });
        elsewhere.start();
        // The host's own certificate serves as the client's CA file, which lets https to it
        // verify. The foreign certificate case swaps this path, and the table loop sets it back.
        http.setCaFile(standin::defaultCertFile());
    }
    void TearDown() override {
        // The update works on the folder and on the members below, so it goes before the folder is
        // deleted.
        update.reset();
        eng::FileUtils::removeDirectory(root);
    }

    // Replaces only the manifest and hands the host's other resources back unchanged. It can be
    // called again while the host runs, which is how a test publishes a newer version.
    void serve(json manifest) {
        json r = host.resources();
        r["manifest"] = std::move(manifest);
        host.setResources(r);
    }
    // Builds the update with plain http forbidden and no text table, so the screen receives the
    // source texts the tests compare. The stall limit of 500 ms is the number the stalled download
    // case looks for in the log. An earlier update is destroyed only after the new one is
    // constructed, so a test that needs the old one gone first calls update.reset().
    void start() {
        update = std::make_unique<hotUpdate>(hotUpdate::Deps{
            .files = files,
            .http = http,
            .scheduler = scheduler,
            .storage = storage,
            .remoteBase = host.url(),
            .allowPlainHttp = false,
            .owner = &owner,
            .text = nullptr,
            .log = {[this](LogHook::Level, std::string_view line) { log.emplace_back(line); }},
            .stallTimeoutMs = 500,
        });
    }
    // Runs the update until done() holds: real time while a request is out (the stall limits and the
    // watchdog count it), fast time while nothing is (the back-off waits).
    bool pump(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        // The limit counts real time whatever the scheduler is told, so an update that never gets
        // to done() ends in false after 20 seconds by default and does not hang the run.
        auto last = std::chrono::steady_clock::now();
        const auto deadline = last + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            http.poll();
            // Gives the server threads time to answer and keeps the loop from using a whole core.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = std::chrono::steady_clock::now();
            const double real = std::chrono::duration<double>(now - last).count();
            // Moved forward on fast passes too; otherwise the first pass with a request out would
            // be charged for all the idle time before it and could trip a stall limit.
            last = now;
            // With nothing active, each pass of about a millisecond counts as a quarter second:
            // the back-off waits of 1, 2 and 4 seconds take 28 passes.
            scheduler.update(http.activeCount() ? real : 0.25);
        }
        return true;
    }
    // Matches a part of a line, over everything logged since the log was last cleared.
    bool logged(const std::string& part) const {
        for (const std::string& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // Goes into the assertion messages, so it is built only when one of them fails.
    std::string logText() const {
        std::string all;
        for (const std::string& line : log) all += line + "\n";
        return all;
    }
    // Reads the manifest from disk anew on each call, so it shows what a fresh start would find
    // and not what the running update believes. If none can be read, the version of an empty
    // manifest comes back and the comparison fails.
    std::string installedVersion() {
        return readLocalManifest(files, http, storage).value_or(eng::Manifest{}).version;
    }

    std::string root, storage;
    eng::FileUtils files;
    // The hosts before the client, so the client's connections close first and the hosts stop at once.
    standin::ResourceHost host{standin::defaultCertFile(), standin::defaultKeyFile()};
    eng::test::HttpTestServer elsewhere;  // an attacker's plain http host: never to be asked
    // Atomic because the server's handler raises it on another thread while the test reads it.
    std::atomic<int> asksElsewhere{0};
    eng::HttpClient http;
    eng::Scheduler scheduler;
    RecordedScreen screen;
    std::vector<std::string> log;
    int restarts = 0;
    // Declared after screen and restarts, which it binds by reference.
    RecordedOwner owner{screen, restarts};
    // Declared last, so it is destroyed first, while all it was given still exists.
    std::unique_ptr<hotUpdate> update;
};

// The faults the update always refused and those it refuses now, in one table: every one ends in the
// choice, with its kind's message and its cause in the log, and leaves the installed version as it was.
TEST_F(HotUpdateHost, EachBrokenOrHostileHostIsRefusedWithItsMessage) {
    const std::string good(6000, 'g');
    const json files = {{"conf/a.txt", good}};
    // Builds a manifest for the host in which files maps each path to its content, so a test
    // states the bytes it expects to find on disk.
    auto version = [](const char* v, json f) {
        return json{{"version", v}, {"engineVersion", "1.0.0"}, {"files", std::move(f)}};
    };
    // The tips text is compared in full, while the cause only has to occur somewhere in a log
    // line.
    struct Case {
        const char* name;
        std::function<void(HotUpdateHost&)> arrange;
        std::string tips;
        std::string cause;
    };
    // The three texts say that the update server cannot be reached, that the update was led to an
    // insecure address, and that the downloaded file is damaged.
    const std::string network = "无法连接更新服务器", insecure = "更新被引向不安全的地址",
                      damaged = "下载的文件已损坏";
    const Case cases[] = {
        // Refused before the fixes too.
        {"a path out of the folder",
         [&](HotUpdateHost& t) {
             // The patch folder is writable/patch, so this path would land in writable/escape.txt,
             // which the loop checks for. The harmless second file shows that one bad name stops
             // the whole manifest, not just its own entry.
             t.serve(version("1.0.1", {{"../escape.txt", "x"}, {"conf/a.txt", good}}));
         },
         "Download Failed", "unsafe path"},
        {"a bad digest",
         [&](HotUpdateHost& t) {
             t.serve(version("1.0.1", files));
             t.host.corrupt("conf/a.txt");
         },
         damaged, "digest does not match"},
        {"a cut download",
         [&](HotUpdateHost& t) {
             t.serve(version("1.0.1", files));
             t.host.cut("conf/a.txt");
         },
         network, "conf/a.txt"},
        {"a stalled download",
         [&](HotUpdateHost& t) {
             t.serve(version("1.0.1", files));
             // Each attempt waits out the 500 ms in real time, because pump() does not speed up
             // time while a request is active.
             t.host.stall("conf/a.txt");
         },
         network, "no data for 500 ms"},
        {"a foreign certificate",
         [&](HotUpdateHost& t) {
             // The expected log line names the version file: the certificate already stops the
             // round there, before a manifest or an asset is fetched.
             t.serve(version("1.0.1", files));
             t.http.setCaFile(standin::defaultCertFile() + ".none");  // trusts no certificate at all
         },
         "更新服务器的证书不可信", "version file"},
        // Refused by the fixes.
        {"a file named as the shipped manifest",
         [&](HotUpdateHost& t) {
             // Written into the patch folder, this file would have the same relative path as the
             // shipped manifest and claim version 9.0.
             t.serve(version("1.0.1", {{"manifest/project.manifest", R"({"version":"9.0","assets":{}})"},
                                       {"conf/a.txt", good}}));
         },
         "Download Failed", "names the shipped manifest"},
        {"a redirect to plain http",
         [&](HotUpdateHost& t) {
             t.serve(version("1.0.1", files));
             // The redirect target is a working server, so the count of its requests tells a
             // refused redirect from one that was followed and then failed.
             t.host.redirect("version.manifest", t.elsewhere.url("/remote-assets/version.manifest"));
         },
         insecure, "is not followed"},
        {"an absolute http manifest URL",
         [&](HotUpdateHost& t) {
             json m = version("1.0.1", files);
             // Here the host itself answers properly over https and it is the address inside its
             // manifest that leaves https.
             m["remoteManifestUrl"] = t.elsewhere.url("/remote-assets/project.manifest");
             t.serve(m);
         },
         insecure, "is not https"},
        {"a flood past the file's size",
         [&](HotUpdateHost& t) {
             t.serve(version("1.0.1", files));
             // Too many bytes count as a damaged file, not as a network failure, so the player
             // sees the other message.
             t.host.flood("conf/a.txt");
         },
         damaged, "too large"},
        {"a file beside a folder of its name",
         [&](HotUpdateHost& t) {
             // On disk conf cannot be a file and a folder at once, so the two entries can never
             // both be installed.
             t.serve(version("1.0.1", {{"conf", "x"}, {"conf/a.txt", good}}));
         },
         "Download Failed", "unsafe path"},
        {"a version far past the shipped one",
         [&](HotUpdateHost& t) { t.serve(version("99999.0.0", files)); }, "Download Failed", "within reach"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old update goes before the host, the log and the folder are changed under it.
        update.reset();
        host.clearFaults();
        http.setCaFile(standin::defaultCertFile());
        // Removes the whole writable folder, not just the patch in it, so that a file which
        // escaped in one case cannot be blamed on the next.
        eng::FileUtils::removeDirectory(root + "/writable");
        log.clear();
        // Resets the object the owner already refers to. The restart count is not reset, so the
        // check for 0 below covers all cases up to this one.
        screen = RecordedScreen{};
        asksElsewhere = 0;
        c.arrange(*this);
        start();
        // Fatal, unlike the checks after it: without the choice the rest has no meaning, and the
        // remaining cases are skipped.
        ASSERT_TRUE(pump([&] { return update->choosing(); })) << logText();
        EXPECT_TRUE(screen.choice);
        EXPECT_EQ(screen.tips, c.tips);
        EXPECT_EQ(screen.bottom, "可以重试、修复，或使用已安装的文件进入游戏");
        EXPECT_TRUE(logged(c.cause)) << logText();
        // Even a refusal that no retry can cure, such as a bad path, uses up all attempts before
        // the choice appears.
        EXPECT_EQ(update->failures(), hotUpdate::kAttempts);
        EXPECT_EQ(screen.handOvers, 0);
        EXPECT_EQ(restarts, 0);
        EXPECT_EQ(asksElsewhere.load(), 0) << "no other host was asked";
        // Without a manifest in the patch folder no part of the refused version counts as
        // installed.
        EXPECT_FALSE(eng::FileUtils::exists(storage + "/project.manifest"));
        EXPECT_FALSE(eng::FileUtils::exists(storage + "/conf/a.txt"));
        EXPECT_FALSE(eng::FileUtils::exists(storage + "/manifest/project.manifest"));
        // One and two levels above the patch folder, the places a path with leading dots would
        // reach.
        EXPECT_FALSE(eng::FileUtils::exists(root + "/writable/escape.txt"));
        EXPECT_FALSE(eng::FileUtils::exists(root + "/escape.txt"));
        EXPECT_EQ(installedVersion(), "1.0.0");
    }
}

// Follows one corrupted file through all automatic attempts to the choice, then has the player's
// retry succeed once the host is sound.
TEST_F(HotUpdateHost, RetriesBackOffAndEndInTheChoiceWhoseRetryInstalls) {
    serve({{"version", "1.0.1"}, {"engineVersion", "1.0.0"}, {"files", {{"conf/a.txt", "patched"}}}});
    host.corrupt("conf/a.txt");
    start();
    ASSERT_TRUE(pump([&] { return update->choosing(); })) << logText();
    std::vector<std::string> shown;
    // Picks the countdown texts, which say in how many seconds the next try comes, out of the
    // whole history of bottom texts.
    for (const std::string& line : screen.bottoms)
        if (line.find("秒后重试") != std::string::npos) shown.push_back(line);
    // The wait doubles after each failure. Three waits lie between four attempts, and the fourth
    // failure leads to the choice without another wait.
    EXPECT_EQ(shown, (std::vector<std::string>{"1秒后重试", "2秒后重试", "4秒后重试"}));
    // The file is requested once per attempt; a damaged download is not kept and reused.
    EXPECT_EQ(host.hits("conf/a.txt"), hotUpdate::kAttempts);
    EXPECT_FALSE(update->retryPending()) << "no attempt after the choice";

    host.clearFaults();
    update->Retry();
    // Checked before any pumping: the choice has to vanish with the call itself, not with the
    // first answer.
    EXPECT_FALSE(screen.choice);
    // An installed update ends in a restart request, not in a hand-over, so that is what is waited
    // for.
    ASSERT_TRUE(pump([&] { return restarts > 0; })) << logText();
    EXPECT_EQ(eng::FileUtils::readFile(storage + "/conf/a.txt"), "patched");
    EXPECT_EQ(installedVersion(), "1.0.1");
}

// Uses one patch folder over several rounds, each started by a new update as a restarted game
// would do it.
TEST_F(HotUpdateHost, PlayGoesOnWithTheInstalledFilesAndRepairStartsAgainFromTheShippedOnes) {
    // Installed: 1.0.1. The host now answers 1.0.2 with a corrupted file.
    serve({{"version", "1.0.1"}, {"engineVersion", "1.0.0"}, {"files", {{"conf/a.txt", "one"}}}});
    start();
    ASSERT_TRUE(pump([&] { return restarts > 0; })) << logText();
    serve({{"version", "1.0.2"}, {"engineVersion", "1.0.0"}, {"files", {{"conf/a.txt", "two"}}}});
    host.corrupt("conf/a.txt");
    // The new update finds 1.0.1 on disk and tries to go to 1.0.2.
    start();
    ASSERT_TRUE(pump([&] { return update->choosing(); })) << logText();
    update->Play();
    // The screen was not reset since the first round, so a count of 1 also shows that the
    // installing round handed nothing over.
    EXPECT_EQ(screen.handOvers, 1);
    EXPECT_FALSE(screen.choice);
    EXPECT_TRUE(update->handedOver());
    // The damaged 1.0.2 file must not have replaced the installed one, although both have the same
    // path.
    EXPECT_EQ(eng::FileUtils::readFile(storage + "/conf/a.txt"), "one")
        << "the installed files, as they were";

    // Repair once the game runs on the patch: the folder goes and the game starts again on the shipped files.
    const int before = restarts;
    // After the hand-over Repair() deletes the folder and asks for a restart at once; no pumping
    // is needed.
    update->Repair();
    EXPECT_EQ(restarts, before + 1);
    EXPECT_FALSE(eng::FileUtils::exists(storage));
    EXPECT_EQ(installedVersion(), "1.0.0");

    // Repair offered by the choice: the folder goes and a new round starts at once.
    serve({{"version", "1.0.1"}, {"engineVersion", "1.0.0"}, {"files", {{"conf/a.txt", "one"}}}});
    host.clearFaults();
    host.cut("conf/a.txt");
    start();
    ASSERT_TRUE(pump([&] { return update->choosing(); })) << logText();
    host.clearFaults();
    // Before a hand-over the same call starts a new round in place: it hides the choice and sets
    // the failures back to 0, which gives the round its full number of attempts.
    update->Repair();
    EXPECT_FALSE(screen.choice);
    EXPECT_EQ(update->failures(), 0);
    // The first Repair() brought the count to before + 1, so only the restart of this new
    // installation satisfies the condition.
    ASSERT_TRUE(pump([&] { return restarts > before + 1; })) << logText();
    EXPECT_EQ(installedVersion(), "1.0.1");
}

}  // namespace
}  // namespace zq
