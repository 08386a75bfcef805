#pragma once
// A desktop host for tests: a manual clock, a director, files over the shipped resources, a settings
// store in the scratch folder, recording audio and native layers, and a Runtime whose console is kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeSupport.h"
#include "game/app/Game.h"
#include "game/app/GameHost.h"
#include "game/core/Runtime.h"
#include "game/ui/ResPaths.h"
#include "tests/unit/app/CentreToast.h"

namespace zq::test {

// A fresh, empty scratch folder.
// CTest runs the tests of one fixture in parallel processes, so the folder carries the running test's name.
inline std::string scratchDir(const std::string& name) {
    const char* root = std::getenv("ZQ_TEST_TMP");
    std::string dir = std::string(root && *root ? root : "/tmp/zq-test") + "/app/" + name;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        dir += std::string(info->test_suite_name()) + "." + info->name();
    eng::FileUtils::removeDirectory(dir);
    eng::FileUtils::createDirectory(dir);
    return dir;
}

// Wall clock at a fixed local instant; the high-resolution clock starts elsewhere on purpose.
inline constexpr double kWallStart = 1'700'000'000.0;
inline constexpr double kHighResStart = 5'000.0;

struct TestHost {
    struct Options {
        TargetPlatform platform = TargetPlatform::Linux;
        int release = 0;
        std::string resDir = ZQ_RES_DIR;
        std::string verName = "0";
        std::string language = "en";
    };

    explicit TestHost(const std::string& name) : TestHost(name, Options{}) {}
    TestHost(const std::string& name, Options o)
        : dir(scratchDir(name)),
          clock(std::make_shared<eng::ManualClock>(kWallStart, kHighResStart, 0)),
          director(clock),
          store(eng::KeyValueStore::open(dir + "/settings.sqlite")),
          native(files, o.release == 1),
          logWindow(dir + "/log.txt", [this](const std::vector<std::string>& lines) { shown = lines; }),
          runtime(*store, RuntimeOptions{
                              .platform = o.platform,
                              .release = o.release,
                              .debugMode = false,
                              .console = PrintSink{[this](std::string_view l) { console.emplace_back(l); }},
                              .wallClock = [c = clock] { return c->wallSeconds(); },
                              .logWindow = &logWindow,
                              .messageShow = [this](const std::string& t) { messageShown.push_back(t); },
                              .maxQueuedReports = 16}) {
        files.setWritablePath(dir + "/writable");
        eng::FileUtils::createDirectory(dir + "/writable");
        files.setSearchPaths(resSearchRoots(o.resDir, ZQ_GEN_DIR));
        // The fixture panels' layouts after the shipped ones; they load only for the fixture rows.
        files.addSearchPath(std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/screens");
        bridge.verName = o.verName;
        bridge.language = o.language;
    }

    HostServices services() {
        return HostServices{.runtime = runtime,
                            .director = director,
                            .files = files,
                            .audio = audio,
                            .native = native,
                            .bridge = &bridge,
                            .ui = ui};
    }
    bool consoleHas(std::string_view text) const {
        for (const std::string& l : console)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    std::string dir;
    std::shared_ptr<eng::ManualClock> clock;
    eng::Director director;
    eng::FileUtils files;
    std::unique_ptr<eng::KeyValueStore> store;
    eng::RecordingAudioEngine audio;
    eng::DesktopNativeSupport native;
    eng::RecordingNativeBridge bridge;
    std::vector<std::string> shown;
    std::vector<std::string> messageShown;
    eng::DesktopLogWindow logWindow;
    std::vector<std::string> console;
    Runtime runtime;
    // The widgets' caches and text metrics a Game started here gets (set before the start); none: the
    // Game makes its own and measures text headlessly.
    std::shared_ptr<eng::UiContext> ui;
};

// One frame of the client's loop.
inline constexpr double kFrame = 1.0 / 60;

// An own hero's record, as my_hero keeps it.
inline Value hero(int64_t seqno, int64_t gid, int64_t level = 1) {
    return Value::record(
        {{"seqno", Value(seqno)}, {"uuid", Value(seqno)}, {"gid", Value(gid)}, {"level", Value(level)}});
}

// A Game started on a TestHost through the real entry, with the helpers most app tests need.
struct HostedGame : ::testing::Test {
    explicit HostedGame(const std::string& prefix)
        : host{prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name()} {}

    void start(GameHost::Wiring wiring) {
        gameHost = std::make_unique<GameHost>(host.services(), std::move(wiring));
        ASSERT_TRUE(gameHost->start());
        gameHost->frame(kFrame);
    }
    Game& game() { return *gameHost->game(); }
    std::string toast() { return centreToast(game()); }
    Value json(std::string_view text) {
        std::optional<Value> v = game().json.decode(text);
        EXPECT_TRUE(v.has_value()) << text;
        return v.value_or(Value());
    }
    // Moves the director's clock and steps it, as the frames of that much time would.
    void advance(double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            host.clock->advance(0.5);
            gameHost->frame(0.5);
        }
    }

    TestHost host;
    std::unique_ptr<GameHost> gameHost;
};

}  // namespace zq::test
