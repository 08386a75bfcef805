// The client program: reads the command line, sets up the desktop host (settings store, files, audio,
// native stand-ins, the renderer when a window or a screenshot is asked for), wires every new Game to the
// network layer, takes the desktop road into the game when a server is given, then runs the game on the
// engine's director at the frame interval. Once the game is ready (started, and logged in when a server is
// given) it opens the panels of --open and plays the screen script of --script, or lets the monkey of
// --monkey play (game/app/Monkey.h).

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/ShaderCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/BuildPaths.h"
#include "engine/core/Director.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeSupport.h"
#include "engine/render/SdlAudio.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/UiContext.h"
#include "game/app/GameHost.h"
#include "game/app/GameScreens.h"
#include "game/app/GameWiring.h"
#include "game/app/Monkey.h"
#include "game/app/SilentAudio.h"
#include "game/core/CommandLine.h"
#include "game/core/Runtime.h"
#include "game/data/DataViews.h"
#include "game/login/ServerInfo.h"
#include "game/ui/FixturePanels.h"
#include "game/ui/LayoutCheck.h"
#include "game/ui/ResPaths.h"
#include "game/ui/ScreenScript.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void onSignal(int) {
    gStop = 1;
}

// Standard output is buffered and the error stream is not: the log comes first, then the message.
void complain(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "client: %s\n", message.c_str());
}

// The desktop road into the game (--server, --account, --login-key): the desktop bridge stands in for the
// native account service and answers the login screen's account login with those values; the road taps the
// start label as a player would once the screen is ready, and the screen does the rest (the game server's
// connection and login, the first keep-alive, the city). Each new Game (the first, and every one the full
// restart builds) takes it again.
class DesktopRoad {
public:
    DesktopRoad(zq::GameHost& host, const zq::LaunchOptions& options)
        : host_(host),
          wanted_(!options.serverHost.empty()),
          gameEnd_(host_.onGameEnd([this] { screens_.reset(); })) {}

    // After each frame: taps the ready screen once per Game, and tells when the tap came back to the start
    // label (the login failed) or reached the city.
    void follow() {
        if (!wanted_) return;
        zq::Game* game = host_.game();
        if (!game) return;
        if (host_.starts() != startedOn_) {
            startedOn_ = host_.starts();
            tapped_ = false;
            // The update check and the downloads before the tap take real time too.
            running_ = true;
            screens_ = std::make_unique<zq::GameScreens>(*game, [this](double s) { host_.frame(s); });
        }
        if (completedOn_ == startedOn_ || !screens_) return;
        if (game->sceneMgr.isName("city")) {
            completedOn_ = startedOn_;
            running_ = false;
            game->runtime.log.info("client: the desktop login completed; user %d", zq::getUserId(game->data));
            return;
        }
        const bool ready = screens_->driver().visible("login/lblStart");
        if (!tapped_ && ready) {
            tapped_ = true;
            screens_->driver().tap("login/lblStart");
        } else if (tapped_ && ready && running_) {
            running_ = false;
            failed_ = true;
        }
    }
    bool running() const { return running_; }
    // The current Game is in: no road was asked for, or this Game's road reached the city.
    bool arrived() const { return !wanted_ || completedOn_ == host_.starts(); }
    // True once for each road that failed.
    bool takeFailure() { return std::exchange(failed_, false); }

private:
    zq::GameHost& host_;
    bool wanted_;
    int startedOn_ = 0;
    int completedOn_ = -1;
    bool tapped_ = false;
    bool running_ = false;
    bool failed_ = false;
    std::unique_ptr<zq::GameScreens> screens_;
    std::shared_ptr<void> gameEnd_;
};

// Reads and checks the script of --script, told where to stop by --script-until; nothing with the reason.
std::optional<zq::ScreenScript> readScript(const zq::LaunchOptions& options, std::string* error) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
        *error = "cannot read the script " + options.script;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    zq::Result<zq::ScreenScript> parsed = zq::ScreenScript::parse(text.str());
    if (!parsed) {
        *error = options.script + ": " + parsed.error().message;
        return std::nullopt;
    }
    if (!options.scriptUntil.empty() && !parsed.value().stopAt(options.scriptUntil)) {
        *error = options.script + " has no mark " + options.scriptUntil;
        return std::nullopt;
    }
    return std::move(parsed.value());
}

// --open and --script: once the game is ready, the panels are opened and the script plays through the
// screen driver, step by step after each frame. The script's end ends the program: 0 when every step
// passed, 1 (the failed step printed) otherwise.
class ScreenRun {
public:
    ScreenRun(zq::GameHost& host, const zq::LaunchOptions& options)
        : host_(host),
          options_(options),
          // The driver is built over one Game: it goes with it. The script then ends (see afterFrame).
          gameEnd_(host_.onGameEnd([this] {
              if (screens_) lostGame_ = true;
              screens_.reset();
          })) {}

    bool wanted() const { return !options_.open.empty() || script_.has_value(); }
    void play(zq::ScreenScript script) { script_ = std::move(script); }

    // After each frame; `ready` once the game may be played (see DesktopRoad::arrived).
    void afterFrame(double dt, bool ready) {
        if (!wanted() || exitCode_) return;
        if (lostGame_ && script_) return finish(1, "the game was restarted under the script");
        zq::Game* game = host_.game();
        if (!screens_) {
            // The scene takes a frame to run and one more for its standard nodes.
            if (!game || !ready || ++readyFrames_ < 2) return;
            startedOn_ = host_.starts();
            screens_ = std::make_unique<zq::GameScreens>(*game, [this](double s) { host_.frame(s); });
            // Without a server the panels open straight away: the login screen is closed under them unless
            // it is what was asked for, so its loading cannot empty the data they show.
            if (options_.serverHost.empty() &&
                std::none_of(options_.open.begin(), options_.open.end(), [](const std::string& entry) {
                    return entry == "login" || entry.rfind("login:", 0) == 0;
                }))
                game->pnlMgr.close("login", true, true);
            for (const std::string& spec : options_.open) {
                std::string error;
                if (!screens_->driver().openSpec(spec, &error))
                    return finish(1, "--open " + spec + ": " + error);
            }
            if (!script_) return;
            dt = 0;
        }
        if (!script_) return;
        if (host_.starts() != startedOn_) return finish(1, "the game was restarted under the script");
        if (script_->update(screens_->driver(), dt) == zq::ScreenScript::State::Running) return;
        if (script_->state() == zq::ScreenScript::State::Passed) return finish(0, {});
        finish(1, "script " + options_.script + ": " + script_->failure());
    }
    std::optional<int> exitCode() const { return exitCode_; }
    bool scriptRunning() const { return script_ && !exitCode_; }
    bool scriptWaitsForServer() const { return scriptRunning() && script_->waitingForServer(); }
    // Beside a screenshot, the panels shown ("[name]") and the texts in view, one a line, as the script's
    // own screenshots have them; nothing before the screens are up.
    void writeTexts(const std::string& picture) {
        if (!screens_ || !screens_->gameAlive()) return;
        std::ofstream texts(picture + ".txt", std::ios::binary | std::ios::trunc);
        for (const std::string& name : screens_->driver().shown()) texts << '[' << name << "]\n";
        for (const std::string& line : screens_->driver().shownTexts()) texts << line << '\n';
    }

    // At debug level, the layout check of each panel shown (game/ui/LayoutCheck.h), one line a fault.
    void logLayout(zq::Runtime& runtime) {
        if (!screens_ || !screens_->gameAlive() || runtime.log.get_loglevel() > zq::Log::LDEBUG) return;
        zq::Game& game = *host_.game();
        for (const std::string& name : screens_->driver().shown())
            if (zq::Panel* panel = game.pnlMgr.get(name))
                for (const zq::LayoutFault& fault :
                     zq::checkLayout(panel->node(), name, game.host.director.getVisibleSize()))
                    runtime.log.debug("client: layout %s %s", name, zq::describe(fault));
    }

private:
    void finish(int code, const std::string& message) {
        exitCode_ = code;
        if (!message.empty()) complain(message);
    }

    zq::GameHost& host_;
    const zq::LaunchOptions& options_;
    std::optional<zq::ScreenScript> script_;
    std::unique_ptr<zq::GameScreens> screens_;
    int readyFrames_ = 0;
    int startedOn_ = 0;
    bool lostGame_ = false;
    std::optional<int> exitCode_;
    std::shared_ptr<void> gameEnd_;
};

// The picture caches every Game shares; the renderer draws through them.
std::shared_ptr<eng::UiContext> makeUiContext(const eng::FileUtils& files) {
    auto ui = std::make_shared<eng::UiContext>();
    ui->textures = std::make_shared<eng::TextureCache>(files);
    ui->frames = std::make_shared<eng::SpriteFrameCache>(files, *ui->textures);
    ui->shaders = std::make_shared<eng::ShaderCache>();
    return ui;
}

// A request is out or waits to go, or a reply waits for its callback.
bool serverBusy(zq::GameHost& host) {
    zq::Game* game = host.game();
    zq::GameWiring* wiring = game ? game->wiring() : nullptr;
    return wiring && wiring->net().netRpc.awaitingServer();
}

// Before the last frame is captured or the run ends on a shown screen: frames at their real pace until the
// server has settled (the screen's requests answered and their replies handled), as a script's screenshot
// waits; bounded, with a log line when it gives up.
void settleServer(zq::GameHost& host, zq::Runtime& runtime, double interval) {
    double quiet = 0;
    double spent = 0;
    while (!gStop && quiet + 1e-9 < zq::ScreenScript::kServerQuietSeconds) {
        if (spent + 1e-9 >= zq::ScreenScript::kServerWaitLimit) {
            runtime.log.warn("client: the run ends after %d s with the server still busy",
                             static_cast<int>(zq::ScreenScript::kServerWaitLimit));
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
        host.frame(interval);
        spent += interval;
        quiet = serverBusy(host) ? 0 : quiet + interval;
        if (host.exitRequested()) return;
    }
}

#ifdef NDEBUG
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif

// Files: the writable folder, its patch folder ahead of the shipped resources, then the build's generated
// files (the message schema, the sample art).
void setUpFiles(eng::FileUtils& files, const zq::LaunchOptions& options, const std::string& writable) {
    files.setWritablePath(writable);
    files.setSearchPaths(
        zq::resSearchRoots(options.resDir.empty() ? ZQ_RES_DIR : options.resDir, ZQ_GEN_DIR));
    files.addSearchPath(writable + "/patch", true);
    if (options.fixtures) files.addSearchPath(std::string(zq::kFixtureSearchPath));
}

// A window when one is asked for (headless when none opens), else the offscreen renderer when a screenshot
// is asked for, by --screenshot or by the script. False when screenshots are asked for and cannot be
// written.
bool makeRenderer(const zq::LaunchOptions& options, bool scriptShots, eng::Director& director,
                  eng::FileUtils& files, const std::shared_ptr<eng::UiContext>& ui,
                  std::unique_ptr<eng::SdlRenderer>& renderer) {
    std::string error;
    if (!zq::isHeadless(options)) {
        eng::RendererSettings windowSettings;
        windowSettings.software = options.software;
        renderer = eng::SdlRenderer::create(director,
                                            eng::RenderServices{.files = &files, .ui = ui, .fonts = nullptr},
                                            windowSettings, eng::RenderMode::Window, &error);
        if (renderer && !renderer->openWindow(&error)) renderer.reset();
        if (!renderer) complain("no window (" + error + "); running headless");
    }
    if (!renderer && (!options.screenshot.empty() || scriptShots)) {
        renderer = eng::SdlRenderer::create(director,
                                            eng::RenderServices{.files = &files, .ui = ui, .fonts = nullptr},
                                            eng::RendererSettings{}, eng::RenderMode::Offscreen, &error);
        if (!renderer) {
            complain("cannot write screenshots: " + error);
            return false;
        }
    }
    if (renderer) {
        renderer->installTextMetrics();
        ui->metrics = renderer->textMetrics();
    }
    return true;
}

void logThroughRuntime(eng::SdlRenderer& renderer, zq::Runtime& runtime, bool window) {
    renderer.setLog([&runtime](std::string_view line) { runtime.log.info("%s", std::string(line)); });
    renderer.setFrameStatsLog(
        [&runtime](std::string_view line) { runtime.log.debug("client: %s", std::string(line)); });
    if (window) runtime.log.info("client: %s", renderer.describeDrawing());
}

// The desktop road's account and server (--server). The server directory beside the hosted server list
// names each game server's port, so the login dials the server the account chose; without one every server
// is dialled on --server's port.
eng::DesktopNativeBridge::Config desktopBridge(const zq::LaunchOptions& options, zq::Runtime& runtime) {
    std::map<int64_t, int> serverPorts;
    if (!options.serverHost.empty()) {
        serverPorts = zq::fetchServerDirectory(
            zq::ServerDirectoryFetch{.host = options.resourceHost,
                                     .caFile = options.caFile,
                                     .timeout = std::chrono::milliseconds(5000),
                                     .log = {[&runtime](zq::LogHook::Level, std::string_view line) {
                                         runtime.log.info("%s", std::string(line));
                                     }}});
    }
    return eng::DesktopNativeBridge::Config{
        .accountId = options.account,
        .loginKey = options.loginKey,
        .serverIp = options.serverHost.empty() ? std::string("127.0.0.1") : options.serverHost,
        .serverPort = options.serverPort,
        .serverPorts = std::move(serverPorts),
    };
}

zq::GameHost::Wiring clientWiring(const zq::LaunchOptions& options,
                                  const std::optional<zq::ScreenScript>& script,
                                  const std::shared_ptr<eng::UiContext>& ui) {
    zq::GameHost::Wiring wiring = zq::gameWiring(zq::WiringOptions{.frames = ui->frames});
    // Scripts drive screens, --open shows a screen as it stands, and the monkey's random taps would rarely
    // find the one target a forced step lets through: the tutorial and the stories a fresh player meets stay
    // off, unless the script plays them.
    const bool tutorialOff =
        options.fixtures || !options.open.empty() || options.monkey || (script && !script->playsTutorial());
    if (options.fixtures || tutorialOff) {
        wiring = [base = std::move(wiring), fixtures = options.fixtures, tutorialOff](zq::Game& game) {
            base(game);
            if (fixtures) zq::registerFixturePanels(game.popInfo, game.panels);
            if (!tutorialOff) return;
            game.guideLines.isOpenGuide = false;
            game.guideLines.story = {};
        };
    }
    return wiring;
}

// --script: its log lines go to the client's log, its screenshots through the offscreen renderer.
void playScript(ScreenRun& screens, zq::ScreenScript script, zq::Runtime& runtime, eng::SdlRenderer* renderer,
                bool scriptShots) {
    script.setLog([&runtime](const std::string& line) { runtime.log.warn("client: %s", line); });
    if (scriptShots)
        script.setScreenshot([renderer](const std::string& path, std::string* why) {
            return renderer->renderOffscreen(path, why);
        });
    screens.play(std::move(script));
}

// --monkey.
std::unique_ptr<zq::Monkey> startMonkey(zq::GameHost& host, const zq::LaunchOptions& options) {
    if (!options.monkey) return nullptr;
    zq::Monkey::installCrashReport();
    return std::make_unique<zq::Monkey>(
        host, zq::MonkeyOptions{.seed = *options.monkey, .server = !options.serverHost.empty()});
}

// What the frames and the end of a run work on, made by runClient.
struct ClientRun {
    const zq::LaunchOptions& options;
    eng::Director& director;
    eng::SdlRenderer* renderer;
    bool window;
    eng::AudioEngine& audio;
    eng::DesktopNativeSupport& native;
    eng::KeyValueStore& settings;
    zq::Runtime& runtime;
    zq::GameHost& host;
    ScreenRun& screens;
    DesktopRoad& road;
    zq::Monkey* monkey;
};

// Without a window, the wait before the next frame.
void paceFrame(const ClientRun& run, double interval, std::chrono::steady_clock::time_point& next) {
    if (!run.options.fast) {
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(interval));
        std::this_thread::sleep_until(next);
    } else if (run.monkey && run.monkey->waitingForServer()) {
        // The monkey's waiting-panel limit is meant in the server's time: while it is up, frames go at their
        // real pace, so a slow server (a sanitizer build, a busy machine) is not taken for a stuck screen.
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
    } else if (run.screens.scriptWaitsForServer()) {
        // The script waits for the server's answers, which take real time: see ScreenScript.
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
    } else if (zq::Game* game = run.host.game();
               game && game->wiring() && game->wiring()->net().netRpc.awaitingServer()) {
        // A request is out and its answer takes real time: frames go at their real pace meanwhile, so a
        // script's step bounded in frame time ("within") is not spent before the answer can come.
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
    } else if (run.road.running()) {
        // Frames cost no real time here, but the server's answers do: give them a moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The frames, until a stop, --frames, the game's or the script's end or the monkey's failure; an exit code
// when the run ends here.
std::optional<int> runFrames(const ClientRun& run) {
    const zq::LaunchOptions& options = run.options;
    auto next = std::chrono::steady_clock::now();
    const std::string server = options.serverHost + ":" + std::to_string(options.serverPort);
    for (int frame = 0; !gStop && (!options.frames || frame < *options.frames); ++frame) {
        const double interval = run.director.getAnimationInterval();
        double dt = interval;
        if (run.window) {
            if (!run.renderer->pumpEvents()) break;
            if (!options.fast) dt = run.renderer->waitNextFrame();
        }
        run.host.frame(dt);
        run.audio.update();
        if (run.native.takeRestartRequest()) run.host.start();
        run.road.follow();
        run.screens.afterFrame(dt, run.road.arrived());
        if (run.monkey) run.monkey->afterFrame(dt, run.road.arrived());
        if (run.window) run.renderer->present();
        if (run.road.takeFailure()) {
            if (options.frames) {
                complain("could not enter the game on " + server + " (the log says why); exiting");
                run.settings.flush();
                return 1;
            }
            complain("could not enter the game on " + server + "; running on without a server");
        }
        if (run.host.exitRequested() || run.director.isEndRequested() || run.screens.exitCode()) break;
        if (run.monkey && run.monkey->failed()) break;
        if (run.window) continue;
        paceFrame(run, interval, next);
    }
    return std::nullopt;
}

// --monkey's end: its summary, then 1 when it failed or took no step.
std::optional<int> monkeyResult(const zq::Monkey& monkey) {
    std::printf("%s\n", monkey.summary().c_str());
    if (monkey.failed()) {
        complain("monkey: " + monkey.failure());
        return 1;
    }
    if (monkey.steps() == 0) {
        complain("the monkey took no step within the frames run");
        return 1;
    }
    return std::nullopt;
}

// After the frames: the screenshot of --screenshot, the monkey's and the script's results.
int endRun(const ClientRun& run) {
    const zq::LaunchOptions& options = run.options;
    if (options.frames && run.road.running()) {
        run.settings.flush();
        complain("the desktop login did not complete within " + std::to_string(*options.frames) + " frames");
        return 1;
    }
    const bool screenshotAsked = !options.screenshot.empty();
    // Frames stepped faster than real time outrun the server: the screen shown last is captured, or left,
    // once its requests are answered.
    if ((screenshotAsked || run.screens.wanted()) && run.screens.exitCode().value_or(0) == 0 &&
        !run.host.exitRequested())
        settleServer(run.host, run.runtime, run.director.getAnimationInterval());
    run.screens.logLayout(run.runtime);
    run.settings.flush();
    if (screenshotAsked) {
        std::string error;
        if (!run.renderer->renderOffscreen(options.screenshot, &error)) {
            complain("cannot write the screenshot " + options.screenshot + ": " + error);
            return 1;
        }
        run.screens.writeTexts(options.screenshot);
    }
    if (run.monkey)
        if (std::optional<int> failed = monkeyResult(*run.monkey)) return *failed;
    if (run.screens.scriptRunning()) {
        complain("the script " + options.script + " did not finish within the frames run");
        return 1;
    }
    return run.screens.exitCode().value_or(0);
}

// --list-panels: the names every Game registers, one a line, for tools that open each panel in turn; after a
// tab, "route" when the router has a route of that name ending on it, "page" when that route switches the
// bottom bar to it (a page is reached through the bar, which then lights its tab). They are read off a
// Game that is built and never started: nothing connects, loads the design tables, opens a window or draws.
// Its log goes to the error stream, so the standard output holds the names alone.
int listPanels(const zq::LaunchOptions& options, eng::FileUtils& files, eng::KeyValueStore& settings,
               eng::Director& director, eng::DesktopNativeSupport& native) {
    zq::SilentAudioEngine audio;
    zq::Runtime runtime(settings, zq::RuntimeOptions{
                                      .release = native.IsRelease(),
                                      .console = {.line =
                                                      [](std::string_view line) {
                                                          std::fprintf(stderr, "%.*s\n",
                                                                       static_cast<int>(line.size()),
                                                                       line.data());
                                                      }},
                                  });
    zq::Game game(zq::HostServices{
        .runtime = runtime, .director = director, .files = files, .audio = audio, .native = native});
    if (options.fixtures) zq::registerFixturePanels(game.popInfo, game.panels);
    for (const std::string& name : game.panels.names()) {
        // A panel whose feature fetches its data first is reached through its route: opened bare, it shows
        // whatever the store held before.
        const zq::RouteRow* row = game.router.findRoute(name);
        const bool routed = row && row->panel == name;
        std::printf("%s%s\n", name.c_str(), !routed ? "" : row->bottomPage != 0 ? "\tpage" : "\troute");
    }
    return 0;
}

// Sets up the desktop host and its first Game, then runs the frames. The order of the parts is the order
// they are made and, backwards, torn down in.
int runClient(const zq::LaunchOptions& options) {
    const std::string writable = zq::writableDirectory(options);
    if (!eng::FileUtils::createDirectory(writable)) {
        std::fprintf(stderr, "client: cannot create the writable folder %s\n", writable.c_str());
        return 1;
    }
    eng::FileUtils files;
    setUpFiles(files, options, writable);

    std::string error;
    std::unique_ptr<eng::KeyValueStore> settings =
        eng::KeyValueStore::open(writable + "/UserDefault.sqlite", &error);
    if (!settings) {
        std::fprintf(stderr, "client: cannot open the settings store: %s\n", error.c_str());
        return 1;
    }

    eng::Director director;
    eng::DesktopNativeSupport native(files, kReleaseBuild);
    if (options.listPanels) return listPanels(options, files, *settings, director, native);
    eng::DesktopLogWindow logWindow(writable + "/error_log.txt", [](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    });

    // The script first: its screenshot steps need the offscreen renderer.
    std::optional<zq::ScreenScript> script;
    if (!options.script.empty()) {
        std::string why;
        script = readScript(options, &why);
        if (!script) {
            complain(why);
            return 2;
        }
    }
    const bool scriptShots = script && script->takesScreenshots();
    // The renderer comes before the Game, so every widget measures text with the font it is drawn with.
    std::shared_ptr<eng::UiContext> ui = makeUiContext(files);
    std::unique_ptr<eng::SdlRenderer> renderer;
    if (!makeRenderer(options, scriptShots, director, files, ui, renderer)) return 1;
    const bool window = renderer && renderer->hasWindow();

    std::unique_ptr<eng::AudioEngine> audio;
    if (window) audio = eng::SdlAudioEngine::open();
    if (!audio) audio = std::make_unique<zq::SilentAudioEngine>();
    audio->setFileUtils(&files);

    zq::Runtime runtime(*settings, zq::RuntimeOptions{
                                       .release = native.IsRelease(),
                                       .wallClock = [&director] { return director.getClock().wallSeconds(); },
                                       .logWindow = &logWindow,
                                   });
    if (options.logLevel) runtime.log.set_loglevel(*options.logLevel);
    if (renderer) logThroughRuntime(*renderer, runtime, window);

    eng::DesktopNativeBridge bridge(desktopBridge(options, runtime));
    zq::GameHost host(zq::HostServices{.runtime = runtime,
                                       .director = director,
                                       .files = files,
                                       .audio = *audio,
                                       .native = native,
                                       .bridge = &bridge,
                                       .ui = ui,
                                       .login = zq::LoginSettings{.resourceHost = options.resourceHost,
                                                                  .accountServiceUrl = {},
                                                                  .caFile = options.caFile,
                                                                  .allowPlainHttp = options.allowPlainHttp}},
                      clientWiring(options, script, ui));
    ScreenRun screens(host, options);
    if (script) playScript(screens, std::move(*script), runtime, renderer.get(), scriptShots);
    host.start();
    DesktopRoad road(host, options);
    road.follow();
    std::unique_ptr<zq::Monkey> monkey = startMonkey(host, options);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    const ClientRun run{options,   director, renderer.get(), window,  *audio, native,
                        *settings, runtime,  host,           screens, road,   monkey.get()};
    if (std::optional<int> code = runFrames(run)) return *code;
    return endRun(run);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    zq::CommandLineResult parsed = zq::parseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "client: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(zq::commandLineUsage("client").c_str(), stdout);
        return 0;
    }
    return runClient(parsed.options);
}
