// campBuild: one faction's district, opened with {ForceType} (1 when absent): four faction tabs and the
// pages fetters (1), tech (2) and boss (3). Pages 2 and 3 are function-locked per faction: a locked page
// tab shows the unlock tip and the page stays; a faction change while the page is locked for the new
// faction shows the tip and turns to page 1. A faction without fetter rows, trees or boss row shows that
// page empty (logged).
//
// Hooks while shown: "campBuild_refreshBossFight"(reply) writes the fight counts of a boss fight and
// redraws the button (without a reply it runs the open-day check), only while page 3 is current;
// "campBuild_refreshFetterUI"() redraws the fetter page in place. The boss query's reply for a faction no
// longer shown only writes the counts. Closing runs "refreshPointforAll" and switches the music to
// "30001".

#include <fmt/format.h>
#include <array>

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/city/CampHub.h"
#include "game/city/CampRules.h"
#include "game/city/FuncDispatch.h"
#include "game/config/BossCfg.h"
#include "game/config/TechCfg.h"
#include "game/core/keys/CityKeys.h"
#include "game/net/api/GameApis.h"
#include "game/net/push/PushState.h"
#include "game/rules/FuncUnlock.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroAttribute.h"
#include "game/rules/HeroCounts.h"
#include "game/tutorial/GuideLines.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/Tabs.h"

namespace zq {

namespace {

// Draws one faction's district by turning the current tab, faction and page into three node trees
// filled from config, rules and push data. A faction tap runs selectForce and a page tap
// selectPage; both check the function lock before showPage, which makes one page visible and runs
// its drawing method. The drawing methods read force_ afresh, so a faction change has to update
// tab_ and force_ before anything is drawn. Fetter and tech rows are built once and reused for the
// other factions, while the boss figure and rewards are rebuilt on each drawing. Boss replies can
// arrive after a faction change, so their counts are stored by faction before the button is
// touched.
constexpr float kFetterRowHeight = 450;
// The gap lies between rows only, so n rows take n * 460 - 10 in height; drawFetters relies on
// this when it sizes the scroll area.
constexpr float kFetterRowGap = 10;
constexpr float kTechRowHeight = 285;
// Text colours for a fetter tier that is reached and one that is not; drawFetterRow gives the
// tier's label and its effect text the same one.
constexpr eng::Color4B kTierOn{89, 220, 110, 255};
constexpr eng::Color4B kTierOff{159, 148, 166, 255};
// The boss figure is added under this name so that drawBoss and onExit can find and remove it
// without keeping a pointer.
constexpr std::string_view kBossAnimName = "bossAnim";

class campBuild final : public Panel {
public:
    // The hooks are shared with the factory that built the panel. Several of their getters are
    // tested for null before use, as a service may be absent.
    campBuild(PanelContext& ctx, std::shared_ptr<const CampHubHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    // Binds the layout's nodes and wires the taps once. Nothing is drawn here, because the faction
    // is not known until onEnter reads the parameters.
    void init() override {
        lblTitle_ = bind<eng::Text>("lblTitle");
        imgBanner_ = bind<eng::ImageView>("imgBanner");
        btnHelp_ = bind<eng::Widget>("btnHelp");
        btnAidSet_ = bind<eng::Widget>("btnAidSet");
        // Page numbers run from 1 to 3 while the array starts at 0, so page p always sits at
        // pages_[p - 1].
        for (int p = 1; p <= 3; ++p) pages_[p - 1] = bind("pnlPage" + std::to_string(p));
        lblActivated_ = bind<eng::Text>("lblActivated");
        svFetters_ = bind<eng::ScrollView>("svFetters");
        svTech_ = bind<eng::ScrollView>("svTech");
        nodeBoss_ = bind("nodeBoss");
        lblBossName_ = bind<eng::Text>("lblBossName");
        lblBossInfo_ = bind<eng::Text>("lblBossInfo");
        lblOpenDays_ = bind<eng::Text>("lblOpenDays");
        pnlReward_ = bind("pnlReward");
        btnFight_ = bind<eng::Widget>("btnFight");
        lblFight_ = bind<eng::Text>("lblFight");
        pnlPageTabs_ = bind("pnlPageTabs");
        pnlForceTabs_ = bind("pnlForceTabs");
        onTap("btnBack", [this] { closeCamp(); });
        onTap(btnHelp_, [this] {
            if (ctx().panels)
                ctx().panels->open("commonHelp",
                                   PanelParams(Value::record({{"mode", Value(int64_t{1025})}})));
        });
        // The offer is asked for at the moment of the tap, not kept from onStart, so a tap with no
        // offer does nothing.
        onTap(btnAidSet_, [this] {
            if (const CampLendingOffer* offer = hooks_->lending()) offer->openLending();
        });
        onTap(btnFight_, [this] { tapFight(); });
        if (pnlForceTabs_)
            Tabs::extend(*pnlForceTabs_)
                .init(Tabs::Settings{.onSelect = [this](int tag, const Value&) { selectForce(tag); },
                                     .sound = ctx().sound});
        if (pnlPageTabs_)
            Tabs::extend(*pnlPageTabs_)
                .init(Tabs::Settings{.onSelect = [this](int tag, const Value&) { selectPage(tag); },
                                     .sound = ctx().sound});
    }

    // Resets the panel's state for this opening, then lets the faction tab start the first
    // drawing.
    void onEnter() override {
        const int64_t force = params().getInt("ForceType", 1);
        // The parameter is turned into a tab first and force_ is read back from that tab's faction
        // row, so the two agree from the start.
        tab_ = campTabOfForce(force);
        force_ = campFactionOfTab(tab_).force;
        page_ = 1;
        setHandler(keys::campBuild_refreshBossFight, [this](const Value& msg) {
            if (page_ == 3) refreshBossFight(msg);
            return Value();
        });
        // Unlike the boss hook this one has no page check: the fetter page is redrawn even while
        // hidden, and passing false keeps its scroll position as long as the row count is
        // unchanged.
        setHandler(keys::campBuild_refreshFetterUI, [this](const Value&) {
            drawFetters(false);
            return Value();
        });
        // Nothing else in onEnter draws a page, so the first drawing depends on this call reaching
        // selectForce through the tabs' onSelect. page_ and force_ must therefore be set before
        // it.
        if (pnlForceTabs_) Tabs::extend(*pnlForceTabs_).setTab(static_cast<int>(tab_));
        if (hooks_->guideLines() && hooks_->rules())
            hooks_->guideLines()->checkGuideLine(*hooks_->rules(), GUIDE_LINE_TRIGGER_CAMP, 4);
    }

    // The lending button is hidden both when there is no offer and when the offer is not open.
    void onStart() override {
        const CampLendingOffer* offer = hooks_->lending();
        btnAidSet_->setVisible(offer && offer->lendingOpen());
    }

    // The back key takes the same way out as btnBack, so the red dots and the music are handled in
    // both cases.
    void onReturn() override { closeCamp(); }

    // Takes the boss figure down when the panel leaves; drawBoss builds a new one the next time
    // page 3 is shown.
    void onExit() override {
        if (nodeBoss_) nodeBoss_->removeChildByName(kBossAnimName);
    }

private:
    // ---- Tabs ------------------------------------------------------------------------------------------

    bool unlocked(FuncType f) const {
        // The dispatcher's answer wins when there is one; without it the rules are asked directly.
        // With neither, the function counts as locked.
        if (hooks_->funcs()) return hooks_->funcs()->isUnlock_FuncType(num(f));
        return hooks_->rules() && isUnlock_FuncType(*hooks_->rules(), f);
    }
    // The function that guards a page for the faction of tab_, or nullopt for a page without a
    // lock. Page 1 has none, which is why it can serve as the fallback in selectForce.
    std::optional<FuncType> pageLock(int64_t page) const {
        const CampFaction& f = campFactionOfTab(tab_);
        if (page == 2) return f.techLock;
        if (page == 3) return f.bossLock;
        return std::nullopt;
    }
    void showUnlockTip(FuncType f) const {
        if (hooks_->funcs()) hooks_->funcs()->showFuncTypeUnlockTips(num(f));
    }

    // Switches faction and redraws the current page, or page 1 when the current one is locked
    // there. The order matters: pageLock reads tab_ and the drawing methods read force_, so both
    // change first.
    void selectForce(int tag) {
        tab_ = std::clamp<int64_t>(tag, 1, 4);
        force_ = campFactionOfTab(tab_).force;
        const std::string name(ForceTypeNameTable(static_cast<ForceType>(force_)));
        lblTitle_->setString(ctx().lan(name) + ctx().lan("街区"));
        imgBanner_->loadTexture(campBannerPic(tab_));
        if (const auto lock = pageLock(page_); lock && !unlocked(*lock)) {
            showUnlockTip(*lock);
            page_ = 1;
        }
        // Runs even when the page number stays the same, since the page's content belongs to the
        // faction.
        showPage(page_);
    }

    // Handles a tap on a page tab. page_ is still the old page while the lock is checked and only
    // showPage changes it, so a refused tap has the old value to return to.
    void selectPage(int tag) {
        hooks_->closeGuideTips();
        if (const auto lock = pageLock(tag); lock && !unlocked(*lock)) {
            showUnlockTip(*lock);
            // The tap may already have moved the tab strip's own selection, so the strip and its
            // faces are set back to the page still shown.
            setPageFaces(page_);
            return;
        }
        showPage(tag);
    }

    // Makes one page current and draws it. page_ is set before setPageFaces because refreshTabDots
    // compares against it to choose the face that carries a dot. Callers have checked the lock
    // already; this method does not.
    void showPage(int64_t page) {
        page_ = page;
        setPageFaces(page);
        for (int64_t p = 1; p <= 3; ++p)
            if (pages_[p - 1]) pages_[p - 1]->setVisible(p == page);
        btnHelp_->setVisible(page == 1);
        if (page == 1) drawFetters(true);
        if (page == 2) drawTech();
        if (page == 3) {
            // Counts already held for the faction are drawn at once without a request; only a
            // faction with no entry goes through checkBoss. The push state is const here, hence
            // count and at instead of operator[], which would insert an entry.
            const PushState* push = hooks_->push();
            if (push && push->DATA_BOSS.count(force_))
                drawFightButton(&push->DATA_BOSS.at(force_));
            else
                checkBoss();
            drawBoss();
        }
    }

    // Brings the tab strip in line with the given page: its selection, the on and off pictures,
    // and the dots.
    void setPageFaces(int64_t page) {
        if (!pnlPageTabs_) return;
        // selectPage itself ends up here, so this call must not come back through onSelect, or the
        // two would call each other without end. The extra argument is what sets it apart from the
        // setTab in onEnter.
        Tabs::extend(*pnlPageTabs_).setTab(static_cast<int>(page), true);
        for (int64_t p = 1; p <= 3; ++p) {
            const std::string n = std::to_string(p);
            if (eng::Node* on = pnlPageTabs_->findChildByName("on" + n)) on->setVisible(p == page);
            if (eng::Node* off = pnlPageTabs_->findChildByName("off" + n)) off->setVisible(p != page);
        }
        refreshTabDots();
    }

    // Each tab has an on face and an off face, each with its own dot, and only the dot of the
    // visible face may show. With page_ at 3 and both conditions true, the dots on "on3" and
    // "off1" appear while those on "off3" and "on1" are hidden.
    void refreshTabDots() {
        if (!pnlPageTabs_) return;
        auto dot = [this](int64_t p, bool shown) {
            const std::string n = std::to_string(p);
            for (const char* face : {"on", "off"}) {
                eng::Node* f = pnlPageTabs_->findChildByName(face + n);
                eng::Node* d = f ? f->findChildByName("imgRedPoint") : nullptr;
                if (d) d->setVisible(shown && ((std::string_view(face) == "on") == (page_ == p)));
            }
        };
        dot(1, hooks_->campRed(force_));
        // The tech page has no dot condition, so its dots are switched off explicitly.
        dot(2, false);
        dot(3, hooks_->campBossRed(force_));
    }

    // ---- Fetters ---------------------------------------------------------------------------------------

    void drawFetters(bool full) {
        // With full set, lays the rows out again and returns to the top; otherwise it refills the
        // rows in place. Returns without drawing when the rules or the scroll view are missing.
        if (!hooks_->rules() || !svFetters_) return;
        const std::vector<FetterRow> rows = fetterRows(*hooks_->rules(), hooks_->chat(), force_);
        if (rows.empty()) ctx().log.info(fmt::format("campBuild: faction {} has no fetter rows", force_));
        eng::Node* inner = svFetters_->getInnerContainer();
        // A changed row count forces a new layout even on an in-place redraw. Pooled rows are
        // hidden first, so a faction with fewer rows does not show leftovers of the previous one.
        if (full || rows.size() != shownFetters_) {
            for (auto& r : fetterNodes_) r->setVisible(false);
            const float viewH = svFetters_->getContentSize().height;
            // Never smaller than the view, so a short list still starts at the top edge. Three
            // rows need 3 * 460 - 10 = 1370; in a view of 1000 the content is 1370, in one of 1500
            // it stays 1500.
            const float content = std::max(
                viewH, static_cast<float>(rows.size()) * (kFetterRowHeight + kFetterRowGap) - kFetterRowGap);
            svFetters_->setInnerContainerSize({svFetters_->getContentSize().width, content});
            for (size_t i = 0; i < rows.size(); ++i) {
                eng::Node* row = fetterNode(i, *inner);
                if (!row) return;
                // Rows are anchored at their centre and y grows upwards, so positions are counted
                // down from the content's top. With a content of 1370 the three centres are at
                // 1145, 685 and 225, and the last row ends exactly at 0.
                row->setPosition({svFetters_->getContentSize().width / 2,
                                  content - kFetterRowHeight / 2 -
                                      static_cast<float>(i) * (kFetterRowHeight + kFetterRowGap)});
                row->setVisible(true);
            }
            shownFetters_ = rows.size();
            if (full) svFetters_->jumpToTop();
        }
        // The second bound keeps the loop inside the pool, whatever the row count says.
        for (size_t i = 0; i < rows.size() && i < fetterNodes_.size(); ++i)
            drawFetterRow(*fetterNodes_[i], rows[i]);
        lblActivated_->setString(fetterActivatedText(ctx().text, rows));
        refreshTabDots();
    }

    // Returns row i of the pool, building rows until it exists. Rows are never removed from the
    // pool, so a row's index stays valid for its taps. Null means the layout could not be loaded
    // or lacks its panel node.
    eng::Node* fetterNode(size_t i, eng::Node& parent) {
        while (fetterNodes_.size() <= i) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "fettersItem");
            if (!load) {
                ctx().error(fmt::format("campBuild: {}", load.error));
                return nullptr;
            }
            eng::NodePtr row = load.root->findChildByName("nodeFettersPnl01") ? load.root : nullptr;
            if (!row) return nullptr;
            row->setAnchorPoint({0.5f, 0.5f});
            row->setContentSize({700, kFetterRowHeight});
            parent.addChild(row);
            // The row is not in the pool yet, so the current size is the index it will get from
            // push_back below.
            const size_t index = fetterNodes_.size();
            for (int64_t s = 1; s <= 3; ++s) {
                const std::string n = std::to_string(s);
                eng::Node* slot = row->findChildByName("nodeSlot" + n);
                if (!slot) continue;
                eng::LayoutLoad head = createWidget(ctx().layouts, "headBag01");
                if (head) {
                    head.root->setName("head");
                    head.root->setAnchorPoint({0.5f, 0.5f});
                    slot->addChild(head.root, -1);
                }
                // The tap keeps only the row's index and the slot number. openSlot looks up the
                // hero when tapped, so the same handler works after the row is reused for another
                // faction.
                auto tap = [this, index, s](eng::Widget&) { openSlot(index, s); };
                if (auto* bg = dynamic_cast<eng::Widget*>(slot->findChildByName("pnlHead" + n)))
                    cellTouch(bg, tap, CellTouchParams{.originalScale = 1}, ctx().touchEnv());
                if (auto* add = dynamic_cast<eng::Widget*>(slot->findChildByName("btnAdd" + n)))
                    cellTouch(add, tap, CellTouchParams{.originalScale = 1.2f}, ctx().touchEnv());
            }
            fetterNodes_.push_back(row);
        }
        return fetterNodes_[i].get();
    }

    // Fills one pooled row. What depends on the data is set again here, as the node may last have
    // shown another faction's row.
    void drawFetterRow(eng::Node& node, const FetterRow& row) {
        if (auto* name = dynamic_cast<eng::Text*>(node.findChildByName("lblName")))
            name->setString(ctx().text.lan(row.row->Name));
        if (auto* pic = dynamic_cast<eng::ImageView*>(node.findChildByName("imgPic")))
            pic->loadTexture("image/special/ui_tech/" + std::to_string(row.row->Pic) + ".jpg");
        // The slots are hidden first and only those in the data are shown again, so a row with two
        // slots does not keep a third from its earlier use.
        for (int64_t s = 1; s <= 3; ++s) {
            eng::Node* slot = node.findChildByName("nodeSlot" + std::to_string(s));
            if (slot) slot->setVisible(false);
        }
        for (const FetterSlot& s : row.slots) {
            const std::string n = std::to_string(s.slot);
            eng::Node* slot = node.findChildByName("nodeSlot" + n);
            if (!slot) continue;
            slot->setVisible(true);
            eng::Node* head = slot->getChildByName("head");
            eng::Node* cell = head ? head->findChildByName("pnl01_headBag01") : nullptr;
            if (ctx().cells && cell) {
                HeadParams p{.gid = s.gid, .forceType = 0, .isShowRedPoint = s.redPoint};
                if (s.found) {
                    p.star = s.star;
                    p.numLevel = s.level;
                    p.userName = s.holder;
                } else {
                    // A hero not found is still pictured by gid, but gray, without stars or level.
                    // The add button can appear only in this case, and only if the slot allows it.
                    p.star = 0;
                    p.isShowLevel = false;
                    p.isGray = true;
                }
                fillHeroHead(*ctx().cells, cell, p);
            }
            if (eng::Node* add = slot->findChildByName("btnAdd" + n))
                add->setVisible(!s.found && s.addButton);
        }
        const int64_t slotNum = static_cast<int64_t>(row.slots.size());
        // Tiers 1, 2 and 3 take their effects from Effect3, Effect6 and Effect8 in this order, so
        // effects[k - 1] belongs to tier k.
        const std::vector<std::vector<int64_t>>* effects[] = {&row.row->Effect3, &row.row->Effect6,
                                                              &row.row->Effect8};
        for (int k = 1; k <= 3; ++k) {
            const std::string n = std::to_string(k);
            // Tiers add up: a row at level 2 lights tiers 1 and 2 and leaves tier 3 off.
            const bool active = row.level >= k;
            if (auto* tier = dynamic_cast<eng::Text*>(node.findChildByName("lblTier" + n))) {
                tier->setString(
                    fetterTierText(ctx().text, k, slotNum, row.counts[static_cast<size_t>(k - 1)]));
                tier->setTextColor(active ? kTierOn : kTierOff);
            }
            if (auto* effect = dynamic_cast<eng::Text*>(node.findChildByName("lblEffect" + n))) {
                effect->setString(fetterEffectText(*hooks_->rules(), *effects[k - 1]));
                effect->setTextColor(active ? kTierOn : kTierOff);
            }
            if (auto* icon = dynamic_cast<eng::ImageView*>(node.findChildByName("imgTier" + n)))
                icon->loadTexture(active ? "image/campBuild/ic01Fetters.png"
                                         : "image/campBuild/ic02Fetters.png");
        }
    }

    // Works the rows out again instead of keeping them from the last drawing, so the popup gets
    // the present holder and level. The index is checked because the new list may be shorter than
    // the one on screen.
    void openSlot(size_t index, int64_t slot) {
        if (!hooks_->rules()) return;
        const std::vector<FetterRow> rows = fetterRows(*hooks_->rules(), hooks_->chat(), force_);
        if (index >= rows.size()) return;
        const FetterRow& row = rows[index];
        for (const FetterSlot& s : row.slots) {
            if (s.slot != slot) continue;
            hooks_->openPnl("campBuildPop01", Value::record({{"slot", Value(slot)},
                                                             {"plus_id", Value(row.row->Id)},
                                                             {"heroCode", Value(s.code)},
                                                             {"seqno", Value(s.seqno)},
                                                             {"user_id", Value(s.userId)},
                                                             {"activeNum", Value(row.level)}}));
        }
    }

    // ---- Tech ------------------------------------------------------------------------------------------

    void drawTech() {
        // Lays out one row per tech tree of the faction, from the top down, then returns to the
        // top of the list.
        if (!svTech_ || !ctx().cfg) return;
        // Cached rows are keyed by place and shared between factions. They are hidden and
        // flattened first, so a place this faction lacks stays out of sight.
        for (auto& [place, row] : techNodes_) {
            row->setVisible(false);
            row->setContentSize({720, 0});
        }
        const TechTreeByOrder* trees = ctx().cfg->indexes().getCurTechTreeByForceType(force_);
        if (!trees || trees->empty()) {
            ctx().log.info(fmt::format("campBuild: faction {} has no tech trees", force_));
            refreshTabDots();
            return;
        }
        const float viewH = svTech_->getContentSize().height;
        // Three trees need 3 * 285 = 855. In a view of 600 the content is 855 high and the rows,
        // anchored at their lower left corner, sit at y 570, 285 and 0.
        const float content = std::max(viewH, static_cast<float>(trees->size()) * kTechRowHeight);
        svTech_->setInnerContainerSize({720, content});
        float y = content;
        for (const auto& [place, tree] : *trees) {
            eng::Node* row = techNode(place);
            if (!row) return;
            row->setVisible(true);
            row->setContentSize({720, kTechRowHeight});
            row->setPosition({0, y - kTechRowHeight});
            y -= kTechRowHeight;
            if (auto* name = dynamic_cast<eng::Text*>(row->findChildByName("lblTreeName")))
                name->setString(ctx().text.lan(tree.treeName));
            const std::vector<int> xs = techIconXs(tree.techs.size());
            // A row holds four icon nodes; those beyond the number of positions are hidden. The
            // positions index tree.techs as well, so techIconXs must not return more entries than
            // there are techs.
            for (size_t k = 1; k <= 4; ++k) {
                auto* node = dynamic_cast<eng::Widget*>(row->findChildByName("nodeTech" + std::to_string(k)));
                if (!node) continue;
                node->setVisible(k <= xs.size());
                if (k > xs.size()) continue;
                node->setPositionX(static_cast<float>(xs[k - 1]));
                // The tag carries the tech id. Taps and the popup's callback read it back, so it
                // must be set whenever the node is given to another tech, and the id has to fit an
                // int.
                node->setTag(static_cast<int>(tree.techs[k - 1]));
                drawTechNode(*node, tree.techs[k - 1]);
            }
        }
        svTech_->jumpToTop();
        refreshTabDots();
    }

    // Finds the row for a place or builds it on first use. The tap handlers are attached only on
    // building; they read the tech from the tag at tap time, so reuse by another faction needs no
    // rewiring.
    eng::Node* techNode(int64_t place) {
        if (auto it = techNodes_.find(place); it != techNodes_.end()) return it->second.get();
        eng::LayoutLoad load = createWidget(ctx().layouts, "techItem");
        if (!load) {
            ctx().error(fmt::format("campBuild: {}", load.error));
            return nullptr;
        }
        load.root->setAnchorPoint({0, 0});
        load.root->setTag(static_cast<int>(place));
        svTech_->getInnerContainer()->addChild(load.root);
        for (size_t k = 1; k <= 4; ++k) {
            auto* node =
                dynamic_cast<eng::Widget*>(load.root->findChildByName("nodeTech" + std::to_string(k)));
            if (!node) continue;
            cellTouch(
                node, [this, place](eng::Widget& w) { openTech(w.getTag(), place); },
                CellTouchParams{.originalScale = 0.8f}, ctx().touchEnv());
        }
        techNodes_[place] = load.root;
        return load.root.get();
    }

    int64_t techLevel(int64_t tech) const { return ctx().data.get("tech", tech).getInt("level"); }

    // Shows a tech's icon, level and effect. Without a config row the icon is left alone and the
    // level reads like "2/0"; without a row for the level, or without rules, the effect text is
    // empty.
    void drawTechNode(eng::Widget& node, int64_t tech) {
        const auto* row = ctx().cfg->indexes().getCurTechInfoByTechId(tech);
        const int64_t level = techLevel(tech);
        if (auto* icon = dynamic_cast<eng::Widget*>(node.findChildByName("imgTechIcon")); icon && row)
            setTechIconByPic(icon, row->Pic);
        if (auto* lv = dynamic_cast<eng::Text*>(node.findChildByName("lblLevel")))
            lv->setString(std::to_string(level) + "/" + std::to_string(row ? row->MaxLev : 0));
        if (auto* effect = dynamic_cast<eng::Text*>(node.findChildByName("lblEffect"))) {
            const auto* lvRow = ctx().cfg->indexes().getCurTechLvInfoByTechId(tech, level);
            effect->setString(lvRow && hooks_->rules()
                                  ? getOneEffectStr(*hooks_->rules(), lvRow->Effect,
                                                    static_cast<double>(lvRow->EffectParam), 1)
                                        .value
                                  : "");
        }
    }

    // Opens the upgrade popup with the tech, its row's place and its present level, and redraws
    // only the matching icon when the popup calls back.
    void openTech(int64_t tech, int64_t place) {
        if (!ctx().panels) return;
        PanelParams p(Value::record({{"data", Value::record({{"techId", Value(tech)},
                                                             {"index", Value(place)},
                                                             {"level", Value(techLevel(tech))}})}}));
        // The callback finds its node again by place and tag instead of holding a pointer. If
        // another faction has taken over the row meanwhile, no tag matches and nothing is redrawn.
        p.callbacks["callBack"] = whileShown([this](const Value& args) {
            const int64_t tech = args.getInt("techId");
            const auto it = techNodes_.find(args.getInt("index"));
            if (it == techNodes_.end()) return;
            for (size_t k = 1; k <= 4; ++k)
                if (auto* node = dynamic_cast<eng::Widget*>(
                        it->second->findChildByName("nodeTech" + std::to_string(k)));
                    node && node->getTag() == tech)
                    drawTechNode(*node, tech);
        });
        ctx().panels->open("techUpPop", std::move(p));
    }

    // ---- Boss ------------------------------------------------------------------------------------------

    void checkBoss() {
        // On a closed day no request is sent; the button is drawn with no counts at all.
        if (!hooks_->rules() || !isForceBossOpen(*hooks_->rules(), force_)) {
            drawFightButton(nullptr);
            return;
        }
        if (!ctx().apis) return;
        // The faction is fixed at the time of asking. The reply is stored under it, while force_
        // may have moved on by then, so the button is redrawn only if both still match and page 3
        // is open.
        const int64_t asked = force_;
        ctx().apis->UserApi.KingdomBossAction(
            whileShown([this, asked](const RpcRet& ret, const Value& body) {
                if (ret.retcode != WCODE::OK) return;
                PushState* push = hooks_->push();
                if (!push) return;
                push->DATA_BOSS[asked] = BossFights{body.getInt("has_fight"), body.getInt("max_fight")};
                if (asked == force_ && page_ == 3) drawFightButton(&push->DATA_BOSS[asked]);
            }),
            0, asked);
    }

    // Takes counts pushed after a fight. They are stored under the faction the message names, and
    // the button changes only if that faction is on screen.
    void refreshBossFight(const Value& msg) {
        if (!msg.isTable()) {
            checkBoss();
            return;
        }
        PushState* push = hooks_->push();
        if (!push) return;
        const int64_t kingdom = msg.getInt("kingdom");
        push->DATA_BOSS[kingdom] = BossFights{msg.getInt("has_fight"), msg.getInt("max_fight")};
        if (kingdom == force_) drawFightButton(&push->DATA_BOSS[kingdom]);
    }

    // Draws the button's text and state, with null standing for no counts, and keeps spent_ for
    // tapFight.
    void drawFightButton(const BossFights* fights) {
        const BossButton b = bossButton(ctx().text, fights);
        spent_ = b.state == BossButton::State::Spent;
        lblFight_->setString(b.text);
        if (btnFight_) {
            // Only NotOpen grays the button and blocks touches. A spent button stays touchable,
            // because tapFight answers it with a toast.
            const bool open = b.state != BossButton::State::NotOpen;
            if (ctx().cells) ctx().cells->colors().turnGray(*btnFight_, !open);
            btnFight_->setTouchEnabled(open);
        }
        refreshTabDots();
    }

    void tapFight() {
        if (spent_) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(kBossToastSpent), 1);
            return;
        }
        if (ctx().panels)
            ctx().panels->open(
                "battleTeamSet",
                PanelParams(Value::record({{"teamType", Value(num(campFactionOfTab(tab_).bossTeam))},
                                           {"target_uid", Value(force_)}})));
    }

    // Rebuilds the boss page for force_. The old figure and rewards are removed before the boss
    // row is looked up, so a faction without one does not keep those of the previous faction.
    void drawBoss() {
        if (!ctx().cfg || !hooks_->rules()) return;
        if (nodeBoss_) nodeBoss_->removeChildByName(kBossAnimName);
        if (pnlReward_) pnlReward_->removeAllChildren();
        const auto* boss = forceBossOf(*ctx().cfg, force_);
        lblOpenDays_->setString(ctx().lan(campFactionOfTab(tab_).openDays));
        if (!boss) {
            ctx().log.info(fmt::format("campBuild: faction {} has no boss row", force_));
            lblBossName_->setString("");
            lblBossInfo_->setString("");
            return;
        }
        const auto* hero = ctx().cfg->get_t_kd_cfg_hero_by(boss->Hero);
        const auto name = getMainHeroNameByNpcGroupId(*hooks_->rules(), boss->Npc);
        lblBossName_->setString(name ? ctx().text.lan(*name) : "");
        lblBossInfo_->setString(hero ? ctx().text.lan(hero->Info) : "");
        if (hero && nodeBoss_ && ctx().skeletons) {
            const auto* skill = ctx().cfg->get_t_kd_cfg_skill_by(hero->SkillActive);
            if (skill) {
                auto anim = createSpine(*ctx().skeletons, "fight/" + std::to_string(skill->Comic), "1002", 1,
                                        nullptr, ctx().log);
                if (anim) {
                    anim->setName(std::string(kBossAnimName));
                    anim->setPosition({0, 0});
                    // A non-zero Face2 mirrors the figure by negating its x scale, which keeps the
                    // size createSpine gave it.
                    if (hero->Face2 != 0) anim->setScaleX(-anim->getScaleX());
                    nodeBoss_->addChild(anim);
                }
            }
        }
        if (!pnlReward_ || !ctx().cells) return;
        const float h = pnlReward_->getContentSize().height;
        float x = 0;
        for (const Gift& gift : boss->Show) {
            eng::LayoutLoad load = createWidget(ctx().layouts, "bagItem");
            if (!load) return;
            eng::Node* cell = load.root->findChildByName("nodeBagBg");
            // Cells are scaled to the panel's height, and the floor of 1 avoids dividing by zero.
            // With a panel 100 high and cells of 200 by 200 the scale is 0.5, so they start at x
            // 0, 110 and 220.
            const float scale = h / std::max(1.0f, load.root->getContentSize().height);
            load.root->setScale(scale);
            load.root->setPosition({x, 0});
            x += load.root->getContentSize().width * scale + 10;
            pnlReward_->addChild(load.root);
            fillItemCell(*ctx().cells, cell, ItemParams{.gift = gift, .isShowNum = true});
            if (auto* w = dynamic_cast<eng::Widget*>(cell)) {
                cellTouch(
                    w,
                    [this, gift](eng::Widget& sender) {
                        showCommonInfoTipsByGift(
                            *hooks_->rules(),
                            [this](std::string_view panel, PanelParams params) {
                                if (ctx().panels) ctx().panels->open(panel, std::move(params));
                            },
                            GiftTipParams{.gift = gift, .node = &sender, .nodeSize = {}, .pos = {}});
                    },
                    {}, ctx().touchEnv());
            }
        }
    }

    // close() comes last, as the two steps before it still work through the panel's context.
    void closeCamp() {
        ctx().otherHandler.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value(std::string("30001")), true);
        close();
    }

    std::shared_ptr<const CampHubHooks> hooks_;
    // tab_ (1 to 4) and force_ describe the same faction and are changed together; page_ runs from
    // 1 to 3.
    int64_t tab_ = 1, force_ = 1, page_ = 1;
    bool spent_ = false;
    // The row count of the last finished layout. drawFetters compares it with the new count to
    // decide whether rows must be placed again.
    size_t shownFetters_ = 0;
    std::vector<eng::NodePtr> fetterNodes_;
    // Tech rows by the tree's place, not by tech id; openTech passes the same key to the popup as
    // "index".
    std::map<int64_t, eng::NodePtr> techNodes_;
    std::array<eng::Node*, 3> pages_{};
    eng::Text* lblTitle_ = nullptr;
    eng::ImageView* imgBanner_ = nullptr;
    eng::Widget* btnHelp_ = nullptr;
    eng::Widget* btnAidSet_ = nullptr;
    eng::Text* lblActivated_ = nullptr;
    eng::ScrollView* svFetters_ = nullptr;
    eng::ScrollView* svTech_ = nullptr;
    eng::Node* nodeBoss_ = nullptr;
    eng::Text* lblBossName_ = nullptr;
    eng::Text* lblBossInfo_ = nullptr;
    eng::Text* lblOpenDays_ = nullptr;
    eng::Node* pnlReward_ = nullptr;
    eng::Widget* btnFight_ = nullptr;
    eng::Text* lblFight_ = nullptr;
    eng::Node* pnlPageTabs_ = nullptr;
    eng::Node* pnlForceTabs_ = nullptr;
};

}  // namespace

// The factory keeps its own reference to the hooks, so they outlive any single panel, and each
// opening's panel shares the same object.
void registerCampBuild(PanelFactory& panels, std::shared_ptr<const CampHubHooks> hooks) {
    panels.add("campBuild", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<campBuild>(ctx, hooks);
    });
}

}  // namespace zq
