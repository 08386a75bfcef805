// heroInfo: one hero at a time out of the list its opener passes, with a pager to the neighbours.
//   {heroMode, showList [{seqno, gid} | {gid, otherData}], showIndex}
// Own heroes (HeroModeMyHero) carry the level-up area (tap, or hold to run levels ahead on the client and
// send them as one request on lifting), the four equipment slots and their actions, and the share. A
// gallery entry shows its tier at its maximum level with the trial fight; borrowed, shared and summoned
// heroes show what their opener passed. Holding a skill icon shows its tooltip.
//
// The per-frame step counts frames, not time: a hold step every 10 frames, the quick level-up button from
// the 30th hold frame, hidden again after 100 idle frames.
//
// Keys while open: "heroInfo_refresh" {isShowAm, isShowLevelUpAm} (redraw; the hero list rebuilds on
// close), "heroInfo_setValue" {name, value} (a keyed value of the page). A reply after the page closed
// only updates the store.

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/config/EquipCfg.h"
#include "game/config/HeroCfg.h"
#include "game/config/SkillCfg.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/GSound.h"
#include "game/core/keys/FriendsKeys.h"
#include "game/core/keys/HeroKeys.h"
#include "game/data/DataViews.h"
#include "game/hero/HeroFeature.h"
#include "game/hero/HeroLevelHold.h"
#include "game/hero/HeroLevelUp.h"
#include "game/hero/HeroSkillTips.h"
#include "game/hero/HeroSkills.h"
#include "game/hero/SkillTipsOpen.h"
#include "game/net/api/GameApis.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroAttribute.h"
#include "game/rules/HeroCounts.h"
#include "game/tutorial/GuideLine.h"
#include "game/tutorial/GuideRules.h"
#include "game/ui/AttributeFloaters.h"
#include "game/ui/FactionPics.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Icons.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PicLoad.h"
#include "game/ui/PicRules.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/StarRows.h"
#include "game/ui/UiCommon.h"
#include "game/ui/UserLabels.h"
#include "game/ui/widget/SwipePager.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {

namespace {

// Passed to checkTrigger() when a level-up is refused with KD_ERROR_NOT_ENOUGH_GOLD; closePage()
// later asks for step 3 of the same line.
constexpr int64_t kGuideTriggerHeroGold = 9058000;   // GUIDE_LINE_TRIGGER_HERO_MEIJINBUZU
// Passed to checkTrigger() when the refused plan has dustTrigger set; like the gold line, its step
// 3 is asked for on closing.
constexpr int64_t kGuideTriggerHeroDust = 9057000;   // GUIDE_LINE_TRIGGER_HERO_JIYINBUZU
// Started from checkGuideLine() for gallery entries whose star is not 1, the same condition that
// shows the trial button.
constexpr int64_t kGuideTriggerHeroTrial = 9059000;  // GUIDE_LINE_TRIGGER_HERO_TRY_TEST
constexpr int64_t kMsgTypeHero = 302;
// Lower panel height with the action or owner row in view. It also has to equal the height the
// layout was drawn at, because setLowerPanelHeight() shifts the rows by the difference to this
// value.
constexpr float kPanelOwnHeight = 365;
constexpr float kPanelOtherHeight = 240;
// The standing figure: its feet this far below the page's top, at this scale of its fight size.
constexpr float kFigureFeetBelowTop = 830;
constexpr float kFigureScale = 1.8f;
// The steps between two levels of a hold; refreshTime() counts its own calls, so at 60 frames a
// second a level passes about every sixth of a second.
constexpr int kHoldStepFrames = 10;
constexpr int kQuickShowFrames = 30;
constexpr int kQuickHideFrames = 100;
// Indexed by skill cell, 0 to 3, and handed to the tooltip together with that cell's state, so the
// order must stay that of the skill strip.
constexpr std::array<const char*, 4> kSlotKeys = {"SkillActive", "SkillPas1", "SkillPas2", "SkillPas3"};

// The mode arrives as a plain number in the panel parameters and is kept as an int, so the enum
// values are converted for each comparison.
int mode(HeroMode m) {
    return static_cast<int>(m);
}

// A value passed in from outside counts only as a whole number; anything else takes the fallback.
int64_t strictInt(const Value& v, int64_t fallback) {
    // For example a level that arrives as text gives the fallback, 1 for the owner's level and 0
    // for a piece's stars.
    return v.isInt() ? v.asInt() : fallback;
}

// Shows a hero page whose state hangs on index_: refreshUI() reads that entry of list_, sets
// seqno_ and gid_, and branches by mode to own, passed-data, gallery or empty drawing. The pager
// reports a turn to pageMoved(), which moves index_ and redraws. A hold on the level-up button
// changes only showLevel_ and stock_; refreshTime() steps them and btnEvent_levelUp() turns the
// result into one request, after whose reply the stored hero is drawn again. Ways out that owe the
// hero list an update go through closePage() and not straight to close().
class heroInfo final : public Panel {
public:
    // The hooks are shared with the panel factory and the hero list, hence a shared pointer to
    // const.
    heroInfo(PanelContext& ctx, std::shared_ptr<const HeroHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    // Binds the children and wires the touches once; nothing here depends on which hero is shown.
    // What belongs to one opening is set in onEnter().
    void init() override {
        title_ = bind<eng::Text>("lblTitle");
        quality_ = bind<eng::Text>("lblHeroQuality");
        heroType_ = bind<eng::Text>("lblHeroType");
        level1_ = bind<eng::Text>("lblCurLevel1");
        level2_ = bind<eng::Text>("lblCurLevel2");
        for (int i = 0; i < 3; ++i) attri_[i] = bind<eng::Text>(fmt::format("lblAttriNum0{}", i + 1));
        // The three figures shown are health, attack and defence.
        for (int i = 0; i < 3; ++i)
            setAttriIconByKey(dynamic_cast<eng::Widget*>(child(fmt::format("imgAttriIc0{}", i + 1))),
                              std::array<std::string_view, 3>{"numHp", "numAtk", "numDef"}[static_cast<size_t>(i)]);
        power_ = bind<eng::Text>("lblPowerNum");
        pnlHero_ = bind<eng::Widget>("pnlHero");
        scrollArea_ = bind("pnlScrollView");
        touchBg1_ = bind("pnlTouchBg1");
        touchBg2_ = bind("pnlTouchBg2");
        left_ = bind<eng::Widget>("btnLeftArrow");
        right_ = bind<eng::Widget>("btnRightArrow");
        floaters_ = bind("pnlAttributeChange");
        powerEffect_ = bind("powerEffect");
        starUpEffect_ = bind("armStarUpEffect");
        tipsAnchor_ = bind("nodeSkillTips1");
        myAction_ = bind("pnlMyHeroAction");
        myReturn_ = bind("pnlMyHeroReturn");
        headCenter_ = bind("pnlPlayerHeadCenter");
        playerHead_ = bind("lblPlayerHead");
        // The head cell is placed inside playerHead_, so hiding that node in fillOwner() hides the
        // cell with it.
        playerHeadCell_ = placeWidget(ctx().layouts, playerHead_, "headBag03", "pnl01_a1");
        playerName_ = bind<eng::Text>("lblPlayerName");
        playerUnion_ = bind<eng::Text>("lblPlayerUnion");
        btnReturn_ = bind<eng::Widget>("btnReturn");
        btnShare_ = bind<eng::Widget>("btnShare");
        btnTest_ = bind<eng::Widget>("btnTest");
        storyDot_ = bind("imgRedPoint");
        equipDot_ = bind("imgRedPointEquip");
        btnLevelUp_ = bind<eng::Widget>("btnLevelUp");
        levelUpDot_ = bind("imgRedPointLevelUp");
        btnStarUp_ = bind<eng::Widget>("btnStarUp");
        quickBg_ = bind("btnLvUpBg");
        quickText_ = bind<eng::Text>("btnText22");
        cost1_ = bind("pnlLevelUpCost1");
        cost2_ = bind("pnlLevelUpCost2");
        // Five labels serve two cost areas: lblCost1 to lblCost3 for gold, exp and dust, lblCost4
        // and lblCost5 for gold and exp alone. refreshLevel() picks the area and setCost() takes
        // the index.
        for (int i = 0; i < 5; ++i) {
            cost_[i] = bind<eng::Text>(fmt::format("lblCost{}", i + 1));
            have_[i] = bind<eng::Text>(fmt::format("lblHave{}", i + 1));
        }
        reason_ = bind("pnlHeroTrainTips");
        reasonText_ = bind<eng::Text>("lblHeroTrainTips");
        for (int i = 0; i < 4; ++i) {
            skillNodes_[i] = bind(fmt::format("nodeSkill{}", i + 1));
            skillCells_[i] = placeWidget(ctx().layouts, skillNodes_[i], "skillItem", "pnlSkillItem");
            // The strip's x positions are the cells' centres.
            if (eng::Node* root = skillNodes_[i] && skillNodes_[i]->getChildrenCount() > 0
                                      ? skillNodes_[i]->getChildren().front().get()
                                      : nullptr)
                root->setPosition({-root->getContentSize().width / 2, -root->getContentSize().height / 2});
            slotNodes_[i] = bind(fmt::format("nodeEquip0{}", i + 1));
            slotCells_[i] = placeWidget(ctx().layouts, slotNodes_[i], "bagItem", "nodeBagBg");
            // The tap carries the equipment type and not the slot number; btnEvent_equip() looks
            // the slot up again in the same table.
            const int64_t type = num(EquipTypeTable[static_cast<size_t>(i)]);
            // The filler makes the cell's picture (and its "+" mark) take the touches.
            for (const char* part : {"nodePropImg", "imgAdd_z"})
                if (auto* w = slotCells_[i] ? dynamic_cast<eng::Widget*>(slotCells_[i]->findChildByName(part))
                                            : nullptr)
                    onTap(w, [this, type] { btnEvent_equip(type); });
        }
        onTap("btnClose", [this] { closePage(); });
        // The arrows just push the strip. index_ and the page's contents change in pageMoved(),
        // when the pager reports the end of the move, so a swipe and an arrow share one path.
        onTap(left_, [this] {
            if (pager_) pager_->adjustScrollView(100);
        });
        onTap(right_, [this] {
            if (pager_) pager_->adjustScrollView(-100);
        });
        onTap("btnEquipAction01", [this] { unloadAll(); });
        onTap("btnEquipAction02", [this] { oneKeyEquip(); });
        onTap(btnShare_, [this] { share(); });
        onTap(btnTest_, [this] { trial(); });
        onTap(btnReturn_, [this] { giveBack(); });
        onTap(btnStarUp_, [this] {
            // The close steps run first, whatever stands between this page and the city page.
            const std::shared_ptr<const HeroHooks> hooks = hooks_;
            // A local copy keeps the hooks alive and reachable after closePage(), so the next call
            // does not go through a member of a page that has already closed.
            closePage();
            hooks->openStarUp();
        });
        onTap("btnHeroType", [this] { openRowPopup("heroJobPop", "heroType"); });
        onTap("btnHeroForce", [this] { openRowPopup("heroForcePop", "forceType"); });
        onTap("btnStory", [this] {
            ctx().panels->open(
                "heroStoryPop",
                PanelParams(Value::record({{"gid", Value(gid_)}, {"heroMode", Value(mode_)}})));
        });
        // With no attributes at hand, as on an empty page, the popup gets an empty value instead
        // of an old hero's numbers.
        onTap("btnMore", [this] {
            ctx().panels->open("heroAttriPop",
                               PanelParams(Value::record(
                                   {{"heroAttribute", attr_ ? heroAttributeValue(*attr_) : Value()}})));
        });
        onTap("btnLevelUp2", [this] {
            quickBg_->setVisible(false);
            Value p = Value::record({{"seqno", Value(seqno_)}});
            // targetLevel_ is the level printed on this button by refreshTime(). Without one the
            // key is left out, the same parameters openDustConfirm() passes.
            if (targetLevel_) p.set("targetLevel", Value(*targetLevel_));
            ctx().panels->open("heroLevelUpPop", PanelParams(p));
        });
        if (btnLevelUp_) {
            // Press, lift and cancel drive the hold: Began raises held_, refreshTime() does the
            // stepping, Ended sends the outcome. A short tap is the same path with no step taken,
            // so showLevel_ is still the stored level when it is planned.
            btnLevelUp_->addTouchEventListener([this](eng::Widget&, eng::TouchEventType type) {
                if (type == eng::TouchEventType::Began) held_ = true;
                if (type == eng::TouchEventType::Ended) {
                    btnEvent_levelUp(LevelUpAttempt::Released);
                    held_ = false;
                }
                if (type == eng::TouchEventType::Canceled) {
                    held_ = false;
                    // Nothing was sent for the levels the hold ran ahead: the area shows the stored ones.
                    if (own()) refreshLevel(Value::newTable());
                }
            });
        }
        addSwipeLayer();
        addSkillLayer();
    }

    // Reads the parameters, then builds the pager, then draws. The order matters: buildPager()
    // needs list_, count_ and index_, and checkGuideLine() needs the gid_ that refreshUI() sets.
    void onEnter() override {
        quickBg_->setVisible(false);
        mode_ = static_cast<int>(params().getInt("heroMode", mode(HeroMode::HeroModeMyHero)));
        list_ = params().get("showList");
        // Anything but a table counts as an empty list, which the check below turns into an
        // immediate close.
        count_ = list_.isTable() ? static_cast<int>(list_.size()) : 0;
        // Entries count from 1. The upper bound is at least 1 because std::clamp needs low <=
        // high, even for an empty list. With five entries a showIndex of 9 becomes 5 and 0 becomes
        // 1.
        index_ =
            static_cast<int>(std::clamp<int64_t>(params().getInt("showIndex", 1), 1, std::max(count_, 1)));
        resetLevelState();
        starUpEffect_->setVisible(false);
        // Nothing to show opens nothing; a tier without its row inside a longer list is an empty page.
        if (count_ == 0 || (count_ == 1 && !ctx().cfg->get_t_kd_cfg_hero_by(gidOf(entry(1))))) {
            ctx().log.error(
                count_ == 0 ? std::string("heroInfo: an empty showList; nothing to show")
                            : fmt::format("heroInfo: hero {} has no row; nothing to show", gidOf(entry(1))));
            // Plain close() and not closePage(): nothing was shown or changed, so no list is
            // refreshed and no guide step is touched.
            close();
            return;
        }
        // Callers of this key have changed the hero behind the page, so besides the redraw the
        // hero list is marked for a full rebuild.
        setHandler(keys::heroInfo_refresh, [this](const Value& p) {
            needRefreshOnClose_ = true;
            refreshUI(p);
            return Value();
        });
        setHandler(keys::heroInfo_setValue, [this](const Value& p) {
            values_.set(p.getString("name"), p.get("value"));
            return Value();
        });
        schedule(
            "heroInfo_refreshTime", [this](float) { refreshTime(); }, 0);
        buildPager();
        // Cleared for each opening, so a change made during an earlier one does not cause another
        // rebuild of the list.
        needRefreshOnClose_ = false;
        refreshUI(Value());
        checkGuideLine();
    }

    // The back key takes the same path as the close button, so the list refresh and the guide
    // steps are not skipped.
    void onReturn() override { closePage(); }

    // Drops what belongs to the opening. Were remembered_ kept, the next hero's first animated
    // redraw would float the difference between two different heroes.
    void onExit() override {
        attr_.reset();
        remembered_.reset();
        if (floaters_) floaters_->removeAllChildren();
        // The pager node hangs in scrollArea_, so releasing the pointer alone would leave it in
        // the tree.
        if (pager_) pager_->removeFromParent();
        pager_.reset();
    }

private:
    // ---- Set-up ------------------------------------------------------------------------------------------

    void addSwipeLayer() {
        // Swipes are taken in two cases: an own hero within touchBg1_ and a gallery entry within
        // touchBg2_. Elsewhere onBegan returns false and the touch stays free for others;
        // passed-data heroes are turned with the arrows.
        auto layer = TouchBase::create();
        layer->setName("heroInfoSwipe");
        layer->onBegan = [this](TouchBase&, const eng::Touch& t) {
            if (!pager_) return false;
            const bool own =
                mode_ == mode(HeroMode::HeroModeMyHero) && isPointInNode(t.getLocation(), touchBg1_);
            const bool gallery =
                mode_ == mode(HeroMode::HeroModePokedex) && isPointInNode(t.getLocation(), touchBg2_);
            return (own || gallery) && pager_->onBegan(t);
        };
        // No check of pager_ is made here because these calls follow an onBegan that returned
        // true, which it does only with a pager.
        layer->onMoved = [this](TouchBase&, const eng::Touch& t) { pager_->onMoved(t); };
        layer->onEnded = [this](TouchBase&, const eng::Touch& t) { pager_->onEnded(t); };
        // A cancelled touch ends like a lifted one, so the strip is not left standing between two
        // pages.
        layer->onCancelled = [this](TouchBase&, const eng::Touch& t) { pager_->onEnded(t); };
        layer->setSwallowTouches(true);
        scrollArea_->addChild(layer, 30);
    }

    void addSkillLayer() {
        auto layer = TouchBase::create();
        layer->setName("heroInfoSkills");
        layer->onBegan = [this](TouchBase&, const eng::Touch& t) {
            // The same two tests as in the swipe layer with the answer turned round: where a swipe
            // may start, this layer refuses the touch, and elsewhere it takes it. Change both
            // together, or the two layers will claim the same area or leave a gap.
            const bool own =
                mode_ == mode(HeroMode::HeroModeMyHero) && isPointInNode(t.getLocation(), touchBg1_);
            const bool gallery =
                mode_ == mode(HeroMode::HeroModePokedex) && isPointInNode(t.getLocation(), touchBg2_);
            if (own || gallery) return false;
            closeTips();
            // closeTips() leaves selected_ as it was, so it is reset here. Otherwise pressing the
            // same icon a second time would look unchanged to hitSkill() and show no tooltip.
            selected_ = -1;
            hitSkill(t.getLocation());
            return true;
        };
        // Sliding the finger from one icon to the next swaps the tooltip; hitSkill() does nothing
        // while the finger stays on the same one.
        layer->onMoved = [this](TouchBase&, const eng::Touch& t) { hitSkill(t.getLocation()); };
        layer->onEnded = [this](TouchBase&, const eng::Touch&) { closeTips(); };
        layer->onCancelled = [this](TouchBase&, const eng::Touch&) { closeTips(); };
        layer->setSwallowTouches(true);
        bind("bg")->addChild(layer, 1);
    }

    void buildPager() {
        // Removes the previous strip first, so a rebuild does not stack two of them in
        // scrollArea_.
        if (pager_) pager_->removeFromParent();
        const eng::Size size{720, ctx().director.getVisibleSize().height};
        // The strip draws just the figures; the texts, slots and level area stand outside it and
        // are redrawn by refreshUI(). Both page callbacks end in fillFigure(), with page numbers
        // from 1 like index_.
        pager_ = SwipePager::create(
            WidgetEnv::of(ctx()),
            SwipePager::Params{
                .m_nCellWidth = size.width,
                .m_nCellHeight = size.height,
                .cellNum = count_,
                .m_nRealPage = index_,
                .parent = scrollArea_,
                .viewSize = size,
                .createPageCell = [this, size](int page) { return figureCell(size, page); },
                .refreshPageCell = [this](eng::Node& cell, int page) { fillFigure(cell, page); },
                .onMoveEnd = [this](const std::string& dir) { pageMoved(dir); },
                .isDynamic = true,
                .isOpenHideCell = true,
                .name = "heroPager"});
    }

    // ---- Entries -----------------------------------------------------------------------------------------
    Value entry(int i) const { return list_.get(i); }
    // The configuration id of an entry: an own record's, else the entry's.
    int64_t gidOf(const Value& e) const {
        // The store comes first, so an own hero's id is the current one even if the entry was
        // built earlier. A seqno the store does not know falls back to the entry's gid, and an
        // entry with neither gives 0.
        const int64_t seqno = e.getInt("seqno", 0);
        if (seqno != 0)
            if (const auto hero = findHero(ctx().data, seqno)) return hero->gid();
        return e.getInt("gid", 0);
    }
    // The three modes that draw from the entry's otherData instead of the store or the tier
    // tables.
    bool passedData() const {
        return mode_ == mode(HeroMode::HeroModeMercenary) ||
               mode_ == mode(HeroMode::HeroModeMercenaryReturn) || mode_ == mode(HeroMode::HeroModeSummon);
    }
    bool own() const { return mode_ == mode(HeroMode::HeroModeMyHero); }

    eng::NodePtr figureCell(eng::Size size, int page) {
        auto cell = eng::Node::create();
        cell->setContentSize(size);
        cell->setAnchorPoint({0.5f, 0.5f});
        fillFigure(*cell, page);
        return cell;
    }

    // Puts the right figure into a cell, either a new one from figureCell() or one the pager hands
    // back for another page. Pages outside 1 to count_ are left untouched.
    void fillFigure(eng::Node& cell, int page) {
        if (page < 1 || page > count_) return;
        const auto* row = ctx().cfg->get_t_kd_cfg_hero_by(gidOf(entry(page)));
        const auto* skill = row ? ctx().cfg->get_t_kd_cfg_skill_by(row->SkillActive) : nullptr;
        // The figure comes from the active skill's Comic number; a Comic of 12 gives
        // "spine:fight.12:1002:1".
        const std::string name = skill ? fmt::format("spine:fight.{}:1002:1", skill->Comic) : std::string();
        eng::Node* old = cell.getChildByName("nodeSpine");
        // The node's tag holds the Comic number it was built from. If the cell already shows that
        // figure it is kept, which spares loading the skeleton again while pages turn.
        if (old && old->getTag() == (skill ? static_cast<int>(skill->Comic) : 0)) return;
        // The old figure goes before the checks below, so a page whose hero has no skill row shows
        // an empty stage and not its neighbour's figure.
        if (old) old->removeFromParent();
        if (!skill || !ctx().skeletons) return;
        auto spine = createSpineByFormat(*ctx().skeletons, name, ctx().log);
        if (!spine) return;
        spine->setName("nodeSpine");
        // The tag is what the early return above compares with on the next refill; without it the
        // figure would be rebuilt each time.
        spine->setTag(static_cast<int>(skill->Comic));
        // The figure fills the stage between the header and the panel at the foot: larger than its
        // fight size, its feet on the backdrop's floor.
        spine->setPosition(
            {cell.getContentSize().width / 2, cell.getContentSize().height - kFigureFeetBelowTop});
        spine->setScale(kFigureScale);
        // Mirrors the figure. It has to follow setScale(), which sets both axes and would undo the
        // negative x scale.
        if (row->Face2 != 0) spine->setScaleX(-kFigureScale);
        cell.addChild(spine);
    }

    // Runs when the pager has finished a move. The bounds keep index_ within the list: on page 3
    // of 3 another "right" leaves it at 3, and the page is simply redrawn.
    void pageMoved(const std::string& dir) {
        if (dir == "left" && index_ > 1) --index_;
        if (dir == "right" && index_ < count_) ++index_;
        attr_.reset();
        // With no remembered attributes the next refreshLevel() stores the new hero's as its
        // baseline and floats nothing.
        remembered_.reset();
        // Levels and stock run ahead by a hold belong to the hero just left, so the hold state is
        // dropped before the new one is drawn.
        resetLevelState();
        refreshUI(Value());
    }

    // ---- Redraw ------------------------------------------------------------------------------------------
    void refreshUI(const Value& p) {
        // Redraws the whole page from the current entry. The order is common texts, then
        // everything mode-dependent hidden, then the branch that shows its own part again and
        // picks the panel height. p goes on to refreshLevel() for own heroes and has no effect in
        // the other modes.
        if (count_ == 0) return;
        const Value e = entry(index_);
        seqno_ = e.getInt("seqno", 0);
        gid_ = gidOf(e);
        const auto* row = ctx().cfg->get_t_kd_cfg_hero_by(gid_);
        // Both mercenary modes are left out, so a borrowed hero shows no story dot.
        storyDot_->setVisible(
            row &&
            (own() || mode_ == mode(HeroMode::HeroModePokedex) || mode_ == mode(HeroMode::HeroModeSummon)) &&
            isHaveBonusedFromHeroGain(*ctx().rules, gid_));
        if (row) {
            const HeroQuality q = getStrTsHeroQualityNameAndColorByStar(ctx().text, row->Star);
            quality_->setString(q.name);
            quality_->setTextColor({q.color.r, q.color.g, q.color.b, 255});
            title_->setString(ctx().text.lan(Value(row->Name)));
            title_->setTextColor({q.color.r, q.color.g, q.color.b, 255});
            // The job popup names the jobs from the same table, so both say the same word.
            const std::string_view job = HeroTypeNameTable(static_cast<HeroType>(row->Type));
            heroType_->setString(job.empty() ? std::string() : ctx().lan(job));
            // The two info buttons wear what they tell about: the hero's job and faction.
            loadPic(dynamic_cast<eng::Widget*>(child("imgHeroType")), heroTypePic(row->Type));
            loadPicButtonAware(dynamic_cast<eng::Widget*>(child("btnHeroForce")),
                               forceTypeBigPic(row->Force));
            setForceBgMaxPic(dynamic_cast<eng::Widget*>(child("imgMaxForcePic")), row->Force);
        } else {
            title_->setString("");
            quality_->setString("");
            heroType_->setString("");
        }
        // A gallery entry of star 1 has no trial button, nor has one without its row.
        btnTest_->setVisible(mode_ == mode(HeroMode::HeroModePokedex) && row && row->Star != 1);
        btnShare_->setVisible(own());
        // Hidden first, since the same nodes serve all modes; a branch that forgets to show its
        // own would otherwise keep the last page's.
        for (eng::Node* n : slotNodes_) n->setVisible(false);
        myAction_->setVisible(false);
        powerEffect_->setVisible(false);
        myReturn_->setVisible(false);
        float height = kPanelOwnHeight;
        // The missing row is tested before the mode, because the branches below read the tier's
        // tables.
        if (!row) {
            height = kPanelOtherHeight;
            showEmpty();
        } else if (own()) {
            for (eng::Node* n : slotNodes_) n->setVisible(true);
            myAction_->setVisible(true);
            fillOwnSlots();
            refreshLevel(p);
        } else if (passedData()) {
            for (eng::Node* n : slotNodes_) n->setVisible(true);
            myReturn_->setVisible(true);
            const Value other = e.get("otherData");
            // Both are needed for the passed picture: the level for skills and texts, the table
            // for the attributes. If one is missing the entry is drawn as a gallery tier and not
            // with half its data.
            if (!other.get("level").isInt() || !other.get("heroAttribute").isTable()) {
                ctx().log.info(fmt::format(
                    "heroInfo: entry {} lacks level or heroAttribute; shown as its tier", index_));
                showGallery();
                height = kPanelOtherHeight;
            } else {
                showLevel_ = other.getInt("level");
                attr_ = heroAttributeOfValue(other.get("heroAttribute"));
                drawLevelAndSkills();
                fillPassedSlots(other.get("equipTable"));
                // The taller panel is used just when there is owner data to fill the row at its
                // foot.
                height = fillOwner(other) ? kPanelOwnHeight : kPanelOtherHeight;
            }
        } else {
            height = kPanelOtherHeight;
            showGallery();
        }
        setArrow(left_, index_ > 1);
        setArrow(right_, index_ < count_);
        setLowerPanelHeight(height);
    }

    // The lower panel's rows keep their distance from its top edge; the action and owner rows stay at the
    // bottom.
    void setLowerPanelHeight(float height) {
        // The heights are taken once, at the first call, while the rows still stand where the
        // layout put them. Reading them on later calls would add one shift to the next.
        if (topRows_.empty())
            for (const auto& c : pnlHero_->getChildren())
                if (c.get() != myAction_ && c.get() != myReturn_)
                    topRows_.emplace_back(c.get(), c->getPositionY());
        pnlHero_->setContentSize({720, height});
        // Computed from the stored height each time. A row drawn at y 300 moves to 300 + 240 - 365
        // = 175 in the low panel and back to 300 in the tall one, so its distance to the top edge
        // stays the same.
        for (const auto& [node, y] : topRows_) node->setPositionY(y + height - kPanelOwnHeight);
    }

    void setArrow(eng::Widget* arrow, bool on) {
        // At the first and last entry the arrow is greyed and also takes no touch; grey alone
        // would not stop the tap.
        arrow->setTouchEnabled(on);
        arrow->setGrey(!on);
    }

    // A tier without its row: the pager page stays, with no level, attributes, skills or slots.
    void showEmpty() {
        ctx().log.error(fmt::format("heroInfo: hero {} of entry {} has no row; an empty page", gid_, index_));
        showLevel_ = 0;
        attr_.reset();
        for (eng::Node* n : skillNodes_) n->setVisible(false);
        for (eng::Text* t : {level1_, level2_, attri_[0], attri_[1], attri_[2], power_}) t->setString("");
    }

    // Draws a tier without an owner: level and skills at MaxLev, attributes computed from the gid
    // alone with no equipment. It also stands in for passed data that is incomplete.
    void showGallery() {
        const auto* row = ctx().cfg->get_t_kd_cfg_hero_by(gid_);
        showLevel_ = row ? row->MaxLev : 1;
        const auto info = getPnlInfo_hero(
            *ctx().rules, PnlInfoParams{.gid = gid_, .numLevel = std::nullopt, .equipTable = {}});
        if (info)
            attr_ = info->attr;
        else
            attr_.reset();
        drawLevelAndSkills();
    }

    // Fills the owner row and returns whether there was an owner to show; refreshUI() picks the
    // panel height by the result.
    bool fillOwner(const Value& other) {
        const Value user = other.get("userData");
        const bool back = mode_ == mode(HeroMode::HeroModeMercenaryReturn);
        btnReturn_->setVisible(back);
        // 360 is the middle of the 720-wide page; with the return button in view the head moves
        // left to 232 to make room for it.
        headCenter_->setPositionX(back ? 232 : 360);
        if (!user.isTable()) {
            playerHead_->setVisible(false);
            playerName_->setString("");
            playerUnion_->setString("");
            return false;
        }
        playerHead_->setVisible(true);
        // Names and tags are the players' own words: shown as they stand, never looked up or formatted.
        playerName_->setString(getOtherUserName(ctx().text, user.getString("name")));
        playerUnion_->setString(
            getUnionNameByParams(user.getString("ally_flag"), user.getString("ally_name"), 2));
        // Level and avatar come from another player's data, so anything but a whole number becomes
        // 1.
        if (ctx().cells && playerHeadCell_)
            fillPlayerHead(*ctx().cells, playerHeadCell_,
                           PlayerHeadParams{.numLevel = strictInt(user.get("usr_lvl"), 1),
                                            .numPicId = strictInt(user.get("avatar"), 1)});
        return true;
    }

    // The shared last step of the own, passed and gallery drawings. It relies on showLevel_ and
    // attr_ being set by the caller; missing attributes give empty texts.
    void drawLevelAndSkills() {
        level1_->setString(std::to_string(showLevel_));
        level2_->setString(std::to_string(showLevel_));
        attri_[0]->setString(attr_ ? attr_->strHp : "");
        attri_[1]->setString(attr_ ? attr_->strAtk : "");
        attri_[2]->setString(attr_ ? attr_->strDef : "");
        power_->setString(attr_ ? attr_->strPower : "");
        refreshSkillInfo();
    }

    // ---- Skills ------------------------------------------------------------------------------------------
    void refreshSkillInfo() {
        // Uses showLevel_ and not the stored level, so during a hold the icons unlock as the level
        // runs ahead.
        skills_ = getSkillInfoByHeroGidAndLevel(*ctx().rules, gid_, showLevel_);
        // One x position for each skill the hero has, so the strip is laid out anew for its number
        // of skills. The node array holds four, which is the most this may return.
        const std::vector<float> xs = skillStripX(skills_.skillNum1);
        for (size_t i = 0; i < 4; ++i) skillNodes_[i]->setVisible(i < xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            skillNodes_[i]->setPositionX(xs[i]);
            // state does two jobs: 0 or less means no lock, a positive value shows the lock and is
            // the level printed with it. A state of 40 draws a locked cell naming level 40.
            const SkillSlotState& s = skills_.slots[i];
            if (s.skillId == 0 || !ctx().cells || !skillCells_[i]) continue;
            fillSkillCell(*ctx().cells, skillCells_[i],
                          SkillCellParams{.skillId = s.skillId,
                                          .isShowLevel = true,
                                          .isShowLock = s.state > 0,
                                          .numShowUnlockLevel = s.state > 0 ? s.state : 0});
        }
    }

    // Finds the icon under the finger and opens its tooltip, or closes the open one when the
    // finger is on none.
    void hitSkill(eng::Vec2 at) {
        int hit = -1;
        for (int i = 0; i < 4; ++i) {
            // Cells beyond the hero's skills are hidden and must not be hit: they still hold what
            // an earlier hero put there.
            if (!skillNodes_[i]->isVisibleInTree() || !skillCells_[i]) continue;
            // The icon's frame is the touch area when the cell has one; otherwise the whole cell
            // is.
            eng::Node* frame = skillCells_[i]->findChildByName("imgBg_m");
            if (isPointInNode(at, frame ? frame : skillCells_[i])) {
                hit = i;
                break;
            }
        }
        // Called for each finger movement, so an unchanged result returns early instead of
        // reopening the tooltip.
        if (hit == selected_) return;
        selected_ = hit;
        closeTips();
        if (hit < 0) return;
        const SkillSlotState& s = skills_.slots[static_cast<size_t>(hit)];
        openSkillTips(ctx(), s, tipsAnchor_->convertToWorldSpaceAR({0, 0}),
                      kSlotKeys[static_cast<size_t>(hit)], gid_, showLevel_);
    }

    void closeTips() { closeSkillTips(ctx()); }

    // ---- Level area --------------------------------------------------------------------------------------
    void resetLevelState() {
        // Ends a hold without sending anything. -1 and an empty target mean there is no level to
        // run to until refreshLevel() computes them again.
        held_ = false;
        holdFrames_ = stepFrames_ = idleFrames_ = 0;
        targetMaxLevel_ = -1;
        targetLevel_.reset();
        ready_ = false;
    }

    // Redraws the level area of an own hero. p may carry the values a hold has run ahead to;
    // whatever it lacks comes from the store. That is how a cancelled hold is undone: after a run
    // from 12 to 15 an empty p shows 12 and the real stock again.
    void refreshLevel(const Value& p) {
        if (!own()) return;
        const auto hero = findHero(ctx().data, seqno_);
        if (!hero) return;
        const RuleContext& rules = *ctx().rules;
        const LevelStock held = heldLevelStock(rules);
        showLevel_ = p.getInt("showLevel", hero->level());
        stock_ = LevelStock{.exp = p.getInt("showExp", held.exp),
                            .gold = p.getInt("showGold", held.gold),
                            .dust = p.getInt("showDust", held.dust)};
        const auto info = getPnlInfo_hero(
            rules,
            PnlInfoParams{
                .seqno = seqno_, .gid = gid_, .numLevel = showLevel_, .isMore = true, .equipTable = {}});
        if (info) attr_ = info->attr;
        // Floats the change against the last remembered attributes, so a hold that redraws at each
        // level shows each level's gain and not the sum since the page opened.
        if (attr_ && p.getBool("isShowAm") && remembered_) {
            const std::vector<AttrChangeRow> rows = compareTwoPnlInfo(ctx().text, *remembered_, *attr_);
            if (!rows.empty()) {
                AttributeChangeTipsOptions o{.parent = floaters_};
                for (const AttrChangeRow& r : rows) o.pnlInfo.push_back({r.key, r.str, r.str1});
                showAttributeChangeTips(floaterEnv(ctx()), o);
                powerEffect_->setVisible(true);
                if (p.getBool("isShowLevelUpAm")) starUpEffect_->setVisible(true);
                // Moves the baseline forward, so the next animated redraw compares with what has
                // just been shown.
                remembered_ = attr_;
            }
        } else if (attr_ && !remembered_) {
            // The first draw of a hero just sets the baseline: there is nothing earlier to compare
            // with.
            remembered_ = attr_;
        }
        // Asked by seqno alone, so the levels a hold has run ahead on the page are not passed to
        // this check.
        const auto [allowed, code] = isCanLevelUp_hero(rules, seqno_);
        if (allowed) {
            // The pair is step, then line. Without a tutorial it is {0, 0}, which cannot equal
            // step 4 of the hero line, so the targets are computed without the tutorial flag.
            const auto guide = hooks_->tutorial() ? hooks_->tutorial()->getLastGuideLinePro()
                                                  : std::pair<int64_t, int64_t>{0, 0};
            const HoldTargets t =
                getLevelUpHoldTargets(rules, seqno_, showLevel_, stock_,
                                      guide == std::pair<int64_t, int64_t>{4, GUIDE_LINE_HERO_1});
            targetMaxLevel_ = t.targetMaxLevel;
            targetLevel_ = t.targetLevel;
        } else {
            targetMaxLevel_ = -1;
            targetLevel_.reset();
        }
        cost1_->setVisible(false);
        cost2_->setVisible(false);
        reason_->setVisible(false);
        // Stays false if levelling is not allowed or no need is found for the level, and
        // refreshTime() takes no hold step while it is false.
        ready_ = false;
        if (allowed) {
            const auto need = getHeroLevelUpNeed(rules, showLevel_);
            if (need) {
                const bool dust = need->dust > 0;
                (dust ? cost1_ : cost2_)->setVisible(true);
                // The first label of the area in use. With dust the indices are 0, 1 and 2;
                // without it 3 and 4, and there is no third label to fill.
                const int base = dust ? 0 : 3;
                setCost(base, need->gold, stock_.gold);
                setCost(base + 1, need->exp, stock_.exp);
                if (dust) setCost(2, need->dust, stock_.dust);
                // Checked against stock_, which shrinks during a hold, so the hold stops at the
                // first level the player cannot pay for. A need that equals the stock is enough.
                ready_ = stock_.exp >= need->exp && stock_.gold >= need->gold && stock_.dust >= need->dust;
            }
        }
        levelUpDot_->setVisible(false);
        btnStarUp_->setVisible(false);
        btnLevelUp_->setVisible(true);
        btnLevelUp_->setTouchEnabled(allowed);
        btnLevelUp_->setGrey(!allowed);
        // Once levelling is not allowed a running hold ends here, and the reason takes the place
        // of the costs.
        if (!allowed) {
            btnLevelUp_->setHighlighted(false);
            held_ = false;
            // The level named by the two messages with a {1} placeholder; 0 if the rules give
            // none.
            const auto limit = getNeedHeroTrainerMinLevel(rules, seqno_).value_or(0);
            std::string text;
            bool starUp = false;
            switch (code) {
                case KdError::KD_ERROR_ALREDAY_MAX_LEVEL:
                    text = ctx().lan("当前已满级");
                    break;
                case KdError::KD_ERROR_HERO_TRAINER_MIN_LEVEL:
                    text = ctx().text.lan("特训教官需均达到{1}级", {Value(limit)});
                    break;
                case KdError::KD_ERROR_HERO_MIN_LEVEL:
                    text = ctx().text.lan("至少拥有5个等级均达{1}级的头目", {Value(limit)});
                    break;
                case KdError::KD_ERROR_HERO_IN_TRAIN:
                    text = ctx().lan("特训基地中无法升级");
                    break;
                // This case and the next are the ones a star-up resolves, so they swap the
                // level-up button for the star-up button.
                case KdError::KD_ERROR_ALREDAY_STAR_MAX_LEVEL:
                    text = ctx().lan("当前已满级");
                    starUp = true;
                    break;
                case KdError::KD_ERROR_ALREDAY_CUR_STAR_MAX_LEVEL:
                    text = ctx().lan("提升品质后继续升级");
                    starUp = true;
                    break;
                default:
                    // Codes not listed leave the text empty, which hides the reason box; the
                    // button is still grey.
                    break;
            }
            reason_->setVisible(!text.empty());
            reasonText_->setString(text);
            btnStarUp_->setVisible(starUp);
            btnLevelUp_->setVisible(!starUp);
        }
        drawLevelAndSkills();
    }

    void setCost(int i, int64_t need, int64_t have) {
        cost_[i]->setString(getFormatUnit(need) + "/");
        have_[i]->setString(getFormatUnit(have));
        // Short only if need is greater than have, the same limit as ready_, so the colour and the
        // hold agree when both are equal.
        have_[i]->setTextColor(need > have ? kLevelCostShort : kLevelCostEnough);
        // After setString(), since the fit depends on the text's width.
        adaptLabelByParent(have_[i]);
    }

    // Ends a hold from the code's side while the finger may still be down. As held_ is raised by
    // Began alone, the same press cannot start stepping again; the player has to lift and press
    // anew.
    void endHold() {
        btnLevelUp_->setHighlighted(false);
        btnLevelUp_->setTouchEnabled(false);
        btnLevelUp_->setTouchEnabled(true);
        held_ = false;
    }

    // One frame of the hold. Without a press it clears the counters and times the quick button
    // out; with one it steps showLevel_ and stock_ locally until the stock, a dust level or the
    // target stops it, and each of those stops hands a different attempt to btnEvent_levelUp().
    void refreshTime() {
        if (!own()) return;
        // The highlight is part of the test, so the stepping pauses when the button is no longer
        // highlighted, though held_ is still set.
        const bool pressed = held_ && btnLevelUp_->isVisible() && btnLevelUp_->isTouchEnabled() &&
                             btnLevelUp_->isHighlighted();
        if (!pressed) {
            // Both counters restart together, so a pause in the press means a full first wait
            // again.
            holdFrames_ = stepFrames_ = 0;
            if (quickBg_->isVisible() && ++idleFrames_ >= kQuickHideFrames) {
                quickBg_->setVisible(false);
                idleFrames_ = 0;
            }
            return;
        }
        // Tested on each frame, before the counting, so a press with too little stock is answered
        // at once and not after ten frames.
        if (!ready_) {
            btnEvent_levelUp(LevelUpAttempt::OutOfStock);
            endHold();
            return;
        }
        ++holdFrames_;
        ++stepFrames_;
        // Both counters start at 0, so the first step falls on frame 10 and, with stepFrames_
        // cleared below, the next ones on 20 and 30. The third step is thus the first to reach
        // kQuickShowFrames.
        if (holdFrames_ < kHoldStepFrames || stepFrames_ < kHoldStepFrames) return;
        stepFrames_ = 0;
        if (holdFrames_ >= kQuickShowFrames && targetLevel_) {
            quickText_->setString("Lv." + std::to_string(*targetLevel_));
            quickBg_->setVisible(true);
            // The count towards hiding starts after the last hold step that showed the button.
            idleFrames_ = 0;
        }
        // False if there is no target or it has been reached; the code below then ends the hold
        // with ReachedMax.
        if (targetMaxLevel_ != -1 && showLevel_ < targetMaxLevel_) {
            const RuleContext& rules = *ctx().rules;
            const auto c = getHeroLevelUpNeed(rules, showLevel_);
            const auto n = ctx().cfg->get_t_kd_cfg_hero_level_by(showLevel_ + 1);
            if (!c) return;
            // The level about to be taken costs dust. Dust is not spent by a hold, so the run
            // stops here and planLevelUpAttempt() decides what follows.
            if (c->dust > 0) {
                btnEvent_levelUp(LevelUpAttempt::DustLevel);
                endHold();
                return;
            }
            // Stops one step early, when the next level's row asks for dust and the target lies
            // beyond it. At level 20 with dust in row 21 the run stops if the target is 25, but
            // goes on if it is 21, because 21 < 21 is false.
            if (n && n->Dust > 0 && showLevel_ + 1 < targetMaxLevel_) {
                btnEvent_levelUp(LevelUpAttempt::BeforeDust);
                endHold();
                return;
            }
            // Spent on the page's copy alone; the store changes with the server's reply.
            stock_.exp -= c->exp;
            stock_.gold -= c->gold;
            stock_.dust -= c->dust;
            ++showLevel_;
            // Hands the new level and stock back as parameters; without them refreshLevel() would
            // read the store and undo the step. It also computes ready_ and the targets for the
            // next step.
            refreshLevel(Value::record({{"isShowAm", Value(true)},
                                        {"isShowLevelUpAm", Value(true)},
                                        {"showLevel", Value(showLevel_)},
                                        {"showExp", Value(stock_.exp)},
                                        {"showGold", Value(stock_.gold)},
                                        {"showDust", Value(stock_.dust)}}));
            return;
        }
        held_ = false;
        btnEvent_levelUp(LevelUpAttempt::ReachedMax);
        endHold();
    }

    void toast(const std::string& text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(text, 1);
    }

    // Opens the popup without a targetLevel, unlike the quick button.
    void openDustConfirm() {
        quickBg_->setVisible(false);
        ctx().panels->open("heroLevelUpPop", PanelParams(Value::record({{"seqno", Value(seqno_)}})));
    }

    // Common end of taps and holds. planLevelUpAttempt() gets the level and dust shown on the page
    // and answers with one of three ways on: ask about the dust, refuse, or send the one request
    // for plan.target.
    void btnEvent_levelUp(LevelUpAttempt attempt) {
        const RuleContext& rules = *ctx().rules;
        const LevelUpPlan plan = planLevelUpAttempt(rules, seqno_, attempt, showLevel_, stock_.dust);
        if (plan.action == LevelUpPlan::Action::ConfirmDust) {
            openDustConfirm();
            return;
        }
        if (plan.action == LevelUpPlan::Action::Refuse) {
            // Not each refusal has a text; those without one pass silently, though the guide
            // triggers below are still checked.
            if (auto text = levelUpRefusal(rules, plan.code, seqno_)) toast(*text);
            if (hooks_->tutorial() && plan.code == KdError::KD_ERROR_NOT_ENOUGH_GOLD)
                checkTrigger(kGuideTriggerHeroGold);
            if (hooks_->tutorial() && plan.dustTrigger) checkTrigger(kGuideTriggerHeroDust);
            return;
        }
        if (!ctx().apis) return;
        // The tutorial progress travels with the request just when the plan asks for it; otherwise
        // an empty optional is sent.
        const OptKeyValue progress =
            plan.withProgress ? getKeyValueFormatDataByLineIdAndOrder(ctx().guideLines) : OptKeyValue{};
        // Copied because the player can turn the page before the reply comes, and seqno_ then
        // names another hero.
        const int64_t seqno = seqno_;
        ctx().apis->HeroApi.HeroLevelUp(
            whileShown([this, attempt, seqno](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK) {
                    // A failed request redraws from the store, which takes back the levels and
                    // stock the hold had run ahead.
                    refreshUI(Value());
                    return;
                }
                if (ctx().sound) ctx().sound->playEffect(Value("32004"));
                // No showLevel is passed, so the level and stock come from the store, which
                // already holds the reply's values.
                refreshLevel(Value::record({{"isShowAm", Value(true)}, {"isShowLevelUpAm", Value(true)}}));
                needRefreshOnClose_ = true;
                const auto hero = findHero(ctx().data, seqno);
                // At this level the hold part of the tutorial is over: its tip is closed first,
                // then the next steps are looked for.
                if (hero && hero->level() == kHeroTutorialHoldCap && hooks_->tutorial()) {
                    hooks_->tutorial()->closeGuideTips();
                    checkGuideLine();
                }
                // The hold stopped just before a dust level. If the stored hero now stands at one,
                // the confirmation opens without another tap.
                if (attempt == LevelUpAttempt::BeforeDust && hero) {
                    const auto need = getHeroLevelUpNeed(*ctx().rules, hero->level());
                    if (need && need->dust > 0) openDustConfirm();
                }
            }),
            seqno_, plan.target, progress);
    }

    // ---- Slots and actions -------------------------------------------------------------------------------
    std::array<int64_t, 4> worn() const {
        // The piece ids in slot order, 0 for an empty slot. A hero missing from the store gives
        // four zeros.
        const auto hero = findHero(ctx().data, seqno_);
        return hero ? hero->equips() : std::array<int64_t, 4>{};
    }

    // Draws the four slots of an own hero. The red dot tells that a better set exists at all,
    // while the "+" marks just those empty slots the proposal would fill.
    void fillOwnSlots() {
        const AutoEquip proposal = getIsCanAutoEquip(*ctx().rules, seqno_);
        const std::array<int64_t, 4> equips = worn();
        equipDot_->setVisible(proposal.can);
        for (size_t i = 0; i < 4; ++i) {
            if (!ctx().cells || !slotCells_[i]) continue;
            const int64_t type = num(EquipTypeTable[i]);
            bool proposed = false;
            // The proposal counts its slots from 1 and the loop from 0.
            for (const auto& [slot, s] : proposal.proposal) proposed = proposed || slot == int(i + 1);
            ItemParams p{.cat = 8, .isTouchEnabled = true, .equipType = type};
            if (equips[i] != 0) {
                const Value piece = ctx().data.get("my_equip", equips[i]);
                p.itemId = piece.getInt("gid");
                p.equipUUID = equips[i];
            } else {
                p.equipGid = 0;
                p.isShowAdd = proposed;
            }
            fillEquipSlotCell(*ctx().cells, slotCells_[i], p);
        }
    }

    // Draws the slots from passed data, whose keys run from 1 to 4. A missing table, slot or piece
    // leaves an empty slot that takes no touch.
    void fillPassedSlots(const Value& table) {
        for (size_t i = 0; i < 4; ++i) {
            if (!ctx().cells || !slotCells_[i]) continue;
            const Value slot = table.isTable() ? table.get(int64_t(i + 1)) : Value();
            const int64_t gid = sharedPiece(slot);
            ItemParams p{.cat = 8, .isTouchEnabled = gid != 0, .equipType = num(EquipTypeTable[i])};
            if (gid != 0) {
                p.itemId = gid;
                // Without a whole number as its level the piece is drawn with 0 stars; a tap on it
                // then opens nothing, as btnEvent_equip() requires the level.
                p.showStarVal = strictInt(slot.get("level"), 0);
            } else {
                p.equipGid = 0;
            }
            fillEquipSlotCell(*ctx().cells, slotCells_[i], p);
        }
    }

    // A passed-data slot's piece: its id when it is a whole number naming a piece the tables know, else 0
    // (an empty slot), since shared heroes come from other players' messages.
    int64_t sharedPiece(const Value& slot) const {
        const Value gid = slot.get("gid");
        // Tested before the table lookup, so an empty slot is not logged as an unknown piece.
        if (!gid.isInt() || gid.asInt() == 0) return 0;
        if (!ctx().cfg->get_t_kd_cfg_equip_by(gid.asInt())) {
            ctx().log.info(fmt::format("heroInfo: shared piece {} has no row; an empty slot", gid.asInt()));
            return 0;
        }
        return gid.asInt();
    }

    void btnEvent_equip(int64_t type) {
        size_t slot = 0;
        while (slot < 4 && num(EquipTypeTable[slot]) != type) ++slot;
        // A type that is not in the table belongs to no slot, and going on would index past the
        // four.
        if (slot == 4) return;
        if (own()) {
            const std::array<int64_t, 4> equips = worn();
            Value list =
                Value::list({Value(equips[0]), Value(equips[1]), Value(equips[2]), Value(equips[3])});
            // An own empty slot opens the list to choose a piece from; a filled one opens the
            // piece's own popup with the hero's whole set.
            if (equips[slot] == 0) {
                ctx().panels->open("equipment", PanelParams(Value::record({{"heroEquips", list},
                                                                           {"equipType", Value(type)},
                                                                           {"heroUUid", Value(seqno_)},
                                                                           {"actType", Value(1)}})));
                return;
            }
            const Value piece = ctx().data.get("my_equip", equips[slot]);
            const auto* row = ctx().cfg->get_t_kd_cfg_equip_by(piece.getInt("gid"));
            ctx().panels->open("equipmentPop",
                               PanelParams(Value::record(
                                   {{"type", Value(2)},
                                    {"data", Value::record({{"belogHeroGid", Value(gid_)},
                                                            {"belogHeroSeqno", Value(seqno_)},
                                                            {"cnt", Value(1)},
                                                            {"equipUUID", Value(equips[slot])},
                                                            {"gid", Value(piece.getInt("gid"))},
                                                            {"equipStar", Value(piece.getInt("level", 0))},
                                                            {"equipPoint", Value(piece.getInt("point", 0))},
                                                            {"equipQuality", Value(row ? row->Quality : 0)},
                                                            {"heroEquips", list}})}})));
            return;
        }
        // Gallery entries have no slots to look into, so the rest serves passed data and tells the
        // popup just the piece and its stars.
        if (!passedData()) return;
        const Value table = entry(index_).get("otherData").get("equipTable");
        const Value e = table.isTable() ? table.get(int64_t(slot + 1)) : Value();
        const int64_t gid = sharedPiece(e);
        if (gid == 0 || !e.get("level").isInt()) return;
        ctx().panels->open(
            "equipmentPop",
            PanelParams(Value::record(
                {{"type", Value(1)},
                 {"data", Value::record({{"gid", Value(gid)}, {"equipStar", Value(e.getInt("level"))}})}})));
    }

    void unloadAll() {
        // Checked on the client, so a hero without equipment gets a message instead of a request.
        if (!isExistEquip_hero(*ctx().rules, seqno_)) {
            toast(ctx().lan("当前未穿戴装备"));
            return;
        }
        if (!ctx().apis) return;
        ctx().apis->HeroApi.HeroSetEquips(whileShown([this](const RpcRet& ret, const Value&) {
                                              if (ret.retcode != WCODE::OK) return;
                                              // isShowAm floats the loss of attributes; the
                                              // level-up effect is left out because the level did
                                              // not change.
                                              refreshUI(Value::record({{"isShowAm", Value(true)}}));
                                              needRefreshOnClose_ = true;
                                          }),
                                          seqno_, std::vector<int64_t>{0, 0, 0, 0});
    }

    void oneKeyEquip() {
        const AutoEquip proposal = getIsCanAutoEquip(*ctx().rules, seqno_);
        if (!proposal.can) {
            toast(ctx().lan("当前无可替换的装备"));
            return;
        }
        if (!ctx().apis) return;
        // The request carries all four slots, so it starts from the worn pieces. With {11, 0, 13,
        // 0} worn and 22 proposed for slot 2 it sends {11, 22, 13, 0}; starting from zeros would
        // take off 11 and 13.
        std::array<int64_t, 4> slots = worn();
        for (const auto& [slot, s] : proposal.proposal)
            if (slot >= 1 && slot <= 4) slots[static_cast<size_t>(slot - 1)] = s;
        ctx().apis->HeroApi.HeroSetEquips(whileShown([this](const RpcRet& ret, const Value&) {
                                              if (ret.retcode != WCODE::OK) return;
                                              refreshUI(Value::record({{"isShowAm", Value(true)}}));
                                              // The tip is closed before checkGuideLine(), which
                                              // may open the next one.
                                              if (hooks_->tutorial()) hooks_->tutorial()->closeGuideTips();
                                              needRefreshOnClose_ = true;
                                              checkGuideLine();
                                          }),
                                          seqno_, std::vector<int64_t>(slots.begin(), slots.end()),
                                          getKeyValueFormatDataByLineIdAndOrder(ctx().guideLines));
    }

    // Hands the chat panel a picture of the hero as stored, so levels a hold has run ahead are not
    // shared. All four equip keys are set; an empty slot has gid 0 and level 0.
    void share() {
        const auto hero = findHero(ctx().data, seqno_);
        if (!hero) return;
        Value p = Value::record(
            {{"type", Value(kMsgTypeHero)}, {"gid", Value(gid_)}, {"level", Value(hero->level())}});
        const std::array<int64_t, 4> equips = hero->equips();
        for (size_t i = 0; i < 4; ++i) {
            const Value piece = equips[i] != 0 ? ctx().data.get("my_equip", equips[i]) : Value();
            p.set(fmt::format("equip{}Info", i + 1),
                  Value::record(
                      {{"gid", Value(piece.getInt("gid", 0))}, {"level", Value(piece.getInt("level", 0))}}));
        }
        ctx().panels->open("chatShareMain", PanelParams(p));
    }

    void trial() {
        // One request at a time: further taps are ignored until the reply clears the flag.
        if (trialSent_ || !ctx().apis) return;
        const auto* row = ctx().cfg->get_t_kd_cfg_hero_by(gid_);
        if (!row) return;
        trialSent_ = true;
        if (hooks_->tutorial()) hooks_->tutorial()->closeGuideTips();
        ctx().apis->HeroApi.ReqHeroTrial(whileShown([this](const RpcRet& ret, const Value& msg) {
                                             // A refused trial leaves the button to try again.
                                             trialSent_ = false;
                                             if (ret.retcode != WCODE::OK) return;
                                             hooks_->playTrial(msg.get("report"));
                                         }),
                                         row->Code);
    }

    void giveBack() {
        // The seqno inside otherData names the borrowed hero, not the entry's own seqno, which
        // refers to the player's store.
        const int64_t seqno = entry(index_).get("otherData").getInt("seqno", 0);
        if (seqno == 0 || !ctx().apis) return;
        // The reply still needs the context after closePage(), so it holds a reference to it and
        // does not ask the page for it.
        PanelContext& c = ctx();
        ctx().apis->MercenaryApi.MercenaryAction(
            whileShown([this, &c](const RpcRet& ret, const Value&) {
                if (ret.retcode != WCODE::OK) return;
                toast(c.lan("该佣兵已成功归还"));
                // The page closes first, then the mercenary list is refreshed if it has registered
                // its handler.
                closePage();
                if (c.otherHandler.has(keys::friendList_refreshUI_mercenary))
                    c.otherHandler.call(keys::friendList_refreshUI_mercenary);
            }),
            9, 0, 0, seqno);
    }

    void openRowPopup(const char* panel, const char* key) {
        const auto* row = ctx().cfg->get_t_kd_cfg_hero_by(gid_);
        if (!row) return;
        // Two keys are in use, heroType and forceType; anything but the first gives the faction.
        const int64_t value = std::string_view(key) == "heroType" ? row->Type : row->Force;
        ctx().panels->open(panel, PanelParams(Value::record({{key, Value(value)}})));
    }

    // ---- Tutorial and closing ----------------------------------------------------------------------------
    void checkTrigger(int64_t line) {
        TutorialService* t = hooks_->tutorial();
        if (!t) return;
        // Asks for step 1 and, from its callback, for step 2. The callback captures the service
        // and the line but not the page, so it does not depend on the page being open.
        t->checkGuideLine(line, 1, [t, line] { t->checkGuideLine(line, 2); });
    }

    void checkGuideLine() {
        TutorialService* t = hooks_->tutorial();
        if (!t) return;
        // Steps 5 and 8 are asked for from the callbacks of 4 and 7, while 6 stands alone. As in
        // checkTrigger(), the callbacks hold the service and not the page.
        t->checkGuideLine(GUIDE_LINE_HERO_1, 4, [t] { t->checkGuideLine(GUIDE_LINE_HERO_1, 5); });
        t->checkGuideLine(GUIDE_LINE_HERO_1, 6);
        t->checkGuideLine(GUIDE_LINE_HERO_1, 7, [t] { t->checkGuideLine(GUIDE_LINE_HERO_1, 8); });
        const auto* row = ctx().cfg->get_t_kd_cfg_hero_by(gid_);
        if (mode_ == mode(HeroMode::HeroModePokedex) && row && row->Star != 1)
            checkTrigger(kGuideTriggerHeroTrial);
    }

    // The way out for the close button, the back key, the star-up button and a returned mercenary.
    // Other panels and the guide are told first and close() comes last, so the steps before it run
    // while the page is still open.
    void closePage() {
        OtherHandler& h = ctx().otherHandler;
        // A full rebuild of the hero list is asked for just when something changed; otherwise its
        // red dots are enough. Both are guarded because the list may not have registered its
        // handlers.
        if (needRefreshOnClose_) {
            if (h.has(keys::heroList_refresh)) h.call(keys::heroList_refresh);
        } else if (h.has(keys::heroList_refresh_redPoint)) {
            h.call(keys::heroList_refresh_redPoint);
        }
        TutorialService* t = hooks_->tutorial();
        // The open tip goes before the steps below, which may show a new one.
        if (t) t->closeGuideTips();
        if (h.has("refrseshBottonRedPoint")) h.call("refrseshBottonRedPoint");
        if (t) {
            t->checkGuideLine(GUIDE_LINE_HERO_1, 9);
            t->checkGuideLine(kGuideTriggerHeroDust, 3);
            t->checkGuideLine(kGuideTriggerHeroGold, 3);
        }
        close();
    }

    std::shared_ptr<const HeroHooks> hooks_;
    // Open state.
    int mode_ = 1;
    // The opener's entries, counted from 1.
    Value list_;
    int count_ = 0;
    int index_ = 1;
    Value values_ = Value::newTable();
    int64_t seqno_ = 0;
    int64_t gid_ = 0;
    int64_t showLevel_ = 1;
    // attr_ is what the page shows now, remembered_ what the floating changes are measured
    // against; both are emptied when the page turns.
    std::optional<HeroAttribute> attr_, remembered_;
    HeroSkillRecord skills_;
    // The skill cell whose tooltip was last opened, or -1 for none.
    int selected_ = -1;
    bool needRefreshOnClose_ = false;
    bool trialSent_ = false;
    // Level-up state.
    LevelStock stock_;
    int64_t targetMaxLevel_ = -1;
    std::optional<int64_t> targetLevel_;
    bool ready_ = false;
    bool held_ = false;
    int holdFrames_ = 0, stepFrames_ = 0, idleFrames_ = 0;
    // Children.
    std::shared_ptr<SwipePager> pager_;
    // The children below are plain pointers into the page's layout; the page does not own them and
    // does not delete them.
    eng::Text *title_ = nullptr, *quality_ = nullptr, *heroType_ = nullptr, *level1_ = nullptr,
              *level2_ = nullptr;
    std::array<eng::Text*, 3> attri_{};
    eng::Text* power_ = nullptr;
    eng::Widget* pnlHero_ = nullptr;
    eng::Node *scrollArea_ = nullptr, *touchBg1_ = nullptr, *touchBg2_ = nullptr;
    eng::Widget *left_ = nullptr, *right_ = nullptr;
    eng::Node *floaters_ = nullptr, *powerEffect_ = nullptr, *starUpEffect_ = nullptr, *tipsAnchor_ = nullptr;
    eng::Node *myAction_ = nullptr, *myReturn_ = nullptr, *headCenter_ = nullptr, *playerHead_ = nullptr,
              *playerHeadCell_ = nullptr;
    eng::Text *playerName_ = nullptr, *playerUnion_ = nullptr;
    eng::Widget *btnReturn_ = nullptr, *btnShare_ = nullptr, *btnTest_ = nullptr;
    eng::Node *storyDot_ = nullptr, *equipDot_ = nullptr, *levelUpDot_ = nullptr;
    eng::Widget *btnLevelUp_ = nullptr, *btnStarUp_ = nullptr;
    eng::Node* quickBg_ = nullptr;
    eng::Text* quickText_ = nullptr;
    eng::Node *cost1_ = nullptr, *cost2_ = nullptr, *reason_ = nullptr;
    std::array<eng::Text*, 5> cost_{}, have_{};
    eng::Text* reasonText_ = nullptr;
    std::array<eng::Node*, 4> skillNodes_{}, skillCells_{}, slotNodes_{}, slotCells_{};
    std::vector<std::pair<eng::Node*, float>> topRows_;  // the lower panel's rows at their design heights
};

}  // namespace

// Makes the hero page and the hero list share one set of hooks. The factory keeps its own copy of
// the pointer, so the hooks live on between openings.
void registerHeroPanels(PanelFactory& panels, std::shared_ptr<const HeroHooks> hooks) {
    panels.add("heroInfo", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<heroInfo>(ctx, hooks);
    });
    registerHeroListPanel(panels, hooks);
}

}  // namespace zq
