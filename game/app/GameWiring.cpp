/*
 * Builds the network stack over one Game and joins the two in both directions. The constructor
 * loads the codec, creates the stack with this object as its login store, platform, recovery and
 * RPC host, then subscribes the Game's managers and features to the pushes, and last sets up the
 * reset timers and the crash sink. Requests leave through net_, while pushes come back through the
 * hooks and events of noticeApi. Login values travel through the Game's login fields, where
 * saveLogin puts them and loginValues reads them. The subscriptions refer to the push state inside
 * net_, so their handles in links_ have to go before it.
 */
#include "game/app/GameWiring.h"

#include "game/core/keys/CityKeys.h"
#include "game/friends/Mercenary.h"

#include <set>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NativeBridge.h"
#include "game/app/Game.h"
#include "game/arena/ArenaFeature.h"
#include "game/core/Language.h"
#include "game/data/DataViews.h"
#include "game/friends/Mercenary.h"
#include "game/labyrinth/LabyrinthSeen.h"
#include "game/rules/GiftOps.h"
#include "game/rules/UnionRules.h"
#include "game/tasks/TaskRules.h"
#include "game/tutorial/GuideResume.h"
#include "game/union/UnionLeave.h"

namespace zq {

namespace {

// The device record of the native login answer, under the names the login request reads; nil before it.
Value deviceInfoOf(const std::optional<DeviceRecord>& device) {
    // An empty record would look like a device with no fields, so a missing device is passed on as
    // nil instead.
    if (!device) return Value();
    return Value::record({{"country", Value(device->country)},
                          {"app_version", Value(device->app_version)},
                          {"carrier", Value(device->carrier)},
                          {"deviceType", Value(device->deviceType)},
                          {"device_id", Value(device->device_id)},
                          {"language", Value(device->language)},
                          {"os_version", Value(device->os_version)},
                          {"platform", Value(device->platform)},
                          {"resolution", Value(device->resolution)}});
}

// The distinct progress categories of a task table, in key order of first appearance.
template <class Table>
std::vector<int64_t> categoriesOf(const Table& table) {
    // The set only tests for repeats and the vector keeps the order: rows of Type 2, 1, 2 give {2,
    // 1}, and an empty table gives an empty list.
    std::vector<int64_t> out;
    std::set<int64_t> seen;
    for (const auto& row : table)
        if (seen.insert(row.Type).second) out.push_back(row.Type);
    return out;
}

// Keeps "no number stored" apart from a stored 0, which comes back as 0.
std::optional<int64_t> intOf(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    return v.asInt();
}

// What the chat manager asks of the game: the player and its union from the store and the push state,
// the tickers' redraw, the shared callback table and the log.
class GameChatHooks final : public ChatHooksIn {
public:
    // Holds plain references, so both the Game and the push state must outlive the connection this
    // object is given to.
    GameChatHooks(Game& game, PushState& state) : game_(game), state_(state) {}
    int64_t myUserId() const override { return getUserId(game_.data); }
    bool inUnion() const override { return isJoinUnion(game_.data); }
    Value unionMembers() const override { return state_.myAlly.members; }
    void redrawTickers() const override { game_.runtime.otherHandler.call(keys::city_main_showMsg); }
    void callKey(std::string_view key, const Value& arg) const override {
        game_.runtime.otherHandler.call(key, arg);
    }
    // The line is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    void log(const std::string& line) const override { game_.runtime.log.info("%s", line.c_str()); }

private:
    Game& game_;
    PushState& state_;
};

// The chat and mail managers: their requests and their callbacks, connected for as long as the returned
// handles live (the chat feature subscribes them to the pushes).
void wireChat(Game& game, PushState& state, std::vector<OwnerHandle>& links) {
    Runtime& rt = game.runtime;
    // Captures the runtime by reference, so it may be called only while the Game lives; the
    // handles pushed below bound that time.
    auto callKey = [&rt](std::string_view key, const Value& arg) { rt.otherHandler.call(key, arg); };
    links.push_back(game.mailMgr.connect(&game.apis, callKey));
    links.push_back(game.chatMgr.connect(&game.apis, std::make_shared<GameChatHooks>(game, state)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// UserDefaultSettings
// ---------------------------------------------------------------------------------------------------------

std::string UserDefaultSettings::getStringForKey(std::string_view key, std::string_view defaultValue) {
    return settings_.getStringForKey(key, defaultValue);
}

int64_t UserDefaultSettings::getIntegerForKey(std::string_view key, int64_t defaultValue) {
    return settings_.getIntegerForKey(key, defaultValue);
}

void UserDefaultSettings::setStringForKey(std::string_view key, std::string_view value) {
    settings_.setStringForKey(key, value);
}

// Nothing is buffered in this class, so the flush acts on the AppUserDefault that the setters
// above write to.
void UserDefaultSettings::flush() {
    settings_.flush();
}

// ---------------------------------------------------------------------------------------------------------
// GameWiring
// ---------------------------------------------------------------------------------------------------------

GameWiring::GameWiring(Game& game, WiringOptions options)
    : game_(game),
      options_(std::move(options)),
      clock_(game.host.director.getClock(), game.serverClock),
      userSettings_(game.runtime.userDefault),
      newHeroes_(userSettings_),
      pb_(game.runtime.log.hook()) {
    Runtime& rt = game.runtime;
    eng::Scheduler& scheduler = game.host.director.getScheduler();
    // Has to run before the stack is described: codec_ is dereferenced just below, and loadCodec
    // sets it even when the schema files fail to load.
    loadCodec();

    NetStackDeps d{
        .codec = *codec_, .scheduler = scheduler, .clock = clock_, .ui = game.netUi, .cfg = game.cfgMgr};
    d.lookup = &game.text;
    d.store = [&game](uint32_t id, std::string_view name, const Value& body) {
        game.dataIndex.storeMessage(id, name, body);
    };
    d.handles = HandleIds{.get = [&game] { return game.handles.get(); },
                          .del = [&game](int id) { game.handles.del(id); }};
    // The four interfaces are private bases, so these conversions work only inside the class. The
    // stack receives the pointers while the constructor is still running, before special_ and
    // crashSink_ are set.
    d.loginStore = this;
    d.platform = this;
    d.recovery = this;
    d.rpcHost = this;
    d.names.item = [&game](int64_t id) -> std::optional<std::string> {
        const conf::t_kd_cfg_props_row* row = game.cfgMgr.get_t_kd_cfg_props_by(id);
        // An unknown item id and a row with Name 0 both give no name, so text id 0 is never looked
        // up.
        if (!row || row->Name == 0) return std::nullopt;
        return game.text.lan(row->Name);
    };
    d.log = rt.log.hook();
    net_ = std::make_unique<NetStack>(std::move(d));

    // The push context lives inside the stack, so it can be filled only once net_ exists.
    PushContext& push = net_->noticeApi.context();
    push.otherHandler = &rt.otherHandler;
    push.cfg = &game.cfgMgr;
    push.text = &game.text;
    push.store.setType = [&game](std::string_view field, std::string_view index, const Value& value) {
        game.data.setType(field, KeyRef(index), value);
    };
    push.screens.toast = [&game](const std::string& text, int type) { game.netUi.showToast(text, type); };
    push.screens.openPanel = [&game](std::string_view panel, const Value& params) {
        game.pnlMgr.open(panel, params);
    };
    wireChat(game, net_->noticeApi.state(), links_);
    PushEvents& events = push.events;
    PushState& state = net_->noticeApi.state();
    // Each feature adds its subscriptions to the same links_, so they end together with the chat,
    // mail and own ones.
    for (const PushHookSetup& setup : game.features().pushHooks) setup(events, state, links_);
    // What the Game's own managers and the shared rules do with the pushes.
    links_.push_back(
        events.kingdomBondsChanged.subscribe([&state, &rt](const Value& list, std::string_view mode) {
            // The list in the push state is updated first, then the refresh handler is called, so
            // a redraw that reads the state finds the new list.
            updateInfoKingdomPlus(state.NtfKingdomPlus, list, mode, true);
            rt.otherHandler.call(keys::campBuild_refreshFetterUI);
        }));
    links_.push_back(events.taskTargetReached.subscribe([&game](TaskType kind, const Value& progress) {
        showTaskDailyOrWeeklyUpdateTips(game.rules, kind, progress, [&game](const std::string& text) {
            game.tipsMgr.open(text, TipsTypeTop);
        });
    }));
    links_.push_back(events.topupDelivered.subscribe([&game] { game.purchase.onTopup(); }));
    links_.push_back(events.dropsGranted.subscribe([&game](const Value& drops, int mode) {
        // The shared rule decides which panel to show for the drops; it gets only a way to open
        // one and does not need the panel manager itself.
        showCommenGetByInfoDrop([&game](std::string_view panel,
                                        PanelParams params) { game.pnlMgr.open(panel, std::move(params)); },
                                drops, mode);
    }));

    special_ = std::make_unique<specialHandlerMgr>(
        game.dataIndex, scheduler,
        ResetTimerHooks{
            .serverTime = [&game] { return game.getServerTime(); },
            .taskCategories =
                [&game](std::string_view timer) {
                    // The tables are read when the timer asks, not when it is set up. A daily
                    // table with Types 1, 1, 3 answers {1, 3}.
                    if (timer == "taskDaily") return categoriesOf(game.cfgMgr.t_kd_cfg_daily_task());
                    if (timer == "taskWeekly") return categoriesOf(game.cfgMgr.t_kd_cfg_weekly_task());
                    // Any other timer name has no task categories, which is an empty list and not
                    // an error.
                    return std::vector<int64_t>{};
                },
        });

    // Set last because the sink sends through net_. An error reported earlier in this constructor,
    // such as a codec that failed to load, comes before this sink is in place.
    crashSink_ = rt.errors.setReportSink([this](Value request, std::function<void()> answered) {
        sendCrashReport(std::move(request), std::move(answered));
    });
}

// The Game outlives this object for a moment; the members' order drops the report path, then the managers'
// connections, then the rest, so nothing the Game still runs reaches in here.
GameWiring::~GameWiring() = default;

void GameWiring::netRpcInit() {
    net_->netRpc.Init();
}

void GameWiring::netRpcClearAll() {
    net_->netRpc.ClearAll();
}

void GameWiring::netRpcClose() {
    net_->netRpc.Close();
}

void GameWiring::chatClearAll() {
    game_.chatMgr.ClearAllForChat();
    game_.mailMgr.clear();
}

void GameWiring::clearUnionData() {
    // The qualification is needed: inside the class the bare name finds this member, which takes
    // no arguments and hides the free function.
    zq::clearUnionData(game_.data, game_.chatMgr, net_->noticeApi.state().myAlly, game_.unionMgr);
    game_.unionMgr.reminds = {};
}

void GameWiring::specialHandlerClear() {
    special_->clear();
}

void GameWiring::removeSpriteFrames(std::string_view sheet) {
    // The cache is optional; without one this step and the next do nothing.
    if (options_.frames) options_.frames->removeSpriteFramesFromFile(sheet);
}

void GameWiring::releaseUnusedSpriteFrames() {
    if (options_.frames) options_.frames->removeUnusedSpriteFrames();
}

void GameWiring::loadCodec() {
    Runtime& rt = game_.runtime;
    const eng::FileUtils& files = game_.host.files;
    const std::optional<std::string> schema = files.fullPathFor(kSchemaFile);
    const std::optional<std::string> idsPath = files.fullPathFor(kMsgIdsFile);
    // The schema comes first and the test stops early: with no path found, initFile is not called,
    // and after a failure here the id file is not loaded either.
    bool ok = schema && pb_.initFile(*schema);
    if (ok && idsPath) {
        if (Status loaded = ids_.loadFile(*idsPath); !loaded) {
            // The id file's own message is logged here, in addition to the general report at the
            // end of the method.
            rt.log.error("%s", loaded.error().message);
            ok = false;
        }
    } else {
        // Reached when the schema failed or when only the id file was not found; the second case
        // still has ok true at this point.
        ok = false;
    }
    // Built whatever the outcome, because the constructor needs a codec object for the stack;
    // codecReady_ tells whether it can be used.
    codec_ = std::make_unique<msgpack>(pb_, ids_, rt.log.hook());
    codecReady_ = ok;
    if (!ok) {
        rt.errors.trackback(std::string("the message schema could not be read (") + std::string(kSchemaFile) +
                                ", " + std::string(kMsgIdsFile) + "); no request can be sent",
                            "GameWiring");
    }
}

LoginValues GameWiring::loginValues() const {
    const LoginFields& f = game_.login;
    LoginValues v;
    // A field that does not hold a string leaves the member of v at its default, so nil login
    // fields are acceptable here.
    if (f.serverip.isString()) v.serverip = f.serverip.str();
    v.server_port = static_cast<int>(f.server_port.asInt(0));
    v.server_id = intOf(f.server_id);
    v.account_id = intOf(f.account_id);
    if (f.login_key.isString()) v.login_key = f.login_key.str();
    if (f.googlefcm.isString()) v.googlefcm = f.googlefcm.str();
    return v;
}

void GameWiring::saveLogin(const LoginValues& v) {
    LoginFields& f = game_.login;
    f.serverip = Value(v.serverip);
    f.server_port = Value(static_cast<int64_t>(v.server_port));
    // A missing id is stored as nil so that loginValues reads it back as missing: 7 returns as 7
    // and nullopt as nullopt, never as 0. The account id and googlefcm follow the same rule.
    f.server_id = v.server_id ? Value(*v.server_id) : Value();
    f.account_id = v.account_id ? Value(*v.account_id) : Value();
    f.login_key = Value(v.login_key);
    f.googlefcm = v.googlefcm ? Value(*v.googlefcm) : Value();
}

void GameWiring::startDesktopLogin(DesktopLogin::Args args, DesktopLogin::Done done) {
    // The old road is destroyed before the new one is built. The assignment alone would construct
    // the new one first, leaving both alive for a moment over the same netRpc and loginApi.
    desktop_.reset();
    desktop_ = std::make_unique<DesktopLogin>(
        net_->netRpc, net_->loginApi, [this](const LoginValues& v) { saveLogin(v); },
        game_.runtime.log.hook());
    // As the login screen does once the reply is stored: the tutorial resumes at its rows' resume steps.
    desktop_->start(std::move(args), [this, done = std::move(done)](bool ok, const Value& reply) {
        // Runs before the caller's callback, so the caller already finds the guide data reset. A
        // failed login skips it but is still reported through done.
        if (ok) restartGameGuideData(game_.cfgMgr, game_.data);
        if (done) done(ok, reply);
    });
}

// ---- LoginStore ---------------------------------------------------------------------------------------

int64_t GameWiring::getUserId() const {
    return zq::getUserId(game_.data);
}

std::optional<double> GameWiring::serverNow() const {
    // Peeks at the stored value and gives nothing until a number is there, so a caller can tell
    // "no server time yet" from time 0.
    const Value* now = game_.data.peek("server_time", "now");
    if (!now || !now->isNumber()) return std::nullopt;
    return now->asNumber();
}

void GameWiring::setUser(std::string_view name, Value value) {
    game_.data.set("user", name, std::move(value));
}

// ---- LoginPlatform ------------------------------------------------------------------------------------

bool GameWiring::isAndroid() const {
    return game_.runtime.platform() == TargetPlatform::Android;
}

std::optional<int> GameWiring::platformLogin() const {
    return game_.app.platformLogin;
}

Value GameWiring::deviceInfo() const {
    return deviceInfoOf(game_.runtime.InfoDevice);
}

int GameWiring::deviceLanguage() const {
    // Without a native bridge the language counts as "en".
    return deviceLanguageCode(game_.host.bridge ? game_.host.bridge->getLanguage() : std::string("en"));
}

// A start-up funnel event goes to the native analytics once per installation (the facade's rule).
void GameWiring::recordEvent(const std::string& key) {
    game_.platform.recordEvent(key);
}

// ---- RecoveryHost -------------------------------------------------------------------------------------

void GameWiring::backToLogin() {
    game_.app.restartSoft();
}

void GameWiring::afterReconnect() {
    // The guide rows are reset first, then the chat manager is created anew before its fetch
    // starts. The arena query comes last and is told whether the arena is unlocked for this
    // player.
    restartGameGuideData(game_.cfgMgr, game_.data);
    game_.chatMgr.Create(game_.runtime.userDefault);
    game_.chatMgr.startFetch(game_.app.getChatLan());
    requeryArenaAfterReconnect(game_.apis, game_.data,
                               game_.funcs.isUnlock_FuncType(num(FuncType::FuncType_Arena)));
}

void GameWiring::afterSilentLogin() {
    // Only the guide rows are reset on this path; unlike afterReconnect, it leaves chat and arena
    // as they are.
    restartGameGuideData(game_.cfgMgr, game_.data);
}

// ---- NetRpcHost ---------------------------------------------------------------------------------------

uint32_t GameWiring::headerUid() const {
    // The header field has 32 bits, so the low 32 bits of the stored id go into it.
    return static_cast<uint32_t>(getUserId());
}

void GameWiring::reportError(const std::string& line) {
    game_.runtime.errors.trackback(line, "netRpc");
}

void GameWiring::sendCrashReport(Value request, std::function<void()> answered) {
    // The tags travel inside the request record, so both must be set before it is moved into the
    // call below.
    request.set(msgpack::kEncTypeTag, Value("pb"));
    request.set(msgpack::kMsgTypeTag, Value(kCrashLogRequest));
    net_->req.CallRpc(
        "zq", std::string(kCrashLogRequest),
        [answered = std::move(answered)](const RpcRet&, const Value&) {
            // The result and the body of the reply are ignored: any answer counts as answered,
            // even one with an error result.
            if (answered) answered();
        },
        std::move(request));
}

// ---------------------------------------------------------------------------------------------------------
// gameWiring
// ---------------------------------------------------------------------------------------------------------

GameHost::Wiring gameWiring(WiringOptions options) {
    // The options are copied for each Game and not moved out, since this function may run again
    // for the next one; all the copies share the same frame cache.
    return [options = std::move(options)](Game& game) {
        game.setWiring(std::make_unique<GameWiring>(game, options));
    };
}

}  // namespace zq
