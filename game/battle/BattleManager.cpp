/*
 * Plays a decoded fight report back as a timed show on the battle screen. Two state machines drive
 * it: the battle machine runs loading, entry, one FIGHT per round and END, while the fight machine
 * runs each action of the round from BEFOREACK through MOVE, ATTACK or LABYINTH to AFTERACK and
 * its own END. Waits go through a shared timer group, and a generation number raised with each
 * release of the cards voids callbacks still pending from earlier ones. setMsg must come first,
 * startLoad is then called until it returns true, and the hand-off after END releases the stage
 * and opens the result or calls back.
 */
#include "game/battle/BattleManager.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include "engine/assets/Skeleton.h"
#include "engine/platform/KeyValueStore.h"
#include "game/battle/FightSpines.h"
#include "game/battle/StageFight.h"
#include "game/config/CfgMgr.h"
#include "game/core/AppUserDefault.h"
#include "game/core/OtherHandler.h"
#include "game/tutorial/TutorialService.h"

namespace zq {
namespace {

// Skeleton ids whose strike plays "b1000" in place of "1000" while the stored blood setting is 0;
// strikeAnimation makes that choice.
constexpr std::array<int64_t, 26> kBloodIds = {
    440200, 440204, 440205, 440216, 440241, 455503, 462508, 441505, 461501, 453452, 451502, 453506, 454504,
    451454, 452452, 464501, 454456, 453504, 459001, 451507, 461505, 452505, 442452, 453502, 454508, 452503};
// Queued for loading as the battle machine enters LOAD, so startLoad has them read before it
// builds the first card.
constexpr std::array<std::string_view, 5> kSharedSkeletons = {"440002", "440004", "440006", "440309",
                                                              "440010"};

// The two labyrinth skills with a backdrop and a stage strike.
constexpr int64_t kLabyrinthStrike = 51131;
constexpr int64_t kLabyrinthRowStrike = 51128;
constexpr int64_t kLabyrinthStrikeBack = 459002;
// The labyrinth skills that play on their target cards: a strike, a lasting one, and the one that plays the
// defenders' marker (carried under the 51127 treasure).
constexpr int64_t kLabyrinthOnAttack = 51130;
constexpr int64_t kLabyrinthLasting = 51129;
constexpr int64_t kLabyrinthMarked = 51127;
// Node name of the marker under a card's "skill" layer. It differs from the skeleton id on purpose
// of lookup: spineOn searches by id and labyrinth51127 by this name, so the two nodes made from
// one skeleton are not mistaken for each other.
constexpr std::string_view kMarkerName = "show51127";
// Each skill's skeleton.
constexpr int64_t kLabyrinthStrikeSpine = 401131;
constexpr int64_t kLabyrinthRowStrikeSpine = 401128;
constexpr int64_t kLabyrinthOnAttackSpine = 401130;
constexpr int64_t kLabyrinthMarkedSpine = 401127;

// Time scales are stored as percentages of the normal duration. Anything but 100, 50 or 25 falls
// back to 100, so the divisions by timeScale_ elsewhere cannot meet a zero.
int64_t validTimeScale(int64_t value) {
    return value == 100 || value == 50 || value == 25 ? value : 100;
}

// Adapts a handler without a result to the machine's callback type, which has to return a Value;
// the one returned here is empty.
StateMachine::Callback cb(std::function<void(const StateMachine::EventPtr&)> fn) {
    return [fn = std::move(fn)](const StateMachine::EventPtr& e) {
        fn(e);
        return Value();
    };
}

}  // namespace

// A card may have no shadow, since releaseCards resets it; the call then does nothing.
void FighterCard::scaleShadow(float scale) {
    if (shadow) shadow->setScale(scale);
}

BattleManager::BattleManager(BattleMgrEnv env) : env_(std::move(env)) {}

// Pending steps capture this, so none may stay in the scheduler once the manager is gone.
BattleManager::~BattleManager() {
    cancelSteps(true);
}

// ---------------------------------------------------------------------------------------------------------
// Timer group
// ---------------------------------------------------------------------------------------------------------

void BattleManager::after(double delay, std::function<void()> step, bool stopsAtEnd) {
    // Without a scheduler the step is dropped, not run at once, so a playback without one does not
    // advance past its first wait.
    if (!env_.scheduler) return;
    // The key finds the step's entry again when it fires; the generation ties it to the cards that
    // exist now.
    const uint64_t key = ++nextStep_;
    const uint64_t gen = generation_;
    const eng::ScheduleId id = env_.scheduler->scheduleOnce(
        [this, key, gen, step = std::move(step)](float) {
            // The entry goes first, so a step that itself calls cancelSteps, as handOff does, does
            // not try to unschedule the timer that is running it. The generation test then drops
            // steps queued before releaseCards, whose captured card pointers may no longer be
            // valid.
            steps_.erase(key);
            if (gen != generation_) return;
            step();
        },
        static_cast<float>(std::max(0.0, delay)));
    steps_[key] = Step{id, stopsAtEnd};
}

// With all set every pending step goes. Otherwise those queued with stopsAtEnd false survive: the
// hit point numbers of a round end and the hand-off itself.
void BattleManager::cancelSteps(bool all) {
    for (auto it = steps_.begin(); it != steps_.end();) {
        if (all || it->second.stopsAtEnd) {
            if (env_.scheduler) env_.scheduler->unschedule(it->second.id);
            it = steps_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------------------

void BattleManager::setMsg(PlaybackRequest request, Value rawReport) {
    // The old fight is taken down before its report is replaced, because curRound_ and curAction_
    // point into report_ and releaseCards clears them. Steps go before the cards they refer to.
    cancelSteps(true);
    releaseSpines();
    releaseCards();
    battleType_ = request.battleType;
    resultData_ = request.resultData;
    closeCallback_ = std::move(request.closeCallback);
    rawReport_ = std::move(rawReport);
    const int64_t me = env_.hooks ? env_.hooks->myUserId() : 0;
    // Must be read before the report is moved into report_ further down.
    isAttacker_ = !isPlayerDefender(request.report, me);

    isEnd_ = false;
    release_ = false;
    bossScale_ = kBossScale;
    if (env_.spines) env_.spines->dropLoaded();
    preload_.clear();
    preloadCount_ = 0;
    report_ = std::move(request.report);
    roundIndex_.reset();
    actionIndex_ = 0;
    roundEndIndex_ = 0;
    curRound_ = nullptr;
    curAction_ = nullptr;
    entered_.clear();

    // Both machines are built anew for each fight, so no state of the last one carries over. Their
    // callbacks read members at the time they run, so the cards can be made afterwards.
    StateMachine::Hooks hooks;
    hooks.log = env_.log;
    battleFsm_ = std::make_unique<StateMachine>(hooks);
    fightFsm_ = std::make_unique<StateMachine>(hooks);
    setupBattleFsm();
    setupFightFsm();

    int64_t stored = env_.settings ? env_.settings->getIntegerForKey(kTimeScaleKey, 100) : 100;
    // A stored value outside the three allowed ones is written back as 100, so the setting and the
    // playback agree from here on.
    if (validTimeScale(stored) != stored) {
        stored = 100;
        if (env_.settings) {
            env_.settings->setIntegerForKey(kTimeScaleKey, stored);
            env_.settings->flush();
        }
    }
    // The factor multiplies waits, and skeletons play at its inverse. A stored 50 gives 0.5: a
    // wait of 1 s becomes 0.5 s and an animation runs at speed 2.
    timeScale_ = static_cast<double>(stored) / 100.0;

    const bool bossType = isBossBattleType(battleType_);
    for (const ReportParty& party : report_->party) {
        const bool attacker = party.party == ATTACKER_DEFENDER::ATTACKER;
        auto& cards = attacker ? attackerHero_ : defendHero_;
        for (const ReportUser& user : party.user) {
            for (const ReportHero& hero : user.hero) {
                // Heroes that take no part get no card, and without a card factory both sides stay
                // empty; battleEnter then ends the fight at once.
                if (!hero.takesPart() || !env_.makeCard) continue;
                auto made = env_.makeCard(
                    *this, hero, attacker ? ATTACKER_DEFENDER::ATTACKER : ATTACKER_DEFENDER::DEFENDER,
                    !attacker && bossType);
                if (!made) continue;
                made->state = kCardCreated;
                // A slot listed twice keeps its last hero: one card per slot, counted once.
                auto& slot = cards[hero.position];
                if (slot) {
                    env_.log.warn(
                        fmt::format("battle: two heroes at slot {} of party {}", hero.position, party.party));
                    slot->Release();
                }
                slot = std::move(made);
            }
        }
    }

    showBood_ = env_.shared ? env_.shared->getIntegerForKey(kShowBloodKey, 0) : 0;
    // Comes last, when the machines and the cards are in place, since opening the panel may start
    // to use them.
    if (env_.hooks) env_.hooks->openPanel("battle", Value());
}

// The battle machine's path. FIGHT names itself as a source because each round's end fires FIGHT
// again, and a round is started by the event's callbacks rather than by a change of state.
void BattleManager::setupBattleFsm() {
    StateMachine::Setup s;
    s.terminal = {std::string(END)};
    s.events = {{std::string(LOAD), {}, std::string(LOAD)},
                {std::string(START), {std::string(LOAD)}, std::string(START)},
                {std::string(ENTER), {std::string(START)}, std::string(ENTER)},
                {std::string(FIGHT), {std::string(ENTER), std::string(FIGHT)}, std::string(FIGHT)},
                {std::string(END), {}, std::string(END)}};
    s.callbacks["onenterLOAD"] = cb([this](auto&) {
        for (std::string_view name : kSharedSkeletons) addSpine2Cache(std::string(name));
        // A showcase skips the screen's hero start; the skeletons above are queued for it all the
        // same.
        if (battleType_ != BattleType::BattleTypeForShow && screen_) screen_->startHero();
    });
    s.callbacks["onbeforeENTER"] = cb([this](auto&) {
        if (screen_) screen_->battleStart();
    });
    s.callbacks["onenterENTER"] = cb([this](auto&) { battleEnter(); });
    s.callbacks["onleaveENTER"] = cb([this](auto&) { hideSpines({SpineList::Card, SpineList::Row}); });
    // Sets up round 1 on the first FIGHT alone. For later rounds onActionEnd has already moved
    // roundIndex_ and reset actionIndex_, so the early return must leave them as they are.
    s.callbacks["onbeforeFIGHT"] = cb([this](auto&) {
        if (roundIndex_) return;
        roundIndex_ = 1;
        actionIndex_ = 1;
        if (screen_) screen_->setHui(1);
    });
    // Turns the 1-based round index into a pointer into the report. With 3 rounds, index 3 gives
    // the last one and index 4 gives null, which ends the battle. A round without actions ends it
    // too, even when others follow it.
    s.callbacks["onafterFIGHT"] = cb([this](auto&) {
        const int64_t idx = roundIndex_.value_or(1);
        curRound_ = idx >= 1 && idx <= static_cast<int64_t>(report_->round.size()) ? &report_->round[idx - 1]
                                                                                   : nullptr;
        if (curRound_ && !curRound_->action.empty()) {
            doFightEvent(BEFOREACK);
        } else {
            battleFsm_->doEventForce(END);
        }
    });
    s.callbacks["onenterEND"] = cb([this](auto&) { enterEnd(); });
    battleFsm_->setupState(s);
}

// The fight machine runs one action per pass. AFTERACK is accepted from the three playing states
// alone, so a second AFTERACK that arrives while the action is already in AFTERACK or END is
// ignored by doFightEvent.
void BattleManager::setupFightFsm() {
    StateMachine::Setup s;
    s.terminal = {std::string(END)};
    s.events = {{std::string(BEFOREACK), {}, std::string(BEFOREACK)},
                {std::string(MOVE), {}, std::string(MOVE)},
                {std::string(ATTACK), {}, std::string(ATTACK)},
                {std::string(LABYINTH), {}, std::string(LABYINTH)},
                {std::string(AFTERACK),
                 {std::string(LABYINTH), std::string(MOVE), std::string(ATTACK)},
                 std::string(AFTERACK)},
                {std::string(END), {}, std::string(END)}};
    // Picks the action before the state is entered, so onBeforeAck already sees the new one. An
    // index outside the round gives null, which onBeforeAck turns into END.
    s.callbacks["onbeforeBEFOREACK"] = cb([this](auto&) {
        curAction_ =
            curRound_ && actionIndex_ >= 1 && actionIndex_ <= static_cast<int64_t>(curRound_->action.size())
                ? &curRound_->action[actionIndex_ - 1]
                : nullptr;
    });
    s.callbacks["onenterBEFOREACK"] = cb([this](auto&) { onBeforeAck(); });
    s.callbacks["onbeforeMOVE"] = cb([this](auto&) {
        if (curAction_) stageNormal();
    });
    s.callbacks["onenterATTACK"] = cb([this](auto&) {
        if (curAction_) fightAttack();
    });
    s.callbacks["onenterLABYINTH"] = cb([this](auto&) { onLabyinthAttack(); });
    s.callbacks["onenterAFTERACK"] = cb([this](auto&) { onAfterAck(); });
    s.callbacks["onenterEND"] = cb([this](auto&) { onActionEnd(); });
    // An action's effects stay up through its END and are hidden when the machine leaves that
    // state, that is, when the next action begins or enterEnd fires END once more.
    s.callbacks["onleaveEND"] = cb([this](auto&) {
        hideSpines({SpineList::Stage, SpineList::GunHit, SpineList::Card, SpineList::Row});
    });
    fightFsm_->setupState(s);
}

// ---------------------------------------------------------------------------------------------------------
// Events, loading, speed
// ---------------------------------------------------------------------------------------------------------

void BattleManager::doLoadEvent(std::string_view name) {
    // Being in the named state already also counts as a refusal, so a repeated request from the
    // screen does not restart it. That is why dealEnd forces FIGHT on the machine directly instead
    // of coming through here.
    if (!battleFsm_ || !battleFsm_->canDoEvent(name) || battleFsm_->isState(name)) return;
    battleFsm_->doEvent(name);
}

void BattleManager::doFightEvent(std::string_view name) {
    // An event the current state does not allow is dropped silently. Unlike doLoadEvent there is
    // no test for the same state, which lets END be fired while in END.
    if (!fightFsm_ || !fightFsm_->canDoEvent(name)) return;
    fightFsm_->doEvent(name);
}

// The name is queued once but counted on each call: asking for "440002" twice leaves one queued
// name and a count of 2. startLoad evens this out.
void BattleManager::addSpine2Cache(const std::string& name) {
    if (std::find(preload_.begin(), preload_.end(), name) == preload_.end()) preload_.push_back(name);
    ++preloadCount_;
}

// Does one slice of loading per call and returns true when nothing is left, so the caller can
// spread the work over frames. With 5 skeletons and 6 cards, calls 1 to 4 read a skeleton each,
// call 5 reads the last one and builds the first card, calls 6 to 10 build the others, and call 11
// returns true.
bool BattleManager::startLoad() {
    bool done = preloadCount_ < 1;
    if (!done) {
        if (!preload_.empty()) {
            const std::string name = preload_.back();
            preload_.pop_back();
            if (env_.spines) env_.spines->load(name);
        }
        // Queue and count part when a name was queued twice; an empty queue means done.
        --preloadCount_;
        if (preload_.empty()) preloadCount_ = 0;
        done = preloadCount_ < 1;
    }
    if (!done) return false;
    // Cards are built after the skeleton queue is empty. The state moves from created to built
    // here, and the entry later counts built cards alone.
    for (auto* side : {&attackerHero_, &defendHero_}) {
        for (auto& [pos, c] : *side) {
            if (c->state != kCardCreated) continue;
            c->setUI();
            c->state = kCardBuilt;
            return false;
        }
    }
    return true;
}

// Applies to what is timed from now on. Steps already scheduled keep the delay they were given,
// and skeletons already playing keep their speed.
void BattleManager::setTimeScale(int64_t value) {
    value = validTimeScale(value);
    if (env_.settings) {
        env_.settings->setIntegerForKey(kTimeScaleKey, value);
        env_.settings->flush();
    }
    timeScale_ = static_cast<double>(value) / 100.0;
}

// Lists cards still in the created state, so the result shrinks as startLoad builds them and is
// empty once loading is done.
std::vector<int64_t> BattleManager::getHeroList(bool isAttacker) const {
    std::vector<int64_t> out;
    for (const auto& [pos, c] : isAttacker ? attackerHero_ : defendHero_)
        if (c->state == kCardCreated) out.push_back(c->_gid);
    return out;
}

bool BattleManager::CheckIsBlood(int64_t id) {
    return std::find(kBloodIds.begin(), kBloodIds.end(), id) != kBloodIds.end();
}

// Any party value other than DEFENDER is looked up among the attackers. Null means no card holds
// that slot, which a report can cause, so callers have to test for it.
FighterCard* BattleManager::card(int64_t party, int64_t position) const {
    const auto& side = party == ATTACKER_DEFENDER::DEFENDER ? defendHero_ : attackerHero_;
    auto it = side.find(position);
    return it == side.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------------------------------------
// Entry
// ---------------------------------------------------------------------------------------------------------

void BattleManager::battleEnter() {
    entered_.clear();
    size_t built = 0;
    for (auto* side : {&attackerHero_, &defendHero_}) {
        for (auto& [pos, c] : *side) {
            if (c->state != kCardBuilt) continue;
            ++built;
            FighterCard* card = c.get();
            // Positions up to 3 come in almost at once and the rest after a second; neither delay
            // follows the time scale. The inner callback keeps its own generation, since a card
            // may report its entry after the cards were released.
            after(pos <= 3 ? 0.02 : 1.0, [this, card] {
                card->Enter([this, card, gen = generation_] {
                    if (gen == generation_) ReadyToFight(*card);
                });
            });
        }
    }
    if (screen_) screen_->setProVisible(showsBossDamageBar(battleType_));
    // With no card to enter, ReadyToFight would not be called and the battle would stay in ENTER,
    // so it is ended here.
    if (built == 0) {
        env_.log.warn("battle: no fighter to play, the fight ends");
        battleFsm_->doEventForce(END);
    }
}

// Called by each card when its entry finishes. The set counts a card once even if it reports
// twice, and the arrival that makes the set as large as the number of built cards starts the
// fight: with 5 cards a side, the tenth.
void BattleManager::ReadyToFight(FighterCard& card) {
    if (isEnd_ || !entered_.insert(&card).second) return;
    makeMarker(card);
    size_t all = 0;
    for (auto* side : {&attackerHero_, &defendHero_})
        for (auto& [pos, c] : *side)
            if (c->state == kCardBuilt) ++all;
    if (entered_.size() == all) {
        if (isBossBattleType(battleType_))
            for (auto& [pos, c] : defendHero_)
                if (c->state == kCardBuilt) {
                    c->showLeader();
                    c->scaleShadow(bossScale_);
                }
        // With a screen, the screen decides when FIGHT is fired; without one the manager fires it
        // itself.
        if (screen_)
            screen_->goFight();
        else
            doLoadEvent(FIGHT);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Actions
// ---------------------------------------------------------------------------------------------------------

bool BattleManager::manyTargets() const {
    // Counts target entries, not distinct cards: one card named by two effects gives 2 and so
    // counts as many.
    size_t n = 0;
    if (curAction_)
        for (const ReportEffect& e : curAction_->on_atk) n += e.target.size();
    return n > 1;
}

void BattleManager::onBeforeAck() {
    if (!curAction_) {
        doFightEvent(END);
        return;
    }
    // Effects that come before the attack are played by showBefore; the action itself is not
    // started from here in that case.
    if (!curAction_->b4_atk.empty()) {
        showBefore();
        return;
    }
    continueAction();
}

// Chooses the action's state by its kind: labyrinth actions go to LABYINTH, skills with or without
// an animation to ATTACK, and the others to MOVE.
void BattleManager::continueAction() {
    if (!curAction_) return;
    const int64_t kind = curAction_->action;
    if (kind == kReportActionLabyrinth) {
        doFightEvent(LABYINTH);
    } else if (kind == kReportActionSkill || kind == kReportActionNoAnim) {
        // When the guide is shown, ATTACK waits for its callback. The generation test keeps a
        // guide closed late from starting an attack in another fight.
        const bool shown = env_.tutorial && env_.tutorial->checkGuideLine(GUIDE_LINE_FIRST_BATTLE_1, 7,
                                                                          [this, gen = generation_] {
                                                                              if (gen == generation_)
                                                                                  doFightEvent(ATTACK);
                                                                          });
        if (!shown) doFightEvent(ATTACK);
    } else {
        doFightEvent(MOVE);
    }
}

void BattleManager::onAfterAck() {
    if (!curAction_) {
        doFightEvent(END);
        return;
    }
    // Fury is optional in the report; when present it is the actor's new value, applied before the
    // after-effects play.
    if (curAction_->fury)
        if (FighterCard* actor = card(curAction_->party, curAction_->position))
            actor->changeFury(*curAction_->fury);
    if (!curAction_->af_atk.empty()) {
        showAfter();
    } else {
        doFightEvent(END);
    }
}

void BattleManager::onActionEnd() {
    // enterEnd fires END with isEnd_ already set to have the effects hidden; without this guard
    // that would start the next action of a finished battle.
    if (!curRound_ || isEnd_) return;
    ++actionIndex_;
    if (actionIndex_ <= static_cast<int64_t>(curRound_->action.size())) {
        doFightEvent(BEFOREACK);
        return;
    }
    // A report whose round numbers do not rise would replay one round for ever; the next round is never
    // an earlier one.
    roundIndex_ = std::max(curRound_->round + 1, roundIndex_.value_or(0) + 1);
    actionIndex_ = 1;
    // curRound_ still points at the round just played, and dealEnd reads its round_end entries
    // from there until the next FIGHT replaces it.
    roundEndIndex_ = 1;
    dealEnd();
}

void BattleManager::hitDisplay(const ReportTarget& target, bool criticalStyle) {
    FighterCard* c = card(target.party, target.position);
    if (!c) return;
    // Copied because the reaction ends later, when the report may have been replaced. On a hit the
    // buffs wait for that reaction; on a miss they are set at once.
    const ReportTarget t = target;
    if (t.is_hit) {
        c->setRed([this, c, t, gen = generation_] {
            if (gen == generation_) setBuffs(c, t.buff);
        });
        c->showHpNumber(t.hp_chg, t.hp_cur, t.is_cri && criticalStyle ? kHpCritical : kHpPlain);
    } else {
        c->showMiss();
        setBuffs(c, t.buff);
    }
}

// Sets the buffs in report order. When longest is given it is raised to the longest duration met,
// never lowered, so one variable can gather over several cards if the caller starts it at 0.
void BattleManager::setBuffs(FighterCard* c, const std::vector<ReportBuff>& buffs, double* longest) {
    if (!c || c->state == kCardReleased) return;
    for (const ReportBuff& b : buffs) {
        const double d = c->setBuff(b.effect_id, b.piles);
        if (longest) *longest = std::max(*longest, d);
    }
}

// Chooses whom a strike's hit shows on, with hits numbered from 1. For skills other than the row
// strike each hit shows on all targets. The row strike with several effects uses effect n for hit
// n. The pointers lead into onAtk and are valid as long as it is.
std::vector<const ReportTarget*> BattleManager::labyrinthHitTargets(int64_t skillId,
                                                                    const std::vector<ReportEffect>& onAtk,
                                                                    int hit) {
    std::vector<const ReportTarget*> out;
    if (skillId != kLabyrinthRowStrike || onAtk.size() > 1) {
        for (size_t i = 0; i < onAtk.size(); ++i) {
            if (skillId == kLabyrinthRowStrike && static_cast<int>(i) + 1 != hit) continue;
            for (const ReportTarget& t : onAtk[i].target) out.push_back(&t);
        }
        return out;
    }
    if (onAtk.empty()) return out;
    // A row strike with a single effect is split by position: with targets at 2 and 5, hit 1 shows
    // on 2 and hit 2 on 5.
    for (const ReportTarget& t : onAtk[0].target)
        if ((hit == 1) == (t.position <= 3)) out.push_back(&t);
    if (out.empty())
        for (const ReportTarget& t : onAtk[0].target) out.push_back(&t);
    return out;
}

// Plays a labyrinth skill by its id. Whatever branch is taken has to end in AFTERACK, since
// nothing else moves the action on from LABYINTH.
void BattleManager::onLabyinthAttack() {
    if (!curAction_) return;
    const int64_t skill = curAction_->skill_id;
    if (skill == kLabyrinthStrike || skill == kLabyrinthRowStrike) {
        if (labyrinthStrike(skill)) return;
        // Without the screen's layers the strike plays as the stand-in: 0.5 s, its one hit at half, and
        // the backdrop's three parts of 0.5 s each.
        const double ts = timeScale_;
        after(0.25 * ts, [this, skill] {
            if (isEnd_ || !curAction_) return;
            for (const ReportTarget* t : labyrinthHitTargets(skill, curAction_->on_atk, 1))
                hitDisplay(*t, true);
        });
        after(1.5 * ts, [this] { doFightEvent(AFTERACK); });
        return;
    }
    if (skill == kLabyrinthOnAttack || skill == kLabyrinthLasting) {
        labyrinthOnCards(skill);
        return;
    }
    if (skill == kLabyrinthMarked) {
        // The callback runs when the last marker has finished; the short pause is queued then, so
        // it uses the time scale in force at that moment.
        labyrinth51127(curAction_->on_atk, [this, gen = generation_] {
            if (gen != generation_) return;
            after(0.2 * timeScale_, [this] { doFightEvent(AFTERACK); });
        });
        return;
    }
    // An unlisted one ends with AFTERACK (not END), so the actor's fury and the after-effects still play.
    double longest = 0;
    labyrinthByEffect(curAction_->on_atk, false, &longest);
    after(longest / 2, [this] { doFightEvent(AFTERACK); });
}

// Plays the two skills that have a backdrop. False means the strike was not started and the caller
// has to time the action itself; after true, the backdrop's last part fires AFTERACK.
bool BattleManager::labyrinthStrike(int64_t skill) {
    eng::Node* back = screen_ ? screen_->effectLayer("attackerback") : nullptr;
    eng::Node* point = screen_ ? screen_->effectLayer("attackerpoint") : nullptr;
    if (!back || !point || !env_.spines) return false;
    const float speed = static_cast<float>(1 / timeScale_);
    // The backdrop is kept for later strikes. It is in none of the spine lists, so hideSpines does
    // not reach it: it hides itself after part "3", and releaseSpines removes it separately.
    if (!back_spine) {
        back_spine = env_.spines->make(kBackdrop);
        back_spine->setTwoColorTint(true);
        back->addChild(back_spine);
    }
    const int64_t stageId = skill == kLabyrinthStrike ? kLabyrinthStrikeSpine : kLabyrinthRowStrikeSpine;
    eng::SkeletonNode* stage = spineOn(point, stageId, 1, SpineList::Stage);
    if (!stage) return false;
    if (eng::Node* host = point->getParent()) host->setLocalZOrder(10000);
    if (skill == kLabyrinthStrike)
        if (eng::Node* defend = screen_->effectLayer("defendback"))
            if (eng::SkeletonNode* s = spineOn(defend, kLabyrinthStrikeBack, 99999, SpineList::Card)) {
                s->setVisible(true);
                s->setTimeScale(speed);
                s->setAnimation(0, "1002", false);
            }

    const uint64_t gen = generation_;
    // Counts the "hit" events of this strike. The first event passes 1 to labyrinthHitTargets, the
    // next 2, which is how the row strike tells its rows apart.
    auto hits = std::make_shared<int>(0);
    stage->setEventListener([this, skill, hits, gen](eng::SkeletonNode&, const eng::SkeletonEvent& e) {
        if (gen != generation_ || isEnd_ || !curAction_ || !e.data || e.data->name != "hit") return;
        for (const ReportTarget* t : labyrinthHitTargets(skill, curAction_->on_atk, ++*hits))
            hitDisplay(*t, true);
    });
    stage->setVisible(true);
    stage->setTimeScale(speed);
    stage->setAnimation(0, "1000", false);

    // "2" lasts exactly as long as the strike.
    const double strike = spineLength(stageId, "1000") * timeScale_;
    eng::SkeletonNode* backdrop = back_spine.get();
    // Chains the backdrop's parts: "1", then "2" stretched to the strike, then "3", after which it
    // hides and the action goes on.
    backdrop->setCompleteListener(
        [this, gen, strike, speed](eng::SkeletonNode& b, int, const std::string& name) {
            if (gen != generation_) return;
            if (name == "1") {
                const double part = b.getAnimationDuration("2").value_or(0) * timeScale_;
                // With a strike of 1 s and a part "2" of 0.5 s the stretch is 2, so the part plays
                // at half speed and fills the second. A zero length on either side leaves the
                // speed unchanged, which also avoids dividing by zero.
                const double stretch = strike > 0 && part > 0 ? strike / part : 1;
                b.setTimeScale(static_cast<float>(speed / stretch));
                b.setAnimation(0, "2", false);
            } else if (name == "2") {
                b.setTimeScale(speed);
                b.setAnimation(0, "3", false);
            } else if (name == "3") {
                b.setVisible(false);
                doFightEvent(AFTERACK);
            }
        });
    backdrop->setVisible(true);
    backdrop->setTimeScale(speed);
    // If part "1" cannot play, no completion would arrive and the action would hang. The zero
    // delay also keeps AFTERACK from being fired while LABYINTH is still being entered.
    if (!backdrop->setAnimation(0, "1", false)) after(0, [this] { doFightEvent(AFTERACK); });
    return true;
}

// Plays one skeleton on each target card: on the "skill" layer for the lasting skill, on "attack"
// for the other. Numbers and buffs show at once, without waiting for the strike to land.
void BattleManager::labyrinthOnCards(int64_t skill) {
    const bool lasting = skill == kLabyrinthLasting;
    const int64_t id = lasting ? kLabyrinthLastingSpine : kLabyrinthOnAttackSpine;
    const std::string strike = strikeAnimation(id);
    const float speed = static_cast<float>(1 / timeScale_);
    for (const ReportEffect& e : curAction_->on_atk)
        for (const ReportTarget& t : e.target) {
            FighterCard* c = card(t.party, t.position);
            if (!c || c->state == kCardReleased) continue;
            if (eng::SkeletonNode* s =
                    spineOn(c->effectLayer(lasting ? "skill" : "attack"), id, 0, SpineList::Card)) {
                s->setVisible(true);
                s->setTimeScale(speed);
                s->setAnimation(0, strike, false);
                // After its strike the lasting skill loops "1001" until the card spines are
                // hidden, which happens when the next action starts.
                if (lasting) s->addAnimation(0, "1001", true);
            }
            if (t.is_hit) {
                c->showBuff(t.effect_id);
                c->showHpNumber(t.hp_chg, t.hp_cur, kHpEffect);
            }
            setBuffs(c, t.buff);
        }
    // The action moves on halfway through the strike: a length of 1.6 s gives 0.8 s at normal
    // speed and 0.4 s at a scale of 0.5. The wait is queued even if no target had a card.
    after(spineLength(id, strike) / 2 * timeScale_, [this] { doFightEvent(AFTERACK); });
}

// Shows the changes of the marked skill when each card's marker has played "1002", then calls done
// once for all cards. The round end passes an empty done, as it keeps its own timing.
void BattleManager::labyrinth51127(const std::vector<ReportEffect>& onAtk, std::function<void()> done) {
    const float speed = static_cast<float>(1 / timeScale_);
    // One completion handler per marker: a card named twice shows both of its changes when its marker ends.
    std::map<FighterCard*, std::vector<ReportTarget>> byCard;
    for (const ReportEffect& e : onAtk)
        for (const ReportTarget& t : e.target)
            if (FighterCard* c = card(t.party, t.position); c && c->state != kCardReleased)
                byCard[c].push_back(t);
    // No card left to play on: done has to be called here, or the action would wait for a marker
    // that does not exist.
    if (byCard.empty()) {
        if (done) done();
        return;
    }
    // Set to the full number of cards before the loop, so cards that finish at once cannot bring
    // it to 0 early. With 3 cards, one of them without a marker, it goes to 2 during the loop and
    // the two markers take it to 0.
    auto pending = std::make_shared<size_t>(byCard.size());
    auto finish = [pending, done = std::move(done)] {
        if (*pending > 0 && --*pending == 0 && done) done();
    };
    for (auto& [c, targets] : byCard) {
        // Holds its own copy of the targets, since it may run after this call has returned. The
        // tests come before the card is touched because the fight may have ended or been released
        // by then.
        auto show = [this, c, targets, gen = generation_] {
            if (gen != generation_ || isEnd_ || c->state == kCardReleased) return;
            for (const ReportTarget& t : targets) {
                if (t.is_hit) {
                    c->showBuff(t.effect_id);
                    c->showHpNumber(t.hp_chg, t.hp_cur, kHpEffect);
                }
                setBuffs(c, t.buff);
            }
        };
        eng::Node* skill = c->effectLayer("skill");
        if (eng::SkeletonNode* s = spineOn(skill, kLabyrinthMarkedSpine, 999999, SpineList::Card)) {
            s->setVisible(true);
            s->setTimeScale(speed);
            s->setAnimation(0, "1003", false);
        }
        auto* marker = skill ? dynamic_cast<eng::SkeletonNode*>(skill->getChildByName(kMarkerName)) : nullptr;
        if (!marker || !marker->hasAnimation("1002")) {
            // A card without the marker (the defenders carry it only under the 51127 treasure) shows at once.
            show();
            finish();
            continue;
        }
        marker->setCompleteListener(
            [show, finish](eng::SkeletonNode& m, int, const std::string& name) mutable {
                if (name != "1002") return;
                m.setCompleteListener(nullptr);
                show();
                finish();
            });
        marker->setTimeScale(speed);
        marker->setAnimation(0, "1002", false);
    }
}

// Shows labyrinth changes by the effect's configuration. An effect with a skeleton shows buffs,
// effect and numbers at once and feeds longest; one without shows just fury and hit points, spaced
// out when delayed is set, and leaves longest alone.
void BattleManager::labyrinthByEffect(const std::vector<ReportEffect>& onAtk, bool delayed, double* longest) {
    int k = 1;
    for (const ReportEffect& e : onAtk) {
        const auto* row = env_.cfg ? env_.cfg->get_t_kd_cfg_effect_by(e.effect_id) : nullptr;
        // Warns once per effect id for the manager's lifetime. Without any configuration nothing
        // is logged, as every lookup would fail.
        if (!row && env_.cfg && missingEffects_.insert(e.effect_id).second)
            env_.log.warn(
                fmt::format("battle: effect {} has no row, its changes show without animation", e.effect_id));
        const int64_t spine = row ? row->Spine : 0;
        if (spine != 0) {
            if (env_.spines) env_.spines->load(std::to_string(spine));
            for (const ReportTarget& t : e.target) {
                FighterCard* c = card(t.party, t.position);
                if (!c || c->state == kCardReleased) continue;
                // Buffs are set before the hit test, so a missed target still gets them, while the
                // effect and the number are for hits.
                setBuffs(c, t.buff, longest);
                if (!t.is_hit) continue;
                const double d = c->showBuff(t.effect_id);
                if (longest) *longest = std::max(*longest, d);
                c->showHpNumber(t.hp_chg, t.hp_cur, kHpEffect);
            }
            continue;
        }
        for (const ReportTarget& t : e.target) {
            FighterCard* c = card(t.party, t.position);
            if (!c) continue;
            auto show = [this, c, t] {
                if (isEnd_ || c->state == kCardReleased || !t.is_hit) return;
                c->changeFury(t.fury);
                c->showHpNumber(t.hp_chg, t.hp_cur, kHpEffect);
            };
            if (delayed)
                after(0.32 * k++, show);
            else
                show();
        }
    }
}

// Gives the skeleton of this id on the layer, reusing a child of that name. A new one starts
// hidden, so callers must show it, and is kept in the given list for hiding and release. For a
// reused one z and list have no effect.
eng::SkeletonNode* BattleManager::spineOn(eng::Node* layer, int64_t id, int z, SpineList list) {
    if (!layer || !env_.spines) return nullptr;
    const std::string name = std::to_string(id);
    if (auto* found = dynamic_cast<eng::SkeletonNode*>(layer->getChildByName(name))) return found;
    auto made = env_.spines->make(name);
    made->setTwoColorTint(true);
    made->setVisible(false);
    layer->addChild(made, z);
    keepSpine(list, made);
    return made.get();
}

double BattleManager::spineLength(int64_t id, std::string_view animation) const {
    std::shared_ptr<const eng::SkeletonData> data;
    if (env_.spines && env_.spines->load(std::to_string(id)))
        data = env_.spines->cache().get(std::to_string(id));
    if (!data) data = FightSpines::standIn();
    const eng::SkeletonAnimation* a = data->findAnimation(animation);
    return a ? a->duration : 0;
}

std::string BattleManager::strikeAnimation(int64_t id) const {
    return showBood_ == 0 && CheckIsBlood(id) ? "b1000" : "1000";
}

// Gives a defender its standing marker when the attacking party's first labyrinth buff is 51127;
// later entries of that list are not looked at. An existing marker is left alone. It plays "1000"
// once and then loops "1001" until labyrinth51127 plays "1002" on it.
void BattleManager::makeMarker(FighterCard& c) {
    if (c._party != ATTACKER_DEFENDER::DEFENDER || !env_.spines || !report_) return;
    const auto attacker =
        std::find_if(report_->party.begin(), report_->party.end(),
                     [](const ReportParty& p) { return p.party == ATTACKER_DEFENDER::ATTACKER; });
    if (attacker == report_->party.end() || attacker->laby_buff.empty() ||
        attacker->laby_buff[0] != kLabyrinthMarked)
        return;
    eng::Node* skill = c.effectLayer("skill");
    if (!skill || skill->getChildByName(kMarkerName)) return;
    auto marker = env_.spines->make(kLabyrinthMarkedSpine);
    marker->setName(std::string(kMarkerName));
    marker->setTwoColorTint(true);
    marker->setTimeScale(static_cast<float>(1 / timeScale_));
    marker->setAnimation(0, "1000", false);
    marker->addAnimation(0, "1001", true);
    skill->addChild(marker);
}

// ---------------------------------------------------------------------------------------------------------
// Round end
// ---------------------------------------------------------------------------------------------------------

void BattleManager::dealEnd() {
    // Works through the round's end entries one per call and queues itself for the next. When they
    // are used up it starts the next round, so roundEndIndex_ must be set to 1 before the first
    // call.
    if (isEnd_ || !curRound_) return;
    if (roundEndIndex_ >= 1 && roundEndIndex_ <= static_cast<int64_t>(curRound_->round_end.size())) {
        const ReportRoundEnd& entry = curRound_->round_end[roundEndIndex_ - 1];
        FighterCard* c = card(entry.party, entry.position);
        double w = 0;
        if (c) {
            setBuffs(c, entry.buff);
            // Several changes on one card show at 0.32 s, 0.64 s and so on. The next entry does
            // not wait for them.
            int j = 1;
            for (const ReportHpChange& h : entry.hp_change) {
                c->showBuff(h.effect_id);
                // Shown after a skip too, until the hand-off releases the cards.
                after(
                    0.32 * j++,
                    [c, h] {
                        if (c->state != kCardReleased) c->showHpNumber(h.hp_chg, h.hp_cur, kHpEffect);
                    },
                    false);
            }
            if (entry.revive) {
                c->Revive();
                c->showHpNumber(0, entry.revive->hp, 0);
                c->changeFury(entry.revive->fury);
                w = 1.6 * timeScale_;
            }
        } else {
            env_.log.warn(
                fmt::format("battle: round end names no card ({}, {})", entry.party, entry.position));
        }
        if (!entry.laby_action.empty()) {
            // Adds to the wait of a revive. At a scale of 0.5 an entry with both gives 0.8 + 0.15
            // = 0.95 s, and the next entry follows after 1.1 s.
            w += 0.3 * timeScale_;
            for (const ReportLabyAction& labyrinth : entry.laby_action) {
                if (labyrinth.skill_id == kLabyrinthMarked)
                    labyrinth51127(labyrinth.on_atk, {});
                else
                    labyrinthByEffect(labyrinth.on_atk, true, nullptr);
            }
        }
        ++roundEndIndex_;
        after(0.15 + w, [this] { dealEnd(); });
        return;
    }
    // roundIndex_ already names the coming round, so the screen's number changes just if that
    // round exists. FIGHT is forced either way, and its after step ends the battle when there is
    // no such round.
    const int64_t idx = roundIndex_.value_or(0);
    if (idx >= 1 && idx <= static_cast<int64_t>(report_->round.size()) && screen_) screen_->setHui(idx);
    battleFsm_->doEventForce(FIGHT);
}

// ---------------------------------------------------------------------------------------------------------
// End
// ---------------------------------------------------------------------------------------------------------

void BattleManager::enterEnd() {
    // Set before the fight machine's END is fired, because onActionEnd tests it and would
    // otherwise go on to the next action.
    isEnd_ = true;
    if (curRound_) {
        // END into END still runs the leave step, which hides the effects of a skipped round end.
        if (fightFsm_->canDoEvent(END)) fightFsm_->doEvent(END);
    }
    cancelSteps(false);
    // setRelease raises release_ before it forces the end, so a fight that is being dropped opens
    // no result. Otherwise the hand-off follows a second later and is exempt from the cancel at
    // the end of the fight.
    if (!release_)
        after(
            1.0, [this] { handOff(); }, false);
    if (env_.tutorial) env_.tutorial->closeGuideTips();
    if (onEnd) onEnd();
}

void BattleManager::handOff() {
    // Takes the fight down in order: pending steps first, then the skeletons, the stage and last
    // the cards. The cards stay until the result is open or just before the callback.
    if (release_) return;
    cancelSteps(true);
    // Only what the fight read: the screens' own skeletons stay cached.
    if (env_.spines) env_.spines->dropLoaded();
    releaseSpines();
    if (screen_) screen_->releaseStage();
    const int64_t me = env_.hooks ? env_.hooks->myUserId() : 0;
    const PlaybackEnd end = playbackEnd(*report_, battleType_, me);
    // Stores the node where a block battle was lost, taken from the report's first parameter. A
    // win or a report without parameters stores 0, which overwrites an earlier defeat.
    if (battleType_ == BattleType::BattleTypeBlock && env_.settings) {
        const int64_t node = report_->result != kReportAttackerWon && !report_->overview.para.empty()
                                 ? report_->overview.para[0]
                                 : 0;
        env_.settings->setIntegerForKey(kBattleDefeatIdKey, node);
        env_.settings->flush();
    }
    if (end == PlaybackEnd::CallbackOnly) {
        releaseCards();
        if (env_.otherHandler) env_.otherHandler->call(kCloseHandler);
        // A copy is called, because the callback may start another fight, and setMsg would then
        // replace closeCallback_ while it runs.
        if (auto callback = closeCallback_) callback(std::nullopt);
    } else {
        // The result opens over the stage still shown, which leaves it the field as it ended.
        const std::string_view result = end == PlaybackEnd::Victory ? "battleVictory" : "battleDefeat";
        if (env_.hooks)
            env_.hooks->openPanel(result,
                                  Value::record({{"battleType", Value(static_cast<int64_t>(battleType_))},
                                                 {"resultData", resultData_},
                                                 {"report", rawReport_},
                                                 {"blockNodeId", Value(resultData_.getInt("blockNodeId"))}}));
        if (screen_) screen_->leaveFieldUnder(result);
        releaseCards();
        if (env_.otherHandler) env_.otherHandler->call(kCloseHandler);
    }
}

void BattleManager::releaseCards() {
    // What the released cards still had pending (entries, hit reactions) belongs to an older generation.
    ++generation_;
    for (auto* side : {&attackerHero_, &defendHero_}) {
        for (auto& [pos, c] : *side) {
            // The shadow is detached on its own, with its actions stopped first, so that none goes
            // on moving a node that has left the stage.
            if (c->shadow) {
                c->shadow->stopAllActions();
                c->shadow->removeFromParent();
                c->shadow.reset();
            }
            if (c->state == kCardReleased) continue;
            // Marked before Release, so anything Release triggers already finds the card released
            // and leaves it alone.
            c->state = kCardReleased;
            c->Release();
        }
        side->clear();
    }
    entered_.clear();
    // Both point into the report. Clearing them here lets setMsg replace it, and late steps that
    // test them stop.
    curRound_ = nullptr;
    curAction_ = nullptr;
}

// Does nothing before setMsg has built the machines or once the fight has ended, so a repeated
// skip plans no second hand-off.
void BattleManager::forceEnd() {
    if (battleFsm_ && !isEnd_) battleFsm_->doEventForce(END);
}

void BattleManager::setRelease() {
    // Has to be set before forceEnd, which reads it through enterEnd to leave out the hand-off.
    // With no report there is nothing further to take down.
    release_ = true;
    if (!report_) return;
    // Forced even where the tutorial refuses the skip, so nothing of the fight plays on.
    forceEnd();
    cancelSteps(true);
    releaseSpines();
    releaseCards();
}

// Records a spine once per list, so hiding and release handle it a single time; null is ignored.
void BattleManager::keepSpine(SpineList list, const std::shared_ptr<eng::SkeletonNode>& spine) {
    if (!spine) return;
    auto& kept = spineCache_[static_cast<size_t>(list)];
    if (std::find(kept.begin(), kept.end(), spine) == kept.end()) kept.push_back(spine);
}

// Stops and hides the spines but keeps them on their layers, where spineOn finds them again for
// the next action.
void BattleManager::hideSpines(std::initializer_list<SpineList> lists) {
    for (SpineList list : lists)
        for (const auto& spine : spineCache_[static_cast<size_t>(list)]) {
            spine->clearTracks();
            spine->setVisible(false);
        }
}

// Listeners are cleared before the nodes leave the stage, because they capture the manager and a
// node still held elsewhere could otherwise call back into it. The lists are emptied afterwards,
// so a second call has nothing to do.
void BattleManager::releaseSpines() {
    auto release = [](const std::shared_ptr<eng::SkeletonNode>& spine) {
        if (!spine) return;
        spine->clearTracks();
        spine->setEventListener(nullptr);
        spine->setCompleteListener(nullptr);
        spine->removeFromParent();
    };
    release(back_spine);
    release(back_spineEx);
    back_spine.reset();
    back_spineEx.reset();
    for (auto& list : spineCache_) {
        for (const auto& spine : list) release(spine);
        list.clear();
    }
}

void BattleManager::onReturnEx() {
    if (screen_) screen_->teardown();
}

}  // namespace zq
