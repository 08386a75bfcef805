// battle: the stage a playback runs on. It builds the stage layers, plays the four-second intro of the
// attacking heroes while the manager loads, lets the fighters enter when both are over, starts the fight
// after its opening timeline, shows the round counter, both camp halos and, for the arena fields, both
// players. The bottom controls (speed, skip) and the boss damage bar follow BattleControls. The manager
// closes it through "battle_close"; the soft restart tears it down through onReturnEx.

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleControls.h"
#include "game/battle/BattlePlayback.h"
#include "game/battle/BattlePlayer.h"
#include "game/battle/HaloPattern.h"
#include "game/battle/StageLayout.h"

#include "game/config/SkillCfg.h"
#include "game/data/RuleContext.h"
#include "game/rules/CampaignRules.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/HaloBar.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PicLoad.h"
#include "game/ui/PicRules.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/RenderCapture.h"
#include "game/ui/ResLoaders.h"

namespace zq {
namespace {

// The stage layers the manager and the cards draw on; "numbers", above every other, takes the cards'
// floating numbers so that no effect covers them.
constexpr std::array<std::string_view, 6> kLayers = {"attackerback", "attackerpoint", "bg",
                                                     "defendback",   "defendpoint",   "numbers"};
// The still copy of the stage left under a result screen.
constexpr std::string_view kFieldName = "battleField";
// Between two boss cards, and between one and the bars: room for the leader's mark over the card's edge.
constexpr float kCardGap = 16;
// The intro's full length in seconds. It outlasts the last hero's entry, which with five heroes
// ends about 2.1 s in (see startHero).
constexpr float kIntroSeconds = 4;
constexpr int64_t kIntroBackdrop = 431096;
constexpr int64_t kIntroStart = 431095;
constexpr int64_t kIntroStarFrame = 431094;
constexpr std::string_view kBattleMusic = "30002";

// x and y place a hero in the intro, f is its scale. startHero multiplies y and f by the stage
// scale and leaves x as it is, because the scale follows the screen's height.
struct Stand {
    float x, y, f;
};
// The intro formation by the number of attacking heroes.
const std::array<std::vector<Stand>, 5> kFormation = {{
    {{380, 600, 0.8f}},
    {{180, 650, 0.7f}, {540, 650, 0.7f}},
    {{380, 625, 0.67f}, {150, 700, 0.64f}, {600, 700, 0.64f}},
    {{230, 600, 0.65f}, {500, 600, 0.65f}, {100, 760, 0.6f}, {620, 760, 0.6f}},
    {{380, 560, 0.65f}, {240, 700, 0.6f}, {500, 700, 0.6f}, {130, 830, 0.55f}, {620, 830, 0.55f}},
}};

// Stars are grouped, mostly in pairs, onto six animations of the star frame: 5 and 6 both play
// "3". Any value outside the listed ones, such as the 0 used for a hero without a config row,
// plays "1".
std::string starFrameAnimation(int64_t star) {
    if (star == 1) return "1";
    if (star == 3 || star == 4) return "2";
    if (star == 5 || star == 6) return "3";
    if (star == 7 || star == 8) return "4";
    if (star == 9 || star == 10) return "5";
    if (star >= 11 && star <= 16) return "6";
    return "1";
}

// Goes through the whole subtree, since the intro's spines sit inside holder nodes and not
// directly under the layer. The layer itself is not touched. Callers remove the children
// afterwards; by then no track or listener is left that could call back into a fight that is gone.
void tearDownSpines(eng::Node& layer) {
    for (const auto& c : layer.getChildren()) {
        if (auto* s = dynamic_cast<eng::SkeletonNode*>(c.get())) {
            s->clearTracks();
            s->setEventListener(nullptr);
            s->setCompleteListener(nullptr);
        }
        tearDownSpines(*c);
    }
}

// The screen the manager plays on while it is shown (BattleScreen).
class battle final : public Panel, private BattleScreen {
public:
    // The playback is shared with the factory that made this panel, so the manager outlives the
    // panel and can be used by the next one.
    battle(PanelContext& ctx, BattlePlaybackPtr playback) : Panel(ctx), pb_(std::move(playback)) {}
    // A panel let go while still attached leaves the manager no screen to reach.
    ~battle() override {
        // Detaches only when the manager still points here. Another battle panel may have attached
        // since, and it must keep its place.
        if (pb_ && pb_->mgr && pb_->mgr->screen() == static_cast<BattleScreen*>(this))
            pb_->mgr->detachScreen();
    }

    bool hasOnReturn() const override { return false; }

    // Binds the layout's nodes once and wires the taps; what changes from fight to fight is set in
    // onEnter. Any node may be absent from the layout, so the pointers are tested before they are
    // used.
    void init() override {
        for (const char* name :
             {"bg", "attackerback", "attackerpoint", "defendback", "defendpoint", "numbers", "heroSpine",
              "bg_0", "btmBox", "cdBg", "speedBox", "pnlOther2", "pnlRound", "sdBg1", "sdBg2"})
            nodes_[name] = bind(name);
        stage_ = bind<eng::Widget>("stage");
        count_ = bind<eng::Text>("count");
        count2_ = bind<eng::Text>("count2");
        skip_ = bind<eng::Widget>("skip");
        speed_[0] = bind<eng::Widget>("speed");
        speed_[1] = bind<eng::Widget>("speed2");
        speed_[2] = bind<eng::Widget>("speed4");
        box_[0] = bind<eng::CheckBox>("s1");
        box_[1] = bind<eng::CheckBox>("s2");
        box_[2] = bind<eng::CheckBox>("s4");
        // A tag is the time scale in hundredths, the same unit as the speed member. The button and
        // the box of one speed share a tag: 50 goes with the x2 right and 25 with the x4 right.
        // Taps pass the tag on, and showSpeed finds the button to show by comparing it.
        const std::array<int, 3> tags = {100, 50, 25};
        for (size_t i = 0; i < 3; ++i) {
            if (speed_[i]) speed_[i]->setTag(tags[i]);
            if (box_[i]) box_[i]->setTag(tags[i]);
            const int tag = tags[i];
            onTap(speed_[i], [this, tag] { clickSpeed(tag); });
            onTap(box_[i], [this, tag] { clickBoxSpeed(tag); });
        }
        onTap(skip_, [this] { clickSkip(); });
        // Side 0 holds the attackers' slots and side 1 the defenders'. The positions are copied
        // here, before any fight has moved a slot, because battleStart scales from these copies.
        for (int i = 1; i <= 5; ++i) {
            slots_[0][i - 1] = bind(fmt::format("nodeBtHeadB{}", i));
            slots_[1][i - 1] = bind(fmt::format("nodeBtHead{}", i));
            for (int side = 0; side < 2; ++side)
                if (eng::Node* slot = slots_[side][i - 1]) layoutSlots_[side][i - 1] = slot->getPosition();
        }
        if (eng::Node* mine = bind("campIc")) {
            halo_[0] = mine->findChildByName("nodeHalo");
            // The hero list is read when the icon is tapped, so the tips show the fight now on
            // stage although the handler is set only once.
            onTap(dynamic_cast<eng::Widget*>(mine->findChildByName("imgHaloIcon01")), [this] {
                ctx().panels->open("haloTips",
                                   PanelParams(Value::record(
                                       {{"heroGidTable", gids(heroGidTable_)}, {"isMine", Value(true)}})));
            });
        }
        if (eng::Node* theirs = bind("campIcTop")) {
            halo_[1] = theirs->findChildByName("nodeHalo");
            onTap(dynamic_cast<eng::Widget*>(theirs->findChildByName("imgHaloIcon01")), [this] {
                ctx().panels->open("haloTips",
                                   PanelParams(Value::record({{"heroGidTable", gids(heroGidTableT_)}})));
            });
        }
        bossNodes_ = BossBar::Nodes{
            .level = bind<eng::Text>("hurtLevel"),
            .label = bind<eng::Text>("lblHurt"),
            .fast = bind<eng::LoadingBar>("barHurt"),
            .slow = bind<eng::LoadingBar>("barHurt2"),
            .chest = nullptr,
        };
        // The chest's skeleton is a named child of its holder. The pointer stays null when the
        // holder or the child is absent.
        if (eng::Node* chest = bind("anmiImg2"))
            bossNodes_.chest = dynamic_cast<eng::SkeletonNode*>(chest->getChildByName(kSpineChildName));
    }

    // Prepares one fight. The layers must exist before attachScreen, because from then on the
    // manager may ask for them through effectLayer. The hero lists and the intro's backdrop come
    // before the LOAD event, and polling starts after it.
    void onEnter() override {
        BattleManager& m = *pb_->mgr;
        dropKeptFields();
        tick_ = 0;
        nextSpeed_ = false;
        isInSpeedGuid_ = false;
        for (std::string_view name : kLayers) {
            eng::Node* host = nodes_[std::string(name)];
            if (!host) continue;
            auto l = eng::Node::create();
            l->setName(std::string(name));
            // Each layer bears its host's name, which is how effectLayer and releaseLayers find it
            // again. The cards are added straight to the "bg" host with their position (1 to 5) as
            // order, so 10000 keeps that host's effect layer in front of them.
            host->addChild(l, name == "bg" ? 10000 : 0);
        }
        show("cdBg", false);
        loadPic(stage_, battleBackdropPic(num(m.battleType()), fightDistrictPic(m)));
        const bool forShow = m.battleType() == BattleType::BattleTypeForShow;
        show("heroSpine", !forShow);
        if (!forShow) {
            // The timeline is built on the first entry and again after onExit has dropped it.
            // Frame 0 holds the stage in its opening pose until goFight plays "begin".
            if (!line_) {
                line_ = createTimeline(ctx().layouts, "battle");
                if (line_) root()->addAnimator(line_);
            }
            if (line_) line_->gotoFrameAndPause(0);
        }
        const double h = ctx().define.visibleSize.height;
        // A visible height of 960 gives 960 / 1280 = 0.75, and a height of 1280 or more gives 1,
        // so the stage shrinks but is not enlarged. H_ is the adapted height, or the visible
        // height while no adapted one is set.
        s_ = static_cast<float>(std::min(1.0, h / 1280.0));
        H_ = static_cast<float>(ctx().define.adaptSize.height > 0 ? ctx().define.adaptSize.height : h);
        // The running track must be noted before the battle music replaces it; onEnd decides from
        // this name what plays afterwards.
        bgm_ = ctx().sound && ctx().sound->getBgmName() ? *ctx().sound->getBgmName() : "";
        if (ctx().sound) ctx().sound->playBgm(Value(std::string(kBattleMusic)));
        show("pnlOther2", false);
        show("speedBox", false);
        if (count_) count_->setString("1");
        // Rounded, not cut off: a scale stored slightly under 0.25 would otherwise become 24,
        // match no button's tag and leave the speed button hidden.
        speed = static_cast<int64_t>(std::lround(m.getTimeScale() * 100));
        // The first tutorial battle can be neither skipped nor sped up, so its bottom bar is not
        // built and no countdown starts.
        if (firstTutorialBattle()) {
            if (skip_) skip_->setVisible(false);
            if (speed_[0]) speed_[0]->setVisible(false);
        } else {
            refreshBottom();
        }
        // Set before the attach, so that a call the manager makes while attaching already gets
        // past the onScreen_ tests.
        onScreen_ = true;
        m.attachScreen(*this, StageFrame{
                                  .stageScale = s_,
                                  .displayWidth = static_cast<float>(ctx().define.visibleSize.width),
                                  .adaptedHeight = static_cast<float>(H_),
                              });
        heroGidTable_ = m.getHeroList(true);
        heroGidTableT_ = m.getHeroList(false);
        // Intro backdrop first, so the intro's heroes stand in front of it.
        if (eng::Node* intro = nodes_["bg_0"]; intro && pb_->spines && !forShow) {
            auto back = pb_->spines->make(kIntroBackdrop);
            back->setName("heroBakc");
            back->setPosition(360, 450 * s_);
            back->setAnimation(0, "1", true);
            intro->addChild(back, 0);
            auto start = pb_->spines->make(kIntroStart);
            start->setName("heroBakc");
            start->setTwoColorTint(true);
            start->setPosition(360, H_ / 2);
            start->setAnimation(0, "1", true);
            // In front of the heroes, whose holders take the orders 69 down to 65, while the
            // backdrop lies behind them at 0.
            intro->addChild(start, 99);
        }
        m.doLoadEvent("LOAD");
        fillHalos();
        setHandler(std::string(BattleManager::kCloseHandler), [this](const Value&) {
            close();
            return Value();
        });
        // Fights against other than union or force bosses pass an empty list of tiers.
        boss_.reset(bossNodes_, bossTiers());
        // Polls the load until refresh sees it finished and takes this schedule off again.
        schedule(
            "battle_load", [this](float) { refresh(); }, 0.01f);
        schedule(
            "battle_boss", [this](float) { boss_.refreshShow(); }, 0.01f);
        start_ = false;
        startEx_ = false;
        fillPlayers();
    }

    // Two tracks are started again after the fight. Any other name, also the empty one noted when
    // nothing was playing, ends in silence.
    void onEnd() override {
        if (!ctx().sound) return;
        if (bgm_ == "30003" || bgm_ == "30001")
            ctx().sound->playBgm(Value(bgm_));
        else
            ctx().sound->stopBgm();
    }

    // onScreen_ goes first, so that whatever the manager calls during the clean-up shows nothing.
    // Then the callbacks that hold this panel are taken off, the timeline's and the running
    // actions', before the nodes they work on are removed. The manager loses its screen last.
    void onExit() override {
        onScreen_ = false;
        if (line_) {
            line_->clearLastFrameCallFunc();
            root()->removeAnimator(line_.get());
            line_.reset();
        }
        node().stopAllActions();
        clearIntro();
        releaseLayers();
        for (const char* name :
             {"bg_0", "bg", "attackerback", "defendback", "attackerpoint", "defendpoint", "numbers"})
            if (eng::Node* n = nodes_[name]) {
                n->stopAllActions();
                n->removeAllChildren();
            }
        // The intro's four-second timer runs on this node. Left running, it would send ENTER for a
        // fight that has been closed.
        if (eng::Node* spine = nodes_["heroSpine"]) spine->stopAllActions();
        heroGidTable_.clear();
        heroGidTableT_.clear();
        if (count2_) count2_->setString("");
        show("cdBg", false);
        pb_->mgr->detachScreen();
    }

    // The ordinary end request comes first, then forceEnd, which also runs where that request is
    // refused, as in the first tutorial battle. The loaded spines are dropped and the layers
    // emptied before the panel closes.
    void onReturnEx() override {
        BattleManager& m = *pb_->mgr;
        btnEvent_endBattle();
        m.forceEnd();
        if (pb_->spines) pb_->spines->dropLoaded();
        releaseLayers();
        close();
    }

    // The end request: refused in the first tutorial battle.
    void btnEvent_endBattle() {
        if (firstTutorialBattle()) return;
        if (pb_->mgr->isEnd()) return;
        // Without this the poll could still see the load finish and send START and ENTER after
        // END.
        unschedule("battle_load");
        if (pb_->tutorial) pb_->tutorial->closeGuideTips();
        pb_->mgr->doLoadEvent("END");
    }

    // The time scale in hundredths as the buttons show it. setSpeed keeps it equal to what the
    // manager was given.
    int64_t speed = 100;

private:
    // ---- Opening ---------------------------------------------------------------------------------------

    bool firstTutorialBattle() const {
        if (!pb_->tutorial) return false;
        const auto [step, line] = pb_->tutorial->getLastGuideLinePro();
        return step == 6 && line == GUIDE_LINE_FIRST_BATTLE_1;
    }

    void show(const char* name, bool on) {
        if (eng::Node* n = nodes_[name]) n->setVisible(on);
    }

    // Builds the list the tips panel takes, in the order of the heroes.
    static Value gids(const std::vector<int64_t>& list) {
        Value t = Value::newTable();
        for (int64_t g : list) t.push(Value(g));
        return t;
    }

    // ---- BattleScreen ----------------------------------------------------------------------------------
    // The calls that show something do nothing once the panel has begun to leave the screen.

    eng::Node* stageLayer() const override { return effectLayer("bg"); }
    void setProVisible(bool on) override {
        if (onScreen_) show("pnlOther2", on);
    }
    void releaseStage() override {
        if (onScreen_) releaseLayers();
    }
    void teardown() override {
        if (onScreen_) onReturnEx();
    }
    void setPro(int64_t hurt) override {
        if (onScreen_) boss_.setPro(hurt);
    }

    // The district a campaign fight stands in: that of the node fought, or for a replay without one the
    // player's current node; nullopt when neither is known.
    PicNum fightDistrictPic(const BattleManager& m) const {
        if (!ctx().rules) return std::nullopt;
        const RuleContext& rules = *ctx().rules;
        int64_t node = m.resultData().getInt("blockNodeId", 0);
        if (node == 0) node = getBlockProgress(rules.store).cur_node.value_or(0);
        const auto* row = node != 0 ? rules.cfg.get_t_kd_cfg_stage_point_by(node) : nullptr;
        const auto* stage = row ? rules.cfg.get_t_kd_cfg_stage_by(row->Stage) : nullptr;
        return stage ? PicNum(stage->Pic2) : std::nullopt;
    }

    // A slot's place in the stage's space, where the cards stand.
    std::optional<eng::Vec2> slotAt(int64_t party, int64_t position) const override {
        auto it = nodes_.find("bg");
        if (position < 1 || position > 5 || it == nodes_.end() || !it->second) return std::nullopt;
        // Party 1 is the attackers and any other value the defenders. The slot's current position
        // is used, so after battleStart the answer includes the scaling and the boss fitting. It
        // goes by way of world space because slot and stage need not share a parent.
        eng::Node* slot = slots_[party == 1 ? 0 : 1][position - 1];
        if (!slot) return std::nullopt;
        const eng::Vec2 world = slot->getParent()
                                    ? slot->getParent()->convertToWorldSpace(slot->getPosition())
                                    : slot->getPosition();
        return it->second->convertToNodeSpace(world);
    }

    // Looks for the layer inside the host of the same name, so after releaseLayers the answer is
    // null although the host is still there.
    eng::Node* effectLayer(std::string_view name) const override {
        auto it = nodes_.find(std::string(name));
        return it != nodes_.end() && it->second ? it->second->getChildByName(name) : nullptr;
    }

    void fillHalos() {
        if (!ctx().cells || !ctx().rules) return;
        const std::array<const std::vector<int64_t>*, 2> sides = {&heroGidTable_, &heroGidTableT_};
        for (size_t i = 0; i < 2; ++i) {
            if (!halo_[i]) continue;
            fillHaloBar(*ctx().cells, halo_[i], std::nullopt, haloPatternOf(*ctx().rules, *sides[i]));
        }
    }

    // The steps are looked up by the fight's target_uid, in the union table or the force table,
    // for a live fight and its video alike. The caller gets its own copy, empty for another battle
    // type or an unknown target.
    BossRewardSteps bossTiers() const {
        const BattleType t = pb_->mgr->battleType();
        const int64_t target = pb_->mgr->resultData().getInt("target_uid");
        const BossRewardSteps* steps = nullptr;
        if (ctx().cfg && (t == BattleType::BattleTypeUnionBoss || t == BattleType::BattleTypeUnionBossVideo))
            steps = ctx().cfg->indexes().getUnionBossRewardTable(target);
        if (ctx().cfg && (t == BattleType::BattleTypeForceBoss || t == BattleType::BattleTypeForceBossVideo))
            steps = ctx().cfg->indexes().getForceBossRewardTable(target);
        return steps ? *steps : BossRewardSteps{};
    }

    eng::Node* headCell(const char* holderName) {
        eng::Node* holder = child(holderName);
        if (!holder) return nullptr;
        // The cell is built the first time only. When the panel is shown again it is already in
        // the holder and is just filled anew.
        if (holder->getChildrenCount() == 0) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "headBag03");
            if (!load) return nullptr;
            holder->addChild(load.root);
        }
        return holder->findChildByName("pnl01_a1");
    }

    void fillPlayers() {
        const BattleReport* r = pb_->mgr->report();
        const bool both = r && r->showsBothPlayers();
        show("btmBox", both);
        if (!both) return;
        for (const ReportParty& p : r->party) {
            if (p.user.empty()) continue;
            const ReportUser& u = p.user.front();
            const bool attacker = p.party == 1;
            if (ctx().cells)
                if (eng::Node* head = headCell(attacker ? "nodeHead01" : "nodeHead02"))
                    fillPlayerHead(*ctx().cells, head,
                                   PlayerHeadParams{.numLevel = u.usr_level, .numPicId = u.avatar});
            std::string name;
            // A defender with an id below 10 takes the arena guard's text, whatever name the
            // report carries. An attacker with such an id keeps its own name.
            if (!attacker && u.user_id < 10)
                name = ctx().lan("竞技场守卫");
            else
                name = u.user_name.empty() ? ctx().lan("新玩家") : u.user_name;
            // Player and union names are shown as they are, never looked up as texts.
            if (auto* t = dynamic_cast<eng::Text*>(child(attacker ? "playerName1" : "playerName2")))
                t->setString(name);
            if (auto* t = dynamic_cast<eng::Text*>(child(attacker ? "playerUnion1" : "playerUnion2")))
                t->setString(u.ally_name ? "[" + *u.ally_name + "]" : "");
        }
    }

    // ---- Intro and loading -----------------------------------------------------------------------------

    void startHero() override {
        if (!onScreen_) return;
        eng::Node* intro = nodes_["bg_0"];
        const std::vector<int64_t> heroes = pb_->mgr->getHeroList(true);
        const size_t n = std::min<size_t>(heroes.size(), 5);
        if (intro && n > 0 && pb_->spines) {
            // One sequence brings the heroes in: after 0.5 s, hero k starts 0.25 s after the one
            // before. The fifth starts at 0.5 + 5 * 0.25 = 1.75 s and has landed 0.15 + 0.17 s
            // later.
            std::vector<eng::FiniteTimeActionPtr> seq{eng::Delay::create(0.5f)};
            for (size_t k = 1; k <= n; ++k) {
                const auto* row = ctx().cfg ? ctx().cfg->get_t_kd_cfg_hero_by(heroes[k - 1]) : nullptr;
                const int64_t art = row ? heroCastComic(*ctx().cfg, *row) : kStandInCastComic;
                const Stand st = kFormation[n - 1][k - 1];
                auto holder = eng::Node::create();
                holder->setScale(st.f * s_);
                holder->setPosition(st.x, st.y * s_);
                auto spine = pb_->spines->make(art);
                spine->setOpacity(0);
                // The hero waits H_ above its place and later moves down by the same H_. Both
                // count in the holder's space, so the holder's scale cancels out and the spine
                // lands exactly at 0.
                spine->setPosition(0, H_);
                // Mirrors the heroes on the left half of kFormation. With an odd count these are
                // the second and fourth (150 of three, 240 and 130 of five), with an even count
                // the first and third (180 of two, 230 and 100 of four).
                const bool mirror = (n % 2 == 1) ? (k == 2 || k == 4) : (k == 1 || k == 3);
                spine->setMirrored(mirror, false);
                holder->addChild(spine, 2);
                auto star = pb_->spines->make(kIntroStarFrame);
                star->setName("heroBakc2");
                star->setPosition(0, -500 * s_);
                star->setVisible(false);
                holder->addChild(star, 3);
                // Earlier heroes stand in front: the first gets order 69, the fifth 65.
                intro->addChild(holder, 70 - static_cast<int>(k));
                const std::string frame = starFrameAnimation(row ? row->Star : 0);
                // Plain pointers are enough for the callback below: both spines belong to the
                // holder under the intro node, and the sequence runs on that same node. clearIntro
                // stops the sequence before it removes them.
                eng::SkeletonNode* art_ = spine.get();
                eng::SkeletonNode* star_ = star.get();
                const float drop = H_;
                seq.push_back(eng::Delay::create(0.25f));
                seq.push_back(eng::CallFunc::create([art_, star_, frame, drop] {
                    star_->setAnimation(0, frame, false);
                    star_->setVisible(true);
                    art_->setAnimation(0, "1002", true);
                    art_->runAction(
                        eng::Sequence::create(eng::Delay::create(0.15f),
                                              eng::Spawn::create(eng::FadeIn::create(0.15f),
                                                                 eng::MoveBy::create(0.17f, {0, -drop}))));
                }));
            }
            intro->runAction(eng::Sequence::create(std::move(seq)));
        }
        // The timer runs on heroSpine and not on the intro node, whose actions clearIntro stops.
        // It starts even when no hero was placed, since ENTER waits for it outside the ForShow
        // type.
        if (eng::Node* spine = nodes_["heroSpine"])
            spine->runAction(
                eng::Sequence::create(eng::Delay::create(kIntroSeconds), eng::CallFunc::create([this] {
                                          clearIntro();
                                          if (startEx_) {
                                              show("heroSpine", false);
                                              pb_->mgr->doLoadEvent("ENTER");
                                          }
                                          startEx_ = true;
                                      })));
    }

    // The order matters: the running sequence holds pointers to the spines, so it stops first;
    // then the spines lose their listeners, and only then are the nodes removed.
    void clearIntro() {
        eng::Node* intro = nodes_["bg_0"];
        if (!intro) return;
        intro->stopAllActions();
        tearDownSpines(*intro);
        intro->removeAllChildren();
    }

    // Polled until the load is over. Load and intro can finish in either order, and the second one
    // sends ENTER. If the load ends after 2 s, startEx_ is set here and the intro's timer sends
    // ENTER at 4 s; if it ends after 6 s, the timer has set startEx_ and ENTER goes out from here.
    // The ForShow type does not wait for an intro.
    void refresh() {
        BattleManager& m = *pb_->mgr;
        if (m.startLoad()) {
            unschedule("battle_load");
            m.doLoadEvent("START");
            start_ = true;
        }
        if (start_) {
            if (startEx_ || m.battleType() == BattleType::BattleTypeForShow) {
                show("heroSpine", false);
                m.doLoadEvent("ENTER");
            }
            startEx_ = true;
            start_ = false;
        }
    }

    // Before ENTER: the built cards on their slots, half a screen off. The slots start from the layout's
    // places each fight (shrunk with the stage on a relatively wide screen), and a boss side is fitted
    // under the bars above it.
    void battleStart() override {
        if (!onScreen_) return;
        eng::Node* stage = nodes_["bg"];
        if (!stage) return;
        BattleManager& m = *pb_->mgr;
        const float w = static_cast<float>(ctx().define.visibleSize.width);
        for (int i = 0; i < 5; ++i) {
            const eng::Vec2 a = layoutSlots_[0][i], d = layoutSlots_[1][i];
            // The attackers' slots shrink towards the lower left corner, the defenders' towards
            // the upper right. With s_ 0.75 and a width of 960, a slot at x 360 goes to 270 for an
            // attacker and to 240 + 270 = 510 for a defender. Starting from the layout's copy
            // keeps repeated fights from shrinking the slots further each time.
            if (eng::Node* n = slots_[0][i]) n->setPosition(s_ < 1 ? a * s_ : a);
            if (eng::Node* n = slots_[1][i])
                n->setPosition(s_ < 1 ? eng::Vec2{w * (1 - s_) + s_ * d.x, H_ * (1 - s_) + s_ * d.y} : d);
        }
        // Comes after the slots have been placed, since it reads their positions, and before the
        // cards are, since it may move the slots and sets the boss scale used below.
        fitBossCards();
        for (int side = 0; side < 2; ++side) {
            const auto& cards = side == 0 ? m.attackerHero() : m.defendHero();
            for (const auto& [pos, card] : cards) {
                // A card that was not built, or a position without a slot, is left off the stage.
                if (card->state != kCardBuilt || pos < 1 || pos > 5) continue;
                eng::NodePtr node = card->cardNode();
                eng::Node* slot = slots_[side][pos - 1];
                if (!node || !slot) continue;
                const eng::Vec2 world = slot->getParent()
                                            ? slot->getParent()->convertToWorldSpace(slot->getPosition())
                                            : slot->getPosition();
                const eng::Vec2 at = stage->convertToNodeSpace(world);
                if (node->getParent()) node->removeFromParent(false);
                stage->addChild(node, static_cast<int>(pos));
                // The fitted boss scale is relative to the stage, so it is multiplied by the stage
                // scale. Other cards keep the scale they came with.
                if (card->isBoss()) node->setScale(m.bossScale() * s_);
                // Attackers wait half a screen below their slot and defenders half a screen above
                // it. The shadow gets the slot itself, because that is where the card will stand.
                node->setPosition(at.x, at.y + (side == 0 ? -1.0f : 1.0f) * H_ / 2);
                makeShadow(*card, *node, *stage, at);
            }
        }
    }

    // Boss cards are drawn enlarged where the stage has room: several of them take the largest size at
    // which none overlaps another, the round counter or the boss bar, between the field's middle and those.
    void fitBossCards() {
        BattleManager& m = *pb_->mgr;
        std::map<int64_t, eng::Vec2> slots;
        eng::Size card;
        for (const auto& [pos, c] : m.defendHero()) {
            if (c->state != kCardBuilt || !c->isBoss() || pos < 1 || pos > 5 || !slots_[1][pos - 1]) continue;
            slots[pos] = slots_[1][pos - 1]->getPosition();
            // One size stands for all boss cards, that of the last one visited. It already
            // contains the stage scale, so the fitted scale comes on top of it.
            if (eng::NodePtr node = c->cardNode()) card = node->getContentSize() * s_;
        }
        if (slots.empty()) return;
        // The bosses may use the upper half of the stage. The upper bound starts at the full
        // height and is lowered below to the lowest bar that stands over them.
        BossSideBounds bounds{.width = static_cast<float>(ctx().define.visibleSize.width),
                              .low = H_ / 2,
                              .high = H_,
                              .gap = kCardGap};
        std::vector<const char*> above = {"pnlRound"};
        // Chosen by the battle type and not by visibility: the damage bar is still hidden at this
        // point if it is only shown later, and its room must be kept free anyway.
        if (showsBossDamageBar(m.battleType())) above.push_back("pnlOther2");
        eng::Node* parent = slots_[1][0] ? slots_[1][0]->getParent() : nullptr;
        for (const char* name : above)
            if (eng::Node* n = nodes_[name]; n && parent && n->getParent()) {
                const eng::Rect box = n->getBoundingBox();
                // The bar's lower edge has to be brought into the slots' own space before it can
                // be compared with their positions.
                const eng::Vec2 low =
                    parent->convertToNodeSpace(n->getParent()->convertToWorldSpace(box.origin));
                bounds.high = std::min(bounds.high, low.y);
            }
        const BossFormation fit = fitBossSide(slots, card, kBossScale, bounds);
        m.setBossScale(fit.scale);
        // The fitted places go into the slots themselves, so slotAt and the placing of the cards
        // both follow them.
        for (const auto& [pos, at] : fit.slots) slots_[1][pos - 1]->setPosition(at);
    }

    // The card's face as a still picture on its home slot, hidden until an attack leaves it behind.
    void makeShadow(FighterCard& card, eng::Node& node, eng::Node& stage, eng::Vec2 at) {
        eng::Node* face = node.findChildByName("Node_1");
        eng::Node* area = node.findChildByName("pnlCard");
        if (!face || !area) return;
        // The card may still hold the picture from an earlier placing; it is taken off the stage
        // so that two do not lie on one slot.
        if (card.shadow) card.shadow->removeFromParent();
        eng::SpritePtr shot =
            nodeRendering(ctx().director, ctx().ui, *face, stage, 1, area->getContentSize());
        if (!shot) return;
        shot->setAnchorPoint({0.5f, 0.5f});
        shot->setPosition(at.x, at.y);
        shot->setVisible(false);
        card.shadow = shot;
    }

    // Plays the opening timeline and goes on at its last frame. A ForShow fight, or a layout
    // without a "begin" animation, goes on at once, because there would be no last frame to wait
    // for.
    void goFight() override {
        if (!onScreen_) return;
        BattleManager& m = *pb_->mgr;
        if (m.battleType() == BattleType::BattleTypeForShow || !line_ ||
            !line_->isAnimationInfoExists("begin")) {
            afterBegin();
            return;
        }
        line_->setLastFrameCallFunc([this] {
            // Taken off first, so that a later animation on the same timeline does not start the
            // fight a second time.
            line_->clearLastFrameCallFunc();
            afterBegin();
        });
        line_->play("begin", false);
    }

    // Sends FIGHT, directly or after the speed guide. The guide is tried only for a player with
    // the x2 right whose fight has not ended. While it is up the fight waits, and the tap on the
    // speed button in clickSpeed sends FIGHT instead.
    void afterBegin() {
        BattleManager& m = *pb_->mgr;
        if (m.battleType() == BattleType::BattleTypeForShow) {
            m.doLoadEvent("FIGHT");
            return;
        }
        const bool x2 = ctx().rules && battleRights(*ctx().rules).x2;
        if (x2 && !m.isEnd() && pb_->tutorial) {
            const bool shown = pb_->tutorial->checkGuideLine(
                GUIDE_LINE_TRIGGER_BATTLE_SEED, 1, whileShown([this] {
                    // The fight may have ended while the first guide step was on screen; the
                    // second step would then point at a button that has nothing left to start.
                    if (pb_->mgr->isEnd() || !pb_->tutorial) return;
                    pb_->tutorial->checkGuideLine(GUIDE_LINE_TRIGGER_BATTLE_SEED, 2);
                    isInSpeedGuid_ = true;
                }));
            if (!shown) m.doLoadEvent("FIGHT");
            return;
        }
        m.doLoadEvent("FIGHT");
    }

    // The stage as it stands at the end, a still copy laid under the result screen that opened over it: the
    // result reads over the field the fight was fought on, not over the page the fight left.
    void leaveFieldUnder(std::string_view panelName) override {
        if (!onScreen_) return;
        Panel* result = ctx().panels ? ctx().panels->get(panelName) : nullptr;
        eng::Node* from = root();
        if (!result || !from || !from->getParent()) return;
        eng::Node& host = result->node();
        // A result screen that is used again may still hold the field of an earlier fight, so that
        // one is replaced and not covered.
        if (eng::Node* old = host.getChildByName(kFieldName)) host.removeChild(old);
        // A copy, because the stage itself closes and empties its nodes. It is placed by way of
        // world space to lie exactly where the stage was, and order -1 puts it behind the result's
        // own content.
        eng::NodePtr field = from->clone();
        field->setName(std::string(kFieldName));
        field->setPosition(
            host.convertToNodeSpace(from->getParent()->convertToWorldSpace(from->getPosition())));
        host.addChild(field, -1);
    }

    // A result screen kept for later lets go of the last fight's field once another fight starts.
    void dropKeptFields() {
        if (!ctx().panels) return;
        for (const char* name : {"battleVictory", "battleDefeat"})
            if (Panel* p = ctx().panels->isExist(name); p && !p->isShown())
                if (eng::Node* old = p->node().getChildByName(kFieldName)) p->node().removeChild(old);
    }

    void setHui(int64_t round) override {
        if (onScreen_ && count_) count_->setString(std::to_string(round));
    }

    // Removes the layers but keeps their hosts. The spines are silenced before their nodes go. A
    // second call, as when onExit follows onReturnEx, finds no layer and does nothing.
    void releaseLayers() {
        for (std::string_view name : kLayers) {
            eng::Node* host = nodes_[std::string(name)];
            if (!host) continue;
            if (eng::Node* l = host->getChildByName(name)) {
                tearDownSpines(*l);
                l->removeAllChildren();
                l->removeFromParent();
            }
        }
    }

    // ---- Controls --------------------------------------------------------------------------------------

    BattleRights rights() const { return ctx().rules ? battleRights(*ctx().rules) : BattleRights{}; }

    // Lays out the bottom bar for this fight from its type, the report's limit on skipping and the
    // player's rights. Without the skip button the speed button moves from 598 to its place at
    // 678, and the two backgrounds are swapped to match.
    void refreshBottom() {
        const BattleReport* r = pb_->mgr->report();
        const BottomBar bar = bottomBarFor(pb_->mgr->battleType(), r && r->restrictsSkip(), rights());
        const float right = 678, left = 598;
        if (skip_) {
            skip_->setVisible(bar.skipShown);
            skip_->setPosition(right, 40);
            skip_->setBright(bar.skipBright);
        }
        for (eng::Widget* b : speed_)
            if (b) b->setPosition(bar.skipShown ? left : right, 39);
        show("sdBg1", bar.skipShown);
        show("sdBg2", !bar.skipShown);
        if (bar.countdown) {
            if (eng::Node* cd = nodes_["cdBg"]) {
                cd->setVisible(true);
                cd->setPosition(right, 40);
            }
            // The count is shown at once and then goes down once a second in update. clickSkip
            // hands the seconds left to skipEnds.
            tick_ = kSkipCountdown;
            if (count2_) count2_->setString(fmt::format("{}S", tick_));
            schedule(
                "battle_countdown", [this](float) { update(); }, 1.0f);
        }
        showSpeed(speed);
    }

    // From 2 a call shows "1S"; the next one reaches 0, hides the counter and takes its schedule
    // off, so tick_ stays at 0 and does not go negative.
    void update() {
        --tick_;
        if (tick_ > 0) {
            if (count2_) count2_->setString(fmt::format("{}S", tick_));
            return;
        }
        show("cdBg", false);
        unschedule("battle_countdown");
    }

    // A skip that is refused ends nothing and tells the player why, as far as the rules are there
    // to word it.
    void clickSkip() {
        if (skipEnds(pb_->mgr->battleType(), rights(), tick_)) {
            btnEvent_endBattle();
        } else if (ctx().rules) {
            toast(skipToastText(*ctx().rules, ctx().text));
        }
    }

    void toast(const std::string& text) {
        if (ctx().hooks.showToast && !text.empty()) ctx().hooks.showToast(text, 1);
    }

    // Shows the one speed button whose tag equals the value and hides the others, so a value that
    // is none of the three tags leaves no button in view.
    void showSpeed(int64_t v) {
        for (eng::Widget* b : speed_)
            if (b) b->setVisible(b->getTag() == v);
    }

    // Changes the speed in all three places at once: the member, the manager and the button shown.
    void setSpeed(int64_t v) {
        speed = v;
        pb_->mgr->setTimeScale(v);
        showSpeed(v);
    }

    // Carries out what a tap was decided to mean. A step can carry a message and a speed together,
    // and a step that keeps the current speed leaves the manager alone.
    void apply(const SpeedStep& step) {
        nextSpeed_ = step.nextSpeed;
        if (step.toast != SpeedToast::None) {
            if (ctx().rules) toast(speedToastText(*ctx().rules, ctx().text, step.toast));
        }
        if (step.speed != speed) setSpeed(step.speed);
    }

    // The first tap during the speed guide also closes it and sends the FIGHT that afterBegin held
    // back. The flag is cleared before that, so further taps only change the speed.
    void clickSpeed(int64_t tag) {
        if (isInSpeedGuid_) {
            isInSpeedGuid_ = false;
            if (pb_->tutorial) pb_->tutorial->closeGuideTips();
            pb_->mgr->doLoadEvent("FIGHT");
        }
        apply(speedTap(tag, rights(), nextSpeed_));
        // Opened after the step was applied, so the box ticks the new speed.
        showSpeedBox();
    }

    void showSpeedBox() {
        eng::Node* box = nodes_["speedBox"];
        if (!box) return;
        // A tap while the box is still open or closing starts its show again from the beginning;
        // otherwise the old sequence would hide it too early.
        box->stopAllActions();
        box->setScale(0.01f);
        box->setVisible(true);
        const BattleRights r = rights();
        for (eng::CheckBox* t : box_)
            if (t) t->setSelected(t->getTag() == speed);
        // Speeds the player has no right to are dimmed but can still be tapped; boxTap decides
        // what such a tap does.
        if (box_[1]) box_[1]->setBright(r.x2);
        if (box_[2]) box_[2]->setBright(r.x4);
        // The box grows for 0.1 s, stays for 1 s and shrinks for 0.1 s, so it is gone after 1.2 s
        // unless a choice closes it sooner.
        box->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1), eng::Delay::create(1.0f),
                                             eng::ScaleTo::create(0.1f, 0.01f), eng::Hide::create()));
    }

    // A choice closes the box at once. The stopped sequence would otherwise go on scaling a hidden
    // box.
    void clickBoxSpeed(int64_t tag) {
        if (eng::Node* box = nodes_["speedBox"]) {
            box->stopAllActions();
            box->setVisible(false);
        }
        apply(boxTap(tag, speed, rights(), nextSpeed_));
    }

    BattlePlaybackPtr pb_;
    // Nodes by their layout name, not owned; a name the layout lacks maps to null. The transparent
    // comparison lets find take a name without building a string.
    std::map<std::string, eng::Node*, std::less<>> nodes_;
    std::array<std::array<eng::Node*, 5>, 2> slots_{};
    std::array<std::array<eng::Vec2, 5>, 2> layoutSlots_{};
    std::array<eng::Node*, 2> halo_{};
    eng::Text* count_ = nullptr;
    eng::Text* count2_ = nullptr;
    eng::Widget* skip_ = nullptr;
    std::array<eng::Widget*, 3> speed_{};
    std::array<eng::CheckBox*, 3> box_{};
    BossBar::Nodes bossNodes_;
    // Fed by setPro with the damage and refreshed by the battle_boss schedule.
    BossBar boss_;
    std::shared_ptr<eng::Timeline> line_;
    std::vector<int64_t> heroGidTable_, heroGidTableT_;
    float s_ = 1;
    float H_ = 1280;
    std::string bgm_;
    eng::Widget* stage_ = nullptr;
    // start_ says the load has just finished. startEx_ says that one of load and intro is done, so
    // the other one to finish sends ENTER.
    bool start_ = false, startEx_ = false;
    // True from the second step of the speed guide until the tap that starts the fight.
    bool isInSpeedGuid_ = false;
    // Carried from one speed decision to the next: speedTap and boxTap receive it, and their step
    // gives the new value.
    bool nextSpeed_ = false;
    // Seconds left until the skip countdown is over, 0 when none runs.
    int64_t tick_ = 0;
    // From the attach in onEnter to the start of onExit, as long as the panel's shown-callbacks live.
    bool onScreen_ = false;
};

}  // namespace

// Every panel the factory makes gets the same playback, which the factory function keeps alive.
void registerBattleScreen(PanelFactory& panels, BattlePlaybackPtr playback) {
    panels.add("battle", [playback](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<battle>(ctx, playback);
    });
}

}  // namespace zq
