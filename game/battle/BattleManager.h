#pragma once
// BattleManager (the game's battleMgr): plays one BattleReport at a time. setMsg builds one fighter card per
// hero and opens the battle screen; from then on two StateMachines drive the playback: the battle machine
// (LOAD, START, ENTER, FIGHT once per round, END) and the fight machine, one cycle per action (BEFOREACK,
// MOVE / ATTACK / LABYINTH, AFTERACK, END), then the round-end entries on a timer. One second after END
// the hand-off opens the victory or defeat screen over the stage, leaves it a still copy of the field,
// releases the cards and closes the stage; or it closes the stage and calls the caller back.
//
// Sections
//   FighterCard     what the manager needs of a card; the screen's cards implement it
//   BattleScreen    what the manager needs of the battle screen while it is shown
//   BattleMgrEnv    its services (timers, settings, tutorial, skeletons, panels)
//   BattleManager   the playback
//
// Timers: every delayed step joins the playback's timer group, tagged with its generation. END cancels
// the steps that must not act after it, the hand-off and every setMsg cancel them all, and a step of an
// older generation does nothing, so a late timer never touches a newer fight.
//
// The staging of one action (the dash, the step and shoot, the volleys, the skills, before- and
// after-effects) lives in BattleStaging.cpp: it times strikes by its effect skeletons' "hit" events and its
// waits by the timer group, so a skipped fight leaves nothing running behind it.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "game/battle/AttackStaging.h"
#include "game/battle/BattleReport.h"
#include "game/battle/BattleStateMachine.h"
#include "game/battle/StageLayout.h"
#include "game/core/LogHook.h"
#include "game/core/Random.h"
#include "game/core/Value.h"

namespace eng {
class KeyValueStore;
class Node;
class SkeletonNode;
}  // namespace eng

namespace zq {

class AppUserDefault;

class CfgMgr;
class FightSpines;
class OtherHandler;
class TutorialService;
class BattleManager;

// ---------------------------------------------------------------------------------------------------------
// FighterCard
// ---------------------------------------------------------------------------------------------------------

// Card states: created and waiting to be built, built (on screen from ENTER), released.
inline constexpr int kCardCreated = 1;
inline constexpr int kCardBuilt = 2;
inline constexpr int kCardReleased = 3;

// Number styles of showHpNumber.
inline constexpr int kHpPlain = 1;
inline constexpr int kHpCounter = 2;
inline constexpr int kHpCritical = 3;
inline constexpr int kHpEffect = 4;

class FighterCard {
public:
    FighterCard(const ReportHero& hero, int64_t party, bool boss)
        : hero_(hero), _gid(hero.gid), _party(party), boss_(boss) {}
    virtual ~FighterCard() = default;

    virtual void setUI() = 0;
    // The entry animation onto its slot, then done.
    virtual void Enter(std::function<void()> done) = 0;
    virtual void Release() = 0;
    // Each returns how long the animation it started lasts, already scaled; 0 when none.
    virtual double setBuff(int64_t effectId, int64_t piles) = 0;
    virtual double showBuff(int64_t effectId) = 0;
    virtual void showHpNumber(int64_t change, int64_t current, int style) = 0;
    virtual void changeFury(int64_t fury) = 0;
    virtual void Revive() = 0;
    // The hit reaction, then done.
    virtual void setRed(std::function<void()> done) = 0;
    virtual void showMiss() = 0;
    // The boss types' team-leader mark, once every card has entered.
    virtual void showLeader() = 0;
    // The lift before a dash, then done.
    virtual void setAttack(std::function<void()> done) {
        if (done) done();
    }
    // Hides or shows the card with its bar (a skill's show hides its actor).
    virtual void setBVisible(bool) {}
    // The card's node on the stage; none for a card without a widget.
    virtual std::shared_ptr<eng::Node> cardNode() { return nullptr; }
    // The card's effect layers "skill" and "attack", which take effect skeletons; none without a widget.
    virtual eng::Node* effectLayer(std::string_view) const { return nullptr; }
    // The boss types' larger afterimage, once every card has entered.
    void scaleShadow(float scale);

    const ReportHero& hero() const { return hero_; }
    int64_t position() const { return hero_.position; }
    bool isBoss() const { return boss_; }

    int state = kCardCreated;
    // The afterimage of the card's face on its home slot (made by the screen when the card is placed,
    // hidden until an attack shows it); the manager releases it with the card.
    std::shared_ptr<eng::Node> shadow;
    ReportHero hero_;
    int64_t _gid = 0;
    int64_t _party = 0;

private:
    bool boss_ = false;
};

using CardFactory = std::function<std::unique_ptr<FighterCard>(BattleManager& mgr, const ReportHero& hero,
                                                               int64_t party, bool boss)>;

// ---------------------------------------------------------------------------------------------------------
// BattleScreen
// ---------------------------------------------------------------------------------------------------------

// The stage's size as the battle screen gave it when it attached: its global scale (G) and the usable
// screen. Without a screen the manager stages on these defaults.
struct StageFrame {
    float stageScale = 1;
    float displayWidth = 720;
    float adaptedHeight = 1280;
};

// What the manager needs of the battle screen while it is shown; the battle panel implements it and is
// attached from its entry to its exit. Without a screen attached the manager calls none of it: nothing is
// shown, there are no layers or slots, and the cards' entry goes on to FIGHT at once.
class BattleScreen {
public:
    virtual ~BattleScreen() = default;
    // The 4 s hero intro.
    virtual void startHero() = 0;
    // The opening timeline, then FIGHT.
    virtual void goFight() = 0;
    // The round counter.
    virtual void setHui(int64_t round) = 0;
    // Shows or hides the boss damage bar.
    virtual void setProVisible(bool on) = 0;
    // Places the built cards on their slots.
    virtual void battleStart() = 0;
    // The hand-off: empties the card and effect layers.
    virtual void releaseStage() = 0;
    // The soft restart: END through the skip path, then close.
    virtual void teardown() = 0;
    // Damage dealt to the boss, for its bar.
    virtual void setPro(int64_t hurt) = 0;
    // The layer "bg" of the stage's effects; none without one.
    virtual eng::Node* stageLayer() const = 0;
    // The effect layer inside the stage node of that name ("attackerback", "attackerpoint", "defendback",
    // "defendpoint", "bg", "numbers"); its parent is the stage node. None without one.
    virtual eng::Node* effectLayer(std::string_view name) const = 0;
    // Where the slot of a side's position stands in the stage's space; none for a missing slot.
    virtual std::optional<eng::Vec2> slotAt(int64_t party, int64_t position) const = 0;
    // The hand-off: the stage as it stands, a still copy laid under the result screen of that name.
    virtual void leaveFieldUnder(std::string_view panel) = 0;
};

// ---------------------------------------------------------------------------------------------------------
// BattleMgrEnv
// ---------------------------------------------------------------------------------------------------------

// What the manager reaches of the game beyond its services; the Game implements it.
class BattleMgrHooks {
public:
    virtual ~BattleMgrHooks() = default;
    // Opens a panel: "battle" as a playback starts, the result screen at the hand-off.
    virtual void openPanel(std::string_view name, const Value& params) const = 0;
    // The player's user id, which tells its side in a report.
    virtual int64_t myUserId() const = 0;
    // A picture node of a resource path, the stencil of the clipped impact; none: a stencil without one.
    virtual eng::NodePtr makePicture(std::string_view path) const = 0;
    // The server clock in whole seconds, which reseeds the staging's gun places.
    virtual int64_t nowSeconds() const = 0;
    virtual void playSound(int64_t sound) const = 0;
    // Whether the first hero's camp counters the second's (by configuration ids).
    virtual bool countersCamp(int64_t hero, int64_t target) const = 0;
};

struct BattleMgrEnv {
    eng::Scheduler* scheduler = nullptr;   // required
    AppUserDefault* settings = nullptr;    // "BattleTimeScale", "BattleDefeatId"; none: x1, nothing kept
    eng::KeyValueStore* shared = nullptr;  // "showBood", shared by every account; none: 0
    TutorialService* tutorial = nullptr;
    FightSpines* spines = nullptr;         // the fight's skeletons; none: loading reads nothing
    const CfgMgr* cfg = nullptr;           // the effect rows; none: no effect has a skeleton
    OtherHandler* otherHandler = nullptr;  // "battle_close"
    // None: no panel opens, the player is user 0, the stencil has no picture, the clock reads 0, no sound
    // plays and no camp counters another.
    const BattleMgrHooks* hooks = nullptr;
    CardFactory makeCard;  // none: no cards, the playback ends at once
    // The staging's gun places draw from it, reseeded from the clock's whole seconds; none: a private one.
    Random* random = nullptr;
    LogHook log;
};

// ---------------------------------------------------------------------------------------------------------
// BattleManager
// ---------------------------------------------------------------------------------------------------------

// The effect skeletons the manager keeps for reuse, hiding and release: the stage layers' skill
// skeletons (and the intro's), extra gun hits, the cards' effects and the stage's normal attacks, and the
// row and whole-side skills.
enum class SpineList { Stage = 0, GunHit = 1, Card = 2, Row = 3 };

// The skeleton of the labyrinth skill's lasting animation: the manager plays it on its target cards, and a
// card stops it when the buff that goes with it ends.
inline constexpr int64_t kLabyrinthLastingSpine = 401129;

class BattleManager {
public:
    struct ATTACKER_DEFENDER {
        static constexpr int64_t ATTACKER = 1;
        static constexpr int64_t DEFENDER = 2;
    };
    static constexpr std::string_view kTimeScaleKey = "BattleTimeScale";
    static constexpr std::string_view kShowBloodKey = "showBood";
    static constexpr std::string_view kCloseHandler = "battle_close";

    explicit BattleManager(BattleMgrEnv env);
    ~BattleManager();
    BattleManager(const BattleManager&) = delete;
    BattleManager& operator=(const BattleManager&) = delete;

    // Starts a playback and opens "battle". rawReport (the decoded reply field) goes to the result screens.
    void setMsg(PlaybackRequest request, Value rawReport = {});

    // The screen stays the caller's; it is attached until detachScreen (or another attachScreen).
    void attachScreen(BattleScreen& screen, StageFrame frame) {
        screen_ = &screen;
        frame_ = frame;
    }
    void detachScreen() {
        screen_ = nullptr;
        frame_ = {};
    }
    // The attached screen; null when none is.
    BattleScreen* screen() const { return screen_; }
    const StageFrame& stageFrame() const { return frame_; }

    void doLoadEvent(std::string_view name);
    void doFightEvent(std::string_view name);
    // One loading step; true when loading is complete.
    bool startLoad();

    double getTimeScale() const { return timeScale_; }
    // Percent: 100 x1, 50 x2, 25 x4; anything else is 100. Stored for the next fight.
    void setTimeScale(int64_t value);

    std::vector<int64_t> getHeroList(bool isAttacker) const;
    void addSpine2Cache(const std::string& name);
    static bool CheckIsBlood(int64_t id);
    // The strike animation of a skeleton id: "b1000" for a blood-listed id while blood is off, else "1000".
    std::string strikeAnimation(int64_t id) const;
    // The labyrinth strikes' targets at their stage's hit n (from 1): 51131 hits every target; 51128 hits
    // by row: entry n of several, or of a single entry the front row (1 to 3) at the first hit and the back
    // row (4, 5) after it, all of them when that row is empty.
    static std::vector<const ReportTarget*> labyrinthHitTargets(int64_t skillId,
                                                                const std::vector<ReportEffect>& onAtk,
                                                                int hit);
    void ReadyToFight(FighterCard& card);

    // Effect skeletons: kept once each in their list; hidden (tracks cleared) at the end of the entry
    // (the card and row lists) and of every action (all four); released at the hand-off, the soft
    // restart and the next setMsg, with the two skill backdrops.
    void keepSpine(SpineList list, const std::shared_ptr<eng::SkeletonNode>& spine);
    const std::vector<std::shared_ptr<eng::SkeletonNode>>& spineCache(SpineList list) const {
        return spineCache_[static_cast<size_t>(list)];
    }
    std::shared_ptr<eng::SkeletonNode> back_spine, back_spineEx;

    // The soft restart: no hand-off follows END; a fight still playing is ended (even where the tutorial
    // refuses the skip) and the in-battle mark is cleared by onReleaseEnd.
    void setRelease();
    void forceEnd();
    // The soft restart's step for a shown battle screen: its teardown.
    void onReturnEx();
    bool isEnd() const { return isEnd_; }
    bool isRelease() const { return release_; }

    // Read by the screen.
    bool hasPlayback() const { return report_.has_value(); }
    const BattleReport* report() const { return report_ ? &*report_ : nullptr; }
    BattleType battleType() const { return battleType_; }
    const Value& resultData() const { return resultData_; }
    // The fight's close step (the launcher's, by mode), run by the result screen the player leaves.
    const std::function<void(std::optional<CloseInfo>)>& closeCallback() const { return closeCallback_; }
    bool isAttacker() const { return isAttacker_; }
    // The boss cards' scale relative to the global scale: kBossScale unless the screen, placing the cards,
    // found no room for it (every setMsg starts at kBossScale).
    float bossScale() const { return bossScale_; }
    void setBossScale(float scale) { bossScale_ = scale; }
    bool showBlood() const { return showBood_ != 0; }
    std::optional<int64_t> roundIndex() const { return roundIndex_; }
    std::string battleState() const { return battleFsm_ ? battleFsm_->getState() : "none"; }
    std::string fightState() const { return fightFsm_ ? fightFsm_->getState() : "none"; }
    FighterCard* card(int64_t party, int64_t position) const;
    const std::map<int64_t, std::unique_ptr<FighterCard>>& attackerHero() const { return attackerHero_; }
    const std::map<int64_t, std::unique_ptr<FighterCard>>& defendHero() const { return defendHero_; }
    size_t pendingSteps() const { return steps_.size(); }
    // Called when END is reached, whatever follows (the in-battle mark, the tutorial tips).
    std::function<void()> onEnd;

    // One round-end step.
    void dealEnd();

private:
    // The states of the battle machine (LOAD .. END) and of the fight machine (BEFOREACK .. AFTERACK, END),
    // each also the name of the event that enters it.
    static constexpr std::string_view LOAD = "LOAD", START = "START", ENTER = "ENTER", FIGHT = "FIGHT",
                                      END = "END";
    static constexpr std::string_view BEFOREACK = "BEFOREACK", MOVE = "MOVE", ATTACK = "ATTACK",
                                      LABYINTH = "LABYINTH", AFTERACK = "AFTERACK";
    // The skeleton of the stage's backdrop behind a skill (back_spine, back_spineEx).
    static constexpr int64_t kBackdrop = 440006;

    void setupBattleFsm();
    void setupFightFsm();
    void battleEnter();
    void enterEnd();
    void handOff();
    void releaseCards();
    void hideSpines(std::initializer_list<SpineList> lists);
    void releaseSpines();
    void onBeforeAck();
    void continueAction();
    void onAfterAck();
    void onActionEnd();
    void onLabyinthAttack();
    // The labyrinth strikes 51131 and 51128: the attacker's backdrop "1", "2" stretched to the stage
    // skeleton's strike, "3", then AFTERACK; the hits at the stage skeleton's "hit" events. False when the
    // screen has no layer for them.
    bool labyrinthStrike(int64_t skill);
    // 51130 and 51129: a skeleton on each target card, the displays at once, AFTERACK at half its strike.
    void labyrinthOnCards(int64_t skill);
    // 51127: the target card's marker plays "1002" and the targets' displays follow its completion; `done`
    // once every marker has completed.
    void labyrinth51127(const std::vector<ReportEffect>& onAtk, std::function<void()> done);
    // Any other labyrinth skill, by each entry's effect row: with a skeleton the displays at once (longest:
    // the longest animation they started); without one at once or target k 0.32 x k s later (not scaled).
    void labyrinthByEffect(const std::vector<ReportEffect>& onAtk, bool delayed, double* longest);
    // A skeleton of the id on a card's or the screen's layer, made once and found again by its name, kept
    // in `list`; null without layer or skeletons.
    eng::SkeletonNode* spineOn(eng::Node* layer, int64_t id, int z, SpineList list);
    // The unscaled length of an animation of an id's skeleton (the stand-in's when unreadable).
    double spineLength(int64_t id, std::string_view animation) const;
    void makeMarker(FighterCard& card);
    // Staging (BattleStaging.cpp).
    struct ActorStaging {
        StagingRecord attack, skill;
        int64_t code = 0;
    };
    ActorStaging stagingOf(const FighterCard& c);
    // A record without a row: every target of the entries struck at once, then `next` 0.3 x timeScale s
    // later.
    void strikeAtOnce(const std::vector<ReportEffect>& effects, std::string_view next);
    void stageNormal();
    // A skill's show, by phase.
    void fightAttack();
    // What a skill's show needs, gathered once as it starts.
    struct SkillStage {
        int64_t party = 1;
        std::vector<ReportTarget> targets;
        std::vector<int64_t> positions;
        float stageScale = 1, speed = 1;
        eng::Node *back = nullptr, *point = nullptr, *bg = nullptr;
        // Into cur_.skill.
        const StagingEntry* carrier = nullptr;
        const StagingEntry* attackEntry = nullptr;
        // With a row or whole-side entry the strikes land at once.
        bool atOnce = false;
        bool several = false;
        bool attackCarries = false;
        // No entry carries the strikes: the attack animation's hits (or its completion) strike every target.
        bool noCarrier = false;
        uint64_t gen = 0;
        // Read once the actor has vanished.
        std::optional<eng::Vec2> enemySlot2;
    };
    // The actor, null when the action shows nothing (no animation, no card) and has ended.
    FighterCard* actingCard();
    // A record with nothing to show strikes at once and a low-star card plays its normal attack: true
    // when one of them took the action.
    bool playsWithoutShow();
    SkillStage skillStage(const FighterCard& a);
    eng::SkeletonNode& prepareBackdrop(const SkillStage& st);
    void vanishIntoShow(FighterCard& a, const SkillStage& st, eng::SkeletonNode& backdrop);
    // The actor's return, when the attack animation completes.
    void returnFromSkill(uint64_t gen, float stageScale);
    // True when the attack animation is wired and ends the show.
    bool playSkillAttack(const SkillStage& st);
    std::function<void(int)> skillHitHandler(const SkillStage& st);
    void playWiredAttack(const SkillStage& st, const WiredSkill& wired, eng::SkeletonNode& atk,
                         std::function<void()> restore);
    void showStartImpacts(const SkillStage& st);
    void showRowAndSide(const SkillStage& st);
    void strikeEvery(const std::vector<ReportTarget>& targets, bool halved);
    void danAttack(bool single);
    void muchAttack();
    void attackNew();
    void oneForOne();
    void oneForAll(bool atOnce);
    void showBefore();
    void showAfter();
    // The strike of a normal attack on a target record, then `then` after its reaction (at once for an
    // own-side target unless `everyEnemy`, as the dash treats every target).
    void strike(const ReportTarget& t, bool everyEnemy, std::function<void()> then);
    // A skill's strike: impacts first for several groups, a miss shows alone; own side gets its buffs.
    void strikeSkill(const ReportTarget& t, bool halved);
    // The carrier's events: each "hit" calls onHit(n) (n from 1), each "sound" onSound; completion calls
    // onHit(1) first when no hit came, then onDone.
    void carry(eng::SkeletonNode* s, std::function<void(int)> onHit, std::function<void()> onSound,
               std::function<void()> onDone);
    eng::SkeletonNode* putImpact(FighterCard& target, const StagingEntry& e, bool gun, bool pistol);
    // A skill's attack animation placed so that its first pose is centred on the cast point.
    static void centreOnCastPoint(eng::SkeletonNode& s);
    // The card's clipping node for the clipped impact on its attack layer, made the first time.
    eng::Node* clipperOn(eng::Node& layer);
    // 1, or -1 where a lunge of dx from the target's slot would carry the card past an edge of the field.
    float lungeSign(FighterCard& c, const ReportTarget& t, float dx) const;
    void moveCard(FighterCard& c, eng::Vec2 to, double d, std::optional<float> rotation = {});
    void goHome(FighterCard& c, double d);
    std::optional<eng::Vec2> slotOf(int64_t party, int64_t position) const;
    std::optional<eng::Vec2> placeOf(FighterCard& c) const;
    void sound(int64_t id);
    Random& random();
    void warnOnce(std::string key, std::string line);
    FighterCard* actor() const;
    std::vector<ReportTarget> onAtkTargets() const;
    void hitDisplay(const ReportTarget& target, bool criticalStyle);
    void setBuffs(FighterCard* card, const std::vector<ReportBuff>& buffs, double* longest = nullptr);
    bool manyTargets() const;

    // The timer group.
    void after(double delay, std::function<void()> step, bool stopsAtEnd = true);
    void cancelSteps(bool all);

    BattleMgrEnv env_;
    BattleScreen* screen_ = nullptr;
    StageFrame frame_;
    uint64_t generation_ = 0;
    struct Step {
        eng::ScheduleId id = 0;
        bool stopsAtEnd = true;
    };
    std::map<uint64_t, Step> steps_;
    uint64_t nextStep_ = 0;

    BattleType battleType_ = BattleType::BattleTypeTest;
    Value resultData_;
    Value rawReport_;
    std::function<void(std::optional<CloseInfo>)> closeCallback_;
    bool isAttacker_ = true;
    std::optional<BattleReport> report_;
    std::unique_ptr<StateMachine> battleFsm_, fightFsm_;
    std::map<int64_t, std::unique_ptr<FighterCard>> attackerHero_, defendHero_;
    std::set<const FighterCard*> entered_;
    std::optional<int64_t> roundIndex_;
    int64_t actionIndex_ = 0;
    int64_t roundEndIndex_ = 0;
    const ReportRound* curRound_ = nullptr;
    const ReportAction* curAction_ = nullptr;
    bool isEnd_ = false;
    bool release_ = false;
    double timeScale_ = 1;
    float bossScale_ = kBossScale;
    std::vector<std::string> preload_;
    int64_t preloadCount_ = 0;
    int64_t showBood_ = 0;
    std::array<std::vector<std::shared_ptr<eng::SkeletonNode>>, 4> spineCache_;
    std::set<int64_t> missingEffects_;
    std::set<std::string> warned_;
    ActorStaging cur_;
    size_t stepIndex_ = 1, targetIndex_ = 1;
    std::unique_ptr<Random> ownRandom_;
};

}  // namespace zq
