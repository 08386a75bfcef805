// The staging of one action: before-effects, the three shapes of a normal attack (dash, step and shoot,
// volley), the skill's show with its backdrop, and after-effects. Strikes come from the "hit" events of
// whichever effect skeleton carries them; every wait goes through the playback's timer group, so a skip
// or a new fight stops what is pending. Node moves only draw: the timing never waits for them.

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/core/Ease.h"
#include "engine/ui/SpecialNodes.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightSpines.h"
#include "game/config/CfgMgr.h"
#include "game/config/SkillCfg.h"
#include "game/core/Random.h"

namespace zq {
namespace {

// The acting card's draw order during a normal attack. goHome puts it back to the card's position
// number.
constexpr int kAttackZ = 99;
// Used on the "bg" layer for dash and shot animations. Row and whole-side animations go on the
// same layer with the larger value below.
constexpr int kStageEffectZ = 999;
constexpr int kWholeSideZ = 99999;
constexpr int64_t kClippedImpact = 455503;
// The clipped impact shows only outside the opaque part of this picture, inside the card's own clipping
// node on its attack layer.
constexpr std::string_view kClippedImpactCover = "spine/fight/Cover.png";
constexpr std::string_view kClipperName = "cliper";
constexpr int64_t kWired445502Impact = 465502;
// The wait after the strikes of a record without a row, times timeScale.
constexpr double kAtOnceWait = 0.3;

// A continuation that runs once however many strikes reach it.
std::function<void()> once(std::function<void()> fn) {
    // std::function copies what it holds, and the callers hand the continuation to several
    // strikes. The flag is therefore shared between the copies: whichever copy runs first, the
    // others do nothing.
    auto done = std::make_shared<bool>(false);
    return [done, fn = std::move(fn)] {
        if (*done) return;
        *done = true;
        // The flag is already set here, so a continuation that reaches itself again through its
        // own call stops above.
        if (fn) fn();
    };
}

// Party 1 owns the parts "1" to "3" and the other party "4" to "6". For party 2, part 2, the index
// is 3 + 2 - 1 = 4, which is "5". The part must be 1, 2 or 3, as the index is not checked. The
// views point at string literals and stay valid.
std::string_view backdropPart(int64_t party, int part) {
    static constexpr std::array<std::string_view, 6> names = {"1", "2", "3", "4", "5", "6"};
    return names[(party == 1 ? 0 : 3) + part - 1];
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------------------

void BattleManager::warnOnce(std::string key, std::string line) {
    // The insert succeeds once for each key, so a card missing all fight long logs one line.
    // Callers that use the same key share that line: strike and strikeSkill both build "card
    // party.position", and the first to report silences the other.
    if (warned_.insert(std::move(key)).second) env_.log.warn(line);
}

// Looked up again on every call. Callbacks that run after a wait ask here instead of keeping the
// card from before, and must handle null, which means no current action or no card for it.
FighterCard* BattleManager::actor() const {
    return curAction_ ? card(curAction_->party, curAction_->position) : nullptr;
}

// Joins the targets of all strike effects into one list, in order. A fighter named by two effects
// appears twice and is struck twice. The entries are copies, so callbacks may hold them while the
// action moves on.
std::vector<ReportTarget> BattleManager::onAtkTargets() const {
    std::vector<ReportTarget> out;
    if (curAction_)
        for (const ReportEffect& e : curAction_->on_atk)
            out.insert(out.end(), e.target.begin(), e.target.end());
    return out;
}

Random& BattleManager::random() {
    // A generator handed in from outside has priority; the own one is made at the first need and
    // then kept, so its sequence goes on between calls.
    if (env_.random) return *env_.random;
    if (!ownRandom_) ownRandom_ = std::make_unique<Random>();
    return *ownRandom_;
}

void BattleManager::sound(int64_t id) {
    // Zero stands for no sound, and the callers rely on it: they pass 0 when a record has no
    // carrier.
    if (id != 0 && env_.hooks) env_.hooks->playSound(id);
}

std::optional<eng::Vec2> BattleManager::slotOf(int64_t party, int64_t position) const {
    if (!screen_) return std::nullopt;
    // Any party other than 1 is taken as side 2, as the reader of the report does for its
    // attackers and defenders the other way round only for value 2; the calls here pass 1 or 2.
    return screen_->slotAt(party == 1 ? 1 : 2, position);
}

std::optional<eng::Vec2> BattleManager::placeOf(FighterCard& c) const {
    // Where the card is at this moment, which can differ from its slot while it moves. The slot is
    // the fallback for a card without a node.
    if (auto node = c.cardNode()) return node->getPosition();
    return slotOf(c._party, c.position());
}

// Tells whether a sideways offset can be used as it is (1) or must be turned round (-1) beside
// this target. half is half the drawn card width, with the scale taken as positive because a
// mirrored card has a negative one: width 200 at scale -0.5 gives 50. The exact comparison asks
// whether offsetInField handed dx back unchanged. Without a node or a slot the offset is left
// alone.
float BattleManager::lungeSign(FighterCard& c, const ReportTarget& t, float dx) const {
    auto node = c.cardNode();
    const std::optional<eng::Vec2> at = slotOf(t.party, t.position);
    if (!node || !at) return 1;
    const float half = node->getContentSize().width * std::abs(node->getScaleX()) / 2;
    return offsetInField(at->x, dx, half, frame_.displayWidth) == dx ? 1.f : -1.f;
}

void BattleManager::moveCard(FighterCard& c, eng::Vec2 to, double d, std::optional<float> rotation) {
    auto node = c.cardNode();
    if (!node) return;
    // A move still running would pull the card towards its old goal at the same time, so it is
    // ended first. Without a rotation argument the card keeps its present angle.
    node->stopAllActions();
    eng::FiniteTimeActionPtr move = eng::MoveTo::create(static_cast<float>(d), to);
    if (rotation) move = eng::Spawn::create({move, eng::RotateTo::create(static_cast<float>(d), *rotation)});
    node->runAction(move);
}

// The counterpart of moveCard for the way back: the move is eased, and the tilt of a ram turns to
// 0 over the same time. The draw order drops at once, not on arrival. A card without node or slot
// is left entirely as it is, draw order included.
void BattleManager::goHome(FighterCard& c, double d) {
    auto node = c.cardNode();
    const std::optional<eng::Vec2> home = slotOf(c._party, c.position());
    if (!node || !home) return;
    node->stopAllActions();
    node->runAction(eng::Spawn::create(
        {eng::easeAction(eng::EaseType::ExponentialOut, eng::MoveTo::create(static_cast<float>(d), *home)),
         eng::RotateTo::create(static_cast<float>(d), 0)}));
    node->setLocalZOrder(static_cast<int>(c.position()));
}

// Finds the attack and skill records of a card. The default comic ids hold until a hero row
// replaces them, and each id is then read through its comic row. A missing row gives a record that
// carries only its id; callers recognise it by its empty groups and strike without staging.
// Without a hero row the code keeps its initial value.
BattleManager::ActorStaging BattleManager::stagingOf(const FighterCard& c) {
    ActorStaging out;
    int64_t attack = kStandInAttackComic, skill = kStandInCastComic;
    if (const auto* hero = env_.cfg ? env_.cfg->get_t_kd_cfg_hero_by(c._gid) : nullptr) {
        attack = heroAttackComic(*env_.cfg, *hero);
        skill = heroCastComic(*env_.cfg, *hero);
        out.code = hero->Code;
    }
    auto read = [this](int64_t id) {
        const auto* row = env_.cfg ? env_.cfg->get_t_kd_cfg_skill_comic_by(id) : nullptr;
        if (!row) {
            warnOnce(fmt::format("comic {}", id),
                     fmt::format("battle: staging record {} has no row, its strikes land at once", id));
            StagingRecord empty;
            empty.id = id;
            return empty;
        }
        return readStaging(id, row->Spine, row->Move, env_.log);
    };
    out.attack = read(attack);
    out.skill = read(skill);
    return out;
}

// Connects a skeleton to the fight: onHit gets the running number of the "hit" event, starting at
// 1, onSound answers "sound", and onDone follows the completed animation. Any of them may be null.
// Callers set this up before they start the animation, so that its first event finds a listener.
void BattleManager::carry(eng::SkeletonNode* s, std::function<void(int)> onHit, std::function<void()> onSound,
                          std::function<void()> onDone) {
    if (!s) return;
    // Shared by both listeners, because the completion has to know whether a "hit" came before it.
    auto hits = std::make_shared<int>(0);
    const uint64_t gen = generation_;
    s->setEventListener([this, gen, hits, onHit, onSound](eng::SkeletonNode&, const eng::SkeletonEvent& e) {
        // The generation is the one at the time of the call. If a new fight has begun since, or
        // the playback has ended, the event belongs to something that is over and must not strike.
        if (gen != generation_ || isEnd_ || !e.data) return;
        if (e.data->name == "hit") {
            ++*hits;
            if (onHit) onHit(*hits);
        } else if (e.data->name == "sound" && onSound) {
            onSound();
        }
    });
    s->setCompleteListener([this, gen, hits, onHit, onDone](eng::SkeletonNode& n, int, const std::string&) {
        n.setCompleteListener(nullptr);
        if (gen != generation_ || isEnd_) return;
        // A carrier that never sent its "hit" still strikes once.
        if (*hits == 0 && onHit) onHit(1);
        if (onDone) onDone();
    });
}

void BattleManager::centreOnCastPoint(eng::SkeletonNode& s) {
    // The cast art is drawn about its own origin (a figure stands on it): its first pose is centred on the
    // point layer's origin, the cast point in the middle of the field.
    const eng::Rect pose = s.getPoseBounds();
    // An empty pose has no middle to work with, so the skeleton's own origin goes on the cast
    // point.
    if (pose.size.width <= 0 || pose.size.height <= 0) {
        s.setPosition(0, 0);
        return;
    }
    // The pose is measured unscaled, so its middle is scaled before it is subtracted. A middle at
    // x 30 with scale -1 gives x = 30, which brings the mirrored middle, drawn at -30, to 0. The
    // callers start the animation first, so that there is a pose to measure.
    s.setPosition(-pose.midX() * s.getScaleX(), -pose.midY() * s.getScaleY());
}

eng::Node* BattleManager::clipperOn(eng::Node& layer) {
    // One clipping node serves the whole layer: it is found by name, so further impacts join it
    // and no second one is stacked up.
    if (eng::Node* made = layer.getChildByName(kClipperName)) return made;
    eng::NodePtr cover = env_.hooks ? env_.hooks->makePicture(kClippedImpactCover) : nullptr;
    // With an inverted stencil the children show where the stencil is not. An empty node therefore
    // cuts nothing away, and the impact appears whole when the picture cannot be had.
    if (!cover) cover = eng::Node::create();
    auto clip = eng::ClippingNode::create(cover);
    clip->setName(std::string(kClipperName));
    clip->setAlphaThreshold(0.1f);
    clip->setInverted(true);
    layer.addChild(clip);
    return clip.get();
}

// Places one impact on a card and returns it without starting it, because the caller must first
// attach its handlers through carry. Null means there is nothing to play; the callers then pass
// over this impact, and those that need a carrier look for another way to strike.
eng::SkeletonNode* BattleManager::putImpact(FighterCard& target, const StagingEntry& e, bool gun,
                                            bool pistol) {
    eng::Node* layer = target.effectLayer("attack");
    if (!layer) {
        warnOnce(fmt::format("layer {}.{}", target._party, target.position()),
                 fmt::format("battle: card {}.{} has no effect layer, its impacts are skipped", target._party,
                             target.position()));
        return nullptr;
    }
    // From here the clipping node takes the layer's place, so the skeleton becomes its child and
    // is cut by it.
    if (e.id == kClippedImpact) layer = clipperOn(*layer);
    eng::SkeletonNode* s = spineOn(layer, e.id, 0, SpineList::Card);
    if (!s) return nullptr;
    const Scale2 m = mirrorScale(e.mirror, target._party == 1);
    s->setScaleX(m.x);
    s->setScaleY(m.y);
    s->setVisible(true);
    s->setPosition(e.id == kClippedImpact ? eng::Vec2{0, -11} : eng::Vec2{0, 0});
    // Guns scatter: the drawn placement replaces the position set above, and the extra hits are
    // put round it. The extras play a sound at their "hit" but do not strike, so the number of
    // strikes does not depend on the draw.
    if (gun) {
        const GunPlacement g = drawGunPlacement(random(), pistol);
        s->setPosition(g.impact.x, g.impact.y);
        for (const Offset& extra : g.extras) {
            eng::SkeletonNode* hit = spineOn(layer, kGunImpact, 0, SpineList::GunHit);
            if (!hit) break;
            hit->setVisible(true);
            hit->setPosition(extra.x, extra.y);
            hit->setTimeScale(static_cast<float>(1 / timeScale_));
            hit->setEventListener([this](eng::SkeletonNode&, const eng::SkeletonEvent& ev) {
                if (ev.data && ev.data->name == "hit") sound(31006);
            });
            // The value 0 of showBood_ selects the "b1000" variant, any other the plain "1000".
            hit->setAnimation(0, showBood_ == 0 ? "b1000" : "1000", false);
        }
    }
    // timeScale_ stretches durations, so skeletons run at its inverse to stay in step. At 0.5 a
    // move of 0.12 takes 0.06 seconds and the animation plays at speed 2.
    s->setTimeScale(static_cast<float>(1 / timeScale_));
    return s;
}

// ---------------------------------------------------------------------------------------------------------
// Strikes
// ---------------------------------------------------------------------------------------------------------

void BattleManager::strike(const ReportTarget& t, bool everyEnemy, std::function<void()> then) {
    // Applies one target record of a normal attack to its card. `then` is the continuation of the
    // action, so each way out must pass it on; otherwise an attack that waits for it would not
    // finish.
    FighterCard* c = card(t.party, t.position);
    FighterCard* a = actor();
    if (!c || c->state == kCardReleased) {
        warnOnce(fmt::format("card {}.{}", t.party, t.position),
                 fmt::format("battle: no card at {}.{}, its strike is skipped", t.party, t.position));
        if (then) then();
        return;
    }
    // A target on the attacker's own side gets its buffs and no hit reaction. The dash passes
    // everyEnemy and so treats all its targets as struck.
    if (!everyEnemy && a && !isEnemy(a->_party, t.party)) {
        setBuffs(c, t.buff);
        if (then) then();
        return;
    }
    // The reference may be gone by the time the reaction ends, so the callback takes a copy.
    const ReportTarget rec = t;
    // Buffs change, and the action goes on, when the card's reaction calls back. The number or the
    // miss below starts without waiting for that. A callback from an earlier fight is dropped by
    // its generation.
    c->setRed([this, c, rec, then, gen = generation_] {
        if (gen != generation_) return;
        setBuffs(c, rec.buff);
        if (then) then();
    });
    // A miss changes neither hit points nor fury, but its reaction was started above all the same,
    // so the continuation still comes.
    if (t.is_hit) {
        const bool counters = a && env_.hooks && env_.hooks->countersCamp(a->_gid, c->_gid);
        c->showHpNumber(t.hp_chg, t.hp_cur, numberStyle(t.is_cri, counters));
        c->changeFury(t.fury);
    } else {
        c->showMiss();
    }
}

// The skill's form of strike. It takes no continuation, because during the show the backdrop ends
// the action. It also differs on a miss: it returns before the reaction, so the buffs of a missed
// target are not set.
void BattleManager::strikeSkill(const ReportTarget& t, bool halved) {
    FighterCard* c = card(t.party, t.position);
    FighterCard* a = actor();
    if (!c || c->state == kCardReleased || !a) {
        warnOnce(fmt::format("card {}.{}", t.party, t.position),
                 fmt::format("battle: no card at {}.{}, its strike is skipped", t.party, t.position));
        return;
    }
    if (!isEnemy(a->_party, t.party)) {
        setBuffs(c, t.buff);
        return;
    }
    // Records with several groups bring their impacts with each strike. showStartImpacts leaves
    // such records alone, so the two do not double up.
    if (cur_.skill.groups.size() > 1)
        for (const StagingEntry& e : cur_.skill.all(kLayerImpact))
            if (eng::SkeletonNode* s = putImpact(*c, e, cur_.skill.isGun(), cur_.skill.isPistol())) {
                const int64_t snd = e.sound;
                carry(
                    s, nullptr, [this, snd] { sound(snd); }, nullptr);
                s->setAnimation(0, strikeAnimation(e.id), false);
            }
    if (!t.is_hit) {
        c->showMiss();
        return;
    }
    const ReportTarget rec = t;
    c->setRed([this, c, rec, gen = generation_] {
        if (gen == generation_) setBuffs(c, rec.buff);
    });
    const bool counters = env_.hooks && env_.hooks->countersCamp(a->_gid, c->_gid);
    // Halving is whole-number division: a change of -101 shows as -50. The remaining hit points
    // are passed on in full for a half strike too.
    c->showHpNumber(halved ? t.hp_chg / 2 : t.hp_chg, t.hp_cur, numberStyle(t.is_cri, counters));
    if (t.fury) c->changeFury(t.fury);
}

// The way out when a record has no groups: all strikes land in the same moment, and the next event
// follows after a fixed wait.
void BattleManager::strikeAtOnce(const std::vector<ReportEffect>& effects, std::string_view next) {
    for (const ReportEffect& e : effects)
        for (const ReportTarget& t : e.target) strike(t, false, nullptr);
    // The name is copied into a string, since the view may point at something that is gone when
    // the timer fires.
    after(kAtOnceWait * timeScale_, [this, event = std::string(next)] { doFightEvent(event); });
}

// ---------------------------------------------------------------------------------------------------------
// Before- and after-effects
// ---------------------------------------------------------------------------------------------------------

void BattleManager::showBefore() {
    // The longest duration reported by the effects that have an animation. The attack waits for
    // it. The delayed numbers of effects without one do not raise it, so some of them may still be
    // due when the attack begins.
    double longest = 0;
    size_t delayed = 0;
    for (const ReportEffect& e : curAction_->b4_atk) {
        const auto* row = env_.cfg ? env_.cfg->get_t_kd_cfg_effect_by(e.effect_id) : nullptr;
        // The set is shared with showAfter, so an effect without a row is logged once for both
        // phases. With spine 0 it then takes the route without animation.
        if (!row && env_.cfg && missingEffects_.insert(e.effect_id).second)
            env_.log.warn(
                fmt::format("battle: effect {} has no row, its changes show without animation", e.effect_id));
        const int64_t spine = row ? row->Spine : 0;
        if (spine != 0) {
            if (env_.spines) env_.spines->load(std::to_string(spine));
            for (const ReportTarget& t : e.target) {
                FighterCard* c = card(t.party, t.position);
                if (!c || c->state == kCardReleased) continue;
                if (t.is_hit) {
                    longest = std::max(longest, c->showBuff(t.effect_id));
                    c->showHpNumber(t.hp_chg, t.hp_cur, kHpEffect);
                }
                setBuffs(c, t.buff, &longest);
            }
            continue;
        }
        for (const ReportTarget& t : e.target) {
            FighterCard* c = card(t.party, t.position);
            if (!c) continue;
            // The counter runs on over all effects, so numbers from two effects do not start
            // together. The card's state is tested again when the timer fires, because the card
            // may have been released during the wait.
            after(beforeNumberDelay(delayed++, timeScale_), [this, c, t] {
                if (!isEnd_ && c->state != kCardReleased && t.is_hit)
                    c->showHpNumber(t.hp_chg, t.hp_cur, kHpEffect);
            });
        }
    }
    // Ends any motion left on the actor before the attack sets its own.
    if (FighterCard* a = actor())
        if (auto node = a->cardNode()) node->stopAllActions();
    after(longest, [this] {
        if (isEnd_) return;
        // Both indices count from 1. attackNew walks them over the strike effects, so they must be
        // back at the start before the action goes on.
        stepIndex_ = targetIndex_ = 1;
        continueAction();
    });
}

// Works like showBefore with two differences. The delay counts anew within each effect, and the
// action's END event follows instead of the attack. The wait before END is worked out from the
// longest animation.
void BattleManager::showAfter() {
    double longest = 0;
    for (const ReportEffect& e : curAction_->af_atk) {
        const auto* row = env_.cfg ? env_.cfg->get_t_kd_cfg_effect_by(e.effect_id) : nullptr;
        if (!row && env_.cfg && missingEffects_.insert(e.effect_id).second)
            env_.log.warn(
                fmt::format("battle: effect {} has no row, its changes show without animation", e.effect_id));
        const int64_t spine = row ? row->Spine : 0;
        if (spine != 0 && env_.spines) env_.spines->load(std::to_string(spine));
        size_t k = 0;
        for (const ReportTarget& t : e.target) {
            // Counted before the card is checked, so a skipped target still uses up its place and
            // the later numbers keep their delays.
            ++k;
            FighterCard* c = card(t.party, t.position);
            if (!c || c->state == kCardReleased) continue;
            if (spine != 0) {
                if (t.is_hit) {
                    longest = std::max(longest, c->showBuff(t.effect_id));
                    after(afterNumberDelay(k), [this, c, t] {
                        if (!isEnd_ && c->state != kCardReleased)
                            c->showHpNumber(t.hp_chg, t.hp_cur, kHpEffect);
                    });
                }
                setBuffs(c, t.buff, &longest);
            } else {
                // Without an animation the fury changes here together with the number. The branch
                // with an animation shows the number and sets buffs, and leaves fury alone.
                after(afterNumberDelay(k), [this, c, t] {
                    if (isEnd_ || c->state == kCardReleased || !t.is_hit) return;
                    c->changeFury(t.fury);
                    c->showHpNumber(t.hp_chg, t.hp_cur, kHpEffect);
                });
            }
        }
    }
    if (FighterCard* a = actor())
        if (auto node = a->cardNode()) node->stopAllActions();
    after(afterEffectsWait(longest), [this] { doFightEvent(END); });
}

// ---------------------------------------------------------------------------------------------------------
// Normal attacks
// ---------------------------------------------------------------------------------------------------------

void BattleManager::stageNormal() {
    // Chooses the form of a normal attack. A missing card or an empty record leads on to the
    // after-effects event, so that one bad entry does not hold up the fight.
    FighterCard* a = actor();
    if (!a) {
        warnOnce(fmt::format("actor {}.{}", curAction_->party, curAction_->position),
                 fmt::format("battle: no card at {}.{}, its attack is skipped", curAction_->party,
                             curAction_->position));
        after(0, [this] { doFightEvent(AFTERACK); });
        return;
    }
    cur_ = stagingOf(*a);
    stepIndex_ = targetIndex_ = 1;
    if (cur_.attack.groups.empty()) {
        strikeAtOnce(curAction_->on_atk, AFTERACK);
        return;
    }
    // Action kind 4 is passed as 1 and thus staged like a normal attack; other kinds go in
    // unchanged. The number of targets takes part in the choice along with the record's move type
    // and id.
    const Staging shape =
        chooseStaging(curAction_->action == kReportActionSkill ? 1 : curAction_->action, cur_.code,
                      onAtkTargets().size(), cur_.attack.moveType, cur_.attack.id);
    if (shape == Staging::Dash || shape == Staging::StepAndShoot)
        danAttack(true);
    else
        muchAttack();
}

void BattleManager::danAttack(bool single) {
    // Needs an actor with a card, which is not checked again here: stageNormal and fightAttack
    // both return early without one.
    FighterCard* a = actor();
    const float G = frame_.stageScale;
    if (auto node = a->cardNode()) {
        node->stopAllActions();
        node->setLocalZOrder(kAttackZ);
    }
    // The shadow is reset to visible and opaque first, because the last attack left it faded out.
    // It then grows and fades again.
    if (a->shadow) {
        a->shadow->stopAllActions();
        a->shadow->setVisible(true);
        a->shadow->setOpacity(255);
        a->shadow->runAction(
            eng::Spawn::create({eng::ScaleTo::create(static_cast<float>(timeScale_), 1.1f * G),
                                eng::FadeTo::create(static_cast<float>(1.1 * timeScale_), 0)}));
    }
    const uint64_t gen = generation_;
    // The dash starts when the card's attack motion calls back. attackNew then takes over and
    // deals with one target after another.
    if (cur_.attack.moveType == kMoveDash) {
        a->setAttack([this, gen] {
            if (gen == generation_ && !isEnd_) attackNew();
        });
        return;
    }
    (void)single;
    // The shooter pauses, steps towards its target, then fires.
    after(0.12, [this] {
        FighterCard* me = actor();
        const std::vector<ReportTarget> targets = onAtkTargets();
        if (!me || isEnd_) return;
        // The step aims at the first target only. With no targets the card stays where it is, and
        // oneForOne is still called, since it raises the event that ends the attack.
        if (!targets.empty())
            if (auto slot = slotOf(targets[0].party, targets[0].position)) {
                const Offset o = shootOffset(sideFactor(me->_party));
                const float flip = lungeSign(*me, targets[0], o.x);
                moveCard(*me, *slot + eng::Vec2{o.x * flip, o.y}, 0.12 * timeScale_);
            }
        // The same duration as the step, so the shot begins as the card arrives.
        after(0.12 * timeScale_, [this] { oneForOne(); });
    });
}

void BattleManager::muchAttack() {
    // Dashing records have no volley: several targets are visited in turn by the same path as one.
    if (cur_.attack.moveType == kMoveDash) {
        danAttack(false);
        return;
    }
    FighterCard* a = actor();
    const float s = sideFactor(a->_party);
    if (auto node = a->cardNode()) node->setLocalZOrder(kAttackZ);
    if (a->shadow) {
        a->shadow->stopAllActions();
        a->shadow->setVisible(true);
        a->shadow->setOpacity(255);
        a->shadow->runAction(eng::Spawn::create(
            {eng::ScaleTo::create(static_cast<float>(timeScale_), 1.1f * frame_.stageScale),
             eng::FadeTo::create(static_cast<float>(1.1 * timeScale_), 0)}));
    }
    // The volley is fired from the field's middle, shifted by 50 each way according to the side.
    // In a field of 1000 by 600 with s = 1, the card goes to (550, 350).
    moveCard(*a, {frame_.displayWidth / 2 + 50 * s, frame_.adaptedHeight / 2 + 50 * s}, 0.12 * timeScale_);
    // The first three arguments are fixed, so the answer depends on the move type and the record
    // id alone. Any result other than VolleyAtOnce means that the targets are hit in turn.
    const bool atOnce = chooseStaging(1, 0, 2, cur_.attack.moveType, cur_.attack.id) == Staging::VolleyAtOnce;
    after(0.12 * timeScale_, [this, atOnce] { oneForAll(atOnce); });
}

// Performs the dash on one target and schedules itself for the next. The place in the work is kept
// in stepIndex_ (the effect) and targetIndex_ (its target), both from 1, so nothing else may
// change them during a dash.
void BattleManager::attackNew() {
    FighterCard* a = actor();
    if (!a || !curAction_) return;
    const auto& entries = curAction_->on_atk;
    // Passes over effects that are used up or empty. With effects of 2, 0 and 1 targets, the pair
    // (1, 3) moves to (2, 1) and then to (3, 1), where it finds the next target.
    while (stepIndex_ <= entries.size() && targetIndex_ > entries[stepIndex_ - 1].target.size()) {
        ++stepIndex_;
        targetIndex_ = 1;
    }
    if (stepIndex_ > entries.size()) {
        goHome(*a, 0.3333 * timeScale_);
        after(0.3333 * timeScale_, [this] { doFightEvent(AFTERACK); });
        return;
    }
    const ReportTarget t = entries[stepIndex_ - 1].target[targetIndex_ - 1];
    const float s = sideFactor(a->_party);
    const StagingEntry* anim = cur_.attack.first(kLayerAttack);
    const bool ram = anim && anim->id == kRamAnimation;
    const std::optional<eng::Vec2> home = slotOf(a->_party, a->position());
    const std::optional<eng::Vec2> at = slotOf(t.party, t.position);
    double angle = 0, back = 0;
    if (home && at) {
        // Angle and return time are taken from slot to slot, not from where the card is now, so
        // they do not depend on how far the last return had come. Without both slots they stay 0.
        angle = dashAngle(at->x - home->x, at->y - home->y);
        back = dashReturnTime(home->distance(*at));
    } else {
        warnOnce(fmt::format("slot {}.{}", t.party, t.position),
                 fmt::format("battle: no slot for {}.{}, the dash strikes from home", t.party, t.position));
    }
    const float ramAngle = ram ? static_cast<float>(angle) : 0.f;
    // Towards the field's middle where the card would end past an edge, the slash with it.
    const float flip = lungeSign(*a, t, dashCardOffset(s, ram).x);
    const std::vector<StagingEntry> impacts = cur_.attack.all(kLayerImpact);
    const StagingEntry* carrier = cur_.attack.carrier();
    const int64_t carrierSound = carrier ? carrier->sound : 0;
    // The strike has no continuation here: the dash is timed by the timers below, and a slow
    // reaction does not delay the next target.
    auto onHit = [this, t, carrierSound](int) {
        sound(carrierSound);
        strike(t, true, nullptr);
    };
    // Makes sure that one node at most gets onHit. The attack animation comes first, then the
    // first impact with the carrier's id. If neither could be made, the strike is dealt directly
    // further down.
    bool carried = false;
    if (anim) {
        eng::Node* bg = screen_ ? screen_->effectLayer("bg") : nullptr;
        if (eng::SkeletonNode* sp = bg ? spineOn(bg, anim->id, kStageEffectZ, SpineList::Card) : nullptr) {
            sp->stopAllActions();
            const Scale2 m = mirrorScale(anim->mirror, a->_party != 1);
            sp->setScaleX(m.x);
            sp->setScaleY(m.y);
            sp->setRotation(0);
            if (auto p = placeOf(*a)) sp->setPosition(*p);
            if (at) {
                const Offset o = attackAnimationOffset(s);
                sp->runAction(
                    eng::Spawn::create({eng::MoveTo::create(static_cast<float>(0.0333 * timeScale_),
                                                            *at + eng::Vec2{o.x * flip, o.y}),
                                        eng::RotateTo::create(static_cast<float>(0.0333 * timeScale_),
                                                              static_cast<float>(angle))}));
            }
            sp->setVisible(true);
            sp->setTimeScale(static_cast<float>(1 / timeScale_));
            if (carrier && carrier->layer == kLayerAttack) {
                // Both the "hit" handler and the "sound" handler play the carrier's sound, so it
                // is heard at either event.
                carry(
                    sp, onHit, [this, carrierSound] { sound(carrierSound); }, nullptr);
                carried = true;
            } else {
                carry(sp, nullptr, nullptr, nullptr);
            }
            sp->setAnimation(0, "1000", false);
        }
    }
    if (FighterCard* tc = card(t.party, t.position))
        for (const StagingEntry& e : impacts)
            if (eng::SkeletonNode* sp = putImpact(*tc, e, false, false)) {
                if (!carried && carrier && carrier->id == e.id) {
                    carry(
                        sp, onHit, [this, carrierSound] { sound(carrierSound); }, nullptr);
                    carried = true;
                } else {
                    carry(sp, nullptr, nullptr, nullptr);
                }
                sp->setAnimation(0, strikeAnimation(e.id), false);
            }
    // No skeleton will send a "hit", so the target is struck now; without this it would lose no
    // hit points on screen.
    if (!carried) onHit(1);
    if (at) {
        const Offset o = dashCardOffset(s, ram);
        moveCard(*a, *at + eng::Vec2{o.x * flip, o.y}, 0.0333 * timeScale_, ramAngle);
    }
    // Waits until the card has arrived and the pause is over, sends it home, and waits for the
    // return as well. Only then does the target index advance, so two dashes of one card do not
    // overlap.
    after(0.0333 * timeScale_ + dashPause(ram, timeScale_), [this, back] {
        FighterCard* me = actor();
        if (!me || isEnd_) return;
        goHome(*me, back * timeScale_);
        after(back * timeScale_, [this] {
            if (isEnd_) return;
            ++targetIndex_;
            attackNew();
        });
    });
}

void BattleManager::oneForOne() {
    FighterCard* a = actor();
    const std::vector<ReportTarget> targets = onAtkTargets();
    if (!a || isEnd_) return;
    // A carrier may send several hits, and each strike brings the continuation back. Wrapped like
    // this, the return home and the event happen at the first one only.
    auto finish = once([this] {
        if (FighterCard* me = actor()) goHome(*me, 0.12 * timeScale_);
        after(0.12 * timeScale_, [this] { doFightEvent(AFTERACK); });
    });
    if (targets.empty()) {
        finish();
        return;
    }
    // One shot, one target: further targets in the list are not struck on this path.
    const ReportTarget t = targets[0];
    const float s = sideFactor(a->_party);
    const StagingEntry* carrier = cur_.attack.carrier();
    const int64_t carrierSound = carrier ? carrier->sound : 0;
    auto onHit = [this, t, carrierSound, finish](int) {
        sound(carrierSound);
        strike(t, false, finish);
    };
    bool carried = false;
    if (const StagingEntry* anim = cur_.attack.first(kLayerAttack)) {
        eng::Node* bg = screen_ ? screen_->effectLayer("bg") : nullptr;
        if (eng::SkeletonNode* sp = bg ? spineOn(bg, anim->id, kStageEffectZ, SpineList::Card) : nullptr) {
            const Scale2 m = mirrorScale(anim->mirror, a->_party != 1);
            sp->setScaleX(m.x);
            sp->setScaleY(m.y);
            sp->setRotation(0);
            if (auto p = placeOf(*a)) sp->setPosition(*p);
            sp->setVisible(true);
            sp->setTimeScale(static_cast<float>(1 / timeScale_));
            // Set only after the skeleton has been made. If it is missing, an impact with the
            // carrier's id, or the direct strike below, takes the job.
            carried = carrier && carrier->layer == kLayerAttack;
            carry(sp, carried ? std::function<void(int)>(onHit) : nullptr, nullptr, nullptr);
            sp->setAnimation(0, "1000", false);
        }
    }
    if (FighterCard* tc = card(t.party, t.position))
        for (const StagingEntry& e : cur_.attack.all(kLayerImpact))
            if (eng::SkeletonNode* sp = putImpact(*tc, e, cur_.attack.isGun(), cur_.attack.isPistol())) {
                const bool carries = !carried && carrier && carrier->id == e.id;
                carry(sp, carries ? std::function<void(int)>(onHit) : nullptr, nullptr, nullptr);
                carried = carried || carries;
                sp->setAnimation(0, strikeAnimation(e.id), false);
            }
    // This also covers a target without a card: no impact is placed, strike logs the missing card
    // and calls finish, and the attack ends in the usual way.
    if (!carried) onHit(1);
    // The shooter's own motion while it fires, sideways as its step went.
    if (auto node = a->cardNode()) {
        const float flip = lungeSign(*a, t, shootOffset(s).x);
        // The recoil is made of relative moves that run one after another from wherever the card
        // stands. They need not add up to zero, because goHome stops them and moves to the slot.
        std::vector<eng::FiniteTimeActionPtr> steps;
        for (const ShotMotion& m : shotMotions(cur_.attack.attackType, s, timeScale_)) {
            const float d = static_cast<float>(m.duration);
            eng::FiniteTimeActionPtr step = eng::MoveBy::create(d, {m.by.x * flip, m.by.y});
            if (m.scale)
                step = eng::Spawn::create({step, eng::ScaleTo::create(d, *m.scale * frame_.stageScale)});
            steps.push_back(step);
        }
        if (!steps.empty()) node->runAction(eng::Sequence::create(steps));
    }
}

// Fires at all targets from the middle of the field. Either the attack animation carries the
// strikes and hits everyone together, or the impacts carry them one target at a time. animCarries
// decides, and the handlers below test it so that a target is not struck by both.
void BattleManager::oneForAll(bool atOnce) {
    FighterCard* a = actor();
    if (!a || isEnd_) return;
    const std::vector<ReportTarget> targets = onAtkTargets();
    const StagingEntry* anim = cur_.attack.first(kLayerAttack);
    const StagingEntry* carrier = cur_.attack.carrier();
    const bool animCarries = carrier && carrier->layer == kLayerAttack;
    const int64_t carrierSound = carrier ? carrier->sound : 0;
    auto finish = once([this] {
        if (FighterCard* me = actor()) goHome(*me, 0.12 * timeScale_);
        after(0.12 * timeScale_, [this] { doFightEvent(AFTERACK); });
    });
    eng::SkeletonNode* sp = anim ? spineOn(a->effectLayer("attack"), anim->id, 0, SpineList::Card) : nullptr;
    if (sp) {
        const Scale2 m = mirrorScale(anim->mirror, a->_party != 1);
        sp->setScaleX(m.x);
        sp->setScaleY(m.y);
        sp->setVisible(true);
        sp->setTimeScale(static_cast<float>(1 / timeScale_));
    }
    // The attack animation that carries strikes every target; the action ends after the last reaction.
    auto strikeAll = [this, targets, carrierSound, finish](int) {
        sound(carrierSound);
        // Only the last target gets the continuation, so the action goes on after that card's
        // reaction. An empty list has no last target, hence the direct call below.
        for (size_t i = 0; i < targets.size(); ++i)
            strike(targets[i], false, i + 1 == targets.size() ? finish : std::function<void()>{});
        if (targets.empty()) finish();
    };
    // Puts the impacts on one target and ties its strike to the first one with the carrier's id.
    // If none could be placed, the strike is dealt at once. When the attack animation carries, the
    // impacts are mere decoration, and `then` is left uncalled because strikeAll has its own.
    auto impactsOn = [this, carrier, animCarries, carrierSound](const ReportTarget& t,
                                                                std::function<void()> then) {
        FighterCard* tc = card(t.party, t.position);
        bool carried = false;
        if (tc)
            for (const StagingEntry& e : cur_.attack.all(kLayerImpact))
                if (eng::SkeletonNode* s = putImpact(*tc, e, cur_.attack.isGun(), cur_.attack.isPistol())) {
                    const bool carries = !animCarries && !carried && carrier && carrier->id == e.id;
                    carried = carried || carries;
                    carry(s,
                          carries ? std::function<void(int)>([this, t, then, carrierSound](int) {
                              sound(carrierSound);
                              strike(t, false, then);
                          })
                                  : nullptr,
                          nullptr, nullptr);
                    s->setAnimation(0, strikeAnimation(e.id), false);
                }
        if (!carried && !animCarries) strike(t, false, then);
    };
    // All impacts start in the same moment. The end comes from strikeAll when the animation
    // carries, otherwise from the last target's strike.
    if (atOnce) {
        after(0, [this, sp, anim, animCarries, strikeAll, impactsOn, targets, finish] {
            if (isEnd_) return;
            if (sp) {
                carry(sp, animCarries ? std::function<void(int)>(strikeAll) : nullptr, nullptr, nullptr);
                sp->setAnimation(0, "1000", false);
            } else if (animCarries) {
                // The animation should have carried but could not be made, so its single hit is
                // played out here.
                strikeAll(1);
            }
            for (size_t i = 0; i < targets.size(); ++i)
                impactsOn(targets[i], i + 1 == targets.size() ? finish : std::function<void()>{});
            if (targets.empty()) finish();
            (void)anim;
        });
        return;
    }
    // In turn: the action ends when "1003" completes, whatever the strikes are doing.
    if (sp) {
        // finish is passed as the completion here and is also held by strikeAll. Since it runs
        // once, the earlier of the two ends the action and the other has no effect.
        carry(sp, animCarries ? std::function<void(int)>(strikeAll) : nullptr, nullptr, finish);
        sp->setAnimation(0, "1003", false);
    } else {
        finish();
    }
    // Target k waits its own delay. No continuation is passed, because the strikes do not decide
    // the end on this path.
    for (size_t k = 0; k < targets.size(); ++k)
        after(volleyInTurnDelay(k), [this, impactsOn, t = targets[k]] {
            if (!isEnd_) impactsOn(t, nullptr);
        });
}

// ---------------------------------------------------------------------------------------------------------
// Skills
// ---------------------------------------------------------------------------------------------------------

void BattleManager::fightAttack() {
    // Stages a skill in a fixed order. First come the cases without a show, then the layers and
    // the backdrop, then the attack, and last the impacts and the row or side animations. Each
    // helper that returns early has already arranged the next event, so nothing more is to be
    // raised here.
    FighterCard* a = actingCard();
    if (!a) return;
    cur_ = stagingOf(*a);
    if (playsWithoutShow()) return;
    reseedForStaging(random(), env_.hooks ? env_.hooks->nowSeconds() : 0);
    SkillStage stage = skillStage(*a);
    if (!stage.back || !stage.point || !env_.spines) {
        // No stage to show it on: the strikes land at once.
        for (const ReportTarget& t : stage.targets) strikeSkill(t, false);
        after(0, [this] { doFightEvent(AFTERACK); });
        return;
    }
    eng::SkeletonNode& backdrop = prepareBackdrop(stage);
    vanishIntoShow(*a, stage, backdrop);
    // The opposing side's slot 2 is the place for whole-side art and the default for rows. It must
    // be set before the calls below, which read it.
    stage.enemySlot2 = slotOf(stage.party == 1 ? 2 : 1, 2);
    // True means a wired skill, which has already shown its own impacts and whole-side art; the
    // general steps would show them a second time.
    if (playSkillAttack(stage)) return;
    showStartImpacts(stage);
    showRowAndSide(stage);
}

FighterCard* BattleManager::actingCard() {
    // This kind has no attack to show, so the after-effects event is raised at once. A null result
    // tells the caller that the event is out and that it should just return.
    if (curAction_->action == kReportActionNoAnim) {
        doFightEvent(AFTERACK);
        return nullptr;
    }
    FighterCard* a = actor();
    if (!a) {
        warnOnce(fmt::format("actor {}.{}", curAction_->party, curAction_->position),
                 fmt::format("battle: no card at {}.{}, its skill is skipped", curAction_->party,
                             curAction_->position));
        doFightEvent(AFTERACK);
    }
    return a;
}

// True means that the attack is already on its way. Heroes with a low-star code use their attack
// record for the skill, so for them it is that record which must have groups.
bool BattleManager::playsWithoutShow() {
    const bool lowStar = isLowStarCode(cur_.code);
    if ((lowStar ? cur_.attack : cur_.skill).groups.empty()) {
        strikeAtOnce(curAction_->on_atk, AFTERACK);
        return true;
    }
    if (!lowStar) return false;
    stepIndex_ = targetIndex_ = 1;
    if (onAtkTargets().size() > 1)
        muchAttack();
    else
        danAttack(true);
    return true;
}

BattleManager::SkillStage BattleManager::skillStage(const FighterCard& a) {
    // Gathers what the show needs in one value. The callbacks copy from it the targets and the
    // generation of this moment, and so are independent of later actions.
    SkillStage st;
    st.party = a._party == 1 ? 1 : 2;
    st.targets = onAtkTargets();
    // Built in the order of the targets, so an index into one list fits the other. The split
    // strike relies on this.
    for (const ReportTarget& t : st.targets) st.positions.push_back(t.position);
    st.stageScale = frame_.stageScale;
    st.speed = static_cast<float>(1 / timeScale_);
    auto layer = [this](std::string_view name) { return screen_ ? screen_->effectLayer(name) : nullptr; };
    st.back = layer(st.party == 1 ? "attackerback" : "defendback");
    st.point = layer(st.party == 1 ? "attackerpoint" : "defendpoint");
    st.bg = layer("bg");
    const StagingRecord& rec = cur_.skill;
    st.carrier = rec.carrier();
    st.attackEntry = rec.first(kLayerAttack);
    // A row or whole-side animation covers all targets together, so strikes and impacts are then
    // not staggered.
    st.atOnce = rec.first(kLayerRow) || rec.first(kLayerSide);
    st.several = rec.groups.size() > 1;
    st.attackCarries = st.carrier && st.carrier->layer == kLayerAttack;
    // True when nothing staged later will strike: there is no carrier, its layer is none of the
    // four known here, or it is an impact in a record with several groups, whose impacts appear
    // only as part of a strike. The strikes then hang on the attack animation itself.
    st.noCarrier =
        !st.carrier || (st.carrier->layer != kLayerAttack && st.carrier->layer != kLayerRow &&
                        st.carrier->layer != kLayerSide && (st.carrier->layer != kLayerImpact || st.several));
    st.gen = generation_;
    return st;
}

eng::SkeletonNode& BattleManager::prepareBackdrop(const SkillStage& st) {
    // The backdrop's three parts end the action; its middle lasts as long as the attack animation.
    std::shared_ptr<eng::SkeletonNode>& backdrop = st.party == 1 ? back_spine : back_spineEx;
    // Made once for each side and kept, so later skills of that side reuse the node on its layer.
    if (!backdrop) {
        backdrop = env_.spines->make(kBackdrop);
        backdrop->setTwoColorTint(true);
        st.back->addChild(backdrop);
    }
    const double d1000 = st.attackEntry ? spineLength(st.attackEntry->id, "1000") : 0;
    // Set again for every skill, since it holds this skill's generation and attack length. The
    // parts follow one another by name: for party 2, "4" starts "5", "5" starts "6", and the end
    // of "6" raises the event.
    backdrop->setCompleteListener([this, gen = st.gen, party = st.party, d1000, speed = st.speed](
                                      eng::SkeletonNode& b, int, const std::string& name) {
        if (gen != generation_) return;
        if (name == backdropPart(party, 1)) {
            const std::string_view middle = backdropPart(party, 2);
            // Only the middle part has its speed fitted to the attack animation, so the next part
            // sets the normal speed again.
            b.setTimeScale(static_cast<float>(
                backdropMiddleSpeed(b.getAnimationDuration(middle).value_or(0), d1000, timeScale_)));
            b.setAnimation(0, middle, false);
        } else if (name == backdropPart(party, 2)) {
            b.setTimeScale(speed);
            b.setAnimation(0, backdropPart(party, 3), false);
        } else if (name == backdropPart(party, 3)) {
            // Its last frame would stay on the field until the next skill.
            b.setVisible(false);
            doFightEvent(AFTERACK);
        }
    });
    return *backdrop;
}

void BattleManager::vanishIntoShow(FighterCard& a, const SkillStage& st, eng::SkeletonNode& backdrop) {
    if (auto node = a.cardNode()) {
        node->stopAllActions();
        node->runAction(eng::ScaleTo::create(static_cast<float>(0.1333 * timeScale_), 1.5f * st.stageScale));
    }
    a.setBVisible(false);
    if (eng::Node* host = st.point->getParent()) host->setLocalZOrder(10000);
    backdrop.setVisible(true);
    backdrop.setTimeScale(st.speed);
    // If the first part cannot start, no completion will arrive and the chain of parts would not
    // end the action. The event is then scheduled directly.
    if (!backdrop.setAnimation(0, backdropPart(st.party, 1), false))
        after(0, [this] { doFightEvent(AFTERACK); });
}

void BattleManager::strikeEvery(const std::vector<ReportTarget>& targets, bool halved) {
    for (const ReportTarget& t : targets) strikeSkill(t, halved);
}

void BattleManager::returnFromSkill(uint64_t gen, float stageScale) {
    // The caller passes the generation of its own show, so a show from an earlier fight cannot
    // bring back a card in the present one.
    if (gen != generation_) return;
    FighterCard* me = actor();
    if (!me) return;
    if (auto node = me->cardNode()) {
        node->stopAllActions();
        // The card is made transparent first and then fades in while it returns to its normal
        // size, which avoids a sudden appearance at the enlarged scale.
        node->setOpacity(0);
        node->runAction(eng::Spawn::create(
            {eng::ScaleTo::create(static_cast<float>(0.1333 * timeScale_),
                                  skillReturnScale(battleType_, me->_party, stageScale, bossScale_)),
             eng::FadeTo::create(static_cast<float>(0.1333 * timeScale_), 255)}));
    }
    me->setBVisible(true);
    // Ally animations on the after-effects' targets.
    for (const StagingEntry& e : cur_.skill.all(kLayerAlly))
        for (const ReportEffect& af : curAction_->af_atk)
            for (const ReportTarget& t : af.target)
                if (FighterCard* c = card(t.party, t.position))
                    if (eng::SkeletonNode* s = spineOn(c->effectLayer("attack"), e.id, 0, SpineList::Card)) {
                        s->setVisible(true);
                        s->setTimeScale(static_cast<float>(1 / timeScale_));
                        s->setAnimation(0, "1000", false);
                    }
}

bool BattleManager::playSkillAttack(const SkillStage& st) {
    // Returns true for wired skills and false when the general steps should follow. The attack
    // skeleton may be missing; the actor must come back in that case too.
    eng::SkeletonNode* atk =
        st.attackEntry ? spineOn(st.point, st.attackEntry->id, 1, SpineList::Stage) : nullptr;
    // The cast art leaves the stage with its last frame, as the actor comes back.
    auto restore = [this, gen = st.gen, G = st.stageScale, atk] {
        if (gen != generation_) return;
        if (atk) atk->setVisible(false);
        returnFromSkill(gen, G);
    };
    if (!atk) {
        // The card grew over this same time as it vanished, so it returns when that motion is
        // done. A record without a carrier strikes right here, as there is no animation to hang
        // the strikes on.
        after(0.1333 * timeScale_, restore);
        if (st.noCarrier) strikeEvery(st.targets, false);
        return false;
    }
    atk->setScaleX(st.party == 1 ? 1.f : -1.f);
    atk->setScaleY(1);
    atk->setVisible(true);
    atk->setTimeScale(st.speed);
    if (const WiredSkill* wired = wiredSkill(st.attackEntry->id)) {
        playWiredAttack(st, *wired, *atk, restore);
        return true;
    }
    carry(
        atk, skillHitHandler(st), [this, snd = st.attackEntry->sound] { sound(snd); }, restore);
    atk->setAnimation(0, strikeAnimation(st.attackEntry->id), false);
    centreOnCastPoint(*atk);
    return false;
}

std::function<void(int)> BattleManager::skillHitHandler(const SkillStage& st) {
    // A record without a carrier strikes every target once as its attack animation completes.
    if (st.noCarrier) return [this, targets = st.targets](int) { strikeEvery(targets, false); };
    // Null leaves the strikes to the impacts, the row or the whole-side animation, whichever holds
    // the carrier.
    if (!st.attackCarries) return nullptr;
    if (isSplitStrike(battleType_, st.party, true))
        return [this, targets = st.targets, positions = st.positions](int n) {
            // The hit number selects which targets this hit strikes and whether it counts as half.
            // The split returns indices into positions, and these are used on targets directly.
            const SplitStrike split = bossSplit(positions, n);
            for (size_t i = 0; i < split.targets.size(); ++i) {
                const ReportTarget t = targets[split.targets[i]];
                after(skillStagger(i, timeScale_), [this, t, halved = split.halved] {
                    if (!isEnd_) strikeSkill(t, halved);
                });
            }
        };
    return [this, targets = st.targets, atOnce = st.atOnce](int) {
        // Runs at each hit of the attack animation. Without row or side art the targets follow one
        // another by skillStagger, and each strike checks again that the playback is still on.
        if (atOnce) {
            strikeEvery(targets, false);
            return;
        }
        for (size_t k = 0; k < targets.size(); ++k)
            after(skillStagger(k, timeScale_), [this, t = targets[k]] {
                if (!isEnd_) strikeSkill(t, false);
            });
    };
}

void BattleManager::playWiredAttack(const SkillStage& st, const WiredSkill& wired, eng::SkeletonNode& atk,
                                    std::function<void()> restore) {
    std::function<void(int)> onHit;
    // For this kind of wired skill the first hit does the striking and later hits show an impact
    // and no more, so the numbers appear once. If no "hit" comes at all, carry reports hit 1 on
    // completion and the strikes still happen.
    if (wired.impactsAtLaterHits)
        onHit = [this, targets = st.targets](int n) {
            if (n == 1) {
                strikeEvery(targets, false);
                return;
            }
            size_t k = 0;
            for (const ReportTarget& t : targets) {
                FighterCard* a2 = actor();
                if (!a2 || !isEnemy(a2->_party, t.party)) continue;
                // The counter advances for enemies only, so a skipped target leaves no gap in the
                // rhythm.
                after(wired445502Delay(k++, timeScale_), [this, t] {
                    FighterCard* c = card(t.party, t.position);
                    if (isEnd_ || !c) return;
                    if (eng::SkeletonNode* s =
                            spineOn(c->effectLayer("attack"), kWired445502Impact, 0, SpineList::Card)) {
                        s->setVisible(true);
                        s->setTimeScale(static_cast<float>(1 / timeScale_));
                        s->setAnimation(0, "1000", false);
                    }
                });
            }
        };
    else
        onHit = [this, targets = st.targets, hitSound = wired.hitSound](int) {
            strikeEvery(targets, false);
            // Played once for each target, all in the same moment.
            if (hitSound)
                for (size_t i = 0; i < targets.size(); ++i) sound(hitSound);
        };
    sound(wired.startSound);
    if (wired.startImpact)
        for (size_t k = 0; k < st.targets.size(); ++k) {
            // The cards are looked up when the impact is shown, not when it is planned, because
            // the staggered form runs from a timer. Targets on the actor's own side get no impact.
            auto show = [this, t = st.targets[k], impact = wired.startImpact] {
                FighterCard* c = card(t.party, t.position);
                FighterCard* me = actor();
                if (isEnd_ || !c || !me || !isEnemy(me->_party, t.party)) return;
                if (eng::SkeletonNode* s = spineOn(c->effectLayer("attack"), impact, 0, SpineList::Card)) {
                    s->setVisible(true);
                    s->setTimeScale(static_cast<float>(1 / timeScale_));
                    s->setAnimation(0, "1000", false);
                }
            };
            if (wired.staggersStartImpacts)
                after(wired446503Delay(k, timeScale_), show);
            else
                show();
        }
    carry(
        &atk, onHit, [this, snd = wired.eventSound] { sound(snd); }, std::move(restore));
    atk.setAnimation(0, "1000", false);
    centreOnCastPoint(atk);
    // Zero means no whole-side art. It stands at the opposing slot 2 and strikes nobody; the hits
    // come from the attack animation alone.
    if (wired.wholeSide && st.bg)
        if (eng::SkeletonNode* s = spineOn(st.bg, wired.wholeSide, kWholeSideZ, SpineList::Row)) {
            if (st.enemySlot2) s->setPosition(*st.enemySlot2);
            s->setVisible(true);
            s->setTimeScale(st.speed);
            s->setAnimation(0, "1000", false);
        }
}

void BattleManager::showStartImpacts(const SkillStage& st) {
    // One group only: with several, every strike brings its own impacts.
    if (st.several) return;
    size_t k = 0;
    for (const ReportTarget& t : st.targets) {
        FighterCard* c = card(t.party, t.position);
        FighterCard* me = actor();
        // No impact is shown for an ally or a missing card, so no impact can strike it either. If
        // the impact was to carry, the record is applied here at once: allies get their buffs, and
        // a missing card is logged.
        if (!c || !me || !isEnemy(me->_party, t.party)) {
            if (st.carrier && st.carrier->layer == kLayerImpact) strikeSkill(t, false);
            continue;
        }
        // The counter moves only for targets that get an impact, and only when they are staggered.
        const double wait = st.atOnce ? 0 : skillImpactWait(k++);
        after(wait, [this, t, carrier = st.carrier] {
            FighterCard* tc = card(t.party, t.position);
            if (isEnd_ || !tc) return;
            for (const StagingEntry& e : cur_.skill.all(kLayerImpact))
                if (eng::SkeletonNode* s = putImpact(*tc, e, cur_.skill.isGun(), cur_.skill.isPistol())) {
                    // Layer and id must both match the carrier, so the record's other impacts only
                    // play and sound.
                    const bool carries = carrier && carrier->layer == kLayerImpact && carrier->id == e.id;
                    const int64_t snd = e.sound;
                    carry(
                        s,
                        carries ? std::function<void(int)>([this, t](int) { strikeSkill(t, false); })
                                : nullptr,
                        [this, snd] { sound(snd); }, nullptr);
                    s->setAnimation(0, strikeAnimation(e.id), false);
                }
        });
    }
}

void BattleManager::showRowAndSide(const SkillStage& st) {
    // The row and whole-side animations strike every target at once when they carry.
    const int64_t enemy = st.party == 1 ? 2 : 1;
    for (const int64_t layerId : {kLayerRow, kLayerSide}) {
        const StagingEntry* e = cur_.skill.first(layerId);
        if (!e || !st.bg) continue;
        eng::SkeletonNode* s = spineOn(st.bg, e->id, kWholeSideZ, SpineList::Row);
        if (!s) continue;
        // Slot 2 is the general place. A row whose first target stands in the range for slots 4
        // and 5 goes midway between them: slots at (100, 300) and (200, 300) give (150, 300). If
        // either slot is unknown, slot 2 stays.
        std::optional<eng::Vec2> at = st.enemySlot2;
        if (layerId == kLayerRow && !st.targets.empty() &&
            rowPlace(st.targets[0].position) == RowPlace::Between4And5) {
            const auto s4 = slotOf(enemy, 4), s5 = slotOf(enemy, 5);
            if (s4 && s5) at = eng::Vec2{(s4->x + s5->x) / 2, (s4->y + s5->y) / 2};
        }
        if (at) s->setPosition(*at);
        const Scale2 m = mirrorScale(e->mirror, st.party == 2);
        s->setScaleX(m.x);
        s->setScaleY(m.y);
        s->setVisible(true);
        s->setTimeScale(st.speed);
        // A record can have both a row and a side animation. Only the one that is the carrier
        // strikes, so the targets are not hit by both.
        const bool carries = st.carrier && st.carrier->layer == layerId && st.carrier->id == e->id;
        const int64_t snd = e->sound;
        carry(
            s,
            carries
                ? std::function<void(int)>([this, targets = st.targets](int) { strikeEvery(targets, false); })
                : nullptr,
            [this, snd] { sound(snd); }, nullptr);
        s->setAnimation(0, strikeAnimation(e->id), false);
    }
}

}  // namespace zq
