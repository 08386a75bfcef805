// The labyrinth's hero panels:
//   pillageHeroList {mType}: the heroes the run can field with the health and fury it carries for them
//     (hired heroes first, then own heroes above level 1 by level, star and power; in revive mode (mType 1)
//     only the own heroes the hero list checks), the dead marked, a tap opening the hero's detail; in
//     revive mode the revive button sends action 6 at once and, on success, toasts before the map and the
//     list redraw.
//   pillageHire {BtnState, index, hero_gid, hero_pwr, hero_level, sum_equip_color, sum_equip_level}: the
//     four offered heroes; in states 4 and 7 a head is selected (no way back to none) and the confirm hires
//     it (action 3), in state 7 after stepping onto the node (action 1) first. Offers missing from the
//     lists show empty heads that cannot be selected; the view buttons open an offer's detail in every
//     state.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/ui/Text.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/core/keys/LabyrinthKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/labyrinth/LabyrinthNodes.h"
#include "game/labyrinth/LabyrinthPanel.h"
#include "game/labyrinth/LabyrinthRun.h"
#include "game/net/api/GameApis.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kListW = 720, kHeroRowH = 170, kHeroStep = 144;
constexpr size_t kHeroesPerRow = 5, kMostRows = 3;
// The frame's bands round the list: the title on top, the revive bar (revive mode) or a margin below.
constexpr float kTitleBandH = 90, kReviveBarH = 190, kListMargin = 20, kMinW = 440, kCloseInset = 36;

class pillageHeroList final : public LabyrinthPanel {
public:
    using LabyrinthPanel::LabyrinthPanel;

    void init() override {
        holders_ = {bind("pnlList1"), bind("pnlList2")};
        for (const char* n : {"btnClose", "shadow", "escBtn"}) onTap(n, [this] { close(); });
        onTap("useBtn", [this] { reviveAll(); });
        bind("icon");
        bind("useBtn");
        bind("escBtn");
    }

    void onEnter() override {
        revive_ = params().getInt("mType", 0) == 1;
        for (size_t k = 0; k < 2; ++k)
            if (!lists_[k] && holders_[k]) {
                configs_[k] = std::make_shared<TableViewConfig>(
                    TableViewConfig{.TABLE_VIEW_WIDTH = kListW,
                                    .TABLE_VIEW_HEIGHT = holders_[k]->getContentSize().height,
                                    .CELL_WIDTH = kListW,
                                    .CELL_HEIGHT = kHeroRowH});
                lists_[k] = TableViewWithBar::create(
                    WidgetEnv::of(ctx()),
                    {.TableViewConfig = configs_[k],
                     .parent = holders_[k],
                     .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                     .direction = eng::ScrollDirection::Vertical});
            }
        for (const char* n : {"icon", "number", "useBtn", "escBtn"})
            if (eng::Node* c = child(n)) c->setVisible(revive_);
        build();
    }

    const std::vector<RosterEntry>& entries() const { return entries_; }

private:
    void build() {
        if (!ctx().rules) return;
        const std::vector<int64_t> allowed = revive_ ? hooks_->needCheckHeroList() : std::vector<int64_t>{};
        entries_ = rosterList(*ctx().rules, revive_, allowed);
        if (auto* t = dynamic_cast<eng::Text*>(child("number")))
            t->setString(std::to_string(getItemNum(ctx().data, num(ItemId::ItemId_Pillage))));
        const size_t shown = revive_ ? 0 : 1;
        for (size_t k = 0; k < 2; ++k)
            if (holders_[k]) holders_[k]->setVisible(k == shown);
        const size_t rows = (entries_.size() + kHeroesPerRow - 1) / kHeroesPerRow;
        fitFrame(shown, rows);
        if (configs_[shown]) configs_[shown]->CELL_NUM = static_cast<int>(rows);
        if (lists_[shown]) lists_[shown]->tableView()->reloadDataByLoadMode(TableViewLoadModeReset);
    }

    // The frame holds as many rows as there are heroes, up to kMostRows (more scroll), over the revive bar
    // in revive mode, and a lone short row's width (the revive bar keeps the full width): the title and
    // close stay at its top.
    void fitFrame(size_t list, size_t rows) {
        eng::Node* main = child("pnlMain");
        eng::Node* holder = holders_[list];
        if (!main || !holder || !lists_[list]) return;
        const bool revive = list == 0;
        const float listH = static_cast<float>(std::clamp<size_t>(rows, 1, kMostRows)) * kHeroRowH;
        const float listW = revive ? kListW : std::clamp(rowWidth() + 2 * kListMargin, kMinW, kListW);
        const float foot = revive ? kReviveBarH : kListMargin;
        const float height = foot + listH + kTitleBandH;
        main->setContentSize({listW, height});
        holder->setContentSize({listW, listH});
        holder->setPosition(0, foot);
        lists_[list]->tableView()->setContentSize({listW, listH});
        configs_[list]->TABLE_VIEW_WIDTH = listW;
        configs_[list]->CELL_WIDTH = listW;
        configs_[list]->TABLE_VIEW_HEIGHT = listH;
        if (eng::Node* c = child("lblTitle")) c->setPosition(listW / 2, height - kTitleBandH / 2);
        if (eng::Node* c = child("btnClose")) c->setPosition(listW - kCloseInset, height - kTitleBandH / 2);
    }

    // The heroes of the widest row, side by side.
    float rowWidth() const {
        return static_cast<float>(std::min(entries_.size(), kHeroesPerRow)) * kHeroStep;
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        // The grid is centred in the list, a lone short row too.
        const float indent = (configs_[revive_ ? 0 : 1]->CELL_WIDTH.value_or(kListW) - rowWidth()) / 2;
        for (size_t i = 1; i <= kHeroesPerRow; ++i) {
            const std::string name = fmt::format("item{}", i);
            eng::Node* item = cell.getChildByName(name);
            if (!item) {
                eng::NodePtr taken = takeCell("pillageHeroItem", "pnlItem");
                if (taken) cell.addChild(taken);
                item = taken.get();
                if (!item) return;
                item->setName(name);
                if (auto* w = dynamic_cast<eng::Widget*>(item))
                    cellTouch(w, [this](eng::Widget& sender) { detail(sender.getTag()); }, {}, ctx().touchEnv());
            }
            item->setPosition(indent + static_cast<float>(i - 1) * kHeroStep + 7, 5);
            const size_t at = static_cast<size_t>(index - 1) * kHeroesPerRow + i;
            item->setTag(static_cast<int>(at));
            item->setVisible(at <= entries_.size());
            if (at > entries_.size() || !ctx().cells) continue;
            const RosterEntry& e = entries_[at - 1];
            const RunStatus s = rosterStatus(ctx().data, e.seqno);
            eng::Node* head = runHead(item);
            fillLabyrinthHeroHead(*ctx().cells, head,
                                  HeadParams{.seqno = e.seqno, .isShowLevel = true, .isGray = s.dead});
            if (eng::Node* mark = head ? head->findChildByName("imgBattle_A") : nullptr) mark->setVisible(e.hired);
            setRunHeadBars(*item, s.dead, s.health, s.fury);
        }
    }

    void detail(int at) {
        if (at < 1 || static_cast<size_t>(at) > entries_.size() || !ctx().rules) return;
        const RosterEntry& e = entries_[static_cast<size_t>(at - 1)];
        if (e.hired) {
            const Value rec = rosterRecord(ctx().data, e.seqno);
            openHeroDetail(e.gid, e.level, rec.getInt("sum_equip_color"), rec.getInt("sum_equip_level"), std::nullopt);
            return;
        }
        const std::optional<HeroInfoHero> hero = ownHeroInfoHero(ctx().data, e.seqno);
        if (!hero) return;
        if (auto params = heroInfoHeroParams(*ctx().rules, *hero, num(HeroMode::HeroModeMercenary)))
            openPanel("heroInfo", *params);
    }

    void reviveAll() {
        PanelContext& c = ctx();
        if (!c.apis) return;
        auto redraw = whileShown([this] { build(); });
        // The toast comes before the map takes the reply, so the send helper's order does not serve here.
        c.apis->LabyrinthApi.LabyrinthAction(
            [&c, redraw](const RpcRet& ret, const Value& reply) mutable {
                if (ret.retcode != WCODE::OK) return;
                if (c.hooks.showToast) c.hooks.showToast(c.lan("所有头目已复活"), 1);
                if (c.otherHandler.has(keys::pillage_refresh))
                    c.otherHandler.call(keys::pillage_refresh, reply);
                redraw();
            },
            6);
    }

    std::array<eng::Node*, 2> holders_{};
    std::array<TableViewConfigPtr, 2> configs_{};
    std::array<std::shared_ptr<TableViewWithBar>, 2> lists_{};
    std::vector<RosterEntry> entries_;
    bool revive_ = false;
};

class pillageHire final : public LabyrinthPanel {
public:
    using LabyrinthPanel::LabyrinthPanel;

    void init() override {
        for (size_t n = 0; n < heads_.size(); ++n) {
            heads_[n] = cellUnder(bind(fmt::format("offer{}", n + 1)), "headBag02", "pnlHeadBag02");
            if (auto* w = dynamic_cast<eng::Widget*>(heads_[n])) onTap(w, [this, n] { select(static_cast<int64_t>(n + 1)); });
            onTap(fmt::format("viewBtn{}", n + 1), [this, n] { view(static_cast<int64_t>(n + 1)); });
        }
        confirm_ = bind<eng::Widget>("btn01");
        onTap(confirm_, [this] { confirm(); });
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        selected_ = 0;
        const int64_t state = params().getInt("BtnState", 0);
        if (confirm_) {
            confirm_->setVisible(state == kLabyrinthCardHere || state == kLabyrinthCardNext);
            setTextIn(confirm_, "lblConfirm", ctx().lan("确定"));
        }
        for (int64_t n = 1; n <= 4; ++n) {
            const int64_t gid = offerGid(n);
            if (ctx().cells)
                fillListHeroHead(
                    *ctx().cells, heads_[static_cast<size_t>(n - 1)],
                    HeadParams{
                        .gid = gid, .numLevel = params().getInt("hero_level"), .isShowLevel = gid != 0});
            if (auto* t = dynamic_cast<eng::Text*>(child(fmt::format("powerNum{}", n))))
                t->setString(gid != 0 ? getPowerShow(params().getTable("hero_pwr").get(n).asInt()) : "");
        }
    }

    int64_t selected() const { return selected_; }

private:
    int64_t offerGid(int64_t n) const { return params().getTable("hero_gid").get(n).asInt(); }

    void select(int64_t n) {
        const int64_t state = params().getInt("BtnState", 0);
        if ((state != kLabyrinthCardHere && state != kLabyrinthCardNext) || n == selected_ ||
            offerGid(n) == 0 || !ctx().cells)
            return;
        if (selected_ != 0)
            setListHeroHeadSelected(*ctx().cells, heads_[static_cast<size_t>(selected_ - 1)], false);
        setListHeroHeadSelected(*ctx().cells, heads_[static_cast<size_t>(n - 1)], true);
        selected_ = n;
    }

    void view(int64_t n) {
        const int64_t gid = offerGid(n);
        if (gid == 0) return;
        openHeroDetail(gid, params().getInt("hero_level"), params().getInt("sum_equip_color"), params().getInt("sum_equip_level"),
                       params().getTable("hero_pwr").get(n).asInt());
    }

    void confirm() {
        if (selected_ == 0) {
            toast("请选择要雇佣的头目");
            return;
        }
        const int64_t pos = selected_;
        auto hire = [this, pos] { send(3, std::nullopt, pos, [this](const Value&) { close(); }); };
        if (params().getInt("BtnState", 0) == kLabyrinthCardNext)
            send(1, params().getInt("index", 0), std::nullopt, [hire](const Value&) { hire(); });
        else
            hire();
    }

    std::array<eng::Node*, 4> heads_{};
    eng::Widget* confirm_ = nullptr;
    int64_t selected_ = 0;
};

}  // namespace

void registerLabyrinthHeroPanels(PanelFactory& panels, LabyrinthHooksPtr hooks) {
    panels.add("pillageHeroList", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<pillageHeroList>(ctx, hooks);
    });
    panels.add("pillageHire", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<pillageHire>(ctx, hooks);
    });
}

}  // namespace zq
