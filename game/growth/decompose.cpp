// decompose: gives heroes back in three modes, chosen by the bottom tabs: dismiss (up to eight low-star
// heroes), reset (up to eight levelled heroes) and rollback (one high-star hero). Opened with {heroMode}
// (dismiss when absent). The faction tabs filter the list; the confirm buttons open the yield preview
// decomposeGet, which sends the request and calls "decompose_refresh" or "rollback_refresh" after it. The
// auto-dismiss box sends its switch at once.

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/config/PriceCfg.h"
#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/GrowthKeys.h"
#include "game/data/DataViews.h"
#include "game/growth/DecomposeRules.h"
#include "game/growth/GrowthFeature.h"
#include "game/growth/GrowthLabels.h"
#include "game/hero/HeroRedDots.h"
#include "game/hero/HeroYields.h"
#include "game/net/api/GameApis.h"
#include "game/popups/HeroPickGrid.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/UserPlus.h"
#include "game/tutorial/GuideLine.h"
#include "game/tutorial/GuideTips.h"
#include "game/ui/HeroCells.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/Tabs.h"

namespace zq {

namespace {

// Tags of the bottom tabs. They differ from the mode numbers that openPreview sends, where 1 is
// dismiss, 2 reset and 3 rollback, so go through modeOfTab and tabOfMode and don't mix the two.
constexpr int kTabReset = 1;
constexpr int kTabDismiss = 2;
constexpr int kTabRollback = 3;
// Action codes for HeroRecruit, sent by switchAutoDecompose to turn automatic dismissal on or off.
constexpr int kActionAutoOn = 8;
constexpr int kActionAutoOff = 9;

// An unknown tab counts as dismiss, the same default that onEnter uses for an unknown heroMode.
// tabOfMode is the inverse and has to change along with it.
HeroMode modeOfTab(int tab) {
    if (tab == kTabReset) return HeroMode::HeroModeReset;
    if (tab == kTabRollback) return HeroMode::HeroModeReturn;
    return HeroMode::HeroModeDecompose;
}

int tabOfMode(HeroMode mode) {
    if (mode == HeroMode::HeroModeReset) return kTabReset;
    if (mode == HeroMode::HeroModeReturn) return kTabRollback;
    return kTabDismiss;
}

Value seqnoList(const std::vector<int64_t>& seqnos) {
    Value out = Value::newTable(0);
    for (int64_t s : seqnos) out.push(Value(s));
    return out;
}

// mode_ decides what is listed and which selection counts: dismiss and reset share the eight
// slots_, rollback has the single chosen_. rebuild loads all_ for the mode, redraw filters it into
// shown_ and draws. Confirming just opens decomposeGet with the chosen seqnos; the refresh hooks
// then drop the selection and load again.
class decompose final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        grid_ = std::make_unique<HeroPickGrid>(ctx(), [this](int number) { onTapCell(number); });
        pnlList_ = bind("pnlList");
        blank_ = bind("pnlBlankTips");
        if (auto* tip = bind<eng::Text>("pnlBlankTips/lblTips")) tip->setString(ctx().lan("无头目可用"));
        if (auto* t = bind<eng::Text>("btnDecompose/lblText")) t->setString(ctx().lan("遣散"));
        title_ = bind<eng::Text>("nodeTop/nodeTitle");
        caption_ = bind<eng::Text>("lblBottomTitle");
        heroNum_ = bind<eng::Text>("lblHeroNum");
        resetCost_ = bind<eng::Text>("blockBg/pnlResetCost/lblResetCost");
        resetPrice_ = bind("blockBg/pnlResetCost");
        backCost_ = bind<eng::Text>("blockBg2/lblBackCost");
        block_ = bind("blockBg");
        block2_ = bind("blockBg2");
        point_ = bind("Point");
        btnReset_ = bind("btnReset");
        btnDecompose_ = bind("btnDecompose");
        btnAuto_ = bind("btnAuto");
        pnlDecompose_ = bind("pnlDecompose");
        ckDecompose_ = bind<eng::CheckBox>("pnlDecompose/ckDecompose");
        backHead_ = placeWidget(ctx().layouts, bind("blockBg2/backHead01"), "headBag01", "pnl01_headBag01");
        for (size_t i = 0; i < kDecomposeSlotCount; ++i) {
            // The name has room for a single digit after the 0, so kDecomposeSlotCount has to stay
            // below ten. Slot indexes start at 0, unlike the grid's cell numbers.
            const std::string name = fmt::format("blockBg/nodeHead0{}", i + 1);
            slotHeads_[i] = placeWidget(ctx().layouts, bind(name), "headBag01", "pnl01_headBag01");
            onTap(name, [this, i] { onTapSlot(i); });
        }
        onTap("btnDecompose", [this] { confirm(HeroMode::HeroModeDecompose); });
        onTap("btnReset", [this] { confirm(HeroMode::HeroModeReset); });
        onTap("blockBg2/btnBack", [this] { confirmRollback(); });
        onTap("btnAuto", [this] { autoFill(); });
        onTap("btnHelp", [this] {
            const int page = mode_ == HeroMode::HeroModeReset    ? 1014
                             : mode_ == HeroMode::HeroModeReturn ? 1024
                                                                 : 1013;
            openHelp(page);
        });
        onTap("chipShop", [this] {
            if (ctx().sound) ctx().sound->playBgm(Value(std::string("33006")), false);
            // The city's function dispatch decides whether the hero shop is open yet.
            if (ctx().notEnough && ctx().notEnough->answers)
                ctx().notEnough->answers->clickFuncTypeButton(num(FuncType::FuncType_HeroShop));
        });
        translateButtonTitles(ctx(), *this, {"btnBack", "chipShop", "btnAuto", "btnReset"});
        if (eng::Node* menu = bind("menuArea")) {
            nameFactionTabs(ctx(), *menu);
            factionTabs_ = &Tabs::extend(*menu);
            factionTabs_->init(
                Tabs::Settings{.onSelect = [this](int tag, const Value&) { selectFaction(tag); },
                               .isCanCancel = true,
                               .sound = ctx().sound});
        }
        if (eng::Node* bottom = bind("btmArea")) {
            modeTabs_ = &Tabs::extend(*bottom);
            // The mode tabs are not cancellable, as the screen needs a mode at all times; without
            // a faction the list is simply unfiltered by a tab.
            modeTabs_->init(Tabs::Settings{.onSelect = [this](int tag, const Value&) { selectMode(tag); },
                                           .isCanCancel = false,
                                           .sound = ctx().sound});
        }
    }

    void onEnter() override {
        const int64_t mode = params().getInt("heroMode", num(HeroMode::HeroModeDecompose));
        // Anything other than reset or rollback opens the dismiss mode, so a wrong parameter still
        // gives a usable screen.
        mode_ = mode == num(HeroMode::HeroModeReset)    ? HeroMode::HeroModeReset
                : mode == num(HeroMode::HeroModeReturn) ? HeroMode::HeroModeReturn
                                                        : HeroMode::HeroModeDecompose;
        if (pnlList_) grid_->create(*pnlList_, 680, 235);
        // Made while on screen, so that a tap after the close reaches nothing.
        if (ckDecompose_)
            ckDecompose_->addEventListener(whileShown([this](eng::CheckBox&, eng::CheckBoxEvent event) {
                switchAutoDecompose(event == eng::CheckBoxEvent::Selected);
            }));
        clearSelections();
        // The tabs are set to match force_ and mode_, then the list is loaded and drawn
        // explicitly, so the first view does not depend on what setTab calls.
        force_ = 0;
        if (factionTabs_) factionTabs_->setTab(0, true);
        if (modeTabs_) modeTabs_->setTab(tabOfMode(mode_), true);
        rebuild();
        redraw();
        drawPoint();
        setHandler(keys::decompose_refresh, [this](const Value&) {
            // The heroes in the slots have been dismissed or reset, so their entries are out of
            // date and must go before the list is loaded again.
            slots_ = {};
            rebuild();
            redraw();
            drawPoint();
            return Value();
        });
        setHandler(keys::rollback_refresh, [this](const Value&) {
            // If that was the last hero who could be rolled back, rebuild finds the list empty and
            // moves the screen to dismiss.
            chosen_.reset();
            rebuild();
            redraw();
            return Value();
        });
        // Comes last because the guide may replace the mode just drawn with reset.
        guideOnEnter();
    }

    void onReturn() override { close(); }

    void onEnd() override {
        const OtherHandler& handlers = ctx().otherHandler;
        if (handlers.has(keys::refreshPointforAll)) handlers.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value(std::string("30001")), true);
    }

private:
    void toast(std::string_view text) {
        // An empty text shows nothing, so the tap rules' answers can be passed on directly,
        // whether or not they have something to say.
        if (ctx().hooks.showToast && !text.empty()) ctx().hooks.showToast(ctx().lan(text), 1);
    }

    void openHelp(int page) {
        if (ctx().panels)
            ctx().panels->open("commonHelp", PanelParams(Value::record({{"mode", Value(page)}})));
    }

    void clearSelections() {
        // Dismiss and reset use the same slots, so they must be emptied at a mode change;
        // otherwise heroes picked for a reset would be offered for dismissal.
        slots_ = {};
        chosen_.reset();
    }

    // Step 1 shows the reset tab; step 2, once it ends, points at the dismiss tab.
    void guideOnEnter() {
        // The guide driver is captured by itself and the step wrapped in whileShown, so a guide
        // that ends after the panel has closed does not start step 2.
        const auto step2 = whileShown([driver = ctx().guideLines] {
            checkGuideLine(driver, {.guideLineId = GUIDE_LINE_TRIGGER_HERO_DECOMPOSE, .lineOrder = 2});
        });
        // When step 1 does not apply, the mode the panel was opened with stays.
        if (!checkGuideLine(ctx().guideLines, {.guideLineId = GUIDE_LINE_TRIGGER_HERO_DECOMPOSE,
                                               .lineOrder = 1,
                                               .guideEndCallback = step2})
                 .valid)
            return;
        mode_ = HeroMode::HeroModeReset;
        if (modeTabs_) modeTabs_->setTab(kTabReset, true);
        clearSelections();
        rebuild();
        redraw();
    }

    // Called for a tap on the bottom tabs. The candidates depend on the mode, so both the
    // selection and the list are renewed, whereas a faction change needs just a redraw.
    void selectMode(int tab) {
        closeGuideTips(ctx().guideLines, ctx().director.getRunningScene());
        checkGuideLine(ctx().guideLines, {.guideLineId = GUIDE_LINE_TRIGGER_HERO_DECOMPOSE, .lineOrder = 3});
        mode_ = modeOfTab(tab);
        clearSelections();
        rebuild();
        redraw();
    }

    void selectFaction(int tag) {
        // The slots are kept, so one batch can hold heroes of several factions, including some
        // that the present filter hides.
        force_ = factionOfTab(tag, 0);
        redraw();
    }

    // The candidates of the mode; an empty rollback list shows its help and falls back to dismiss.
    void rebuild() {
        // The original levels are brought up to date before the candidates are read; the fallback
        // below repeats both steps in the same order for its own mode.
        syncHeroOriLevel(*ctx().rules);
        all_ = getDecomposeCandidates(*ctx().rules, mode_);
        if (mode_ != HeroMode::HeroModeReturn || !all_.empty()) return;
        openHelp(1024);
        if (modeTabs_) modeTabs_->setTab(kTabDismiss, true);
        // Set directly, together with the cleared selection, so the list below is the dismiss list
        // regardless of what setTab does. An empty dismiss list is accepted and shows the blank
        // tip, so the fallback happens once at most.
        mode_ = HeroMode::HeroModeDecompose;
        clearSelections();
        syncHeroOriLevel(*ctx().rules);
        all_ = getDecomposeCandidates(*ctx().rules, mode_);
    }

    bool isSelected(const DecomposeCandidate& c) const {
        // Comparing with an empty chosen_ gives false, so no hero is marked before the first pick.
        if (mode_ == HeroMode::HeroModeReturn) return chosen_ == c.seqno;
        return std::any_of(slots_.begin(), slots_.end(),
                           [&](const std::optional<DecomposeSlot>& s) { return s && s->seqno == c.seqno; });
    }

    // The lock exists in rollback only, and the refusal text doubles as the flag: a hero for whom
    // rollbackLockToast has something to say is drawn locked.
    HeadParams headOf(const DecomposeCandidate& c) const {
        return HeadParams{
            .seqno = c.seqno,
            .numLevel = c.level,
            .isConsiderLevelColor = mode_ != HeroMode::HeroModeReset,
            .isSelected = isSelected(c),
            .isLocked = mode_ == HeroMode::HeroModeReturn && !rollbackLockToast(*ctx().rules, c).empty()};
    }

    // Heads are made as their rows come into view: a long list costs what the view shows.
    void reloadList() {
        // The callback reads shown_ when a row appears, not now, and its numbers start at 1.
        // shown_ must therefore not change without a reload; redraw does the two together.
        grid_->reload(
            shown_.size(), [this](int number) { return headOf(shown_[static_cast<size_t>(number - 1)]); },
            true);
    }

    void redraw() {
        const bool dismiss = mode_ == HeroMode::HeroModeDecompose;
        const bool reset = mode_ == HeroMode::HeroModeReset;
        const bool rollback = mode_ == HeroMode::HeroModeReturn;
        if (btnReset_) btnReset_->setVisible(reset);
        for (eng::Node* n : {btnDecompose_, btnAuto_, pnlDecompose_})
            if (n) n->setVisible(dismiss);
        if (block2_) block2_->setVisible(rollback);
        if (block_) block_->setVisible(!rollback);
        static constexpr const char* kTitles[] = {"头目遣散", "头目重置", "头目回退"};
        static constexpr const char* kCaptions[] = {"选择想要遣散的头目", "选择想要重置的头目",
                                                    "选择想要回退的头目"};
        const int at = dismiss ? 0 : reset ? 1 : 2;
        if (title_) title_->setString(ctx().lan(kTitles[at]));
        if (caption_) caption_->setString(ctx().lan(kCaptions[at]));
        // Filtered before the list is reloaded and before the blank tip is decided, since both use
        // shown_.
        shown_ = filterDecomposeCandidates(all_, force_);
        reloadList();
        drawSlots();
        if (heroNum_)
            heroNum_->setString(fmt::format("{}/{}", getHeroCurNum(*ctx().rules), getHeroMaxNum(ctx().data)));
        // The box follows the switch stored in the player's data and is read again on each redraw
        // in dismiss mode.
        if (dismiss && ckDecompose_) ckDecompose_->setSelected(isOpenAutoDecompose(ctx().data));
        if (rollback) drawRollbackSlot(std::nullopt);
        if (blank_) blank_->setVisible(shown_.empty());
    }

    void drawSlots() {
        for (size_t i = 0; i < kDecomposeSlotCount; ++i) {
            eng::Node* cell = slotHeads_[i];
            if (!cell || !ctx().cells) continue;
            if (slots_[i])
                fillHeroHead(
                    *ctx().cells, cell,
                    HeadParams{
                        .seqno = slots_[i]->seqno, .numLevel = slots_[i]->level, .isTouchEnabled = true});
            else
                fillHeroHead(*ctx().cells, cell, HeadParams{.gid = 0, .isShowLevel = false});
        }
        // The reset price is per hero: at a price of 20, three filled slots show 60 and none show
        // 0. A price missing from the table counts as 0. Dismiss shares these slots but hides the
        // price.
        const int64_t filled = static_cast<int64_t>(decomposeSlotSeqnos(slots_).size());
        const int64_t each = ctx().rules->prices.published().Rset_Hero_Cost.value_or(0);
        if (resetCost_) resetCost_->setString(std::to_string(each * filled));
        if (resetPrice_) resetPrice_->setVisible(mode_ == HeroMode::HeroModeReset);
    }

    // The single rollback slot: the chosen hero and its price, or the empty head and 0.
    void drawRollbackSlot(std::optional<int64_t> seqno) {
        if (backHead_ && ctx().cells) {
            if (seqno) {
                // Searched in all_ rather than shown_, so the level is found even when the faction
                // filter hides the hero. If the hero is no longer a candidate, no level is passed.
                const auto c = std::find_if(all_.begin(), all_.end(),
                                            [&](const DecomposeCandidate& d) { return d.seqno == *seqno; });
                fillHeroHead(
                    *ctx().cells, backHead_,
                    HeadParams{.seqno = *seqno,
                               .numLevel = c != all_.end() ? std::optional(c->level) : std::nullopt});
            } else {
                fillHeroHead(*ctx().cells, backHead_, HeadParams{.gid = 0, .isShowLevel = false});
            }
        }
        const int64_t price = ctx().rules->prices.published().Return_Hero_Cost.value_or(0);
        if (backCost_) backCost_->setString(std::to_string(seqno ? price : 0));
    }

    void drawPoint() {
        if (point_) point_->setVisible(isShowRedPointLvMore15(*ctx().rules));
    }

    void onTapCell(int number) {
        if (number < 1 || static_cast<size_t>(number) > shown_.size()) return;
        const DecomposeCandidate cell = shown_[static_cast<size_t>(number - 1)];
        // Rollback has one place instead of eight, so the tap works on chosen_ and redraws that
        // slot and its price. In both branches the heads are reloaded, because the selection marks
        // may have changed.
        if (mode_ == HeroMode::HeroModeReturn) {
            toast(tapRollbackCandidate(*ctx().rules, chosen_, cell));
            reloadList();
            drawRollbackSlot(chosen_);
            return;
        }
        toast(tapDecomposeCandidate(slots_, cell));
        reloadList();
        drawSlots();
    }

    void onTapSlot(size_t index) {
        // Empty slots ignore the tap. Clearing one leaves the others where they are, and the full
        // redraw updates the marks in the list and the reset price.
        if (mode_ == HeroMode::HeroModeReturn || !slots_[index]) return;
        slots_[index].reset();
        redraw();
    }

    void autoFill() {
        if (mode_ != HeroMode::HeroModeDecompose) return;
        // Works on the filtered list, so the chosen faction limits what is filled in. The last
        // argument says whether the mode has any candidates at all, so that an empty filter can be
        // told from an empty list. A returned text means a toast and no redraw.
        const std::string t = autoFillDecompose(slots_, shown_, !all_.empty());
        if (!t.empty()) return toast(t);
        redraw();
    }

    // Nothing is sent from here: the yield is computed locally for the preview, and the request is
    // left to decomposeGet. Reset passes 2 and dismiss 1, both to the yield calculation and to the
    // preview.
    void confirm(HeroMode mode) {
        const std::vector<int64_t> seqnos = decomposeSlotSeqnos(slots_);
        const bool reset = mode == HeroMode::HeroModeReset;
        if (seqnos.empty()) return toast(reset ? "没有多余头目可以重置" : "没有多余头目可以遣散");
        const GiftList preview = getHeroRecycleBySeqnoTable(*ctx().rules, seqnos, reset ? 2 : 1);
        openPreview(preview, reset ? 2 : 1, seqnos);
    }

    void confirmRollback() {
        // Without a chosen hero the tap is ignored silently, while confirm answers empty slots
        // with a toast.
        if (!chosen_) return;
        openPreview(getHeroReturnBySeqno(*ctx().rules, *chosen_), 3, {*chosen_});
    }

    void openPreview(const GiftList& showList, int mode, const std::vector<int64_t>& seqnos) {
        if (!ctx().panels) return;
        ctx().panels->open("decomposeGet", PanelParams(Value::record({{"showList", giftsToValue(showList)},
                                                                      {"mode", Value(mode)},
                                                                      {"seqnoTable", seqnoList(seqnos)}})));
    }

    // Sends the switch as soon as the box is tapped. On success the box is set from the player's
    // data rather than from the requested value, so it shows what is really stored.
    void switchAutoDecompose(bool on) {
        if (!ctx().apis) return;
        ctx().apis->HeroApi.HeroRecruit(whileShown([this](const RpcRet& ret, const Value&) {
                                            if (ret.retcode != WCODE::OK || !ckDecompose_) return;
                                            ckDecompose_->setSelected(isOpenAutoDecompose(ctx().data));
                                        }),
                                        on ? kActionAutoOn : kActionAutoOff);
    }

    std::unique_ptr<HeroPickGrid> grid_;
    Tabs* factionTabs_ = nullptr;
    Tabs* modeTabs_ = nullptr;
    HeroMode mode_ = HeroMode::HeroModeDecompose;
    int64_t force_ = 0;
    std::vector<DecomposeCandidate> all_, shown_;
    // Shared by dismiss and reset. A slot can be empty between filled ones, so code that needs the
    // chosen heroes takes them from decomposeSlotSeqnos.
    DecomposeSlots slots_{};
    // The one hero picked for rollback, empty when there is none.
    std::optional<int64_t> chosen_;
    eng::Node *pnlList_ = nullptr, *blank_ = nullptr, *block_ = nullptr, *block2_ = nullptr,
              *point_ = nullptr, *btnReset_ = nullptr, *btnDecompose_ = nullptr, *btnAuto_ = nullptr,
              *pnlDecompose_ = nullptr, *backHead_ = nullptr, *resetPrice_ = nullptr;
    eng::Text *title_ = nullptr, *caption_ = nullptr, *heroNum_ = nullptr, *resetCost_ = nullptr,
              *backCost_ = nullptr;
    eng::CheckBox* ckDecompose_ = nullptr;
    eng::Node* slotHeads_[kDecomposeSlotCount] = {};
};

}  // namespace

// Makes the panel available under the name "decompose"; the class itself is not visible outside
// its unnamed namespace.
void registerDecomposePanel(FeatureRegistry& registry) {
    registry.panels.add<decompose>("decompose");
}

}  // namespace zq
