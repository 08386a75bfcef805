// The client program: reads the command line, sets up the desktop host (settings store, files, audio,
// native stand-ins), then runs the game on the engine's director at the frame interval.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeSupport.h"
#include "engine/render/SdlAudio.h"
#include "game/app/GameHost.h"
#include "game/app/SilentAudio.h"
#include "game/core/CommandLine.h"
#include "game/core/Runtime.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void onSignal(int) {
    gStop = 1;
}

// The desktop login path (--server, --account, --login-key) connects here: the native stand-in already
// answers the account login with them; the network layer's login request is wired into each new Game.
void wireDesktopLogin(zq::Game& /*game*/, const zq::LaunchOptions& /*options*/) {}

#ifdef NDEBUG
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    zq::CommandLineResult parsed = zq::parseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "client: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const zq::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(zq::commandLineUsage("client").c_str(), stdout);
        return 0;
    }
    const bool windowAsked = !zq::isHeadless(options) || !options.screenshot.empty();
    if (windowAsked) {
        std::fputs("client: no window or offscreen backend is available yet; running headless\n", stderr);
    }

    // Files: the writable folder, its patch folder ahead of the shipped resources, then the build's
    // generated files (the message schema).
    const std::string writable = zq::writableDirectory(options);
    if (!eng::FileUtils::createDirectory(writable)) {
        std::fprintf(stderr, "client: cannot create the writable folder %s\n", writable.c_str());
        return 1;
    }
    eng::FileUtils files;
    files.setWritablePath(writable);
    if (!options.resDir.empty()) {
        files.setSearchPaths({options.resDir, ZQ_GEN_DIR});
    } else {
        files.setSearchPaths({ZQ_RES_DIR, ZQ_GEN_DIR});
    }
    files.addSearchPath(writable + "/patch", true);

    std::string error;
    std::unique_ptr<eng::KeyValueStore> settings =
        eng::KeyValueStore::open(writable + "/UserDefault.sqlite", &error);
    if (!settings) {
        std::fprintf(stderr, "client: cannot open the settings store: %s\n", error.c_str());
        return 1;
    }

    eng::Director director;
    eng::DesktopNativeSupport native(files, kReleaseBuild);
    eng::DesktopLogWindow logWindow(writable + "/error_log.txt", [](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    });
    eng::DesktopNativeBridge bridge(eng::DesktopNativeBridge::Config{
        .accountId = options.account,
        .loginKey = options.loginKey,
        .serverIp = options.serverHost.empty() ? std::string("127.0.0.1") : options.serverHost,
        .serverPort = options.serverPort,
    });

    std::unique_ptr<eng::AudioEngine> audio;
    if (windowAsked) audio = eng::SdlAudioEngine::open();
    if (!audio) audio = std::make_unique<zq::SilentAudioEngine>();
    audio->setFileUtils(&files);

    zq::Runtime runtime(*settings, zq::RuntimeOptions{
                                       .release = native.IsRelease(),
                                       .wallClock = [&director] { return director.getClock().wallSeconds(); },
                                       .logWindow = &logWindow,
                                   });
    if (options.logLevel) runtime.log.set_loglevel(*options.logLevel);

    zq::GameHost host(zq::HostServices{.runtime = runtime,
                                       .director = director,
                                       .files = files,
                                       .audio = *audio,
                                       .native = native,
                                       .bridge = &bridge},
                      [&options](zq::Game& game) { wireDesktopLogin(game, options); });
    host.start();

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; !gStop && (!options.frames || frame < *options.frames); ++frame) {
        const double interval = director.getAnimationInterval();
        host.frame(interval);
        audio->update();
        if (native.takeRestartRequest()) host.start();
        if (host.exitRequested() || director.isEndRequested()) break;
        if (!options.fast) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(interval));
            std::this_thread::sleep_until(next);
        }
    }
    settings->flush();
    return 0;
}
