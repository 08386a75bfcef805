// compose: the star-up screen. Lists the owned heroes of three stars and more by faction, lets the player
// pick the hero to raise and its materials, warns before a wasteful star-up and hands the choice to
// heroStarUp; the batch buttons hand the plan to autoComposePop. Hooks while open: "compose_refresh"
// (rebuild from the top) and "compose_starUp" (the result record: the star-up presentation, which ends on
// the result layer and the items popup when something was obtained).
//
// The presentation waits on skeleton events ("hit") and completions; a skeleton lacking the animation or
// the event lets the waiting step run at once, so it always reaches the result layer.

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/config/HeroCfg.h"
#include "game/core/Gift.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/GrowthKeys.h"
#include "game/data/DataViews.h"
#include "game/growth/ComposeRules.h"
#include "game/growth/GrowthFeature.h"
#include "game/growth/GrowthLabels.h"
#include "game/hero/HeroStarUp.h"
#include "game/popups/HeroPickGrid.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroAttribute.h"
#include "game/tutorial/GuideLine.h"
#include "game/ui/AdaptCommon.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/HeroCards.h"
#include "game/ui/HeroCells.h"
#include "game/ui/HeroPics.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/RichTextRuns.h"
#include "game/ui/StarRows.h"
#include "game/ui/widget/Tabs.h"

namespace zq {

namespace {

constexpr int kHelpPage = 1012;
// The result panel's entrance is timed in frames at 30 a second, so 18 frames are 0.6 s and the 36
// frames before the items popup are 1.2 s.
constexpr float kFrame = 1.0f / 30;
constexpr eng::Color3B kWarningRed{255, 0, 0};
// The result banner drops onto its place from this far above; the rows slide in from this far to the left
// and this far past their place before they settle.
constexpr float kBannerDrop = 60;
constexpr float kRowSlide = 640;
constexpr float kRowPast = 20;
// The card's resting scale. popCard overshoots it by a tenth, to 0.726, and comes back;
// resetPresentation and showResult both set it again, so a pop that was cut short leaves no odd
// size behind.
constexpr float kCardScale = 0.66f;

// Finds the skeleton under a holder by the child name "nodeSpine". A null holder, a missing child
// and a child of another type all give nullptr, which the callers take as "nothing to play".
eng::SkeletonNode* spineIn(eng::Node* holder) {
    return holder ? dynamic_cast<eng::SkeletonNode*>(holder->getChildByName("nodeSpine")) : nullptr;
}

// Tells onHit whether waiting makes sense: without a skeleton, without the animation or without a
// "hit" in it, the event would not come and the presentation would stop there.
bool hasHit(eng::SkeletonNode* s, const std::string& animation) {
    const eng::SkeletonAnimation* a = s ? s->getData().findAnimation(animation) : nullptr;
    return a && std::any_of(a->events.begin(), a->events.end(),
                            [](const eng::SkeletonEventData& e) { return e.name == "hit"; });
}

// Data runs one way: rebuild fills all_, redraw filters it by force_ into shown_ and draws the
// list, the main hero, the slots and the batch buttons from shown_, sel_ and plan_. Taps change
// sel_ and then draw again. The star-up presentation is a chain of callbacks (upgradeStar,
// cardEffects, popCard and moveCard, showResult), and generation_ ties them to the record that
// started them.
class compose final : public Panel {
public:
    using Panel::Panel;

    // Looks up the nodes once and keeps plain pointers. A node the layout lacks stays null, so
    // each later use checks first; keep that check when adding one.
    void init() override {
        if (auto* title = bind<eng::Text>("title")) title->setString(ctx().lan("选择想要升星的头目"));
        if (auto* text = bind<eng::Text>("btnCompose/lblText")) text->setString(ctx().lan("升星"));
        translateButtonTitles(ctx(), *this, {"btnAction1", "btnAction2"});
        grid_ = std::make_unique<HeroPickGrid>(ctx(), [this](int number) { onTapCell(number); });
        pnlList_ = bind("pnlList");
        blank_ = bind("pnlBlankTips");
        if (auto* tip = bind<eng::Text>("pnlBlankTips/lblTips")) tip->setString(ctx().lan("无头目可用"));
        centre_ = bind("pnlCenter");
        bigHero_ = bind("imgBigHero");
        upResult_ = bind("pnlUpResult");
        mainHead_ = placeWidget(ctx().layouts, bind("nodeMainHero"), "headBag01", "pnl01_headBag01");
        starNow_ = bind("pnlUpResult/nodeStarNow");
        starNext_ = bind("pnlUpResult/nodeStarNext");
        bgNow_ = bind<eng::ImageView>("pnlUpResult/imgQualityNow");
        bgNext_ = bind<eng::ImageView>("pnlUpResult/imgQualityNext");
        for (int i = 0; i < 2; ++i) {
            slotHolders_[i] = bind(fmt::format("mHead0{}", i + 1));
            slots_[i] = placeWidget(ctx().layouts, slotHolders_[i], "headBag01", "pnl01_headBag01");
            // Slots are numbered from 1 here because sel_.selectedList is keyed by 1 and 2, while
            // slots_ and slotHolders_ are indexed from 0.
            const int slot = i + 1;
            onTap(fmt::format("mHead0{}", i + 1), [this, slot] { onTapSlot(slot); });
        }
        btnAction1_ = bind("btnAction1");
        btnAction2_ = bind("btnAction2");
        result_ = bind("pnlResult_e");
        shade_ = bind("pnlResult_e/shadow_e");
        card_ = bind("pnlResult_e/nodeCard_e");
        smCard_ = placeWidget(ctx().layouts, card_, "summonCard", "pnlSmCard");
        bottom_ = bind("pnlResult_e/pnlResultBottom_e");
        heroStar_ = bind("pnlHeroStar");
        spStar_ = bind("pnlHeroStar/spStar");
        spStar11_ = bind("pnlHeroStar/spStar11");
        for (int i = 0; i < 3; ++i) spCards_[i] = bind(fmt::format("pnlResult_e/spCard{}", i + 1));
        if (card_) {
            // The layout position is read before anything moves the card. The card waits 220 above
            // it, in cardStart_, and moveCard brings it down to cardPlace_.
            cardPlace_ = card_->getPosition();
            cardStart_ = cardPlace_ + eng::Vec2{0, 220};
        }
        light_ = bind("pnlResult_e/pnlLight_e");
        colourBar_ = bind("pnlResult_e/pnlResultBottom_e/imgColorBar_e");
        banner_ = bind("pnlResult_e/pnlResultBottom_e/imgSuccessful_e");
        // Kept for playEntrance, which moves the banner and could not read its resting place from
        // the node during a replay.
        if (banner_) bannerPlace_ = banner_->getPosition();
        // The order matters: kind 01 with a, b, c, then kind 02 with a, b, c. playEntrance works
        // out kind and copy from the index in rowPanels_, so it counts on all six panels being
        // there in this order.
        for (const char* kind : {"01", "02"})
            for (const char* row : {"a", "b", "c"}) {
                const std::string base = fmt::format("pnlResult_e/pnlResultBottom_e/pnl{}_{}", kind, row);
                if (eng::Node* n = bind(base)) rowPanels_.push_back({n, n->getPosition()});
                // Kind 01 shows the highest level and kind 02 the power. The texts may be null;
                // starUpPresentation checks each one.
                rows_.push_back(Row{bind<eng::Text>(base + "/lblLeft"), bind<eng::Text>(base + "/lblRight1"),
                                    bind<eng::Text>(base + "/lblRight2"), std::string(kind) == "01"});
            }
        onTap("nodeMainHero", [this] {
            // Tapping the main hero's head gives up the whole choice, materials included, since
            // they were picked for that hero.
            if (!sel_.main) return;
            sel_.clear();
            redraw(false);
        });
        onTap("btnCompose", [this] { starUp(); });
        onTap("btnAction1", [this] { openPlan(); });
        onTap("btnAction2", [this] { openPlan(); });
        onTap("btnHelp", [this] {
            if (ctx().panels)
                ctx().panels->open("commonHelp", PanelParams(Value::record({{"mode", Value(kHelpPage)}})));
        });
        onTap("pnlResult_e/shadow_e", [this] {
            // The layer can't be dismissed until showResult clears the flag. Shade, card and
            // bottom part lie under pnlResult_e, so hiding result_ hides them too.
            if (isPlayingAnim_) return;
            if (result_) result_->setVisible(false);
        });
        if (eng::Node* menu = bind("menuArea")) {
            nameFactionTabs(ctx(), *menu);
            tabs_ = &Tabs::extend(*menu);
            tabs_->init(Tabs::Settings{.onSelect = [this](int tag, const Value&) { selectFaction(tag); },
                                       .isCanCancel = true,
                                       .sound = ctx().sound});
        }
    }

    // The grid has to be created before the first redraw reloads it, and all_ has to be filled
    // before selectFaction filters it. The explicit selectFaction(0) does that first draw.
    void onEnter() override {
        if (pnlList_) grid_->create(*pnlList_, 680, listHeight());
        isPlayingAnim_ = false;
        rebuild();
        if (tabs_) tabs_->setTab(0, true);
        selectFaction(0);
        setHandler(keys::compose_refresh, [this](const Value&) {
            rebuild();
            redraw(false);
            return Value();
        });
        setHandler(keys::compose_starUp, [this](const Value& record) {
            starUpPresentation(record);
            return Value();
        });
        checkGuideLine(ctx().guideLines, {.guideLineId = GUIDE_LINE_TRIGGER_HERO_COMPOSE, .lineOrder = 1});
    }

    void onReturn() override { close(); }

    // Every way out (the bar's back button, the back key) ends here.
    void onEnd() override {
        // The red points elsewhere are refreshed on the way out, as a star-up may have changed
        // them; has() is asked first because the handler need not be registered.
        const OtherHandler& handlers = ctx().otherHandler;
        if (handlers.has(keys::refreshPointforAll)) handlers.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value(std::string("30001")), true);
    }

private:
    // One line of the result panel: a caption with the value before and after the star-up. isLevel
    // picks the highest level over the power.
    struct Row {
        eng::Text* left = nullptr;
        eng::Text* before = nullptr;
        eng::Text* after = nullptr;
        bool isLevel = false;
    };

    // A view 1280 or more high gives the list 340. Below that the list gives up one unit for each
    // missing one, down to 265: a height of 1240 gives 300, and 1205 or less gives 265.
    float listHeight() const {
        const float shortfall =
            std::max(0.0f, 1280.0f - static_cast<float>(getVisibleSize(ctx().define).height));
        return std::max(265.0f, 340.0f - shortfall);
    }

    // Translates the text itself, so callers pass the untranslated sentence. Without a toast hook
    // nothing is shown.
    void toast(std::string_view text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    // ---- Candidates and redraw ---------------------------------------------------------------------------

    void rebuild() {
        // The choice holds seqnos of heroes that may be gone or changed after a star-up, so it
        // goes together with the old list. Nothing is drawn here; the caller follows with a
        // redraw.
        sel_.clear();
        all_ = getComposeCandidates(*ctx().rules);
    }

    // A faction change drops the choice as well, so the main hero and its materials are not left
    // selected behind a filter that hides them.
    void selectFaction(int tag) {
        force_ = factionOfTab(tag, 0);
        sel_.clear();
        redraw(true);
    }

    HeadParams headOf(const ComposeCandidate& c) const {
        // The main hero and its materials carry the same mark. Selection and lock both depend on
        // sel_, so one tap can change many heads; that is why reloadList builds them all again.
        const bool selected = (sel_.main && sel_.main->seqno == c.seqno) || sel_.isSelected(c.seqno);
        const bool locked = isComposeCellLocked(*ctx().rules, sel_, c);
        return HeadParams{.seqno = c.seqno,
                          .isShowRedPoint = c.state1 == kComposeStateRecommended,
                          .isSelected = selected,
                          .isLocked = locked,
                          .isMaxStar = c.state1 == kComposeStateMaxStar && !locked,
                          .isShowMaxStarBg = !sel_.main};
    }

    // Heads go in the order of shown_, which lets onTapCell turn cell number n back into shown_[n
    // - 1]. Any change to shown_ needs a reload after it.
    void reloadList(bool fromTop) {
        std::vector<HeadParams> heads;
        heads.reserve(shown_.size());
        for (const ComposeCandidate& c : shown_) heads.push_back(headOf(c));
        grid_->reload(std::move(heads), !fromTop);
    }

    // The full redraw. shown_ comes first because the list and the blank tip depend on it. It also
    // hides the result layer through resetPresentation, so code that wants the layer visible has
    // to show it afterwards.
    void redraw(bool fromTop) {
        shown_ = filterComposeCandidates(all_, force_);
        reloadList(fromTop);
        if (blank_) blank_->setVisible(shown_.empty());
        drawMain();
        drawSlots();
        resetPresentation();
        // Worked out again on each full redraw, and openPlan later sends this same plan_, so the
        // popup matches the button that was visible. A plan of neither type hides both buttons.
        plan_ = getAutoComposeData(*ctx().rules);
        if (btnAction1_) btnAction1_->setVisible(plan_.type == kComposePlanOneKey);
        if (btnAction2_) btnAction2_->setVisible(plan_.type == kComposePlanSmart);
    }

    // Without a main hero the middle part is hidden and its old contents are left alone. With one,
    // the preview sets the present star beside the next: a hero of 5 stars shows 5 and 6.
    void drawMain() {
        const bool has = sel_.main.has_value();
        for (eng::Node* n : {centre_, bigHero_, upResult_})
            if (n) n->setVisible(has);
        if (!has) return;
        const ComposeCandidate& m = *sel_.main;
        const auto* row = heroRow(ctx().rules->cfg, ctx().rules->log, m.gid);
        if (ctx().cells && mainHead_) fillHeroHead(*ctx().cells, mainHead_, HeadParams{.seqno = m.seqno});
        if (ctx().cells) {
            if (starNow_) showHeroTierStars(*ctx().cells, starNow_, m.star);
            if (starNext_) showHeroTierStars(*ctx().cells, starNext_, m.star + 1);
        }
        setHeroQualityBgByStar(bgNow_, m.star);
        setHeroQualityBgByStar(bgNext_, m.star + 1);
        drawFigure(row);
    }

    // The battle skeleton of the main hero, made again only when its name changes.
    void drawFigure(const conf::t_kd_cfg_hero_row* row) {
        if (!bigHero_) return;
        // moveCard fades this node to 0, so it is made opaque again before the early return below;
        // otherwise a hero with the same figure would stay invisible after a star-up.
        bigHero_->setOpacity(255);
        const auto* skill = row && ctx().cfg ? ctx().cfg->get_t_kd_cfg_skill_by(row->SkillActive) : nullptr;
        // The figure is told apart by the Comic number of the hero's active skill, with 0 for a
        // missing row, config or skill.
        const int comic = skill ? static_cast<int>(skill->Comic) : 0;
        eng::Node* old = bigHero_->getChildByName("nodeSpine");
        // The tag holds the Comic number the skeleton was made for, so redraws with the same
        // figure keep the running skeleton instead of loading it again.
        if (old && old->getTag() == comic) return;
        // The old figure goes before the exits below: when the new one can't be made, the place is
        // empty rather than showing another hero.
        if (old) old->removeFromParent();
        if (!skill || !ctx().skeletons) return;
        auto spine = createSpineByFormat(*ctx().skeletons, fmt::format("spine:fight.{}:1002:1", skill->Comic),
                                         ctx().log);
        if (!spine) return;
        spine->setName("nodeSpine");
        spine->setTag(comic);
        spine->setPosition({bigHero_->getContentSize().width / 2, 0});
        if (row->Face2 != 0) spine->setScaleX(-1);
        bigHero_->addChild(spine);
    }

    // Slot n is visible when at least n materials are needed, so a need of 1 shows the first slot
    // only. A filled slot shows the chosen hero, an empty one a half transparent head with a plus
    // that hints at what fits.
    void drawSlots() {
        const int64_t need = composeNeedMaterialNum(*ctx().rules, sel_);
        const std::vector<HeroFuseSlot> info =
            sel_.main ? getStarUpMaterialInfo(*ctx().rules, sel_.main->gid) : std::vector<HeroFuseSlot>{};
        for (int i = 0; i < 2; ++i) {
            if (slotHolders_[i]) slotHolders_[i]->setVisible(need >= i + 1);
            if (need < i + 1 || !ctx().cells || !slots_[i]) continue;
            const auto it = sel_.selectedList.find(i + 1);
            if (it != sel_.selectedList.end()) {
                fillHeroHead(*ctx().cells, slots_[i], HeadParams{.seqno = it->second});
                continue;
            }
            HeadParams empty{.gid = 0, .isShowLevel = false, .isShowPlus = true, .numOpactioy = 127};
            if (static_cast<size_t>(i) < info.size()) {
                const HeroFuseSlot& s = info[static_cast<size_t>(i)];
                // A requirement names either one certain hero or just a star and a faction; the
                // placeholder shows whichever it is. When the rules list fewer requirements than
                // slots, the plain plus head remains.
                if (s.heroId != 0) {
                    empty.gid = s.heroId;
                } else {
                    empty.star = s.star;
                    empty.forceType = s.force;
                }
            }
            fillHeroHead(*ctx().cells, slots_[i], empty);
        }
    }

    // ---- Taps --------------------------------------------------------------------------------------------

    void onTapCell(int number) {
        // Cell numbers start at 1. The upper check also covers a tap that arrives for a list
        // longer than the present one.
        if (number < 1 || static_cast<size_t>(number) > shown_.size()) return;
        const ComposeCandidate cell = shown_[static_cast<size_t>(number - 1)];
        const ComposeTapResult r = tapComposeCandidate(*ctx().rules, sel_, cell);
        if (!r.toast.empty()) toast(r.toast);
        // The rules decide how much a tap changes. Without r.redraw only the heads' marks and the
        // material slots are drawn again; the figure, the star preview and the batch plan stay as
        // they are.
        if (r.redraw) return redraw(false);
        reloadList(false);
        drawSlots();
    }

    void onTapSlot(int slot) {
        // erase gives 0 for an empty slot, so tapping one does nothing. Emptying slot 1 leaves
        // slot 2 where it is, because the slots are keys of a map and do not close up.
        if (!sel_.selectedList.erase(slot)) return;
        redraw(false);
    }

    // Serves both batch buttons. The plan's type travels with the rows, so the popup can tell the
    // one-key plan from the smart one.
    void openPlan() {
        if (!ctx().panels) return;
        Value rows = Value::newTable(0);
        for (const ComposeRow& r : plan_.rows) {
            Value maj = Value::newTable(0), min = Value::newTable(0);
            for (int64_t s : r.maj_uuid) maj.push(Value(s));
            for (int64_t s : r.min_uuid) min.push(Value(s));
            rows.push(Value::record({{"uuid", Value(r.uuid)}, {"maj_uuid", maj}, {"min_uuid", min}}));
        }
        ctx().panels->open(
            "autoComposePop",
            PanelParams(Value::record({{"autoType", Value(plan_.type)}, {"costHeroList", rows}})));
    }

    // Asks up to two questions before opening heroStarUp: first whether a higher copy is already
    // owned, then whether legendary materials may be used. Each question gets the next step as its
    // callback, so refusing either one ends the chain, and with no warning the panel opens at
    // once.
    void starUp() {
        const ComposeStarUpCheck check = checkComposeStarUp(*ctx().rules, sel_);
        if (!check.toast.empty()) return toast(check.toast);
        // sel_.main is read without a check, so checkComposeStarUp has to answer with a toast
        // whenever no main hero is chosen.
        const int64_t seqno = sel_.main->seqno;
        // The seqno and material lists are captured by value: the dialogs answer later, when sel_
        // may already be different.
        auto open = [this, seqno, m1 = check.material1, m2 = check.material2] {
            if (!ctx().panels) return;
            Value a = Value::newTable(0), b = Value::newTable(0);
            for (int64_t s : m1) a.push(Value(s));
            for (int64_t s : m2) b.push(Value(s));
            ctx().panels->open(
                "heroStarUp",
                PanelParams(Value::record({{"seqno", Value(seqno)}, {"material1", a}, {"material2", b}})));
        };
        auto legendary = [this, open, names = check.legendaryNames] {
            if (names.empty()) return open();
            ask("进阶材料中含有传奇级头目{1}是否继续？", names, open);
        };
        if (check.higherCopyName)
            return ask("您已拥有更高品阶的头目{1}，是否继续进阶？", *check.higherCopyName, legendary);
        legendary();
    }

    // A confirm dialog whose sentence names the heroes in red; cancel does nothing.
    void ask(std::string_view sentence, const std::string& names, std::function<void()> then) {
        if (ctx().dialogs) {
            ctx().dialogs->showConfirmTips(ConfirmTipsOptions{
                .strTitle = ctx().lan("提示"),
                .confirmCallback = std::function<void()>(whileShown(std::move(then))),
                .isRithTextFormat = true,
                .richTextFormatData = getRichTextFormatDataByParams(
                    RichTextFormatParams{.strContent = ctx().lan(sentence),
                                         .replaceData = {RichReplace{.text = names, .color = kWarningRed}}},
                    ctx().log)});
            return;
        }
        // The sentence holds its placeholder as {1}, which counts from 0 in fmt, so an empty
        // argument 0 goes in front of the names. The translated text is known only at run time,
        // hence fmt::runtime.
        std::string text = fmt::format(fmt::runtime(ctx().lan(sentence)), "", names);
        // With neither dialogs nor a confirm hook there is no one to ask, and the star-up goes on
        // as if confirmed.
        if (!ctx().hooks.showConfirmTips) return then();
        ctx().hooks.showConfirmTips(ConfirmTipsParams{.strTitle = ctx().lan("提示"),
                                                      .strContent = std::move(text),
                                                      .strConfirm = {},
                                                      .strCancel = {},
                                                      .confirmCallback = whileShown(std::move(then)),
                                                      .cancelCallback = {}});
    }

    // ---- Presentation ------------------------------------------------------------------------------------

    void resetPresentation() {
        // Part of each full redraw too: it hides the presentation and puts the card back at its
        // start, ready for the next star-up.
        if (result_) result_->setVisible(false);
        if (heroStar_) heroStar_->setVisible(false);
        for (eng::Node* s : spCards_)
            if (s) s->setVisible(false);
        if (card_) {
            card_->setPosition(cardStart_);
            card_->setScale(kCardScale);
        }
    }

    void starUpPresentation(const Value& record) {
        // Kept beyond this call, because showResult reads the drops and extra gifts from it once
        // the entrance is over.
        record_ = record;
        isPlayingAnim_ = true;
        // Makes the callbacks of an earlier run stale. Each waiting step captures the number and
        // does nothing when it no longer matches, so two records in quick succession do not mix
        // their steps.
        ++generation_;
        if (card_) card_->stopAllActions();
        if (bigHero_) bigHero_->stopAllActions();
        for (eng::Node* n : {result_, shade_})
            if (n) n->setVisible(true);
        for (eng::Node* n : {card_, bottom_, centre_})
            if (n) n->setVisible(false);
        // A refresh may already have cleared the choice; the record's own seqno then names the
        // hero.
        const int64_t seqno = sel_.main ? sel_.main->seqno : record.getInt("seqno");
        const auto hero = findHero(ctx().data, seqno);
        const int64_t gid = hero ? hero->gid() : 0;
        if (ctx().cells && smCard_) fillSummonCard(*ctx().cells, smCard_, SummonCardParams{.seqno = seqno});
        if (smCard_) {
            if (eng::Node* f = smCard_->findChildByName("pnlFront")) f->setVisible(true);
            if (eng::Node* b = smCard_->findChildByName("pnlBack")) b->setVisible(false);
        }
        // The old side comes from the record and the new side from the live data, so the hero's
        // data has to be updated before this hook is called.
        const auto* lastRow = heroRow(ctx().rules->cfg, ctx().rules->log, record.getInt("lastGid"));
        const auto* nowRow = heroRow(ctx().rules->cfg, ctx().rules->log, gid);
        const int64_t power =
            getHeroPower(
                *ctx().rules,
                PnlInfoParams{.seqno = seqno, .gid = {}, .numLevel = {}, .isMore = false, .equipTable = {}})
                .value_or(0);
        // The three panels of a kind get the same texts, as the fainter ones are copies trailing
        // the full row.
        for (const Row& r : rows_) {
            if (r.left) r.left->setString(ctx().lan(r.isLevel ? "最高等级" : "战斗力"));
            if (r.before)
                r.before->setString(r.isLevel ? fmt::format("Lv.{}", lastRow ? lastRow->MaxLev : 0)
                                              : std::to_string(record.getInt("lastPower")));
            if (r.after)
                r.after->setString(r.isLevel ? fmt::format("Lv.{}", nowRow ? nowRow->MaxLev : 0)
                                             : std::to_string(power));
        }
        const int64_t star = nowRow ? nowRow->Star : 0;
        // star is the star already reached, so the show starts one lower: for a hero raised to 6
        // it shows the idle of 5, plays the upgrade from 5 and ends on the idle of 6.
        showStar(star - 1);
        const uint64_t gen = generation_;
        after(0, [this, gen, star] {
            if (gen == generation_) upgradeStar(star);
        });
    }

    void showStar(int64_t star) {
        if (upResult_) upResult_->setVisible(false);
        if (heroStar_) heroStar_->setVisible(true);
        play(spStar_, composeStarIdleAnim(star), false);
        const auto extra = composeStarExtraIdleAnim(star);
        // The second star skeleton is used just for stars that have an extra animation, and is
        // hidden otherwise so that nothing remains from another star.
        if (spStar11_) spStar11_->setVisible(extra.has_value());
        if (extra) play(spStar11_, *extra, false);
    }

    // Plays an animation on a holder's skeleton; false when there is none to play.
    bool play(eng::Node* holder, const std::string& animation, bool loop) {
        eng::SkeletonNode* s = spineIn(holder);
        // The holder is shown even when there turns out to be nothing to play.
        if (holder) holder->setVisible(true);
        if (!s || !s->hasAnimation(animation)) return false;
        s->setAnimation(0, animation, loop);
        return true;
    }

    // Runs `then` on the skeleton's "hit" in `animation`, or at once when it has none.
    void onHit(eng::Node* holder, const std::string& animation, std::function<void()> then) {
        eng::SkeletonNode* s = spineIn(holder);
        if (!hasHit(s, animation)) return then();
        const uint64_t gen = generation_;
        s->setEventListener(
            whileShown([this, gen, then](eng::SkeletonNode& node, const eng::SkeletonEvent& e) {
                // The animation may carry other events, and a listener left from an earlier run
                // may still fire; neither may move the presentation on.
                if (gen != generation_ || !e.data || e.data->name != "hit") return;
                node.setEventListener(nullptr);
                then();
            }));
    }

    // Runs `then` when the skeleton completes `animation`, or at once when it cannot play it.
    void onComplete(eng::Node* holder, const std::string& animation, std::function<void()> then) {
        eng::SkeletonNode* s = spineIn(holder);
        if (!s || !s->hasAnimation(animation)) return then();
        const uint64_t gen = generation_;
        s->setCompleteListener(
            whileShown([this, gen, animation, then](eng::SkeletonNode& node, int, const std::string& done) {
                // The listener hears the end of whatever the skeleton plays, so the name is
                // compared: another animation's end must not count as this one's.
                if (gen != generation_ || done != animation) return;
                node.setCompleteListener(nullptr);
                then();
            }));
    }

    // The main upgrade is looked up by the old star and the extra one by the new star: going from
    // 5 to 6 asks composeStarUpgradeAnim for 5 and composeStarExtraUpgradeAnim for 6.
    void upgradeStar(int64_t star) {
        const std::string up = composeStarUpgradeAnim(star - 1);
        const auto extra = composeStarExtraUpgradeAnim(star);
        if (spStar11_) spStar11_->setVisible(extra.has_value());
        if (extra) play(spStar11_, *extra, false);
        const bool playing = play(spStar_, up, false);
        // The card steps hang on the star's "hit"; the star's own end comes after, so both are set first.
        if (playing) onComplete(spStar_, up, [this, star] { showStar(star); });
        onHit(spStar_, up, [this] { cardEffects(); });
        // Without an upgrade animation no completion will come, so the new star's idle is shown
        // directly.
        if (!playing) showStar(star);
    }

    // Three effects start together, but just the first one drives the card: its "hit" pops the
    // card and its end moves it. If it can't play, both steps run at once; the pop changes the
    // scale and the move the position, so they can overlap.
    void cardEffects() {
        const char* names[3] = {"1", "2", "1"};
        for (int i = 0; i < 3; ++i) play(spCards_[i], names[i], false);
        onComplete(spCards_[0], "1", [this] { moveCard(); });
        onHit(spCards_[0], "1", [this] { popCard(); });
    }

    void popCard() {
        if (!card_) return;
        card_->setVisible(true);
        card_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1332f, kCardScale * 1.1f),
                                               eng::ScaleTo::create(0.0333f, kCardScale)));
    }

    void moveCard() {
        if (!card_) return showResult();
        // The card may not have been popped yet, so it is made visible here as well.
        card_->setVisible(true);
        if (bigHero_) bigHero_->runAction(eng::FadeTo::create(0.3f, 0));
        const uint64_t gen = generation_;
        card_->runAction(eng::Sequence::create(eng::MoveTo::create(0.3f, cardPlace_),
                                               eng::CallFunc::create(whileShown([this, gen] {
                                                   if (gen == generation_) showResult();
                                               }))));
    }

    void showResult() {
        // The star-up used up heroes and raised one, so the list is built anew. The redraw hides
        // the result layer and resets the card, which is why both are set again below, after it.
        rebuild();
        redraw(true);
        for (eng::Node* n : {result_, shade_, card_, bottom_})
            if (n) n->setVisible(true);
        if (card_) {
            card_->setPosition(cardPlace_);
            card_->setScale(kCardScale);
        }
        isPlayingAnim_ = false;
        playEntrance();
        const uint64_t gen = generation_;
        // The items follow the last row's entrance.
        after(36 * kFrame, [this, gen] {
            // A star-up begun during these 1.2 s cancels this popup, since record_ by then belongs
            // to the newer one. The full power row starts at frame 27 and settles at 27 + 5 + 2 +
            // 2 = 36, just as the popup comes.
            if (gen != generation_ || !ctx().panels) return;
            std::vector<Gift> extra;
            const Value gifts = record_.getTable("extGifts");
            for (int64_t i = 1; i <= gifts.len(); ++i) extra.push_back(Gift::fromValue(gifts.get(i)));
            auto* panels = ctx().panels;
            showCommenGetByInfoDrop(
                [panels](std::string_view name, PanelParams p) { panels->open(name, std::move(p)); },
                record_.get("drops"), 5, extra);
        });
    }

    // The result panel's parts arrive one after another: the colour bar at once, the banner, the light,
    // then the level rows and the power rows, the full row first and its fainter copies a frame apart.
    void playEntrance() {
        // Each part first stops its running actions and is set to its starting state, so the
        // entrance can be replayed even when the last one was interrupted.
        auto frames = [](float n) { return n * kFrame; };
        if (light_) {
            light_->stopAllActions();
            light_->setVisible(false);
            light_->setOpacity(0);
            light_->runAction(eng::Sequence::create(
                {eng::Delay::create(frames(18)), eng::Show::create(), eng::FadeTo::create(frames(4), 255)}));
        }
        if (colourBar_) {
            colourBar_->stopAllActions();
            colourBar_->setScaleX(0);
            colourBar_->setScaleY(0.77f);
            colourBar_->runAction(eng::Sequence::create(
                {eng::ScaleTo::create(frames(5), 1.1f, 1), eng::ScaleTo::create(frames(3), 1, 1)}));
        }
        // The banner waits 13 frames, falls in 3 from triple size to a little under its size and 6
        // below its place, and settles in 2 more. That ends at frame 18, when the light begins to
        // appear.
        if (banner_) {
            banner_->stopAllActions();
            banner_->setScale(3);
            banner_->setOpacity(0);
            banner_->setPosition(bannerPlace_ + eng::Vec2{0, kBannerDrop});
            banner_->runAction(eng::Sequence::create(
                {eng::Delay::create(frames(13)),
                 eng::Spawn::create({eng::FadeTo::create(frames(3), 255),
                                     eng::ScaleTo::create(frames(3), 0.7f),
                                     eng::MoveTo::create(frames(3), bannerPlace_ - eng::Vec2{0, 6})}),
                 eng::Spawn::create(
                     {eng::ScaleTo::create(frames(2), 1), eng::MoveTo::create(frames(2), bannerPlace_)})}));
        }
        // rowPanels_ runs pnl01_a, _b, _c, pnl02_a, _b, _c; the full row _c comes first.
        for (size_t i = 0; i < rowPanels_.size(); ++i) {
            auto [node, place] = rowPanels_[i];
            // For example, index 2 (pnl01_c) is kind 0, copy 0 and starts at frame 23; index 3
            // (pnl02_a) is kind 1, copy 2 and starts at 27 + 2 = 29.
            const size_t kind = i / 3, copy = 2 - i % 3;  // copy 0: the full row _c
            const float start = static_cast<float>(kind == 0 ? 23 : 27) + static_cast<float>(copy);
            node->stopAllActions();
            // Without cascading, the fainter opacity would apply to the panel alone and leave its
            // labels at full strength.
            node->setCascadeOpacityEnabled(true);
            node->setOpacity(copy == 0 ? 255 : copy == 1 ? 128 : 64);
            node->setVisible(false);
            node->setPosition(place - eng::Vec2{kRowSlide, 0});
            std::vector<eng::FiniteTimeActionPtr> steps = {
                eng::Delay::create(frames(start)), eng::Show::create(),
                eng::MoveTo::create(frames(5), place + eng::Vec2{kRowPast, 0})};
            // The full row and the first copy rest two frames past their place, the last copy does
            // not. The level rows therefore settle at frames 32 (_c), 33 (_b) and 32 (_a).
            if (copy < 2) steps.push_back(eng::Delay::create(frames(2)));
            steps.push_back(eng::MoveTo::create(frames(2), place));
            node->runAction(eng::Sequence::create(std::move(steps)));
        }
    }

    std::unique_ptr<HeroPickGrid> grid_;
    Tabs* tabs_ = nullptr;
    eng::Node *light_ = nullptr, *colourBar_ = nullptr, *banner_ = nullptr;
    eng::Vec2 bannerPlace_{};
    std::vector<std::pair<eng::Node*, eng::Vec2>> rowPanels_;
    std::vector<ComposeCandidate> all_, shown_;
    ComposeSelection sel_;
    ComposePlan plan_;
    int64_t force_ = 0;
    // True from the arrival of a star-up record until showResult; while it is set, a tap on the
    // shade is ignored.
    bool isPlayingAnim_ = false;
    uint64_t generation_ = 0;
    Value record_;
    eng::Node *pnlList_ = nullptr, *blank_ = nullptr, *centre_ = nullptr, *bigHero_ = nullptr,
              *upResult_ = nullptr, *mainHead_ = nullptr, *starNow_ = nullptr, *starNext_ = nullptr;
    eng::ImageView *bgNow_ = nullptr, *bgNext_ = nullptr;
    // The holders are the tappable places that get shown or hidden; slots_ are the head widgets
    // placed inside them.
    eng::Node* slotHolders_[2] = {};
    eng::Node* slots_[2] = {};
    eng::Node *btnAction1_ = nullptr, *btnAction2_ = nullptr;
    eng::Node *result_ = nullptr, *shade_ = nullptr, *card_ = nullptr, *smCard_ = nullptr, *bottom_ = nullptr,
              *heroStar_ = nullptr, *spStar_ = nullptr, *spStar11_ = nullptr;
    eng::Node* spCards_[3] = {};
    eng::Vec2 cardPlace_{}, cardStart_{};
    std::vector<Row> rows_;
};

}  // namespace

// The panel class is private to its unnamed namespace; other code reaches it through the registry
// by the name "compose".
void registerComposePanel(FeatureRegistry& registry) {
    registry.panels.add<compose>("compose");
}

}  // namespace zq
