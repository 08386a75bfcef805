/*
 * Shows one fighter on the battle stage as a card cloned from a layout, and turns report values
 * passed in by callers into bars, floating numbers, effects and buff icons. The constructor loads
 * the layout, looks up the hero's rows and queues animations; setUI then builds the layers, the
 * icon cells and the fury glow that later calls expect. Entry, lift and hit share one timeline and
 * one end callback, so starting a lift or a hit cancels what was running. HP and fury live in
 * iniHp_ and iniFury_, and iniHp_ also decides whether the card may be shown or take buffs. Nodes
 * are owned by the card's tree and held here mostly as raw pointers, which Release clears while it
 * takes the tree apart.
 */
#include "game/battle/BattlePlayer.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/config/SkillCfg.h"
#include "game/ui/FactionPics.h"
#include "game/ui/HeroPics.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/ResPaths.h"
#include "game/ui/StarRows.h"

namespace zq {
namespace {

// The exclusive group: at most one member's loop plays.
constexpr int64_t kSpecialFirst = 9011, kSpecialLast = 9013;
// The buff whose end also stops the labyrinth skill's lasting animation.
constexpr int64_t kLabyrinthLastingBuff = 9952;
constexpr size_t kMaxBuffCells = 4;
// Name given to each floating number, so that Release can find those that were attached to the
// card itself.
constexpr std::string_view kNumberName = "hpChange";

bool isSpecial(int64_t effect) {
    return effect >= kSpecialFirst && effect <= kSpecialLast;
}

// Companions queued with a skill animation.
std::vector<std::string> companionsOf(int64_t id) {
    switch (id) {
        case 445502:
            return {"455502", "465502"};
        case 446503:
            return {"456503", "466503", "476503"};
        case 446502:
            return {"456502", "459002"};
        case 441501:
            return {"451501", "461501"};
        case 443457:
            return {"453457", "440200", "473457"};
        default:
            return {};
    }
}

// Fills out depth first, a parent before its children. When a name occurs twice, the node met
// first is kept, and the starting node itself is not recorded. The pointers are not owned and hold
// only as long as the tree does.
void walk(eng::Node& node, std::map<std::string, eng::Node*, std::less<>>& out) {
    for (const auto& c : node.getChildren()) {
        if (!c->getName().empty() && !out.contains(c->getName())) out[c->getName()] = c.get();
        walk(*c, out);
    }
}

// Hiding matters as much as clearing the tracks: setBuff and changeFury read the visible flag to
// decide whether a loop has to be started again.
void stopSpine(eng::SkeletonNode* s) {
    if (!s) return;
    s->clearTracks();
    s->setVisible(false);
}

}  // namespace

// Without a loadable layout card_ stays null and the fighter still works as data: the methods
// check for it, and Enter, setAttack and setRed still call done so the fight goes on. initCfg must
// run before initSpines, which reads the comic ids and rows it sets. The card stays hidden until
// setUI.
BattlePlayer::BattlePlayer(BattleCardEnv env, BattleManager& mgr, const ReportHero& hero, int64_t party,
                           bool boss)
    : FighterCard(hero, party, boss), env_(std::move(env)), mgr_(mgr) {
    position_ = hero.position;
    level_ = hero.level;
    iniHp_ = hero.ini_hp;
    maxHp_ = hero.max_hp;
    iniFury_ = hero.ini_fury;
    if (env_.layouts) {
        eng::LayoutLoad load = createWidget(*env_.layouts, "battleCard");
        if (load) {
            card_ = load.root;
            walk(*card_, parts_);
            line_ = createTimeline(*env_.layouts, "battleCard");
            if (line_) card_->addAnimator(line_);
        } else {
            env_.log.warn("battle: card layout: " + load.error);
        }
    }
    if (card_) card_->setVisible(false);
    initCfg();
    initSpines();
}

BattlePlayer::~BattlePlayer() {
    // Timeline and skeleton callbacks capture this, so a card destroyed without an explicit
    // Release must still be detached from them here.
    if (!released_) Release();
}

eng::Node* BattlePlayer::part(std::string_view name) const {
    auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : it->second;
}

// A layer is a child with the same name as its layout host, made by setUI; before that call this
// returns null. parts_ was filled before the layers existed, so part() gives the host and not the
// layer.
eng::Node* BattlePlayer::layer(std::string_view name) const {
    eng::Node* host = part(name);
    return host ? host->getChildByName(name) : nullptr;
}

// The resting scale of the card. It is set again after timelines and value changes, so that a
// scale left by an animation does not stay. With a stageScale of 0.8 an ordinary fighter rests at
// 0.8 and a boss at 0.8 times bossScale().
void BattlePlayer::restoreScale() {
    if (card_) card_->setScale((isBoss() ? mgr_.bossScale() : 1.0f) * env_.stageScale);
}

// ---------------------------------------------------------------------------------------------------------
// Configuration and queue
// ---------------------------------------------------------------------------------------------------------

void BattlePlayer::initCfg() {
    cfg_ = env_.cfg ? env_.cfg->get_t_kd_cfg_hero_by(_gid) : nullptr;
    if (!cfg_) {
        env_.log.warn(fmt::format("battle: hero {} has no row, the card plays the stand-in attack", _gid));
        attackComic_ = kStandInAttackComic;
        skillComic_ = kStandInCastComic;
    } else {
        attackComic_ = heroAttackComic(*env_.cfg, *cfg_);
        skillComic_ = heroCastComic(*env_.cfg, *cfg_);
    }
    attackComicRow_ = env_.cfg ? env_.cfg->get_t_kd_cfg_skill_comic_by(attackComic_) : nullptr;
    skillComicRow_ = env_.cfg ? env_.cfg->get_t_kd_cfg_skill_comic_by(skillComic_) : nullptr;
    const int64_t move = attackComicRow_ ? attackComicRow_->Move : 0;
    // Move packs two values in one number: the last digit is the attack type, the rest the move
    // type. A Move of 23 gives type 3 and move type 2; a missing row gives 0 for both.
    attackType_ = move % 10;
    attackMoveType_ = move / 10;
}

void BattlePlayer::initSpines() {
    if (isBoss()) mgr_.addSpine2Cache(std::to_string(kBossFlash));
    // An attacker's cast animation is loaded directly through env_.spines; for the other side, or
    // when there is no spine loader, it is queued with the manager.
    if (_party == BattleManager::ATTACKER_DEFENDER::ATTACKER && env_.spines)
        env_.spines->load(std::to_string(skillComic_));
    else
        mgr_.addSpine2Cache(std::to_string(skillComic_));
    for (const auto* row : {attackComicRow_, skillComicRow_}) {
        if (!row) continue;
        for (const auto& group : row->Spine)
            for (const auto& entry : group) {
                // The first number of an entry is the animation id; an empty entry or an id of 0
                // names no animation.
                if (entry.empty() || entry[0] == 0) continue;
                mgr_.addSpine2Cache(std::to_string(entry[0]));
                // Only the skill row brings companions along. For example, 445502 in that row also
                // queues 455502 and 465502, while the same id in the attack row queues just
                // itself.
                if (row == skillComicRow_)
                    for (const std::string& c : companionsOf(entry[0])) mgr_.addSpine2Cache(c);
            }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------------------

void BattlePlayer::setUI() {
    if (!card_) return;
    // Calling setUI again is harmless to the layers, cells and glow: each is created only when it
    // does not exist yet.
    for (const char* name : {"attack", "skill"}) {
        eng::Node* host = part(name);
        if (host && !host->getChildByName(name)) {
            auto l = eng::Node::create();
            l->setName(name);
            host->addChild(l);
        }
    }
    // The four icon cells exist from the start, free and hidden: a buff that ends and comes back takes a
    // free cell again instead of growing the layer by one each time.
    if (eng::Node* tmpl = part("buffBg"); tmpl && buffBtn_.empty())
        if (eng::Node* skill = layer("skill"))
            for (size_t i = 0; i < kMaxBuffCells; ++i) {
                eng::NodePtr cell = tmpl->clone();
                // Tag 0 marks a free cell; a cell in use carries its effect id, by which setBuff
                // finds it again. The order 999 keeps icons above the effects, which are added to
                // this layer at 98.
                cell->setTag(0);
                cell->setVisible(false);
                skill->addChild(cell, 999);
                buffBtn_.push_back(cell.get());
            }
    if (eng::Node* leader = part("teamLeader")) leader->setVisible(false);
    for (const char* name : {"headArea", "bloodBox", "cardBox", "skill", "level"})
        if (eng::Node* n = part(name)) n->setVisible(true);
    card_->setVisible(true);
    if (cfg_) {
        setForceTypeBigPic(dynamic_cast<eng::Widget*>(part("nodeCamp")), cfg_->Force);
        auto* head = dynamic_cast<eng::Widget*>(part("headImg"));
        setHeroHalfPic(head, cfg_->PicId);
        if (head) {
            // Face tells which way the picture looks, so it is mirrored when that does not suit
            // the side: Face 0 for a party other than 1, Face 1 for party 1. Taking the absolute
            // scale first keeps a second setUI from turning the picture back.
            const bool mirror = (cfg_->Face == 0 && _party != 1) || (cfg_->Face == 1 && _party == 1);
            head->setScaleX(std::abs(head->getScaleX()) * (mirror ? -1.0f : 1.0f));
        }
        setCardFrameByStar_card3Csd(dynamic_cast<eng::Widget*>(part("cardBox")), cfg_->Star);
        setCardQualityBgByStar_cardCsd(dynamic_cast<eng::Widget*>(part("green")), cfg_->Star);
        if (env_.cells) showHeroTierStars(*env_.cells, part("nodeHeroStar"), cfg_->Star);
    }
    if (auto* lv = dynamic_cast<eng::Text*>(part("level"))) {
        lv->setString(std::to_string(level_));
        // Three digits are shrunk and a single digit enlarged: level 120 is drawn at 0.85, level
        // 42 at 1 and level 7 at 1.2.
        lv->setScale(level_ > 99 ? 0.85f : (level_ < 10 ? 1.2f : 1.0f));
    }
    setBars(maxHp_ > 0 ? static_cast<double>(iniHp_) / static_cast<double>(maxHp_) * 100.0 : 0);
    if (eng::Node* anger = part("angerBg"); anger && env_.spines && !fury_) {
        auto glow = env_.spines->make(kFuryGlow);
        glow->setVisible(false);
        fury_ = glow.get();
        anger->addChild(glow);
    }
    changeFury(iniFury_);
    restoreScale();
}

// Sets both HP bars at once. Negative values become 0; there is no upper clamp here.
void BattlePlayer::setBars(double percent) {
    const float p = static_cast<float>(std::max(0.0, percent));
    for (const char* name : {"blood", "blood2"})
        if (auto* bar = dynamic_cast<eng::LoadingBar*>(part(name))) bar->setPercent(p);
}

// ---------------------------------------------------------------------------------------------------------
// Timelines
// ---------------------------------------------------------------------------------------------------------

void BattlePlayer::Enter(std::function<void()> done) {
    if (!card_ || !line_) {
        if (card_) card_->setPositionY(card_->getPositionY() + (_party == 1 ? 1 : -1) * env_.halfHeight);
        if (done) done();
        return;
    }
    line_->setTimeSpeed(lineSpeed());
    line_->setFrameEventCallFunc([this](const eng::FrameEvent& e) {
        // The timeline's own "hit" event marks the landing, so the dust follows the animation at
        // whatever speed it runs.
        if (e.name != "hit") return;
        if (eng::SkeletonNode* dust = stageSpine(kLandingDust, 1)) {
            dust->setPosition(card_->getPosition());
            playOnce(dust, "1", 1, true);
        }
    });
    const float dy = (_party == 1 ? 1.0f : -1.0f) * env_.halfHeight;
    // The move is scaled with the timeline to stay in step with it: 0.6 seconds at line speed 0.5
    // and 0.3 seconds at 1.
    card_->runAction(eng::EaseAction::create(eng::EaseType::ExponentialOut,
                                             eng::MoveBy::create(0.3f / lineSpeed(), {0, dy})));
    line_->setLastFrameCallFunc([this, done = std::move(done)] {
        line_->clearFrameEventCallFunc();
        line_->clearLastFrameCallFunc();
        // The extra bar is made only when the entry has ended, so uibar_ is null until then and
        // its users check for that. It starts at 0 and is filled to the starting HP almost at
        // once.
        if (eng::Node* holder = part("bloodBg"); holder && !uibar_) {
            auto bar = eng::LoadingBar::create("ui/image/battle/bloodex.png", 0, env_.ui);
            uibar_ = bar.get();
            holder->addChild(bar);
            bar->setAnchorPoint({0, 0});
            const double p = maxHp_ > 0 ? std::max(0.0, static_cast<double>(iniHp_) / maxHp_ * 100.0) : 0;
            bar->runAction(eng::ProgressTo::create(0.01f, static_cast<float>(p)));
        }
        restoreScale();
        line_->gotoFrameAndPause(0);
        if (done) done();
    });
    line_->play(_party == 1 ? "Botin" : "Topin", false);
}

// Drops the end callback before rewinding, so a done still waiting from an earlier entry, lift or
// hit is not called. Do not use it where a caller still waits for that done.
void BattlePlayer::stopAttack() {
    if (!line_) return;
    line_->clearLastFrameCallFunc();
    line_->gotoFrameAndPause(0);
}

// Plays the lift, "Botlift" for party 1 and "Toplift" otherwise. Whatever the timeline was playing
// is cancelled first; without a timeline done is called directly.
void BattlePlayer::setAttack(std::function<void()> done) {
    stopAttack();
    if (!line_) {
        if (done) done();
        return;
    }
    line_->setTimeSpeed(lineSpeed());
    line_->setLastFrameCallFunc([this, done = std::move(done)] {
        line_->clearLastFrameCallFunc();
        restoreScale();
        line_->gotoFrameAndPause(0);
        if (done) done();
    });
    line_->play(_party == 1 ? "Botlift" : "Toplift", false);
}

void BattlePlayer::setRed(std::function<void()> done) {
    stopAttack();
    if (!card_ || !line_ || released_) {
        if (done) done();
        return;
    }
    // Raises the card above its neighbours while it is hit; the end callback puts it back to the
    // order given by its position.
    card_->setLocalZOrder(99);
    line_->setTimeSpeed(lineSpeed());
    line_->setLastFrameCallFunc([this, done = std::move(done)] {
        line_->clearLastFrameCallFunc();
        restoreScale();
        card_->setLocalZOrder(static_cast<int>(position_));
        line_->gotoFrameAndPause(0);
        if (done) done();
    });
    line_->play(_party == 1 ? "Bothit" : "Tophit", false);
}

void BattlePlayer::setBVisible(bool visible) {
    // A card with no HP left is not touched, so showing the cards again after a scene cannot bring
    // a dead fighter back into view.
    if (!card_ || iniHp_ <= 0) return;
    card_->setVisible(visible);
    if (uibar_) uibar_->setVisible(visible);
}

// ---------------------------------------------------------------------------------------------------------
// Numbers, fury, death
// ---------------------------------------------------------------------------------------------------------

eng::Node* BattlePlayer::numberWidget(std::string_view label, const std::string& text,
                                      std::string_view animation, bool restore) {
    if (!card_ || !env_.layouts) return nullptr;
    eng::LayoutLoad load = createWidget(*env_.layouts, "battleNumber");
    if (!load) return nullptr;
    eng::NodePtr widget = load.root;
    widget->setName(std::string(kNumberName));
    // The number rises from the card's top edge on the stage's number layer, above every effect; on the
    // card itself when the stage has no such layer.
    const eng::Size size = card_->getContentSize();
    if (eng::Node* numbers = mgr_.screen() ? mgr_.screen()->effectLayer("numbers") : nullptr) {
        widget->setPosition(
            numbers->convertToNodeSpace(card_->convertToWorldSpace({size.width / 2, size.height})));
        widget->setScale(env_.stageScale);
        numbers->addChild(widget);
    } else {
        widget->setPosition(size.width / 2, size.height);
        card_->addChild(widget, 1000);
    }
    if (auto* t = dynamic_cast<eng::Text*>(widget->findChildByName(label))) t->setString(text);
    auto line = createTimeline(*env_.layouts, "battleNumber");
    if (!line) {
        // Without a timeline nothing would ever end the number, so it is removed straight away.
        widget->runAction(eng::RemoveSelf::create());
        return widget.get();
    }
    widget->addAnimator(line);
    line->setTimeSpeed(1);
    eng::Node* raw = widget.get();
    // The number may outlive the card (it floats on after a release): it holds the card's node weakly.
    std::weak_ptr<eng::Node> card = card_;
    // Computed now because the end callback must not use this, which may be gone by then. It is
    // the same value as in restoreScale.
    const float rest = (isBoss() ? mgr_.bossScale() : 1.0f) * env_.stageScale;
    line->setLastFrameCallFunc([raw, card, rest, restore] {
        for (const char* name : {"addhp", "crihp", "kehp", "athp"})
            if (auto* t = dynamic_cast<eng::Text*>(raw->findChildByName(name))) t->setString("");
        if (restore)
            if (eng::NodePtr c = card.lock()) c->setScale(rest);
        // Removal is left to an action and not done inside the callback, which belongs to a
        // timeline that the widget itself holds.
        raw->runAction(eng::RemoveSelf::create());
    });
    line->play(animation, false);
    return raw;
}

void BattlePlayer::showHpNumber(int64_t change, int64_t current, int style) {
    if (released_ || !card_) return;
    // Stored first, because the death callback, setBVisible and the last line of this method all
    // decide by iniHp_.
    iniHp_ = current;
    // A maxHp_ of 0 gives an empty bar instead of a division by zero. With 1000 as maximum, 250
    // left gives 25, and -1 gives 0.
    double p = maxHp_ > 0 ? static_cast<double>(current) / static_cast<double>(maxHp_) * 100.0 : 0;
    if (p < 0) p = 0;
    setBars(p);
    if (uibar_) {
        uibar_->stopAllActions();
        uibar_->runAction(eng::ProgressTo::create(0.5f, static_cast<float>(p)));
    }
    const bool left = _party == 1;
    // A change of 0 shows no number, but the bars and the death check still run.
    if (change > 0) {
        numberWidget("addhp", fmt::format("+{}", change), "addhp", false);
    } else if (change < 0) {
        const std::string text = fmt::format("{}", change);
        const BattleType type = mgr_.battleType();
        // For a boss, other than in the pillage type, the loss is also passed to the screen as a
        // positive amount: a change of -350 calls setPro(350).
        if (isBoss() && type != BattleType::BattleTypePillageBoss) {
            if (BattleScreen* screen = mgr_.screen()) screen->setPro(-change);
            if (eng::SkeletonNode* flash = layerSpine(layer("skill"), kBossFlash, 98, true))
                playOnce(flash, "1", static_cast<float>(1 / ts()), true);
        }
        if (style == kHpCritical)
            numberWidget("crihp", text, "crihp", false);
        else if (style == kHpCounter)
            numberWidget("kehp", text, left ? "kehpLeft" : "kehpRight", false);
        else
            numberWidget("athp", text, left ? "athpLeft" : "athpRight", false);
    }
    restoreScale();
    changeHP(change, current);
    if (iniHp_ > 0) card_->setVisible(true);
}

// Only 0 and -1 start the death; other values leave the card as it is. The parts are hidden but
// "attack" is not, since the death animation plays in that layer. If no animation can be had, the
// card disappears at once.
void BattlePlayer::changeHP(int64_t, int64_t current) {
    if (current != 0 && current != -1) return;
    for (const char* name : {"headArea", "bloodBox", "cardBox", "skill", "level"})
        if (eng::Node* n = part(name)) n->setVisible(false);
    eng::SkeletonNode* dead = layerSpine(layer("attack"), kDeathRevive, 0, false);
    if (!dead) {
        card_->setVisible(false);
        return;
    }
    dead->setVisible(true);
    dead->setTimeScale(static_cast<float>(1 / ts()));
    dead->setCompleteListener([this](eng::SkeletonNode& s, int, const std::string& name) {
        // Death "2" and revival "1" use the same skeleton, so the name check ignores the end of
        // the other one. HP is looked at again because the fighter may have regained some while
        // the animation ran.
        if (name != "2") return;
        s.setCompleteListener(nullptr);
        if (iniHp_ <= 0 && card_) card_->setVisible(false);
    });
    dead->setAnimation(0, "2", false);
}

void BattlePlayer::showMiss() {
    // The text is empty because the "miss" animation needs no number. This is the one call that
    // asks for the card's scale to be reset when the number ends.
    numberWidget("athp", "", "miss", true);
}

void BattlePlayer::changeFury(int64_t fury) {
    // Kept within 0 to 100, so a report value of 130 counts as 100 and lights the glow.
    iniFury_ = std::clamp<int64_t>(fury, 0, 100);
    if (fury_) {
        if (iniFury_ >= 100) {
            // A glow already running is left alone; setting the animation again would make it jump
            // back to its first frame at every change.
            if (!fury_->isVisible()) fury_->setAnimation(0, "1", true);
            fury_->setVisible(true);
        } else {
            stopSpine(fury_);
        }
    }
    for (const char* name : {"anger", "anger2"})
        if (auto* bar = dynamic_cast<eng::LoadingBar*>(part(name)))
            bar->setPercent(static_cast<float>(iniFury_));
    restoreScale();
}

// Shows the parts that changeHP hid and plays the revival. iniHp_ is not changed here: until
// showHpNumber brings a positive value, setBuff and setBVisible still treat the fighter as dead.
void BattlePlayer::Revive() {
    if (!card_ || released_) return;
    card_->setVisible(true);
    for (const char* name : {"headArea", "bloodBox", "cardBox", "level", "skill"})
        if (eng::Node* n = part(name)) n->setVisible(true);
    eng::SkeletonNode* revive = layerSpine(layer("attack"), kDeathRevive, 0, false);
    if (!revive) return;
    revive->setVisible(true);
    revive->setTimeScale(static_cast<float>(1 / ts()));
    // Replaces the listener set by changeHP on this skeleton, so a death still playing can no
    // longer hide the card.
    revive->setCompleteListener([this](eng::SkeletonNode& s, int, const std::string& name) {
        if (name != "1") return;
        s.setCompleteListener(nullptr);
        if (card_) card_->setVisible(true);
    });
    revive->setAnimation(0, "1", false);
}

void BattlePlayer::showLeader() {
    if (eng::Node* leader = part("teamLeader")) leader->setVisible(true);
}

// ---------------------------------------------------------------------------------------------------------
// Effects and buffs
// ---------------------------------------------------------------------------------------------------------

eng::SkeletonNode* BattlePlayer::layerSpine(eng::Node* host, int64_t id, int z, bool shared) {
    if (!host || !env_.spines) return nullptr;
    const std::string name = std::to_string(id);
    if (auto* found = dynamic_cast<eng::SkeletonNode*>(host->getChildByName(name))) return found;
    auto made = env_.spines->make(name);
    made->setVisible(false);
    host->addChild(made, z);
    if (shared) mgr_.keepSpine(SpineList::Card, made);
    return made.get();
}

// Like layerSpine, but on the stage itself, so the skeleton is found there by name by every card
// and does not move with this one.
eng::SkeletonNode* BattlePlayer::stageSpine(int64_t id, int z) {
    eng::Node* stage = mgr_.screen() ? mgr_.screen()->stageLayer() : nullptr;
    if (!stage || !env_.spines) return nullptr;
    const std::string name = std::to_string(id);
    if (auto* found = dynamic_cast<eng::SkeletonNode*>(stage->getChildByName(name))) return found;
    auto made = env_.spines->make(name);
    made->setVisible(false);
    stage->addChild(made, z);
    mgr_.keepSpine(SpineList::Card, made);
    return made.get();
}

void BattlePlayer::playOnce(eng::SkeletonNode* s, std::string_view animation, float speed, bool hideAtEnd) {
    if (!s) return;
    s->setVisible(true);
    s->setTimeScale(speed);
    // The listener uses only the skeleton it is given and captures nothing, so it stays valid when
    // the card is gone first.
    if (hideAtEnd)
        s->setCompleteListener([](eng::SkeletonNode& n, int, const std::string&) { n.setVisible(false); });
    s->setAnimation(0, animation, false);
}

void BattlePlayer::loadEffectSpine(int64_t spine) {
    if (spine > 0 && env_.spines) env_.spines->load(std::to_string(spine));
}

// Plays a one-shot effect, which is a row of Type 2, and returns how long it takes. The result is
// 0 when nothing plays, so a caller can add it to a wait without a check. The spine is loaded even
// if the type then rules out playing it.
double BattlePlayer::showBuff(int64_t effectId) {
    if (effectId == 0 || released_) return 0;
    const auto* row = env_.cfg ? env_.cfg->get_t_kd_cfg_effect_by(effectId) : nullptr;
    if (!row) return 0;
    loadEffectSpine(row->Spine);
    if (row->Spine <= 0 || row->Type != 2) return 0;
    if (row->Spine == kBloodOnlyEffect && !mgr_.showBlood()) return 0;
    eng::SkeletonNode* s = layerSpine(layer("skill"), row->Spine, 98, true);
    if (!s) return 0;
    playOnce(s, "1", static_cast<float>(1 / ts()), true);
    // Playback at 1 / ts() changes the real length by ts(): an animation of 1.2 seconds at a time
    // scale of 0.5 runs at double speed and gives 0.6.
    return animationLength(*s, "1") * ts();
}

// Sets an effect to the given number of piles, or ends it when piles is 0 or less, and returns the
// length of the animation it started, else 0. On a fighter without HP it does nothing, removals
// included. Type 2 effects play once through showBuff; Type 1 effects loop until they end.
double BattlePlayer::setBuff(int64_t effectId, int64_t piles) {
    if (iniHp_ < 1 || released_) return 0;
    const auto* row = env_.cfg ? env_.cfg->get_t_kd_cfg_effect_by(effectId) : nullptr;
    const int64_t spine = row ? row->Spine : 0;
    const int64_t type = row ? row->Type : 0;
    const int64_t pic = row ? row->Pic : 0;
    loadEffectSpine(spine);
    double duration = 0;
    auto& table = isSpecial(effectId) ? specialBuff_ : buffList_;
    if (piles > 0) {
        auto held = table.find(effectId);
        // A one-shot plays only for a new effect or a higher count: going from 2 to 3 piles plays
        // it again, from 3 to 2 just stores the new count.
        const bool fresh = held == table.end() || piles > held->second;
        table[effectId] = piles;
        if (isSpecial(effectId))
            for (int64_t other = kSpecialFirst; other <= kSpecialLast; ++other)
                if (other != effectId)
                    if (auto it = spineList_.find(other); it != spineList_.end()) stopSpine(it->second);
        if (fresh && type == 2) duration = showBuff(effectId);
        const bool bloodOff = spine == kBloodOnlyEffect && !mgr_.showBlood();
        if (type == 1 && spine > 0 && !bloodOff) {
            auto it = spineList_.find(effectId);
            // A loop that was stopped (its effect ended, or another group member took over) plays again.
            if (it == spineList_.end() || !it->second->isVisible()) {
                eng::Node* skill = layer("skill");
                eng::SkeletonNode* loop = nullptr;
                if (skill) {
                    const std::string name = std::to_string(spine);
                    loop = dynamic_cast<eng::SkeletonNode*>(skill->getChildByName(name));
                    if (!loop && env_.spines) {
                        auto made = env_.spines->make(name);
                        loop = made.get();
                        skill->addChild(made, 98);
                    }
                }
                if (loop) {
                    loop->setVisible(true);
                    loop->setTimeScale(1);
                    loop->setAnimation(0, "1", true);
                    // Keyed by effect id, while the node is named after the spine. The pointer is
                    // not owned; the skill layer keeps the skeleton alive, and a stopped one stays
                    // there for reuse.
                    spineList_[effectId] = loop;
                    duration = animationLength(*loop, "1") * ts();
                }
            }
        }
        if (pic != 0) {
            eng::Node* tmpl = part("buffBg");
            eng::Node* skill = layer("skill");
            if (tmpl && skill) {
                // A short-lived copy of the icon that flies in and grows from 0.3 to full size.
                // From x -74 the path adds 140 and ends at 66, next to the icon column at 65. The
                // real cell is filled by layoutBuffs without waiting for it.
                eng::NodePtr fly = tmpl->clone();
                if (auto* img = dynamic_cast<eng::ImageView*>(fly->findChildByName("buffImg")))
                    img->loadTexture(uiImagePath(fmt::format("special/battle_buff/{}.png", pic)));
                if (auto* cnt = dynamic_cast<eng::Text*>(fly->findChildByName("buffcnt")))
                    cnt->setString(piles > 1 ? std::to_string(piles) : "");
                fly->setVisible(true);
                fly->setPosition(-74, 75);
                fly->setScale(0.3f);
                const float d = static_cast<float>(0.1 * ts());
                fly->runAction(eng::Sequence::create(
                    eng::Spawn::create(
                        eng::CardinalSplineBy::create(d, {{0, 0}, {30, 50}, {70, 80}, {140, 0}}, 0.2f),
                        eng::ScaleTo::create(d, 1)),
                    eng::RemoveSelf::create()));
                skill->addChild(fly, 999);
            }
            layoutBuffs();
        }
    } else {
        table.erase(effectId);
        if (auto it = spineList_.find(effectId); it != spineList_.end()) stopSpine(it->second);
        if (effectId == kLabyrinthLastingBuff)
            if (eng::Node* skill = layer("skill"))
                stopSpine(dynamic_cast<eng::SkeletonNode*>(
                    skill->getChildByName(std::to_string(kLabyrinthLastingSpine))));
        if (pic != 0) {
            for (eng::Node* c : buffBtn_)
                if (c->getTag() == effectId) {
                    c->setTag(0);
                    c->setVisible(false);
                }
            // The cells still in use close the gap left by the ended effect: the first goes to y
            // 106, the next to 76, then 46.
            int i = 0;
            for (eng::Node* c : buffBtn_)
                if (c->isVisible()) c->setPosition(65, 106 - 30 * static_cast<float>(i++));
        }
    }
    return duration;
}

// Assigns the cells anew from both tables. The exclusive group comes first, then the ordinary
// buffs, each in rising id order; effects without a picture take no cell, and what exceeds the
// cell count is not shown.
void BattlePlayer::layoutBuffs() {
    std::vector<std::pair<int64_t, int64_t>> shown;
    for (const auto* table : {&specialBuff_, &buffList_})
        for (auto [id, piles] : *table) {
            // Leaves only the inner loop; when the cells are full, the second table stops here at
            // its first entry.
            if (shown.size() >= kMaxBuffCells) break;
            const auto* row = env_.cfg ? env_.cfg->get_t_kd_cfg_effect_by(id) : nullptr;
            if (row && row->Pic > 0) shown.emplace_back(id, piles);
        }
    for (size_t i = 0; i < buffBtn_.size(); ++i) {
        eng::Node* cell = buffBtn_[i];
        if (i >= shown.size()) {
            cell->setVisible(false);
            cell->setTag(0);
            continue;
        }
        const auto [id, piles] = shown[i];
        // No check for cfg is needed: without it no entry could have got into shown.
        const auto* row = env_.cfg->get_t_kd_cfg_effect_by(id);
        if (auto* img = dynamic_cast<eng::ImageView*>(cell->findChildByName("buffImg")))
            img->loadTexture(uiImagePath(fmt::format("special/battle_buff/{}.png", row->Pic)));
        if (auto* cnt = dynamic_cast<eng::Text*>(cell->findChildByName("buffcnt")))
            cnt->setString(piles > 1 ? std::to_string(piles) : "");
        cell->setTag(static_cast<int>(id));
        cell->setVisible(true);
        cell->setPosition(65, 106 - 31 * static_cast<float>(i));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Release
// ---------------------------------------------------------------------------------------------------------

void BattlePlayer::Release() {
    if (released_) return;
    released_ = true;
    if (!card_) return;
    card_->stopAllActions();
    if (eng::Node* inner = part("Node_1")) inner->stopAllActions();
    while (eng::Node* n = card_->getChildByName(kNumberName)) card_->removeChild(n);
    // Must run while the skill layer still owns the cells, since buffBtn_ holds plain pointers
    // into it. The same goes for spineList_ below.
    for (eng::Node* c : buffBtn_)
        if (auto* img = dynamic_cast<eng::ImageView*>(c->findChildByName("buffImg")))
            img->loadTexture(getAlpha());
    buffBtn_.clear();
    for (auto& [id, s] : spineList_) stopSpine(s);
    spineList_.clear();
    uibar_ = nullptr;
    fury_ = nullptr;
    if (eng::Node* anger = part("angerBg")) anger->removeAllChildren();
    if (line_) {
        // Both callbacks capture this. They are cleared before the rewind so that no pending done
        // is run from here.
        line_->clearLastFrameCallFunc();
        line_->clearFrameEventCallFunc();
        line_->gotoFrameAndPause(0);
        card_->removeAnimator(line_.get());
        line_.reset();
    }
    for (const char* name : {"nodeCamp", "headImg", "cardBox", "green"})
        if (auto* w = dynamic_cast<eng::ImageView*>(part(name))) w->loadTexture(getAlpha());
    for (const char* name : {"attack", "skill"}) {
        if (eng::Node* l = layer(name)) {
            for (const auto& c : l->getChildren())
                if (auto* s = dynamic_cast<eng::SkeletonNode*>(c.get())) {
                    // A skeleton handed to the manager may outlive this card. Its death or revival
                    // listener captures this, so it has to be taken off before the layer lets go
                    // of it.
                    s->clearTracks();
                    s->setEventListener(nullptr);
                    s->setCompleteListener(nullptr);
                }
            l->removeAllChildren();
            l->removeFromParent();
        }
    }
    // Comes after the last use of part() and layer(), and before the card is dropped, because
    // these pointers lead into its tree.
    parts_.clear();
    card_->removeFromParent();
    card_.reset();
}

}  // namespace zq
