// The fight playback without a screen, on a virtual clock: the battle machine's road and refusals, loading
// and the entries, the speed setting, the action and round-end timing, the hand-off and the soft restart.
// A small double plays the battle screen's part (the load timer, the 4 s intro, goFight at once) and the
// cards record what they are asked to show, with the time.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Skeleton.h"
#include "engine/ui/SpecialNodes.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightSpines.h"
#include "game/battle/StageFight.h"
#include "game/core/OtherHandler.h"
#include "game/tutorial/TutorialService.h"
#include "unit/battle/BattleIds.h"
#include "unit/battle/BattleWorld.h"
#include "unit/battle/QuietBattleScreen.h"
#include "unit/data/ValueJson.h"
#include "unit/standin/FightFixture.h"

namespace zq {
namespace {

using test::kMe;

// The log that the timing tests read. Each line starts with the clock's time to two decimals, then
// a space and the event, so a test can match text and read the time from the same line. The clock
// pointer must be set before the first add.
struct Recorder {
    eng::Scheduler* clock = nullptr;
    std::vector<std::string> lines;
    // Holds the cards' and the screen's effect layers, whose skeletons the fixture steps with the clock.
    eng::NodePtr stage = eng::Node::create();
    void add(std::string line) { lines.push_back(fmt::format("{:.2f} {}", clock->now(), line)); }
    // Compares the whole line, time included, so a match fixes both what happened and the
    // hundredth of a second at which it did.
    bool has(std::string_view line) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == line; });
    }
    // Matches any part of a line, so a short number also finds longer ones: "hp -1" would count
    // "hp -10" too. Tests that need one exact number spell out the rest of the line.
    size_t count(std::string_view part) const {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

// Stands in for a real card: each display call becomes a line "party.position what" in the
// recorder. The waits it reports are fixed (0.5 s to enter, 0.4 s for setBuff, 0.6 s for
// showBuff), and the expected times of the tests are built from them.
class FakeCard final : public FighterCard {
public:
    FakeCard(Recorder& rec, const ReportHero& hero, int64_t party, bool boss)
        : FighterCard(hero, party, boss), rec_(rec) {
        for (auto* l : {&skill_, &attack_}) {
            *l = eng::Node::create();
            // Hanging the layers under the recorder's stage lets the fixture find and step the
            // skeletons that the manager puts on this card.
            rec_.stage->addChild(*l);
        }
    }
    ~FakeCard() override {
        // The stage outlives the card and shares ownership of the layers. Left there, the
        // skeletons of a finished playback would still be stepped during the next one.
        for (auto* l : {&skill_, &attack_}) (*l)->removeFromParent();
    }
    eng::Node* effectLayer(std::string_view name) const override {
        // A card has just these two layers here; any other name gives null.
        return name == "skill" ? skill_.get() : name == "attack" ? attack_.get() : nullptr;
    }
    void setUI() override { say("setUI"); }
    void Enter(std::function<void()> done) override {
        say("Enter");
        // The entry lasts 0.5 s at every playback speed. A last card entering at 5.00 therefore
        // lets round 1 begin at 5.50.
        rec_.clock->scheduleOnce([done](float) { done(); }, 0.5f);
    }
    void Release() override { say("Release"); }
    double setBuff(int64_t effect, int64_t piles) override {
        say(fmt::format("setBuff {} {}", effect, piles));
        // The returned seconds are the display's length. Where setBuff (0.4) and showBuff (0.6)
        // run together, the tests expect a wait of half the longer one, 0.3 s.
        return 0.4;
    }
    double showBuff(int64_t effect) override {
        say(fmt::format("showBuff {}", effect));
        return 0.6;
    }
    void showHpNumber(int64_t change, int64_t current, int style) override {
        say(fmt::format("hp {} {} {}", change, current, style));
    }
    void changeFury(int64_t fury) override { say(fmt::format("fury {}", fury)); }
    void Revive() override { say("Revive"); }
    void setRed(std::function<void()> done) override {
        say("setRed");
        // Calls back within the same call, so the red flash adds no time to the moments a test
        // measures.
        done();
    }
    void showMiss() override { say("miss"); }
    void showLeader() override { say("leader"); }
    void setBVisible(bool on) override { say(on ? "shown" : "hidden"); }

private:
    void say(std::string_view what) { rec_.add(fmt::format("{}.{} {}", _party, position(), what)); }
    Recorder& rec_;
    eng::NodePtr skill_, attack_;
};

// A tutorial that can hold the fight back once. With step7Due set, the first query for step 7 is
// taken over and its continuation is kept until the test runs it; other queries are declined, and
// the story checks continue at once.
struct ScriptedTutorial final : TutorialService {
    bool step7Due = false;
    std::function<void()> pendingEnd;
    int closed = 0;
    bool checkGuideLine(int64_t line, int64_t order, std::function<void()> end, bool) override {
        if (!step7Due || line != GUIDE_LINE_FIRST_BATTLE_1 || order != 7) return false;
        // Cleared before the answer, so a repeated query for the same step is declined and the
        // fight can go on.
        step7Due = false;
        // Nothing calls this continuation by itself: the playback stays where it is until the test
        // does.
        pendingEnd = std::move(end);
        return true;
    }
    void closeGuideTips() override { ++closed; }
    std::pair<int64_t, int64_t> getLastGuideLinePro() override { return {0, 0}; }
    void checkBlockStory(int64_t, std::function<void()> cb) override { cb(); }
    void checkBlockNodeStory(int64_t, std::function<void()> cb, int) override { cb(); }
    std::pair<bool, int64_t> isExistNewStoryByBlockNodeId(int64_t, int) override { return {false, 0}; }
};

ReportHero hero(int64_t gid, int64_t position) {
    return ReportHero{.gid = gid, .position = position, .level = 1, .ini_hp = 100, .max_hp = 100};
}

// hp_cur is 90 whatever the change is, since the numbers are shown as recorded and not added up. A
// default hit therefore logs as "hp -10 90 1", the last number being the style.
ReportTarget target(int64_t party, int64_t position, int64_t hp = -10, bool hit = true) {
    ReportTarget t;
    t.position = position;
    t.party = party;
    t.is_hit = hit;
    t.hp_chg = hp;
    t.hp_cur = 90;
    return t;
}

// One action with a single on_atk entry. kind goes into the record's action field: 1 is a normal
// attack, and the skill tests pass 4 or kReportActionSkill.
ReportAction attack(int64_t party, int64_t position, std::vector<ReportTarget> targets, int64_t kind = 1) {
    ReportAction a;
    a.position = position;
    a.party = party;
    a.action = kind;
    a.on_atk = {ReportEffect{.effect_id = 1, .target = std::move(targets)}};
    return a;
}

ReportRoundEnd roundEnd(int64_t party, int64_t position) {
    ReportRoundEnd e;
    e.party = party;
    e.position = position;
    return e;
}

ReportUser user(int64_t id, std::vector<ReportHero> heroes) {
    ReportUser u;
    u.user_id = id;
    u.user_name = "p" + std::to_string(id);
    u.hero = std::move(heroes);
    return u;
}

ReportParty party(int64_t side, ReportUser u) {
    ReportParty p;
    p.party = side;
    p.user = {std::move(u)};
    return p;
}

// Attacker (me) with heroes at 1 and 4, defender with one at 1; one attack a round.
BattleReport smallReport(int rounds, int64_t result = kReportAttackerWon) {
    BattleReport r;
    r.result = result;
    // The stage node of the fight: after a lost stage fight this 1101 is what the defeat setting
    // must hold.
    r.overview.para = {1101};
    r.party = {party(1, user(kMe, {hero(1001, 1), hero(1002, 4)})), party(2, user(7, {hero(2001, 1)}))};
    // Rounds are numbered from 1, and 0 rounds leaves the list empty. The hero at 4 has no action,
    // so its card shows up in entry and release lines alone.
    for (int i = 1; i <= rounds; ++i) {
        ReportRound round;
        round.round = i;
        round.action = {attack(1, 1, {target(2, 1)})};
        r.round.push_back(round);
    }
    return r;
}

// One animation of a test skeleton: its length in seconds and the times of its "hit" events. An
// empty list is an animation that never signals a strike.
struct Anim {
    const char* name;
    double duration;
    std::vector<double> hits;
};

// The labyrinth skills' skeletons with lengths of their own, so each wait shows which animation it follows.
const std::map<int64_t, std::vector<Anim>>& labyrinthSkeletons() {
    // Built once and then shared by every fixture, which writes these entries out as skeleton
    // files.
    static const std::map<int64_t, std::vector<Anim>> all = {
        {440006,
         {{"1", 0.5, {}}, {"2", 0.6, {}}, {"3", 0.5, {}}, {"4", 0.5, {}}, {"5", 0.6, {}}, {"6", 0.5, {}}}},
        {401131, {{"1000", 1.2, {0.3, 0.9}}}},
        {401128, {{"1000", 1.2, {0.3, 0.9}}}},
        {459002, {{"1002", 0.5, {}}}},
        {401130, {{"1000", 0.8, {}}, {"b1000", 0.8, {}}}},
        {401129, {{"1000", 0.8, {}}, {"1001", 0.5, {}}}},
        {401127, {{"1000", 0.4, {}}, {"1001", 0.5, {}}, {"1002", 0.6, {}}, {"1003", 0.6, {}}}},
        {440305, {{"1", 0.5, {}}}},
        // The staging's: an impact, a normal attack with its volley part, a 2 s skill, a wired skill.
        {440201, {{"1000", 0.4, {0.1}}, {"b1000", 0.4, {0.1}}}},
        {440150, {{"1000", 0.5, {0.2}}, {"1003", 0.6, {}}}},
        {441600, {{"1000", 2.0, {0.5, 1.0}}}},
        {445502, {{"1000", 1.5, {0.3, 0.6, 0.9}}}},
        {446600, {{"1000", 0.8, {0.4}}}},
        {446710, {{"1000", 0.7, {}}}},
    };
    return all;
}

// Spreads the slots so that a position names its place: defender 4 stands at (400, 920), attacker
// 4 at (400, 200).
eng::Vec2 slotPlace(int64_t party, int64_t pos) {
    return {100.f * static_cast<float>(pos), party == 1 ? 200.f : 920.f};
}

// Joins a real BattleManager to doubles for the game, the screen, the cards and the tutorial, on a
// clock the test steps by hand. start() opens the "battle" panel, whose double attaches the screen
// and drives the loading; from there run() moves everything, and the recorder, opened, logs and
// closes hold what a test compares. One fixture may play several reports in a row.
struct Playback : ::testing::Test {
    test::BattleWorld world;
    eng::Scheduler clock;
    Recorder rec{&clock, {}};
    // The process id and the test's name keep tests that run side by side from writing into, or
    // removing, each other's skeleton files.
    std::string spineDir = fmt::format("{}/battle_laby_{}_{}", ::testing::TempDir(), ::getpid(),
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The order of these three members matters: the cache reads through files and spines reads
    // through the cache, so each must be built after the one it uses and destroyed before it.
    eng::FileUtils files;
    eng::SkeletonCache skeletons{files};
    FightSpines spines{skeletons, LogHook{}};
    // The transparent std::less<> lets effectLayer look up a string_view without building a
    // string.
    std::map<std::string, eng::NodePtr, std::less<>> screenLayers;
    ScriptedTutorial tutorial;
    OtherHandler handlers;
    // Every panel opened, with its parameters, the "battle" panel included; resultScreens()
    // filters that one out.
    std::vector<std::pair<std::string, Value>> opened;
    std::vector<std::string> logs;
    int closes = 0;
    // The answer to every countersCamp query, whichever two camps are asked about.
    bool counters = false;
    std::unique_ptr<BattleManager> mgr;
    eng::ScheduleId loadTimer = 0;
    OwnerHandle closeKey;

    // The game's part: the panels opened (the screen double attaches as "battle" opens), the player, a
    // fixed clock and the camp counters; no pictures, no sounds.
    struct GameDouble final : BattleMgrHooks {
        explicit GameDouble(Playback& p) : p(p) {}
        void openPanel(std::string_view name, const Value& params) const override {
            // Noted before the screen opens. openScreen runs inside this call, so the manager is
            // already in LOAD when start() returns.
            p.opened.emplace_back(std::string(name), params);
            if (name == "battle") p.openScreen();
        }
        int64_t myUserId() const override { return kMe; }
        eng::NodePtr makePicture(std::string_view) const override { return nullptr; }
        int64_t nowSeconds() const override { return 1700000000; }
        void playSound(int64_t) const override {}
        bool countersCamp(int64_t, int64_t) const override { return p.counters; }
        Playback& p;
    } game{*this};

    // The battle screen's part: the 4 s intro, goFight at once, the round counter, the stage's layers and
    // slots 100 apart along x, the attackers at y 200, the defenders at y 920.
    struct ScreenDouble final : test::QuietBattleScreen {
        explicit ScreenDouble(Playback& p) : p(p) {}
        void startHero() override {
            p.rec.add("intro");
            // The 4 s are not scaled by the playback speed. When loading took longer, maybeEnter
            // does nothing here and the load timer sends ENTER later.
            p.clock.scheduleOnce(
                [&p = p](float) {
                    p.introDone = true;
                    p.maybeEnter();
                },
                4.0f);
        }
        void goFight() override { p.mgr->doLoadEvent("FIGHT"); }
        // This "round n" line marks the start of a round; runToFight looks for the first one, and
        // most expected times count from it.
        void setHui(int64_t r) override { p.rec.add(fmt::format("round {}", r)); }
        eng::Node* effectLayer(std::string_view name) const override {
            auto it = p.screenLayers.find(name);
            // An unknown layer name gives null instead of creating an entry.
            return it == p.screenLayers.end() ? nullptr : it->second.get();
        }
        std::optional<eng::Vec2> slotAt(int64_t party, int64_t pos) const override {
            return slotPlace(party, pos);
        }
        Playback& p;
    } screen{*this};

    // Writes the test skeletons as real files, so the manager loads them by the same path as any
    // others, then builds the layers, the close handler and, last, the manager that points to all
    // of them.
    Playback() {
        for (const auto& [id, anims] : labyrinthSkeletons()) {
            nlohmann::json skel = {
                {"size", {0, 0}}, {"skins", {"default"}}, {"animations", nlohmann::json::object()}};
            for (const Anim& a : anims) {
                nlohmann::json events = nlohmann::json::array();
                // Each hit time becomes an event named "hit", the signal on which the staged
                // strikes land.
                for (double t : a.hits) events.push_back({{"time", t}, {"name", "hit"}});
                skel["animations"][a.name] = {{"duration", a.duration}, {"events", events}};
            }
            const std::string base = fmt::format("{}/spine/fight/{}", spineDir, id);
            eng::FileUtils::createDirectory(spineDir + "/spine/fight");
            eng::FileUtils::writeFile(base + ".skel", skel.dump());
            // The atlas is empty: these skeletons have timing and no picture.
            eng::FileUtils::writeFile(base + ".atlas", "");
        }
        files.addSearchPath(spineDir);
        // Effect 700 has a skeleton, 701 none.
        world.rows("t_kd_cfg_effect",
                   {{{"Id", 700}, {"Spine", 440305}, {"Type", 2}}, {{"Id", 701}, {"Spine", 0}, {"Type", 2}}});
        // Each layer is a node inside a host of the same name. The screen hands out the inner
        // node, and the tests read the draw order from its parent, the host.
        for (const char* name : {"attackerback", "attackerpoint", "defendback", "defendpoint", "bg"}) {
            eng::NodePtr host = eng::Node::create();
            eng::NodePtr inner = eng::Node::create();
            host->setName(name);
            inner->setName(name);
            host->addChild(inner);
            rec.stage->addChild(host);
            screenLayers[name] = inner;
        }
        // The manager closes the screen through this handler, so counting its calls tells a proper
        // hand-off from a soft restart, which must not close anything.
        closeKey = handlers.set(std::string(BattleManager::kCloseHandler), [this](const Value&) {
            ++closes;
            return Value();
        });
        // Built last because it gets plain pointers to the members above. The cards come from
        // makeCard, which turns each report hero into a recording FakeCard.
        mgr = std::make_unique<BattleManager>(BattleMgrEnv{
            .scheduler = &clock,
            .settings = &world.settings,
            .shared = world.kv.get(),
            .tutorial = &tutorial,
            .spines = &spines,
            .cfg = &world.cfg,
            .otherHandler = &handlers,
            .hooks = &game,
            .makeCard = [this](BattleManager&, const ReportHero& h, int64_t party,
                               bool boss) { return std::make_unique<FakeCard>(rec, h, party, boss); },
            .random = nullptr,
            .log = LogHook{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }},
        });
    }

    // The battle screen's part: LOAD on opening, a load step every 0.01 s, ENTER after both loading and
    // the 4 s intro (at once for the trial showcase), FIGHT at once when the cards are in.
    bool introDone = false, loaded = false;
    void openScreen() {
        // The trial showcase counts its intro as over from the start, so ENTER follows in the very
        // step that finishes loading.
        introDone = mgr->battleType() == BattleType::BattleTypeForShow;
        // Reset for each playback: a value left from the last report would let ENTER through
        // before this one has loaded.
        loaded = false;
        // The screen has to be attached before LOAD is sent, since the playback shows itself
        // through it from then on.
        mgr->attachScreen(screen, StageFrame{.stageScale = 1, .displayWidth = 720, .adaptedHeight = 1280});
        mgr->doLoadEvent("LOAD");
        loadTimer = clock.scheduleRepeat(
            [this](float) {
                // A skip during loading leaves the timer running. It stops here before it can
                // report a finished load or send START to an ended playback.
                if (mgr->battleState() == "END") {
                    clock.unschedule(loadTimer);
                    return;
                }
                // false means that something is still left to load, so the timer comes back 0.01 s
                // later.
                if (!mgr->startLoad()) return;
                clock.unschedule(loadTimer);
                loaded = true;
                rec.add("loaded");
                // START goes before maybeEnter, because ENTER may follow at once when the intro is
                // already over.
                mgr->doLoadEvent("START");
                maybeEnter();
            },
            0.01f);
    }
    // Called from both the load timer and the intro timer; whichever finishes last sends ENTER.
    void maybeEnter() {
        if (loaded && introDone) mgr->doLoadEvent("ENTER");
    }

    // By default a stage fight, with the 4 s intro and a result screen. Tests that need neither
    // pass BattleTypeForShow and reach their first round sooner.
    void start(BattleReport report, BattleType type = BattleType::BattleTypeBlock, Value resultData = {}) {
        mgr->setMsg(
            PlaybackRequest{.report = std::move(report),
                            .battleType = type,
                            .resultData = std::move(resultData),
                            .closeCallback = [this](std::optional<CloseInfo>) { rec.add("callback"); }});
    }
    ~Playback() override {
        // game and screen are declared after mgr and would be destroyed before it. Dropping the
        // manager first means that its pointers to them are still good while it shuts down.
        mgr.reset();
        eng::FileUtils::removeDirectory(spineDir);
    }
    // The clock, then the skeletons, as a frame steps them.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole step: 0.29 * 100 comes out slightly below 29 and
        // a plain cast would lose a step.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) {
            clock.update(0.01);
            // The skeletons are gathered before any is updated, because a hit or a finished
            // animation may add or remove nodes. The shared pointers also keep a skeleton alive if
            // it is taken off the stage on the way.
            std::vector<std::shared_ptr<eng::SkeletonNode>> all;
            collectSkeletons(rec.stage, all);
            for (const auto& s : all) s->update(0.01f);
        }
    }
    static void collectSkeletons(const eng::NodePtr& n,
                                 std::vector<std::shared_ptr<eng::SkeletonNode>>& out) {
        if (auto s = std::dynamic_pointer_cast<eng::SkeletonNode>(n)) out.push_back(s);
        for (const auto& c : n->getChildren()) collectSkeletons(c, out);
    }
    // Runs until the first round begins; its time.
    double runToFight() {
        // Gives up after 1000 steps, 10 s, and then returns -1. The lines must be cleared before a
        // second playback, otherwise the "round 1" of the earlier one is found without a step.
        for (int i = 0; i < 1000 && at("round 1") < 0; ++i) run(0.01);
        return at("round 1");
    }
    // The time of the first line holding `what`, -1 when none.
    double at(std::string_view what) const {
        // std::stod stops at the first space, so it reads just the time at the head of the line.
        for (const std::string& l : rec.lines)
            if (l.find(what) != std::string::npos) return std::stod(l);
        return -1.0;
    }
    // Finds a skeleton by name on one of a card's layers. A missing card, layer or child, or a
    // child that is no skeleton, gives null, so a test can also assert absence.
    eng::SkeletonNode* cardSpine(int64_t party, int64_t pos, std::string_view layer, std::string_view name) {
        FighterCard* c = mgr->card(party, pos);
        eng::Node* l = c ? c->effectLayer(layer) : nullptr;
        return l ? dynamic_cast<eng::SkeletonNode*>(l->getChildByName(name)) : nullptr;
    }
    std::vector<std::string> resultScreens() const {
        std::vector<std::string> out;
        for (const auto& [name, p] : opened)
            if (name != "battle") out.push_back(name);
        return out;
    }
};

TEST_F(Playback, RoadFromLoadingToTheResultScreen) {
    EXPECT_EQ(mgr->battleState(), "none");
    start(smallReport(2));
    EXPECT_EQ(mgr->battleState(), "LOAD");
    // While loading, the list names my heroes in report order; once loading is done it is empty.
    EXPECT_EQ(mgr->getHeroList(true), (std::vector<int64_t>{1001, 1002}));
    run(0.2);
    EXPECT_EQ(mgr->battleState(), "START") << "loading is done long before the intro";
    EXPECT_TRUE(mgr->getHeroList(true).empty());
    // Brings the clock to 4.05, just past the first card's entry at 4.02.
    run(3.85);
    EXPECT_EQ(mgr->battleState(), "ENTER") << "at 4 s, when the intro ends";
    EXPECT_TRUE(rec.has("4.02 1.1 Enter"));
    run(1.5);
    EXPECT_TRUE(rec.has("5.00 1.4 Enter"));
    EXPECT_EQ(mgr->battleState(), "FIGHT");
    EXPECT_TRUE(rec.has("5.50 round 1"));
    EXPECT_TRUE(rec.has("5.50 2.1 hp -10 90 1"));
    // The first round lasts 5.50 to 5.80 and the second ends the fight 0.3 s later, so END is
    // reached at about 6.10.
    run(0.3);
    EXPECT_TRUE(rec.has("5.80 round 2")) << "the next round starts after the round end";
    run(0.3);
    EXPECT_EQ(mgr->battleState(), "END");
    EXPECT_TRUE(mgr->isEnd());
    EXPECT_EQ(tutorial.closed, 1);
    // The result screen waits about a second after END, so none may be open yet; the 1.0 s below
    // passes that wait.
    EXPECT_TRUE(resultScreens().empty());
    run(1.0);
    EXPECT_EQ(resultScreens(), (std::vector<std::string>{"battleVictory"}));
    EXPECT_EQ(closes, 1) << "the screen closes through battle_close";
    // One release for each of the three cards: 1.1, 1.4 and 2.1.
    EXPECT_EQ(rec.count("Release"), 3u);
    EXPECT_EQ(world.settings.getIntegerForKey(kBattleDefeatIdKey, -1), 0) << "a won stage fight stores 0";
    EXPECT_EQ(mgr->pendingSteps(), 0u);
}

TEST_F(Playback, SkipWhileLoadingAndSkipTwice) {
    start(smallReport(3, kReportDefenderWon));
    // Sent while the state is still LOAD, before the load timer has ticked once.
    mgr->doLoadEvent("END");
    EXPECT_EQ(mgr->battleState(), "END");
    run(0.5);
    mgr->doLoadEvent("END");  // the second skip changes nothing
    mgr->doLoadEvent("ENTER");
    EXPECT_EQ(mgr->battleState(), "END");
    // The clock passes 4 s here, when the intro's own timer fires on a playback that has long
    // ended.
    run(4.0);
    EXPECT_EQ(rec.count("Enter"), 0u) << "the intro's ENTER is refused after the skip";
    EXPECT_EQ(resultScreens(), (std::vector<std::string>{"battleDefeat"}));
    EXPECT_EQ(world.settings.getIntegerForKey(kBattleDefeatIdKey), 1101) << "a lost stage stores its node";
    EXPECT_EQ(tutorial.closed, 1);
}

TEST_F(Playback, EntriesAtEverySpeedAndTheStoredSpeed) {
    struct Case {
        int64_t stored;
        double scale;
        int64_t kept;
    };
    // 75 is no valid speed: it plays at normal speed and 100 is written back to the settings. The
    // three valid values stay as stored.
    for (const Case c : {Case{100, 1, 100}, Case{50, 0.5, 50}, Case{25, 0.25, 25}, Case{75, 1, 100}}) {
        SCOPED_TRACE(c.stored);
        world.settings.setIntegerForKey(BattleManager::kTimeScaleKey, c.stored);
        rec.lines.clear();
        // The clock runs on from case to case, so the times of each playback are taken relative to
        // its own start.
        const double t0 = clock.now();
        start(smallReport(1), BattleType::BattleTypeForShow);
        EXPECT_DOUBLE_EQ(mgr->getTimeScale(), c.scale);
        EXPECT_EQ(world.settings.getIntegerForKey(BattleManager::kTimeScaleKey), c.kept);
        run(0.2);
        EXPECT_FALSE(rec.has(fmt::format("{:.2f} intro", t0))) << "the showcase has no intro";
        const auto at = [&](std::string_view what) {
            for (const std::string& l : rec.lines)
                if (l.find(what) != std::string::npos) return std::stod(l) - t0;
            return -1.0;
        };
        run(1);
        const double load = at("loaded");
        // Neither the first entry nor the gap to the second shrinks with the speed: the same 0.02
        // and 1.0 s hold for all four stored values.
        EXPECT_NEAR(at("1.1 Enter") - load, 0.02, 0.011);
        EXPECT_NEAR(at("1.4 Enter") - load, 1.0, 0.011);
        run(2);
        EXPECT_EQ(resultScreens().size(), 0u) << "the showcase ends without a result screen";
        EXPECT_TRUE(std::any_of(rec.lines.begin(), rec.lines.end(),
                                [](const std::string& l) { return l.ends_with("callback"); }));
    }
    // An unknown speed falls back to normal here as well.
    mgr->setTimeScale(30);
    EXPECT_DOUBLE_EQ(mgr->getTimeScale(), 1);
    mgr->setTimeScale(25);
    EXPECT_EQ(world.settings.getIntegerForKey(BattleManager::kTimeScaleKey), 25);
}

TEST_F(Playback, RoundEndWaitsAndNumbers) {
    // Both waits fit 1.9 s scaled by the speed plus 0.15 s that is not: 1.9 + 0.15 = 2.05 at
    // normal speed and 1.9 * 0.25 + 0.15 = 0.625 at the fastest.
    for (const auto& [stored, wait] : {std::pair{100, 2.05}, std::pair{25, 0.625}}) {
        SCOPED_TRACE(stored);
        world.settings.setIntegerForKey(BattleManager::kTimeScaleKey, stored);
        BattleReport r = smallReport(2);
        ReportRoundEnd revived = roundEnd(1, 4);
        revived.revive = ReportRevive{.hp = 50, .fury = 20};
        ReportLabyAction labyrinth;
        labyrinth.skill_id = 51000;
        revived.laby_action = {labyrinth};
        ReportRoundEnd burning = roundEnd(2, 1);
        // Three changes under one effect: each holds the effect, the change and the health left.
        burning.hp_change = {{5, -1, 99}, {5, -2, 97}, {5, -3, 94}};
        r.round[0].round_end = {revived, burning};
        rec.lines.clear();
        start(std::move(r), BattleType::BattleTypeForShow);
        run(6);
        const auto at = [&](std::string_view what) {
            for (const std::string& l : rec.lines)
                if (l.find(what) != std::string::npos) return std::stod(l);
            return -1.0;
        };
        const double revive = at("1.4 Revive");
        ASSERT_GT(revive, 0);
        EXPECT_NEAR(at("2.1 showBuff 5") - revive, wait, 0.011);
        const double burn = at("2.1 showBuff 5");
        // The numbers follow the effect 0.32 s apart, the first after one such gap. The spacing is
        // the same at both speeds.
        EXPECT_NEAR(at("2.1 hp -1 99 4") - burn, 0.32, 0.011);
        EXPECT_NEAR(at("2.1 hp -2 97 4") - burn, 0.64, 0.011);
        EXPECT_NEAR(at("2.1 hp -3 94 4") - burn, 0.96, 0.011);
        EXPECT_GT(rec.count("1.4 fury 20"), 0u);
    }
}

TEST_F(Playback, SoftRestartMidFightAndAfterTheEnd) {
    // A mark to watch: the report is a defeat and would normally overwrite it, so the 55 still
    // there at the end shows that a released playback stored nothing.
    world.settings.setIntegerForKey(kBattleDefeatIdKey, 55);
    start(smallReport(20, kReportDefenderWon));
    run(5.6);
    ASSERT_EQ(mgr->battleState(), "FIGHT");
    mgr->setRelease();
    EXPECT_EQ(mgr->battleState(), "END");
    EXPECT_EQ(rec.count("Release"), 3u);
    EXPECT_EQ(mgr->pendingSteps(), 0u);
    // Longer than the second between END and the result screen, so a hand-off still pending would
    // show up.
    run(3);
    EXPECT_TRUE(resultScreens().empty());
    EXPECT_EQ(rec.count("callback"), 0u);
    EXPECT_EQ(world.settings.getIntegerForKey(kBattleDefeatIdKey), 55);

    // Within the second after END: the hand-off does nothing.
    start(smallReport(1));
    EXPECT_FALSE(mgr->isRelease()) << "a new playback clears the mark";
    // This one-round fight ends 5.80 s after its start, so 6 s stops within the wait before the
    // hand-off.
    run(6);
    ASSERT_TRUE(mgr->isEnd());
    mgr->setRelease();
    run(2);
    EXPECT_TRUE(resultScreens().empty());
    EXPECT_EQ(closes, 0);
}

// The effect lists and the shadows: which phase hides which list, and every way a playback lets go of them.
TEST_F(Playback, EffectListsHideByPhaseAndGoWithThePlayback) {
    // The order here is the order of the four flags that shown() returns.
    constexpr std::array<SpineList, 4> kLists = {SpineList::Stage, SpineList::GunHit, SpineList::Card,
                                                 SpineList::Row};
    eng::NodePtr stage = eng::Node::create();
    std::array<std::shared_ptr<eng::SkeletonNode>, 4> spines;
    auto keep = [&] {
        for (size_t i = 0; i < kLists.size(); ++i) {
            spines[i] = eng::SkeletonNode::create(FightSpines::standIn());
            stage->addChild(spines[i]);
            mgr->keepSpine(kLists[i], spines[i]);
            // The second call with the same skeleton must not add it again; the cache size of 1
            // checked further down depends on that.
            mgr->keepSpine(kLists[i], spines[i]);  // kept once
        }
        mgr->back_spine = eng::SkeletonNode::create(FightSpines::standIn());
        stage->addChild(mgr->back_spine);
        mgr->card(1, 1)->shadow = eng::Node::create();
        stage->addChild(mgr->card(1, 1)->shadow);
    };
    // Shows and plays all four again, so that the next phase change has something to hide.
    auto replay = [&] {
        for (const auto& s : spines) {
            s->setVisible(true);
            s->setAnimation(0, "1", true);
        }
    };
    auto shown = [&] {
        std::array<bool, 4> out{};
        // A skeleton counts as shown when it is visible and has an animation running; losing
        // either one makes the flag false.
        for (size_t i = 0; i < spines.size(); ++i)
            out[i] = spines[i]->isVisible() && spines[i]->getCurrentAnimation(0) != nullptr;
        return out;
    };
    using Shown = std::array<bool, 4>;

    // Entry ends at 5.50, the first action's END is left at 5.80 by the next round.
    start(smallReport(2));
    keep();
    replay();
    run(4.5);
    EXPECT_EQ(shown(), (Shown{true, true, true, true})) << "during the entry";
    run(1.1);
    EXPECT_EQ(shown(), (Shown{true, true, false, false})) << "the entry's end: card and row effects";
    replay();
    run(0.25);
    EXPECT_EQ(shown(), (Shown{false, false, false, false})) << "an action's end: all four";
    // Hiding keeps the skeleton in its list for reuse. The lists are emptied when the playback
    // lets go, which the endings below check.
    EXPECT_EQ(mgr->spineCache(SpineList::Card).size(), 1u);

    struct Ending {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Ending> endings = {
        {"the hand-off", [&] { run(2); }},
        {"a soft restart", [&] { mgr->setRelease(); }},
        {"the next playback", [&] { start(smallReport(1)); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        // The first ending goes on with the fight already running, about 0.25 s before its END.
        // The others start a new one and fill the lists again.
        if (e.name != endings.front().name) {
            start(smallReport(2));
            keep();
        }
        e.act();
        EXPECT_EQ(stage->getChildrenCount(), 0u) << "skeletons, backdrop and shadow leave the stage";
        for (SpineList l : kLists) EXPECT_TRUE(mgr->spineCache(l).empty());
        EXPECT_EQ(mgr->back_spine, nullptr);
    }
}

TEST_F(Playback, BadReportsEndByTheWinRule) {
    // No rounds; a round without actions; an action and a target naming no card; a slot listed twice;
    // round numbers that do not rise.
    BattleReport noRounds = smallReport(0);
    BattleReport empty = smallReport(1);
    empty.round[0].action.clear();
    BattleReport strangers = smallReport(1);
    // The first action's actor, 2.5, has no card. The second names 2.4, also without one, next to
    // 2.1: the missing target must not cost 2.1 its number.
    strangers.round[0].action = {attack(2, 5, {target(1, 3)}), attack(1, 1, {target(2, 4), target(2, 1)})};
    BattleReport twice = smallReport(1);
    twice.party[0].user[0].hero.push_back(hero(1003, 4));
    BattleReport stuck = smallReport(2);
    for (ReportRound& round : stuck.round) round.round = 0;  // round numbers that never rise
    for (BattleReport* r : {&noRounds, &empty, &strangers, &twice, &stuck}) {
        opened.clear();
        start(*r);
        // Enough for the longest of these: two rounds end about 6.10 s after the start and the
        // result follows a second later.
        run(8);
        EXPECT_EQ(resultScreens(), (std::vector<std::string>{"battleVictory"}));
    }
    EXPECT_GT(rec.count("2.1 hp -10 90 1"), 0u);

    // No card at all: the playback ends as soon as the cards would enter.
    BattleReport nobody = smallReport(1);
    // A hero with ini_hp of -1 gets no card, so this leaves both sides empty.
    for (auto& p : nobody.party)
        for (auto& h : p.user[0].hero) h.ini_hp = -1;
    opened.clear();
    start(nobody, BattleType::BattleTypeBlock);
    run(4.1);
    EXPECT_TRUE(mgr->isEnd());
    run(1.1);
    EXPECT_EQ(resultScreens(), (std::vector<std::string>{"battleVictory"}));
}

TEST_F(Playback, SkillWaitsForTheTutorialStep) {
    BattleReport r = smallReport(1);
    r.round[0].action = {attack(1, 1, {target(2, 1)}, kReportActionSkill)};
    tutorial.step7Due = true;
    start(std::move(r), BattleType::BattleTypeForShow);
    // Far beyond the first round's start, so BEFOREACK shows a playback that is held and not one
    // that is merely early.
    run(3);
    EXPECT_EQ(mgr->fightState(), "BEFOREACK");
    EXPECT_EQ(rec.count("2.1 hp"), 0u);
    ASSERT_TRUE(tutorial.pendingEnd);
    // The continuation carries the action on within this call: the state and the number change
    // without a step of the clock.
    tutorial.pendingEnd();
    EXPECT_EQ(mgr->fightState(), "ATTACK");
    EXPECT_EQ(rec.count("2.1 hp -10 90 1"), 1u);
}

TEST(LabyrinthStrike, TargetsByHit) {
    // The targets mix the rows on purpose. Positions 1 to 3 are the front row, 4 and 5 the back
    // one, so this entry holds one of each.
    const ReportEffect front{.effect_id = 1, .target = {target(2, 1), target(2, 5)}};
    const ReportEffect back{.effect_id = 2, .target = {target(2, 4), target(2, 5)}};
    const auto positions = [](int64_t skill, const std::vector<ReportEffect>& onAtk, int hit) {
        std::vector<int64_t> out;
        for (const ReportTarget* t : BattleManager::labyrinthHitTargets(skill, onAtk, hit))
            out.push_back(t->position);
        return out;
    };
    using P = std::vector<int64_t>;
    // For this skill every entry's targets come at each hit; 5 is named in both entries and
    // appears twice.
    EXPECT_EQ(positions(51131, {front, back}, 1), (P{1, 5, 4, 5}));
    EXPECT_EQ(positions(51128, {front, back}, 2), (P{4, 5})) << "entry n at hit n";
    EXPECT_EQ(positions(51128, {front, back}, 3), P{}) << "past the last entry";
    // A single entry is split by row instead: hit 1 takes the front target, hit 2 the back one.
    EXPECT_EQ(positions(51128, {front}, 1), P{1});
    EXPECT_EQ(positions(51128, {front}, 2), P{5});
    EXPECT_EQ(positions(51128, {back}, 1), (P{4, 5})) << "an empty front row: all of them";
    EXPECT_EQ(positions(51128, {back}, 3), (P{4, 5}));
}

// ---------------------------------------------------------------------------------------------------------
// Labyrinth skills, on recorded reports: me with heroes at 1 and 4 against heroes at 1, 4 and 5.
// ---------------------------------------------------------------------------------------------------------

BattleReport recorded(const std::string& round, const std::string& labyrinthBuff = "[]") {
    // Passed to fmt::format as an argument, so its braces stand single while those in the format
    // text below are doubled.
    const std::string heroes = R"([{"gid": 2001, "position": 1, "level": 1, "ini_hp": 100, "max_hp": 100},
        {"gid": 2004, "position": 4, "level": 1, "ini_hp": 100, "max_hp": 100},
        {"gid": 2005, "position": 5, "level": 1, "ini_hp": 100, "max_hp": 100}])";
    const std::string text = fmt::format(
        R"({{"result": 1, "overview": {{"field": 1, "para": [1101]}}, "party": [
        {{"party": 1, "laby_buff": {}, "user": [{{"user_id": {}, "user_name": "me", "hero": [
            {{"gid": 1001, "position": 1, "level": 1, "ini_hp": 100, "max_hp": 100}},
            {{"gid": 1004, "position": 4, "level": 1, "ini_hp": 100, "max_hp": 100}}]}}]}},
        {{"party": 2, "user": [{{"user_id": 7, "user_name": "p7", "hero": {}}}]}}],
        "round": [{}]}})",
        labyrinthBuff, kMe, heroes, round);
    // The text goes through the real reader, so these tests also depend on how a record is parsed.
    // If it is refused, the expectation fails and an empty report is returned so that nothing is
    // dereferenced.
    auto report = readBattleReport(test::V(text), LogHook{});
    EXPECT_TRUE(report);
    return report ? *report : BattleReport{};
}

// A round of one labyrinth action by my hero at 1 (fury 40 after it).
std::string labyrinthRound(int64_t skill, const std::string& onAtk, int round = 1) {
    // The fury of 40 is shown in AFTERACK, so the "fury 40" line gives the time of that phase.
    return fmt::format(R"({{"round": {}, "action": [{{"party": 1, "position": 1, "action": 6, "skill_id": {},
        "fury": 40, "on_atk": {}}}]}})",
                       round, skill, onAtk);
}

// Rounds from..to of one plain attack each, so a playback goes on past what a test watches.
std::string plainRounds(int from, int to) {
    // Each round begins with a comma so that the result can be appended straight after a first
    // round. An empty range gives an empty string.
    std::string out;
    for (int r = from; r <= to; ++r)
        out +=
            fmt::format(R"(, {{"round": {}, "action": [{{"party": 1, "position": 1, "action": 1, "on_atk": [
            {{"effect_id": 1, "target": [{{"party": 2, "position": 1, "is_hit": true, "hp_chg": -1,
            "hp_cur": 99}}]}}]}}]}})",
                        r);
    return out;
}

// A critical hit on a defender with 80 health left. extra is pasted in before the closing brace,
// so it has to begin with a comma.
std::string hitOn(int64_t position, int64_t hp, const char* extra = "") {
    return fmt::format(
        R"({{"party": 2, "position": {}, "is_hit": true, "is_cri": true, "hp_chg": {}, "hp_cur": 80{}}})",
        position, hp, extra);
}

TEST_F(Playback, LabyrinthStrikeStretchesTheBackdropToTheStageSkeleton) {
    // The strike lasts 1.2 s with hits at 0.3 and 0.9; the backdrop's "1" and "3" 0.5 s, its "2" 0.6 s,
    // played at half speed so that it lasts as long as the strike.
    for (const int64_t stored : {100, 25}) {
        SCOPED_TRACE(stored);
        const double ts = static_cast<double>(stored) / 100;
        world.settings.setIntegerForKey(BattleManager::kTimeScaleKey, stored);
        rec.lines.clear();
        start(recorded(labyrinthRound(51131, fmt::format(R"([{{"effect_id": 1, "target": [{}, {}]}}])",
                                                         hitOn(1, -10), hitOn(4, -10)))),
              BattleType::BattleTypeForShow);
        const double fight = runToFight();
        ASSERT_GT(fight, 0);
        // The backdrop's "1" takes 0.5 s scaled; a further 0.05 lands inside its "2".
        run(0.5 * ts + 0.05 * ts);
        ASSERT_NE(mgr->back_spine, nullptr);
        ASSERT_NE(mgr->back_spine->getCurrentAnimation(0), nullptr);
        EXPECT_EQ(*mgr->back_spine->getCurrentAnimation(0), "2");
        // Part "2" lasts 0.6 s and must fill a strike of 1.2 s, which is half rate. The playback
        // speed comes on top: 0.5 at normal speed, 2 at a quarter.
        EXPECT_NEAR(mgr->back_spine->getTimeScale(), 0.5 / ts, 1e-4);
        EXPECT_EQ(screenLayers["attackerpoint"]->getParent()->getLocalZOrder(), 10000);
        auto* defend = dynamic_cast<eng::SkeletonNode*>(screenLayers["defendback"]->getChildByName("459002"));
        ASSERT_NE(defend, nullptr);
        run(3);
        EXPECT_NEAR(at("2.1 hp -10 80 3") - fight, 0.3 * ts, 0.021) << "the stage's first hit, critical";
        // The strike has hits at 0.3 and 0.9 and both targets show a number at each, hence two
        // lines per card.
        EXPECT_EQ(rec.count("2.1 hp -10 80 3"), 2u) << "every target at each hit";
        EXPECT_EQ(rec.count("2.4 hp -10 80 3"), 2u);
        // 0.5 s of "1", the 1.2 s strike and 0.5 s of "3" make the 2.2 s.
        EXPECT_NEAR(at("1.1 fury 40") - fight, 2.2 * ts, 0.035) << "AFTERACK after the backdrop's 3";
    }
}

TEST_F(Playback, RowStrikeHitsByEntryOrByRow) {
    // One entry whose targets all stand at the back: all of them at each hit. Two entries: one per hit.
    const std::string backOnly = labyrinthRound(
        51128, fmt::format(R"([{{"effect_id": 1, "target": [{}, {}]}}])", hitOn(4, -11), hitOn(5, -11)));
    const std::string twoEntries = labyrinthRound(
        51128,
        fmt::format(R"([{{"effect_id": 1, "target": [{}]}}, {{"effect_id": 1, "target": [{}]}}])",
                    hitOn(1, -22), hitOn(4, -22)),
        2);
    // Two rounds in one report. The changes of -11 and -22 tell which of them a number belongs to.
    start(recorded(backOnly + ", " + twoEntries), BattleType::BattleTypeForShow);
    ASSERT_GT(runToFight(), 0);
    run(12);
    EXPECT_EQ(rec.count("2.4 hp -11"), 2u);
    EXPECT_EQ(rec.count("2.5 hp -11"), 2u);
    EXPECT_EQ(rec.count("2.1 hp -22"), 1u);
    EXPECT_EQ(rec.count("2.4 hp -22"), 1u);
    // The skeleton's hits are at 0.3 and 0.9 s, so the second entry comes 0.6 s after the first.
    EXPECT_NEAR(at("2.4 hp -22") - at("2.1 hp -22"), 0.6, 0.021) << "entry 2 at the second hit";
    // After the last of two rounds the index stands one past it.
    EXPECT_EQ(mgr->roundIndex().value_or(0), 3);
}

TEST_F(Playback, LabyrinthSkillsOnTheTargetCards) {
    struct Case {
        int64_t skill;
        const char* layer;
        int64_t spine;
        int64_t stored;
    };
    for (const Case c : {Case{51130, "attack", 401130, 100}, Case{51130, "attack", 401130, 25},
                         Case{51129, "skill", 401129, 100}}) {
        SCOPED_TRACE(c.skill);
        SCOPED_TRACE(c.stored);
        const double ts = static_cast<double>(c.stored) / 100;
        world.settings.setIntegerForKey(BattleManager::kTimeScaleKey, c.stored);
        rec.lines.clear();
        // The target carries an effect and a buff besides its number, so all three displays can be
        // timed. Rounds 2 and 3 supply the next action, whose start hides the strike.
        start(recorded(labyrinthRound(c.skill, fmt::format(R"([{{"effect_id": 1, "target": [{}]}}])",
                                                           hitOn(1, -10, R"(, "effect_id": 9005,
                                                       "buff": [{"effect_id": 9001, "piles": 2}])"))) +
                       plainRounds(2, 3)),
              BattleType::BattleTypeForShow);
        const double fight = runToFight();
        ASSERT_GT(fight, 0);
        run(0.02);
        eng::SkeletonNode* s = cardSpine(2, 1, c.layer, std::to_string(c.spine));
        ASSERT_NE(s, nullptr) << "on the target card's " << c.layer << " layer";
        EXPECT_TRUE(s->isVisible());
        ASSERT_NE(s->getCurrentAnimation(0), nullptr);
        EXPECT_EQ(*s->getCurrentAnimation(0), "1000");
        // At stored speed 25 the animation runs four times as fast, so its 0.8 s take 0.2 s.
        EXPECT_NEAR(s->getTimeScale(), 1 / ts, 1e-4);
        EXPECT_EQ(mgr->spineCache(SpineList::Card).size(), 1u);
        // Half of the 0.8 s strike, scaled, plus a few steps: just past the point where the next
        // action begins.
        run(0.4 * ts + 0.03);
        EXPECT_FALSE(s->isVisible()) << "hidden when the next action starts";
        run(2);
        EXPECT_NEAR(at("2.1 showBuff 9005") - fight, 0, 0.011) << "the displays at once";
        EXPECT_NEAR(at("2.1 hp -10 80 4") - fight, 0, 0.011);
        EXPECT_NEAR(at("2.1 setBuff 9001 2") - fight, 0, 0.011);
        EXPECT_NEAR(at("1.1 fury 40") - fight, 0.4 * ts, 0.021) << "AFTERACK at half the strike";
    }
}

TEST_F(Playback, MarkedDefendersShowTheirChangesWhenTheMarkerEnds) {
    // Card 4 is named twice: both of its changes show when its one marker ends.
    const std::string onAtk =
        fmt::format(R"([{{"effect_id": 1, "target": [{}, {}]}}, {{"effect_id": 1, "target": [{}]}}])",
                    hitOn(1, -10, R"(, "effect_id": 9005)"), hitOn(4, -11), hitOn(4, -12));
    struct Case {
        bool marked;
        int64_t stored;
        double shown;  // after the fight starts, times timeScale
    };
    // 0.6 is the length of the marker's "1002" animation. Without a marker there is nothing to
    // wait for and the changes show at once.
    for (const Case c : {Case{true, 100, 0.6}, Case{true, 25, 0.6}, Case{false, 100, 0}}) {
        SCOPED_TRACE(c.marked);
        SCOPED_TRACE(c.stored);
        const double ts = static_cast<double>(c.stored) / 100;
        world.settings.setIntegerForKey(BattleManager::kTimeScaleKey, c.stored);
        rec.lines.clear();
        start(recorded(labyrinthRound(51127, onAtk), c.marked ? "[51127, 3]" : "[]"),
              BattleType::BattleTypeForShow);
        const double fight = runToFight();
        ASSERT_GT(fight, 0);
        // Defender 5 is not struck, yet it carries a marker too: the markers belong to the whole
        // defending side from the start of the fight.
        for (int64_t pos : {1, 4, 5})
            EXPECT_EQ(cardSpine(2, pos, "skill", "show51127") != nullptr, c.marked) << "defender " << pos;
        EXPECT_EQ(cardSpine(1, 1, "skill", "show51127"), nullptr) << "attackers carry none";
        run(0.02);
        eng::SkeletonNode* strike = cardSpine(2, 1, "skill", "401127");
        ASSERT_NE(strike, nullptr);
        ASSERT_NE(strike->getCurrentAnimation(0), nullptr);
        EXPECT_EQ(*strike->getCurrentAnimation(0), "1003");
        if (c.marked) {
            const std::string* playing = cardSpine(2, 1, "skill", "show51127")->getCurrentAnimation(0);
            ASSERT_NE(playing, nullptr);
            EXPECT_EQ(*playing, "1002");
        }
        run(2);
        EXPECT_NEAR(at("2.1 showBuff 9005") - fight, c.shown * ts, 0.021);
        EXPECT_NEAR(at("2.1 hp -10 80 4") - fight, c.shown * ts, 0.021);
        // The second change of card 4 comes together with its first, not after a second run of the
        // marker.
        EXPECT_NEAR(at("2.4 hp -12 80 4") - fight, c.shown * ts, 0.021);
        EXPECT_EQ(rec.count("2.4 hp -11 80 4"), 1u);
        EXPECT_EQ(rec.count("1.1 fury 40"), 1u) << "one AFTERACK for the action";
        // AFTERACK follows the changes by 0.2 s scaled, with or without the marker.
        EXPECT_NEAR(at("1.1 fury 40") - fight, (c.shown + 0.2) * ts, 0.021);
    }
}

TEST_F(Playback, UnlistedLabyrinthSkillShowsByItsEffectAndStillPlaysFury) {
    struct Case {
        int64_t effect;
        double afterAck;  // T / 2: the card's longest showBuff (0.6) or setBuff (0.4), halved
    };
    // Effect 700 has a skeleton, 701 has a row without one, and 1 has no row. Only the first plays
    // the card's showBuff and setBuff, and only it makes AFTERACK wait: 0.6 / 2 = 0.3.
    for (const Case c : {Case{700, 0.3}, Case{701, 0}, Case{1, 0}}) {
        SCOPED_TRACE(c.effect);
        rec.lines.clear();
        start(recorded(labyrinthRound(59999, fmt::format(R"([{{"effect_id": {}, "target": [{}]}}])", c.effect,
                                                         hitOn(1, -10, R"(, "effect_id": 9005, "fury": 30,
                                                     "buff": [{"effect_id": 9001, "piles": 1}])")))),
              BattleType::BattleTypeForShow);
        run(6);
        const double fight = at("round 1");
        ASSERT_GT(fight, 0);
        EXPECT_NEAR(at("2.1 hp -10 80 4") - fight, 0, 0.011) << "shown at once";
        EXPECT_NEAR(at("1.1 fury 40") - fight, c.afterAck, 0.021) << "AFTERACK, so the actor's fury plays";
        if (c.effect == 700) {
            EXPECT_EQ(rec.count("2.1 setBuff 9001 1"), 1u);
            EXPECT_EQ(rec.count("2.1 showBuff 9005"), 1u);
        } else {
            EXPECT_EQ(rec.count("2.1 fury 30"), 1u) << "without a skeleton: fury and number";
            EXPECT_EQ(rec.count("2.1 setBuff"), 0u);
        }
    }
    // The log is not cleared between the cases, so the one line is counted over all three
    // playbacks.
    EXPECT_EQ(std::count_if(
                  logs.begin(), logs.end(),
                  [](const std::string& l) { return l.find("effect 1 has no row") != std::string::npos; }),
              1)
        << "a missing effect row is logged once";
}

TEST_F(Playback, RoundEndLabyrinthEffects) {
    // My hero at 1 ends the round with the marked strike on defender 1, then an unlisted skill: effect
    // 700 (a skeleton) on defender 4 at once, effect 701 (none) on defenders 1 and 5 at 0.32 and 0.64 s.
    const std::string round = fmt::format(
        R"({{"round": 1, "action": [{{"party": 1, "position": 1, "action": 1, "on_atk": [{{"effect_id": 1,
        "target": [{}]}}]}}], "round_end": [{{"party": 1, "position": 1, "laby_action": [
          {{"skill_id": 51127, "on_atk": [{{"effect_id": 1, "target": [{}]}}]}},
          {{"skill_id": 59000, "on_atk": [{{"effect_id": 700, "target": [{}]}},
                                          {{"effect_id": 701, "target": [{}, {}]}}]}}]}}]}},
        {{"round": 2, "action": [{{"party": 1, "position": 1, "action": 1, "on_atk": [{{"effect_id": 1,
        "target": [{}]}}]}}]}})",
        hitOn(1, -1), hitOn(1, -2), hitOn(4, -3, R"(, "effect_id": 9005)"), hitOn(1, -4, R"(, "fury": 55)"),
        hitOn(5, -5), hitOn(1, -6));
    // The same round is played out once and cut short once, so the delayed numbers are seen both
    // to arrive and to be dropped.
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        rec.lines.clear();
        // Rounds 3 to 8 keep the fight going while the delayed changes of the first round are
        // still due.
        start(recorded(round + plainRounds(3, 8), "[51127]"), BattleType::BattleTypeForShow);
        ASSERT_GT(runToFight(), 0);
        // Steps to the first round end, for at most a second. The number on 2.4 shows there
        // without delay, so its time is the zero point for the rest.
        for (int i = 0; i < 100 && at("2.4 hp -3") < 0; ++i) run(0.01);
        const double end = at("2.4 hp -3 80 4");
        ASSERT_GT(end, 0) << "the effect with a skeleton shows at once";
        EXPECT_TRUE(skeletons.has("440305")) << "its skeleton is read";
        if (skip) {
            // 0.1 s is before the earliest delayed number at 0.32, so all three are still pending
            // when END comes.
            run(0.1);
            mgr->doLoadEvent("END");
            run(2);
            EXPECT_EQ(rec.count("2.1 hp -2"), 0u) << "nothing shows after the end";
            EXPECT_EQ(rec.count("2.1 hp -4"), 0u);
            EXPECT_EQ(rec.count("2.5 hp -5"), 0u);
            continue;
        }
        run(2);
        EXPECT_NEAR(at("2.1 hp -2 80 4") - end, 0.6, 0.021) << "at the marker's end";
        EXPECT_NEAR(at("2.1 hp -4 80 4") - end, 0.32, 0.011);
        EXPECT_NEAR(at("2.5 hp -5 80 4") - end, 0.64, 0.011);
        EXPECT_EQ(rec.count("2.1 fury 55"), 1u);
        // Round 2 starts after 0.45 s, before the numbers at 0.6 and 0.64: the round end does not
        // wait for every delayed change.
        EXPECT_NEAR(at("round 2") - end, 0.15 + 0.3, 0.011) << "the round end's wait";
    }
}

TEST_F(Playback, BloodOffSwapsTheStrikeOfListedIds) {
    // The skeletons of both ids have a "b1000". With blood off only the listed id changes to it;
    // the other keeps "1000" either way.
    for (const auto& [blood, listed, other] :
         {std::tuple{int64_t{0}, "b1000", "1000"}, std::tuple{int64_t{1}, "1000", "1000"}}) {
        world.kv->setIntegerForKey(BattleManager::kShowBloodKey, blood);
        start(smallReport(1));
        EXPECT_EQ(mgr->strikeAnimation(440200), listed);
        EXPECT_EQ(mgr->strikeAnimation(401130), other);
    }
}

TEST_F(Playback, SimulatorReportAtFourTimesSpeed) {
    standin_test::FightWorld fw;
    const nlohmann::json j =
        standin::simulateFight(fw.cfg, standin_test::fiveAgainstFive(standin::FightField::Stage, 3));
    // The simulated fight goes through text and the report reader, so the playback gets it in the
    // form a recorded fight has.
    auto report = readBattleReport(test::V(j.dump()), LogHook{});
    ASSERT_TRUE(report);
    mgr->setTimeScale(25);
    const bool won = report->result == kReportAttackerWon;
    start(*report, BattleType::BattleTypeBlock, Value::record({{"blockNodeId", Value(int64_t{1101})}}));
    // Steps whole seconds, as the length of the fight is not known beforehand. The limit of 600 s
    // keeps a stuck playback from running forever.
    for (int i = 0; i < 600 && !mgr->isEnd(); ++i) run(1);
    ASSERT_TRUE(mgr->isEnd());
    // The index ends one past the last round, which shows that the fight was played through and
    // not cut off.
    EXPECT_EQ(mgr->roundIndex().value_or(0), static_cast<int64_t>(report->round.size()) + 1);
    run(1);
    EXPECT_EQ(resultScreens(), (std::vector<std::string>{won ? "battleVictory" : "battleDefeat"}));
    // The result data given to start() must reach the result screen's parameters.
    EXPECT_EQ(opened.back().second.getInt("blockNodeId"), 1101);
    EXPECT_EQ(mgr->pendingSteps(), 0u);
}

// ---------------------------------------------------------------------------------------------------------
// Staging of attacks and skills, on the test skeletons: impact 440201 hits at 0.1 of 0.4 s, attack 440150
// at 0.2 of 0.5 s (its "1003" lasts 0.6 s), skill 441600 at 0.5 and 1.0 of 2 s, 445502 at 0.3, 0.6 and
// 0.9, row 446600 at 0.4, skill 446710 of 0.7 s without a hit; the backdrop's parts last 0.5, 0.6 and 0.5 s.
// Anything else is the 0.5 s stand-in with its hit at 0.25 s.
// ---------------------------------------------------------------------------------------------------------

struct Staged {
    int64_t gid, code, comic;
    // JSON text for the comic's skeletons. The second number of an entry is its role: 1 the
    // attack, 2 the impact, 3 a row animation, 5 an ally entry.
    const char* spine;
    int64_t move;
};

// Heroes whose normal attack (or, for codes above 100, skill) is the comic given.
void stagingRows(test::BattleWorld& world, const std::vector<Staged>& heroes) {
    std::vector<nlohmann::json> hero, skill, comic;
    for (const Staged& h : heroes) {
        // A move of 99 puts the comic under SkillActive, any other under SkillAttack, and the
        // unused column gets 0. The comic's id also serves as the id of its skill row, which keeps
        // hero, skill and comic linked by one number.
        const bool cast = h.move == 99;
        hero.push_back({{"Id", h.gid},
                        {"Code", h.code},
                        {"SkillAttack", cast ? 0 : h.comic},
                        {"SkillActive", cast ? h.comic : 0}});
        skill.push_back({{"Id", h.comic}, {"Comic", h.comic}});
        comic.push_back({{"Id", h.comic}, {"Spine", nlohmann::json::parse(h.spine)}, {"Move", h.move}});
    }
    world.rowList("t_kd_cfg_hero", hero);
    world.rowList("t_kd_cfg_skill", skill);
    world.rowList("t_kd_cfg_skill_comic", comic);
}

// One round: `action` by the actor at `actor`, with fury 40 after it (so "fury 40" marks AFTERACK).
BattleReport stagedReport(std::vector<ReportHero> mine, std::vector<ReportHero> theirs, ReportAction action) {
    BattleReport r;
    r.result = kReportAttackerWon;
    r.overview.para = {1101};
    r.party = {party(1, user(kMe, std::move(mine))), party(2, user(7, std::move(theirs)))};
    // Overwrites any fury the caller set, as the tests find AFTERACK by this value.
    action.fury = 40;
    ReportRound round;
    round.round = 1;
    round.action = {std::move(action)};
    r.round.push_back(round);
    return r;
}

std::vector<ReportHero> defenders(std::initializer_list<int64_t> positions) {
    std::vector<ReportHero> out;
    // The gid follows from the position: the defender at 3 is hero 2003.
    for (int64_t p : positions) out.push_back(hero(2000 + p, p));
    return out;
}

TEST_F(Playback, NormalAttackShapesOnTheVirtualClock) {
    stagingRows(world, {{1101, 1, 9001, "[[[440201, 2, 0, 0]]]", 22},
                        {1102, 1, 440101, "[[[440201, 2, 0, 0], [440150, 1, 0, 0]]]", 22},
                        {1103, 1, 9003, "[[[440201, 2, 0, 0], [440150, 1, 0, 0]]]", 22},
                        {1104, 1, 9004, "[[[440150, 1, 0, 0], [440201, 2, 0, 0]]]", 11},
                        {1105, 1, 440130, "[[[440130, 1, 0, 0]]]", 11}});
    struct Case {
        const char* name;
        int64_t gid;
        size_t targets;
        std::vector<double> strikes;  // the targets' numbers, after the round starts, in units of T but
        std::vector<double> fixed;    // for these unscaled parts
        double end, endFixed;         // AFTERACK
    };
    // Dash home: 0.3333 x 720 / 720 s.
    const double R = 0.3333;
    // A time is the first part times T plus the second. "volley in turn" at a quarter speed
    // strikes its third target at 0.22 * 0.25 + 0.12 = 0.175 s: the stagger of 0.06 s per target
    // does not speed up.
    const std::vector<Case> cases = {
        {"step and shoot", 1101, 1, {0.12 + 0.1}, {0.12}, 0.12 + 0.1 + 0.12, 0.12},
        {"volley in turn", 1102, 3, {0.22, 0.22, 0.22}, {0, 0.06, 0.12}, 0.12 + 0.6 + 0.12, 0},
        {"volley at once", 1103, 3, {0.22, 0.22, 0.22}, {0.01, 0.01, 0.01}, 0.22 + 0.12, 0.01},
        {"dash", 1104, 1, {0.2}, {0}, 0.0333 + 0.15 + R + 0.3333, 0},
        {"ram, without its wait", 1105, 1, {0.25}, {0}, 0.0333 + R + 0.3333, 0},
    };
    for (const int64_t stored : {100, 25}) {
        const double T = static_cast<double>(stored) / 100;
        world.settings.setIntegerForKey(BattleManager::kTimeScaleKey, stored);
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{} at {}", c.name, stored));
            std::vector<ReportTarget> targets;
            // Target i loses 10 + i, so the numbers are -11, -12 and -13 and each line can be told
            // from the others.
            for (size_t i = 1; i <= c.targets; ++i)
                targets.push_back(target(2, static_cast<int64_t>(i), -10 - i));
            rec.lines.clear();
            start(stagedReport({hero(c.gid, 1)}, defenders({1, 2, 3}), attack(1, 1, targets)),
                  BattleType::BattleTypeForShow);
            const double t0 = runToFight();
            ASSERT_GT(t0, 0);
            run(2);
            for (size_t i = 0; i < c.targets; ++i)
                EXPECT_NEAR(at(fmt::format("2.{} hp {} 90 1", i + 1, -11 - static_cast<int>(i))) - t0,
                            c.strikes[i] * T + c.fixed[i], 0.025)
                    << "target " << i + 1;
            EXPECT_NEAR(at("1.1 fury 40") - t0, c.end * T + c.endFixed, 0.03) << "AFTERACK";
        }
    }
}

TEST_F(Playback, TheClippedImpactStandsInItsCardsOwnClippingNode) {
    stagingRows(world, {{1101, 1, 9001, "[[[455503, 2, 0, 0]]]", 22}});
    start(stagedReport({hero(1101, 1)}, defenders({1, 2}), attack(1, 1, {target(2, 1)})),
          BattleType::BattleTypeForShow);
    ASSERT_GT(runToFight(), 0);
    // The impact is checked after it has struck: it stays on its clipping node and is not removed
    // with the hit.
    run(0.4);  // past the strike
    FighterCard* struck = mgr->card(2, 1);
    ASSERT_TRUE(struck);
    eng::Node* layer = struck->effectLayer("attack");
    ASSERT_TRUE(layer);
    auto* clip = dynamic_cast<eng::ClippingNode*>(layer->getChildByName("cliper"));
    ASSERT_TRUE(clip) << "the card's clipping node on its attack layer";
    EXPECT_TRUE(clip->isInverted()) << "the impact shows outside the cover";
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.1f);
    EXPECT_TRUE(clip->getStencil());
    auto* impact = dynamic_cast<eng::SkeletonNode*>(clip->getChildByName("455503"));
    ASSERT_TRUE(impact) << "the impact stands inside it";
    EXPECT_FLOAT_EQ(impact->getPositionX(), 0);
    EXPECT_FLOAT_EQ(impact->getPositionY(), -11);
    EXPECT_EQ(layer->getChildByName("455503"), nullptr) << "not on the layer itself";
    // Card 2.2 stands in the fight but is not a target, so it must have no clipping node.
    EXPECT_EQ(mgr->card(2, 2)->effectLayer("attack")->getChildByName("cliper"), nullptr)
        << "made for the struck card only";
}

TEST_F(Playback, NumberStylesAndMissesOfAStrike) {
    stagingRows(world, {{1103, 1, 9003, "[[[440201, 2, 0, 0]]]", 22}});
    // Makes every hit count as a camp counter, so the critical hit has both reasons for a style
    // and shows which one wins.
    counters = true;
    ReportTarget critical = target(2, 1, -30);
    critical.is_cri = true;
    // A miss that still carries a buff: it shows the miss and the buff, but no number and no fury.
    ReportTarget missed = target(2, 3, 0, false);
    missed.buff = {{9, 1}};
    start(stagedReport({hero(1103, 1)}, defenders({1, 2, 3}), attack(1, 1, {critical, target(2, 2), missed})),
          BattleType::BattleTypeForShow);
    runToFight();
    run(1);
    EXPECT_EQ(rec.count("2.1 hp -30 90 3"), 1u) << "a critical hit shows style 3 over the camp counter";
    EXPECT_EQ(rec.count("2.2 hp -10 90 2"), 1u) << "the camp counter";
    EXPECT_EQ(rec.count("2.3 hp"), 0u);
    EXPECT_EQ(rec.count("2.3 miss"), 1u);
    EXPECT_EQ(rec.count("2.3 setBuff 9 1"), 1u) << "a miss still sets its buffs after the reaction";
    EXPECT_EQ(rec.count("2.3 fury"), 0u);
}

TEST_F(Playback, BeforeAndAfterEffectsTiming) {
    for (const int64_t stored : {100, 50}) {
        const double T = static_cast<double>(stored) / 100;
        SCOPED_TRACE(stored);
        world.settings.setIntegerForKey(BattleManager::kTimeScaleKey, stored);
        ReportAction a = attack(1, 1, {target(2, 1)});
        // Effect 701 has no skeleton, so this entry is shown by numbers alone, 0.1667 s scaled
        // from target to target.
        a.b4_atk = {ReportEffect{.effect_id = 701, .target = {target(2, 1, -3), target(2, 2, -4)}}};
        a.af_atk = {
            ReportEffect{.effect_id = 700, .target = {target(2, 1, -5), target(2, 2, -6), target(2, 3, -7)}}};
        BattleReport r = stagedReport({hero(1001, 1)}, defenders({1, 2, 3}), a);
        // A second action in the same round: its -1 on card 1.1 marks the moment the first action
        // is over.
        r.round[0].action.push_back(attack(2, 1, {target(1, 1, -1)}));
        // Further rounds keep the playback running past the last number, which is due 0.96 s after
        // AFTERACK.
        for (int64_t n = 2; n <= 10; ++n) {
            ReportRound more;
            more.round = n;
            more.action = {attack(2, 1, {target(1, 1, -1)})};
            r.round.push_back(more);
        }
        rec.lines.clear();
        start(std::move(r), BattleType::BattleTypeForShow);
        const double t0 = runToFight();
        run(3);
        EXPECT_NEAR(at("2.1 hp -3 90 4") - t0, 0, 0.015);
        EXPECT_NEAR(at("2.2 hp -4 90 4") - t0, 0.1667 * T, 0.015);
        EXPECT_NEAR(at("2.1 hp -10 90 1") - t0, 0, 0.015)
            << "numbers without animation do not delay the attack";
        const double afterAck = at("1.1 fury 40");
        EXPECT_NEAR(afterAck - t0, 0.3 * T, 0.015);
        EXPECT_NEAR(at("2.3 showBuff") - afterAck, 0, 0.015);
        EXPECT_NEAR(at("2.1 hp -5 90 4") - afterAck, 0.32, 0.015) << "not scaled";
        EXPECT_NEAR(at("2.3 hp -7 90 4") - afterAck, 0.96, 0.015);
        // The next action starts after 0.3 s, long before the number due at 0.96 s. Late numbers
        // run on alongside it, and neither time is scaled.
        EXPECT_NEAR(at("1.1 hp -1 90 1") - afterAck, 0.6 / 2, 0.015) << "END after half the longest (0.6 s)";
    }
}

TEST_F(Playback, SkillShowEndsByItsBackdrop) {
    stagingRows(world, {{1201, 101, 9101, "[[[441600, 1, 0, 0]]]", 99}});
    world.settings.setIntegerForKey(BattleManager::kTimeScaleKey, 50);
    start(stagedReport({hero(1201, 1)}, defenders({1, 2}), attack(1, 1, {target(2, 1), target(2, 2)}, 4)),
          BattleType::BattleTypeForShow);
    const double t0 = runToFight();
    run(0.2);
    ASSERT_NE(mgr->back_spine, nullptr);
    run(2.8);
    // The actor's own card is hidden while the attack animation plays in its place.
    EXPECT_NEAR(at("1.1 hidden") - t0, 0, 0.015);
    // The hit at 0.5 s takes 0.25 s at double speed, and the second target follows after 0.06 *
    // 0.5 = 0.03 s.
    EXPECT_NEAR(at("2.1 hp") - t0, 0.5 * 0.5, 0.025) << "the first hit, staggered per target";
    EXPECT_NEAR(at("2.2 hp") - t0, 0.5 * 0.5 + 0.06 * 0.5, 0.025);
    EXPECT_EQ(rec.count("2.1 hp"), 2u) << "each hit strikes";
    EXPECT_NEAR(at("1.1 shown") - t0, 2.0 * 0.5, 0.025) << "back when the attack animation completes";
    // The middle part is stretched from 0.6 s to the skill's 2 s: 0.5 + 2.0 + 0.5 = 3 s, halved by
    // the speed to 1.5 s.
    EXPECT_NEAR(at("1.1 fury 40") - t0, (0.5 + 2.0 + 0.5) * 0.5, 0.035) << "the backdrop's three parts";
    EXPECT_EQ(screenLayers["attackerpoint"]->getParent()->getLocalZOrder(), 10000);
}

TEST_F(Playback, UnionBossSplitsItsStrikesByRow) {
    stagingRows(world, {{2201, 201, 9101, "[[[441600, 1, 0, 0]]]", 99}});
    // With both rows present the front is struck by the first hit and the back by the second, for
    // the full 10 each. With the back row alone both hits strike all of it, for 5 and 5.
    for (const auto& [positions, first, second, halved] :
         {std::tuple{std::vector<int64_t>{1, 2, 5}, std::string("1.1 1.2"), std::string("1.5"), false},
          std::tuple{std::vector<int64_t>{4, 5}, std::string("1.4 1.5"), std::string("1.4 1.5"), true}}) {
        SCOPED_TRACE(first);
        std::vector<ReportHero> mine;
        std::vector<ReportTarget> targets;
        for (int64_t p : positions) {
            mine.push_back(hero(1000 + p, p));
            targets.push_back(target(1, p, -10));
        }
        rec.lines.clear();
        start(stagedReport(mine, {hero(2201, 1)}, attack(2, 1, targets, 4)), BattleType::BattleTypeUnionBoss);
        const double t0 = runToFight();
        run(3);
        const std::string hp = halved ? "hp -5 90 1" : "hp -10 90 1";
        // Looks for a strike on each listed card near the given time. A card may be struck twice,
        // so all lines are searched and not just the first.
        auto struckAt = [&](const std::string& who, double when) {
            std::istringstream in(who);
            for (std::string card; in >> card;) {
                const std::string line = card + " " + hp;
                bool found = false;
                for (const std::string& l : rec.lines)
                    if (l.find(line) != std::string::npos && std::abs(std::stod(l) - t0 - when) < 0.1)
                        found = true;
                EXPECT_TRUE(found) << card << " at " << when;
            }
        };
        struckAt(first, 0.5);
        struckAt(second, 1.0);
        // Three cards struck once give 3 lines; two cards struck twice give 4.
        EXPECT_EQ(rec.count(" " + hp), halved ? 4u : 3u);
    }
}

TEST_F(Playback, WiredSkillStaggersItsLaterImpacts) {
    stagingRows(world, {{1202, 101, 9102, "[[[445502, 1, 0, 0]]]", 99}});
    start(stagedReport({hero(1202, 1)}, defenders({1, 2}), attack(1, 1, {target(2, 1), target(2, 2)}, 4)),
          BattleType::BattleTypeForShow);
    const double t0 = runToFight();
    // Moves to 0.62 s after the round's start, just past the second hit at 0.6 s, however many
    // steps runToFight has used up.
    run(0.62 - (clock.now() - t0));
    EXPECT_EQ(rec.count("2.1 hp"), 1u) << "the first hit strikes every target";
    EXPECT_EQ(rec.count("2.2 hp"), 1u);
    EXPECT_NE(cardSpine(2, 1, "attack", "465502"), nullptr) << "the second hit's impact on the first at once";
    EXPECT_EQ(cardSpine(2, 2, "attack", "465502"), nullptr);
    // Now at 0.79 s, past 0.6 + 0.1667 = 0.7667 s, when the second card's impact is due.
    run(0.17);
    EXPECT_NE(cardSpine(2, 2, "attack", "465502"), nullptr) << "and on the second 0.1667 s later";
    run(2);
    EXPECT_EQ(rec.count("2.1 hp"), 1u) << "later hits strike nothing";
}

TEST_F(Playback, RowAnimationStandsByTheFirstTarget) {
    stagingRows(world, {{1203, 101, 9103, "[[[446600, 3, 0, 0]]]", 99}});
    // The row stands at the middle of the first target's row, not at the target: slots 1 to 3
    // centre on x 200, slots 4 and 5 on x 450.
    for (const auto& [first, place] :
         {std::pair{int64_t{3}, eng::Vec2{200, 920}}, std::pair{int64_t{4}, eng::Vec2{450, 920}}}) {
        SCOPED_TRACE(first);
        rec.lines.clear();
        start(stagedReport({hero(1203, 1)}, defenders({3, 4, 5}),
                           attack(1, 1, {target(2, first), target(2, 5)}, 4)),
              BattleType::BattleTypeForShow);
        const double t0 = runToFight();
        run(0.2);
        // A row animation belongs to the stage's "bg" layer and not to any card.
        auto* row = dynamic_cast<eng::SkeletonNode*>(screenLayers["bg"]->getChildByName("446600"));
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->getPosition().x, place.x);
        EXPECT_FLOAT_EQ(row->getPosition().y, place.y);
        run(1);
        EXPECT_NEAR(at(fmt::format("2.{} hp", first)) - t0, 0.4, 0.025)
            << "the row strikes every target at once";
        EXPECT_NEAR(at("2.5 hp") - t0, 0.4, 0.025);
    }
}

TEST_F(Playback, SkillStrikesByItsCarrier) {
    // A row entry first in the record carries: its one hit strikes every target once, the attack
    // animation's two hits strike nothing. An ally entry first carries nothing that shows: the attack
    // animation does, at its completion when it has no hit, before the actor returns.
    const struct {
        // strike is when the targets' numbers show and back when the actor's card returns. In the
        // first case the row hits at 0.4 while the attack lasts 2 s; in the second both are the
        // end of the 0.7 s attack.
        int64_t gid;
        const char* spine;
        double strike, back;
    } cases[] = {
        {1204, "[[[446600, 3, 0, 0], [441600, 1, 0, 0]]]", 0.4, 2.0},
        {1205, "[[[446700, 5, 0, 0], [446710, 1, 0, 0]]]", 0.7, 0.7},
    };
    stagingRows(world, {{cases[0].gid, 101, 9000 + cases[0].gid, cases[0].spine, 99},
                        {cases[1].gid, 101, 9000 + cases[1].gid, cases[1].spine, 99}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spine);
        rec.lines.clear();
        start(
            stagedReport({hero(c.gid, 1)}, defenders({1, 2}), attack(1, 1, {target(2, 1), target(2, 2)}, 4)),
            BattleType::BattleTypeForShow);
        const double t0 = runToFight();
        run(4);
        for (const char* struck : {"2.1 hp", "2.2 hp"}) {
            // Exactly one strike per target, although the first case's attack animation has two
            // hits of its own.
            EXPECT_EQ(rec.count(struck), 1u) << struck;
            EXPECT_NEAR(at(struck) - t0, c.strike, 0.025) << struck;
        }
        // Gives the place of a line in the log. In the second case the strike and the return share
        // the time 0.7, so only their order in the log can tell which came first.
        const auto line = [&](std::string_view part) {
            return std::find_if(rec.lines.begin(), rec.lines.end(),
                                [&](const std::string& l) { return l.find(part) != std::string::npos; });
        };
        EXPECT_NEAR(at("1.1 shown") - t0, c.back, 0.025);
        EXPECT_LT(line("2.2 hp"), line("1.1 shown")) << "the strikes before the return";
        EXPECT_GT(at("1.1 fury 40"), 0) << "the action ends";
    }
}

}  // namespace
}  // namespace zq
