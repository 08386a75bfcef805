#include "game/app/Monkey.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollView2D.h"
#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/app/GameHost.h"
#include "game/app/GameNetUi.h"
#include "game/app/GameScreens.h"
#include "game/city/CityBg.h"
#include "game/city/CityBuild.h"
#include "game/ui/ScreenBars.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace zq {

// ---------------------------------------------------------------------------------------------------------
// The crash report: the step under way, kept where a signal handler may read it
// ---------------------------------------------------------------------------------------------------------

namespace {

volatile std::sig_atomic_t gCrashReportInstalled = 0;
char gStep[512] = "before the first step";
volatile std::sig_atomic_t gStepLength = static_cast<std::sig_atomic_t>(std::strlen(gStep));
volatile std::sig_atomic_t gCrashReported = 0;

struct FatalSignal {
    int number;
    const char* name;
    struct sigaction previous;
};
FatalSignal gFatal[] = {{SIGSEGV, "SIGSEGV", {}},
                        {SIGBUS, "SIGBUS", {}},
                        {SIGFPE, "SIGFPE", {}},
                        {SIGILL, "SIGILL", {}},
                        {SIGABRT, "SIGABRT", {}}};

void writeOut(const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}
void writeOut(const char* text) {
    writeOut(text, std::strlen(text));
}

// Only what is safe in a signal handler: write(2) of text prepared beforehand.
void reportCrash(const char* what) {
    if (!gCrashReportInstalled || gCrashReported) return;
    gCrashReported = 1;
    writeOut("\nmonkey: ");
    writeOut(what);
    writeOut(" during ");
    writeOut(gStep, static_cast<size_t>(gStepLength));
    writeOut("\n");
}

void onFatalSignal(int number) {
    for (FatalSignal& s : gFatal) {
        if (s.number != number) continue;
        reportCrash(s.name);
        // Returning re-runs the faulting instruction (abort raises again) under the handler that was there
        // before: the default one, or a sanitizer's, which then prints its own report.
        sigaction(number, &s.previous, nullptr);
        return;
    }
}

#if defined(__SANITIZE_ADDRESS__)
void onSanitizerDeath() {
    reportCrash("a sanitizer report");
}
#endif

void setCrashStep(const std::string& line) {
    const size_t n = std::min(line.size(), sizeof(gStep) - 1);
    gStepLength = 0;
    std::memcpy(gStep, line.data(), n);
    gStep[n] = '\0';
    gStepLength = static_cast<std::sig_atomic_t>(n);
}

// ---------------------------------------------------------------------------------------------------------
// What a step may touch
// ---------------------------------------------------------------------------------------------------------

struct Touchable {
    eng::Node* node;
    std::string path;
    std::optional<eng::Vec2> at = {};  // where to tap, when not the node's centre
    std::string key = {};              // its novelty key, when not its path's
    bool hold = false;                 // only a finger that stays down does anything there
};

// The layout name of a skill cell: the screens that show skills answer a finger held on one (the skill's
// tip while it stays down) through a touch layer of their own, so the cell takes no touches itself and a
// tap opens and closes the tip in one frame.
constexpr std::string_view kSkillCell = "pnlSkillItem";

std::string childName(const eng::Node& child, size_t index) {
    return child.getName().empty() ? "#" + std::to_string(index) : child.getName();
}

bool onScreen(eng::Vec2 p, eng::Size screen) {
    return p.x >= 0 && p.y >= 0 && p.x <= screen.width && p.y <= screen.height;
}

// The visible widgets under `node` that take touches, and the visible scroll and table views, in tree
// order with their paths from `node`.
void collect(const eng::Node& node, const std::string& path, eng::Size screen, std::vector<Touchable>& taps,
             std::vector<Touchable>& scrolls) {
    const auto& children = node.getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        eng::Node* child = children[i].get();
        if (!child->isVisible()) continue;
        const std::string childPath = (path.empty() ? "" : path + "/") + childName(*child, i);
        const bool shown = onScreen(ScreenDriver::centreOf(*child), screen);
        if (auto* w = dynamic_cast<eng::Widget*>(child); w && shown && w->isTouchEnabled() && w->isEnabled())
            taps.push_back({child, childPath});
        else if (shown && child->getName() == kSkillCell)
            taps.push_back({child, childPath, {}, {}, true});
        if (shown && (dynamic_cast<eng::ScrollView*>(child) || dynamic_cast<eng::ScrollView2D*>(child)))
            scrolls.push_back({child, childPath});
        collect(*child, childPath, screen, taps, scrolls);
    }
}

// The novelty key of a child path: the cells of a list ("#3") count as one, and so do children named by a
// row id (four digits or more, the stage nodes of a map), or a long list would hold the monkey for good.
std::string noveltyPath(const std::string& path) {
    auto digit = [&](size_t i) { return i < path.size() && path[i] >= '0' && path[i] <= '9'; };
    std::string key;
    for (size_t i = 0; i < path.size();) {
        size_t end = i;
        while (digit(end)) ++end;
        if (end > i && i > 0 && path[i - 1] == '#') {
            i = end;
        } else if (end - i >= 4) {
            key += '#';
            i = end;
        } else if (end > i) {
            key.append(path, i, end - i);
            i = end;
        } else {
            key += path[i++];
        }
    }
    return key;
}

// The city's buildings under the scene's `node` (the map stands in the scene, under the city pages).
void collectBuildings(const eng::Node& node, const std::string& path, eng::Size screen,
                      std::vector<Touchable>& taps, std::vector<Touchable>& scrolls) {
    const auto& children = node.getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        eng::Node* child = children[i].get();
        if (!child->isVisible()) continue;
        const std::string childPath = (path.empty() ? "" : path + "/") + childName(*child, i);
        if (auto* building = dynamic_cast<BuildCity*>(child)) {
            if (const std::optional<eng::Vec2> at = building->tapPoint(); at && onScreen(*at, screen))
                taps.push_back({child, childPath, at, fmt::format("building {}", building->pos())});
            continue;
        }
        // The map's own scroll view brings the other buildings in.
        if (onScreen(ScreenDriver::centreOf(*child), screen) &&
            (dynamic_cast<eng::ScrollView*>(child) || dynamic_cast<eng::ScrollView2D*>(child)))
            scrolls.push_back({child, childPath});
        collectBuildings(*child, childPath, screen, taps, scrolls);
    }
}

// FNV-1a over what a player sees of the shown panels: which are shown, which of their nodes are visible,
// the texts and where the lists stand. Animations that only move or fade nodes do not count.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void add(std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xff) * 1099511628211ull;
    }
    // Whole units, formatted rather than cast: a position gone to infinity or NaN must not be undefined
    // behaviour of the monkey's own.
    void add(float v) { add(fmt::format("{:.0f}", v)); }
};

void hashTree(const eng::Node& node, Fnv& f) {
    f.add(node.getName());
    if (auto* t = dynamic_cast<const eng::Text*>(&node)) f.add(t->getString());
    if (auto* b = dynamic_cast<const eng::Button*>(&node)) f.add(b->getTitleText());
    if (auto* e = dynamic_cast<const eng::EditBox*>(&node)) f.add(e->getText());
    if (auto* s = dynamic_cast<const eng::ScrollView*>(&node)) {
        f.add(s->getInnerContainerPosition().x);
        f.add(s->getInnerContainerPosition().y);
    }
    if (auto* s = dynamic_cast<const eng::ScrollView2D*>(&node)) {
        f.add(s->getContentOffset().x);
        f.add(s->getContentOffset().y);
    }
    for (const eng::NodePtr& child : node.getChildren())
        if (child->isVisible()) hashTree(*child, f);
    f.add("}");
}

}  // namespace

void Monkey::installCrashReport() {
    if (gCrashReportInstalled) return;
    gCrashReportInstalled = 1;
    for (FatalSignal& s : gFatal) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK;
        sigaction(s.number, &action, &s.previous);
    }
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

// ---------------------------------------------------------------------------------------------------------
// Monkey
// ---------------------------------------------------------------------------------------------------------

Monkey::Monkey(GameHost& host, MonkeyOptions options)
    : host_(host), options_(std::move(options)), state_(options_.seed) {
    host_.runtime().log.setObserver(
        [this](int level, std::string_view message) { onLogLine(level, message); });
}

Monkey::~Monkey() {
    host_.runtime().log.setObserver({});
}

void Monkey::onLogLine(int level, std::string_view message) {
    if (level == Log::LWARN) {
        ++warnLines_;
        return;
    }
    if (level < Log::LERROR) return;
    for (const KnownLogLine& known : options_.knownErrors) {
        if (message.find(known.contains) != std::string_view::npos) {
            ++knownErrorLines_;
            return;
        }
    }
    if (failed()) return;
    fail(fmt::format("an ERROR line was logged{}: {}", stepPanel_.empty() ? "" : " over " + stepPanel_,
                     message));
}

uint64_t Monkey::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float Monkey::between(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
}

void Monkey::afterFrame(double dt, bool ready) {
    if (failed()) return;
    Game* game = host_.game();
    if (screens_ && boundTo_ != host_.starts()) {
        // A full restart: the screens belonged to the Game that is gone.
        unbind();
        ++restarts_;
    }
    if (!game) return;
    if (!screens_) {
        if (!ready || ++readyFrames_ < kReadyFrames) {
            // Errors before the first step count too: the run is over the whole process.
            if (game->runtime.errors.errorsSeen() > errorsSeen_) watch(*game, 0);
            return;
        }
        bind(*game);
    }
    watch(*game, dt);
    if (failed()) return;
    if (drag_) return continueDrag(*game);
    ++sinceStep_;
    // While a server's answer is awaited the monkey waits too, as a player would: the steps then do not
    // depend on how fast the server answers, and a run replays from its seed.
    if (waitingForServer()) {
        awaited_ += dt;
        answered_ = true;
        return;
    }
    awaited_ = 0;
    // The frames are counted from the step, not from the answer; after an answer the monkey also lets what
    // moves on the shown panels come to rest (for a while: some things move for good). The screen the next
    // step finds then stands where it would after an answer of any speed.
    if (sinceStep_ <= settle_) return;
    if (answered_ && (sinceStep_ <= kAnswerFrames || (sinceStep_ <= kMovingFrames && moving(*game)))) return;
    if (failed()) return;
    if (step_ > 0) {
        const uint64_t now = signature(*game);
        unchanged_ = lastSignature_ == now ? unchanged_ + 1 : 0;
        lastSignature_ = now;
        if (unchanged_ >= kUnchangedLimit)
            return fail(fmt::format("{} steps in a row changed nothing on the screen", kUnchangedLimit));
    }
    step(*game);
}

void Monkey::bind(Game& game) {
    screens_ = std::make_unique<GameScreens>(game, [this](double s) { host_.frame(s); });
    boundTo_ = host_.starts();
    repliesRead_ = 0;
    lastSignature_.reset();
    unchanged_ = 0;
    for (const std::string& name : game.panels.names()) registered_.insert(name);
    game.runtime.log.info("monkey: playing from seed %s", std::to_string(options_.seed));
}

void Monkey::unbind() {
    requestsBefore_ += screens_->requests().size();
    for (const GameScreens::Reply& r : screens_->replies()) ++resultsBefore_[r.result];
    if (drag_) {
        // The director outlives the Game: lift the finger of an unfinished drag.
        if (Game* game = host_.game())
            game->host.director.getEventDispatcher().injectTouchCancelled(0, drag_->to);
        drag_.reset();
    }
    screens_.reset();
    readyFrames_ = 0;
    settle_ = 0;
    guard_ = mask_ = waiting_ = Held{};
}

std::string Monkey::describeCurrent() const {
    return fmt::format("step {} ({})", step_, current_);
}

void Monkey::fail(const std::string& reason) {
    failure_ = fmt::format("seed {}, {}: {}", options_.seed,
                           step_ == 0 ? std::string("before the first step") : describeCurrent(), reason);
}

void Monkey::watch(Game& game, double dt) {
    Runtime& runtime = game.runtime;
    if (runtime.errors.errorsSeen() > errorsSeen_) {
        errorsSeen_ = runtime.errors.errorsSeen();
        return fail("the error hook was given: " + runtime.errors.lastError());
    }
    if (!screens_) return;
    const std::vector<GameScreens::Reply>& replies = screens_->replies();
    for (; repliesRead_ < replies.size(); ++repliesRead_) {
        const GameScreens::Reply& r = replies[repliesRead_];
        const std::span<const KnownResult> known = monkeyKnownResults();
        if (std::any_of(known.begin(), known.end(),
                        [&](const KnownResult& k) { return k.request == r.name && k.result == r.result; }))
            continue;
        if (r.result == kNotHandled) return fail("the server does not handle " + r.name + " yet (result 2)");
        if (r.result == kBadBody)
            return fail("the server could not read the body of " + r.name + " (result 3)");
    }
    // Each held state names the step it began under: that step, not the one it outlasted, is at fault.
    auto held = [&](Held& h, bool now) {
        if (!now) {
            h.seconds = 0;
            return false;
        }
        if (h.seconds == 0) h.since = step_ == 0 ? std::string("before the first step") : describeCurrent();
        h.seconds += dt;
        return true;
    };
    if (held(guard_, runtime.returnKey.count() > 0) && guard_.seconds > kGuardLimit)
        return fail(fmt::format("the back-key guard counter has been held ({}) for more than {} s, since {}",
                                runtime.returnKey.count(), kGuardLimit, guard_.since));
    if (held(mask_, game.sceneMgr.maskCount() > 0) && mask_.seconds > kGuardLimit)
        return fail(fmt::format("the scene's touch mask has been up for more than {} s, since {}",
                                kGuardLimit, mask_.since));
    const bool waiting = options_.server && game.pnlMgr.isShow(GameNetUi::kWaitingPanel);
    if (held(waiting_, waiting) && waiting_.seconds > kWaitingLimit)
        return fail(fmt::format("the waiting panel has been shown for more than {} s, since {}",
                                kWaitingLimit, waiting_.since));
    for (const std::string& name : game.pnlMgr.shownNames()) opened_.insert(name);
}

bool Monkey::moving(Game& game) const {
    // An opening animation holds the back key and the scene's touches while it runs.
    if (game.runtime.returnKey.count() > 0 || game.sceneMgr.maskCount() > 0) return true;
    std::vector<const eng::Node*> open;
    for (const std::string& name : game.pnlMgr.shownNames())
        if (Panel* panel = game.pnlMgr.get(name)) open.push_back(&panel->node());
    while (!open.empty()) {
        const eng::Node* node = open.back();
        open.pop_back();
        if (node->getNumberOfRunningActions() > 0) return true;
        for (const eng::NodePtr& child : node->getChildren())
            if (child->isVisible()) open.push_back(child.get());
    }
    return false;
}

bool Monkey::waitingForServer() const {
    Game* game = host_.game();
    if (!options_.server || !game) return false;
    if (game->pnlMgr.isShow(GameNetUi::kWaitingPanel)) return true;
    // A request without the waiting panel is waited for too (a while): its answer changes the screen, and
    // the frame it lands on must not depend on the server's speed.
    return screens_ && screens_->replies().size() < screens_->requests().size() && awaited_ < kReplyWait;
}

Monkey::Target Monkey::topTarget(Game& game) const {
    if (Panel* top = game.pnlMgr.getTop()) return Target{top->name(), &top->node()};
    return Target{"scene:" + game.sceneMgr.getName(), game.sceneMgr.get()};
}

uint64_t Monkey::signature(Game& game) const {
    Fnv f;
    f.add(game.sceneMgr.getName());
    for (const std::string& name : game.pnlMgr.shownNames()) {
        f.add(name);
        if (Panel* panel = game.pnlMgr.get(name)) hashTree(panel->node(), f);
    }
    return f.h;
}

void Monkey::record(Game& game, const std::string& what) {
    current_ = what;
    const std::string line = fmt::format("step {}: {}", step_, what);
    setCrashStep(fmt::format("step {} of seed {}: {}", step_, options_.seed, what));
    game.runtime.log.debug("monkey: %s", line);
    if (options_.onStep) options_.onStep(line);
}

void Monkey::step(Game& game) {
    ++step_;
    eng::Director& director = game.host.director;
    eng::EventDispatcher& input = director.getEventDispatcher();
    const eng::Size screen = director.getWinSize();
    const Target target = topTarget(game);
    stepPanel_ = target.name;
    std::vector<Touchable> taps, scrolls;
    if (target.root) collect(*target.root, "", screen, taps, scrolls);
    const size_t ownTaps = taps.size();
    const size_t ownScrolls = scrolls.size();
    // Under a city page, not a popup, the map's buildings take taps too.
    const PanelRow* row = game.popInfo.find(target.name);
    if (eng::Node* scene = game.sceneMgr.get(); scene && scene != target.root && row && row->popupType() == 0)
        for (size_t i = 0; i < scene->getChildren().size(); ++i) {
            // The panels stand in the scene too: only the map is looked into.
            eng::Node* map = scene->getChildren()[i].get();
            if (dynamic_cast<CityBg*>(map) && map->isVisible())
                collectBuildings(*map, childName(*map, i), screen, taps, scrolls);
        }
    learnRoutes(game);
    const std::string sceneName = "scene:" + game.sceneMgr.getName();
    std::vector<std::string> tapKeys, scrollKeys;
    for (size_t i = 0; i < taps.size(); ++i) {
        const std::string& owner = i < ownTaps ? target.name : sceneName;
        tapKeys.push_back("tap " + owner + "/" +
                          (taps[i].key.empty() ? noveltyPath(taps[i].path) : taps[i].key));
    }
    for (size_t i = 0; i < scrolls.size(); ++i)
        scrollKeys.push_back("drag " + (i < ownScrolls ? target.name : sceneName) + "/" +
                             noveltyPath(scrolls[i].path));
    int untried = 0;
    for (const std::vector<std::string>* keys : {&tapKeys, &scrollKeys})
        for (const std::string& key : *keys) untried += tried_.count(key) == 0 ? 1 : 0;
    untriedOn_[target.name] = untried;
    keysOn_[target.name] = tapKeys;
    weighRoutes();
    // A panel whose taps lead on to widgets still untried is not left: the monkey goes down the route.
    const bool routeAhead = std::any_of(tapKeys.begin(), tapKeys.end(),
                                        [&](const std::string& key) { return routeValue(key) > 0; });
    // A panel the run has spent many steps on is left sooner, even with widgets untried: what lies beyond
    // it is newer.
    // The city pages are where the routes start: they are never left (the back key does nothing there).
    const bool page =
        std::find(bottomNameTable.begin(), bottomNameTable.end(), target.name) != bottomNameTable.end();
    const bool stayedLong = ++stepsOn_[target.name] > kStaySteps && !page;

    settle_ = 1 + below(6);
    sinceStep_ = 0;
    answered_ = false;
    const int roll = below(100);
    const bool novel = below(100) < kNoveltyShare;
    const bool leave = novel && !page && !routeAhead && (untried == 0 || stayedLong);
    auto pick = [&](const std::vector<std::string>& keys) {
        const size_t i =
            novel ? pickWeighted(keys) : static_cast<size_t>(below(static_cast<int>(keys.size())));
        ++tried_[keys[i]];
        return i;
    };
    if (leave && roll >= 30 && roll < 90) {
        record(game, "back key over " + target.name);
        input.injectKey(eng::KeyCode::Back, true);
        input.injectKey(eng::KeyCode::Back, false);
    } else if (roll < 55 && !taps.empty()) {
        const size_t i = pick(tapKeys);
        const Touchable& t = taps[i];
        const eng::Vec2 at = t.at ? *t.at : ScreenDriver::centreOf(*t.node);
        // Now and then the finger stays down a while: what a long press brings (tips shown while held,
        // a button that repeats) is reached too. A skill cell is always held.
        const int hold = below(kHoldOneIn) == 0 || t.hold ? 20 + below(60) : 0;
        const std::string owner = i < ownTaps ? target.name : sceneName;
        if (hold > 0)
            record(game, fmt::format("hold {}/{} at ({:.0f}, {:.0f}) for {} frames", owner, t.path, at.x,
                                     at.y, hold));
        else
            record(game, fmt::format("tap {}/{} at ({:.0f}, {:.0f})", owner, t.path, at.x, at.y));
        lastTap_ = tapKeys[i];
        const std::vector<std::string> shown = game.pnlMgr.shownNames();
        shownBefore_ = std::set<std::string>(shown.begin(), shown.end());
        if (hold > 0) {
            input.injectTouchBegan(0, at);
            drag_ = Drag{.from = at, .to = at, .frames = hold};
        } else {
            input.injectTap(at);
        }
    } else if (roll < 70 && !scrolls.empty()) {
        const size_t i = pick(scrollKeys);
        const Touchable& t = scrolls[i];
        const std::string& owner = i < ownScrolls ? target.name : sceneName;
        const eng::Vec2 centre = ScreenDriver::centreOf(*t.node);
        const bool fling = below(2) == 0;
        const float length = between(60, 420);
        const bool vertical = below(3) != 0;
        const float sign = below(2) == 0 ? -1.f : 1.f;
        const eng::Vec2 by = vertical ? eng::Vec2{0, sign * length} : eng::Vec2{sign * length, 0};
        Drag d{.from = centre, .to = {centre.x + by.x, centre.y + by.y}, .frames = fling ? 3 : 8 + below(8)};
        record(game, fmt::format("{} {}/{} from ({:.0f}, {:.0f}) by ({:.0f}, {:.0f}) in {} frames",
                                 fling ? "fling" : "drag", owner, t.path, d.from.x, d.from.y, by.x, by.y,
                                 d.frames));
        input.injectTouchBegan(0, d.from);
        drag_ = d;
    } else if (roll < 78) {
        record(game, "back key over " + target.name);
        input.injectKey(eng::KeyCode::Back, true);
        input.injectKey(eng::KeyCode::Back, false);
    } else if (roll < 90) {
        settle_ = 8 + below(30);
        record(game, fmt::format("wait {} frames over {}", settle_, target.name));
    } else {
        const eng::Vec2 at{between(0, screen.width), between(0, screen.height)};
        record(game, fmt::format("tap at ({:.0f}, {:.0f}) over {}", at.x, at.y, target.name));
        input.injectTap(at);
    }
}

void Monkey::learnRoutes(Game& game) {
    if (lastTap_.empty()) return;
    for (const std::string& name : game.pnlMgr.shownNames())
        if (!shownBefore_.count(name)) opens_[lastTap_].insert(name);
    lastTap_.clear();
}

void Monkey::weighRoutes() {
    // A panel with widgets untried (or never stepped over) is worth 1; one whose taps once opened such a
    // panel half of that, and so on kRouteDepth panels deep: the halving keeps the nearest route first.
    promise_.clear();
    for (const auto& [panel, left] : untriedOn_)
        if (left > 0) promise_[panel] = 1;
    for (const auto& [key, panels] : opens_)
        for (const std::string& panel : panels)
            if (!untriedOn_.count(panel)) promise_[panel] = 1;
    for (int depth = 1; depth < kRouteDepth; ++depth) {
        std::map<std::string, double> deeper = promise_;
        for (const auto& [panel, keys] : keysOn_) {
            double& best = deeper[panel];
            for (const std::string& key : keys) best = std::max(best, routeValue(key) / 2);
        }
        promise_ = std::move(deeper);
    }
}

double Monkey::routeValue(const std::string& key) const {
    double best = 0;
    if (const auto routes = opens_.find(key); routes != opens_.end())
        for (const std::string& panel : routes->second)
            if (const auto p = promise_.find(panel); p != promise_.end()) best = std::max(best, p->second);
    return best;
}

int Monkey::noveltyWeight(const std::string& key) const {
    constexpr int kUntried = 100;
    constexpr int kRouteToUntried = 30;  // a tap once led to a panel with widgets still untried
    const auto count = tried_.find(key);
    const int n = count == tried_.end() ? 0 : count->second;
    const int weight = std::max(1, kUntried / ((1 + n) * (1 + n)));
    return std::max(weight, static_cast<int>(kRouteToUntried * routeValue(key)));
}

size_t Monkey::pickWeighted(const std::vector<std::string>& keys) {
    std::vector<int> weights;
    uint64_t total = 0;
    for (const std::string& key : keys) {
        weights.push_back(noveltyWeight(key));
        total += static_cast<uint64_t>(weights.back());
    }
    uint64_t at = next() % total;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (at < static_cast<uint64_t>(weights[i])) return i;
        at -= static_cast<uint64_t>(weights[i]);
    }
    return weights.size() - 1;
}

void Monkey::continueDrag(Game& game) {
    Drag& d = *drag_;
    ++d.done;
    const float f = static_cast<float>(d.done) / static_cast<float>(d.frames);
    const eng::Vec2 at{d.from.x + (d.to.x - d.from.x) * f, d.from.y + (d.to.y - d.from.y) * f};
    eng::EventDispatcher& input = game.host.director.getEventDispatcher();
    // A long press holds still.
    if (d.from.x != d.to.x || d.from.y != d.to.y) input.injectTouchMoved(0, at);
    if (d.done < d.frames) return;
    input.injectTouchEnded(0, at);
    drag_.reset();
    sinceStep_ = 0;
}

std::string Monkey::summary() const {
    size_t requests = requestsBefore_;
    std::map<int64_t, size_t> results = resultsBefore_;
    if (screens_) {
        requests += screens_->requests().size();
        for (const GameScreens::Reply& r : screens_->replies()) ++results[r.result];
    }
    size_t reached = 0;
    for (const std::string& name : opened_) reached += registered_.count(name);
    std::string answered;
    for (const auto& [result, count] : results)
        answered += fmt::format("{}{} x{}", answered.empty() ? "" : ", ", result, count);
    const std::vector<std::string> missed = panelsNotReached();
    return fmt::format(
        "monkey: seed {}: {} steps; {} panels opened, {} of {} registered panels reached; {} requests sent, "
        "results {}{}; {} WARN lines, {} known ERROR lines; not reached: {}",
        options_.seed, step_, opened_.size(), reached, registered_.size(), requests,
        answered.empty() ? "none" : answered,
        restarts_ ? fmt::format("; {} full restarts", restarts_) : std::string(), warnLines_,
        knownErrorLines_, missed.empty() ? std::string("none") : fmt::format("{}", fmt::join(missed, " ")));
}

std::vector<std::string> Monkey::panelsNotReached() const {
    std::vector<std::string> missed;
    for (const std::string& name : registered_)
        if (!opened_.count(name)) missed.push_back(name);
    return missed;
}

}  // namespace zq

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer tree builds UndefinedBehaviorSanitizer in beside AddressSanitizer; its fatal reports end the
// process without the death callback, but the runtime calls this hook (its own definition is weak) as each
// report begins.
extern "C" void __ubsan_on_report() {
    zq::reportCrash("a sanitizer report");
}
#endif
