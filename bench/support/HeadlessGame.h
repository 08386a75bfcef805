#pragma once
// A started headless Game on a manual clock, for benchmarks over whole screens: the same services the
// client builds, with a throw-away writable directory and a silent console.

#include <unistd.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NativeSupport.h"
#include "game/app/GameHost.h"
#include "game/core/Runtime.h"
#include "game/ui/FixturePanels.h"
#include "game/ui/ResPaths.h"

namespace bench {

struct HeadlessGame {
    std::string dir;
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>(1'700'000'000.0, 1000.0, 0);
    eng::Director director{clock};
    eng::FileUtils files;
    std::unique_ptr<eng::KeyValueStore> store;
    eng::RecordingAudioEngine audio;
    std::unique_ptr<eng::DesktopNativeSupport> native;
    std::unique_ptr<zq::Runtime> runtime;
    std::unique_ptr<zq::GameHost> host;

    // `name` keeps the writable directories of benchmarks apart; `registerPanels` runs on the Game before
    // it starts (the fixture panels are always registered); with `start` false the caller starts the host,
    // so a benchmark can time the start itself; `login` points the Game at a resource host.
    explicit HeadlessGame(const std::string& name, std::function<void(zq::Game&)> registerPanels = {},
                          bool start = true, zq::LoginSettings login = {})
        : dir("/tmp/zq-bench-" + name + "-" + std::to_string(::getpid())) {
        eng::FileUtils::removeDirectory(dir);  // left by an earlier game of the same run
        eng::FileUtils::createDirectory(dir);
        files.setWritablePath(dir);
        std::vector<std::string> roots = zq::resSearchRoots(ZQ_RES_DIR, ZQ_GEN_DIR);
        roots.emplace_back(zq::kFixtureSearchPath);
        files.setSearchPaths(roots);
        store = eng::KeyValueStore::open(dir + "/settings.sqlite");
        native = std::make_unique<eng::DesktopNativeSupport>(files, true);
        runtime = std::make_unique<zq::Runtime>(
            *store, zq::RuntimeOptions{.release = 1, .console = zq::PrintSink{[](std::string_view) {}}});
        host = std::make_unique<zq::GameHost>(zq::HostServices{.runtime = *runtime,
                                                               .director = director,
                                                               .files = files,
                                                               .audio = audio,
                                                               .native = *native,
                                                               .login = std::move(login)},
                                              [registerPanels = std::move(registerPanels)](zq::Game& g) {
                                                  zq::registerFixturePanels(g.popInfo, g.panels);
                                                  if (registerPanels) registerPanels(g);
                                              });
        if (start) host->start();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    ~HeadlessGame() {
        host.reset();
        eng::FileUtils::removeDirectory(dir);
    }

    zq::Game& game() { return *host->game(); }
    void frame(double dt = 1.0 / 60) {
        clock->advance(dt);
        host->frame(dt);
    }
    // Closes the login screen the started game shows, before its start steps reset the store: a benchmark
    // that fills the store first would otherwise time a screen over an emptied one.
    void skipLoginScreen() {
        for (int i = 0; i < 10 && !game().pnlMgr.isShow("login"); ++i) frame();
        game().pnlMgr.close("login", true, true);
    }
};

// The nodes of the tree under n, n included.
inline size_t nodesUnder(const eng::Node& n) {
    size_t count = 1;
    for (const auto& c : n.getChildren()) count += nodesUnder(*c);
    return count;
}

}  // namespace bench
