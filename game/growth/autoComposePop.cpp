// autoComposePop: confirms a planned batch of star-ups from the star-up screen's batch buttons.
//   {autoType (1 one-key, 2 smart), costHeroList (star-up entries {uuid, maj_uuid, min_uuid})}
// One row per entry, every row ticked at each redraw; confirm sends the ticked entries in list order in
// one request. An OK reply shows the drops, the pieces the consumed heroes wore and the risen heroes in
// the reward popup, closes, and has the star-up screen rebuild from the top. A refusal keeps the ticks.

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/config/HeroCfg.h"
#include "game/core/keys/GrowthKeys.h"
#include "game/data/DataViews.h"
#include "game/growth/GrowthFeature.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/ui/AdaptCommon.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {

namespace {

// The list's tallest view: three rows of 140 fit whole, and from the fourth on it scrolls.
constexpr float kListWidth = 720;
constexpr float kListHeight = 540;
constexpr float kRowHeight = 140;

// One planned star-up with its tick. The tick lives here and not in the check box, because list
// cells are reused for other rows.
struct PlanRow {
    int64_t uuid = 0;
    Value maj;  // nil when the entry has none
    Value min;
    bool isSelected = true;
};

// init() binds the nodes and notes their resting layout, onEnter() reads the plan and creates the
// list, and redraw() turns the plan into rows_. From there rows_ is what the parts share:
// fillRow() draws from it, the check boxes write their ticks to it, and confirm() builds the
// request from it.
class autoComposePop final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        title_ = bind<eng::Text>("lblTitle");
        desc_ = bind<eng::Text>("lblDesc");
        holder_ = bind("pnlTableView1");
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnAction1", [this] { confirm(); });
        bg_ = bind("layerBg");
        // Height and positions are recorded before any resizing. fit() works from these values
        // each time, so repeated redraws do not add up their shifts.
        if (bg_) restHeight_ = bg_->getContentSize().height;
        for (const char* name : {"lblTitle", "btnClose", "lblDesc"})
            if (eng::Node* n = bind(name)) top_.emplace_back(n, n->getPositionY());
    }

    void onEnter() override {
        autoType_ = params().getInt("autoType", 0);
        plan_ = params().getTable("costHeroList");
        // The list is created once and kept if the panel is entered again. config_ is shared with
        // it, which is how later changes to the cell count and view height reach the list.
        if (!list_ && holder_) {
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = kListWidth,
                                                                        .TABLE_VIEW_HEIGHT = kListHeight,
                                                                        .CELL_WIDTH = kListWidth,
                                                                        .CELL_HEIGHT = kRowHeight});
            list_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = holder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                 .name = "myTableView1",
                 .direction = eng::ScrollDirection::Vertical});
        }
        redraw(true);
        // A refresh keeps the scroll position unless it asks for isFirst. It rebuilds from the
        // plan read on entry, so every row comes back ticked.
        setHandler(keys::autoComposePop_refresh, [this](const Value& p) {
            redraw(p.isTable() && p.getBool("isFirst", false));
            return Value();
        });
    }

    void onReturn() override { close(); }

private:
    void redraw(bool isFirst) {
        rows_.clear();
        // Plan entries count from 1 and rows_ from 0. Entries that are not tables are skipped, so
        // a row's index need not match its place in the plan.
        for (int64_t i = 1; i <= plan_.len(); ++i) {
            const Value e = plan_.get(i);
            if (!e.isTable()) continue;
            rows_.push_back(PlanRow{.uuid = e.getInt("uuid", 0),
                                    .maj = e.getTable("maj_uuid"),
                                    .min = e.getTable("min_uuid"),
                                    .isSelected = true});
        }
        if (config_ && list_) {
            // The cell count and view size are set before reloadData, so that the reload lays the
            // cells out with the new values.
            config_->CELL_NUM = static_cast<int>(rows_.size());
            fit();
            list_->tableView()->reloadData(isFirst ? eng::ReloadOffset::Reset : eng::ReloadOffset::Keep);
        }
        const bool oneKey = autoType_ == 1;
        if (title_) title_->setString(ctx().lan(oneKey ? "一键升阶" : "智能升阶"));
        if (desc_)
            desc_->setString(ctx().lan(oneKey ? "一次性批量进阶所有可以进化的精英品质和稀有品质的头目"
                                              : "一次性批量进阶所有可以进化的稀有+品质的头目"));
    }

    // The list as high as its rows (one at least, the tallest view at most, which then scrolls), the popup
    // round it with the title and description above.
    void fit() {
        // Two rows give a view of 280 and a drop of 260; five would need 700 and are held to 540
        // with no drop. An empty plan still takes the height of one row.
        const float view = std::clamp(kRowHeight * static_cast<float>(rows_.size()), kRowHeight, kListHeight);
        const float drop = kListHeight - view;
        config_->TABLE_VIEW_HEIGHT = view;
        list_->tableView()->setViewSize({kListWidth, view});
        if (holder_) holder_->setContentSize({kListWidth, view});
        if (!bg_) return;
        bg_->setContentSize({bg_->getContentSize().width, restHeight_ - drop});
        // The nodes move down by as much as the background shrinks, which keeps their distance
        // from its top edge.
        for (const auto& [node, y] : top_) node->setPositionY(y - drop);
    }

    // Returns the head widget under the named node, placing it on first use only; a reused row
    // would otherwise gain another one at each redraw. Null when the row has no such node.
    eng::Node* head(eng::Node& row, std::string_view name) {
        eng::Node* at = row.findChildByName(name);
        if (!at) return nullptr;
        if (eng::Node* cell = at->getChildByName("pnl01_headBag01")) return cell;
        return placeWidget(ctx().layouts, at, "headBag01", "pnl01_headBag01");
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        // The list numbers its cells from 1. An index of 0 would wrap to the largest size_t and be
        // turned away by the range test.
        const size_t at = static_cast<size_t>(index) - 1;
        if (at >= rows_.size()) return;
        eng::Node* row = cell.getChildByName("pnlUp01");
        if (!row) {
            row = placeWidget(ctx().layouts, &cell, "autoComposePopItem", "pnlUp01");
            if (!row) return;
            // The listener is added only when the row is built, while the cell may later show
            // other entries. It therefore finds its entry through the box's current tag and not
            // through a captured index.
            if (auto* box = dynamic_cast<eng::CheckBox*>(row->findChildByName("ckSelect")))
                box->addEventListener([this](eng::CheckBox& sender, eng::CheckBoxEvent event) {
                    const size_t i = static_cast<size_t>(sender.getTag());
                    if (i < rows_.size()) rows_[i].isSelected = event == eng::CheckBoxEvent::Selected;
                });
        }
        const PlanRow& r = rows_[at];
        if (auto* box = dynamic_cast<eng::CheckBox*>(row->findChildByName("ckSelect"))) {
            // Both are set at every fill, since a reused cell still carries the tag and tick of
            // the row it showed before.
            box->setTag(static_cast<int>(at));
            box->setSelected(r.isSelected);
        }
        // The hero being raised comes first, then the maj heroes, then the min ones; the positions
        // below rely on this order.
        std::vector<int64_t> seqnos{r.uuid};
        for (const Value* list : {&r.maj, &r.min})
            for (int64_t i = 1; i <= list->len(); ++i) seqnos.push_back(list->get(i).asInt(0));
        // Without params the named node is hidden, which also clears away a head left from the row
        // this cell showed before.
        auto fill = [&](std::string_view name, std::optional<HeadParams> p) {
            eng::Node* h = head(*row, name);
            if (eng::Node* holder = row->findChildByName(name)) holder->setVisible(p.has_value());
            if (h && p && ctx().cells) fillHeroHead(*ctx().cells, h, p);
        };
        fill("nodeHead01", HeadParams{.seqno = seqnos[0], .isTouchEnabled = false});
        // One consumed hero uses nodeHead04, two use nodeHead02 and nodeHead03. With uuid 10, maj
        // {12} and min {15}, heroes 12 and 15 fill the pair and nodeHead04 is hidden. For any
        // other number only the hero being raised is shown.
        const bool two = seqnos.size() == 2, three = seqnos.size() == 3;
        fill("nodeHead04", two ? std::optional(HeadParams{.seqno = seqnos[1]}) : std::nullopt);
        fill("nodeHead02", three ? std::optional(HeadParams{.seqno = seqnos[1]}) : std::nullopt);
        fill("nodeHead03", three ? std::optional(HeadParams{.seqno = seqnos[2]}) : std::nullopt);
        // The result is previewed as the next hero's gid at the present hero's level, and hidden
        // when the hero is not found or has no next one. hr is set only if hero was found, so
        // hero->level() is read only then.
        const auto hero = findHero(ctx().data, r.uuid);
        const conf::t_kd_cfg_hero_row* hr =
            hero ? heroRow(ctx().rules->cfg, ctx().rules->log, hero->gid()) : nullptr;
        fill("nodeHeadResult", hr && hr->NextHero != 0
                                   ? std::optional(HeadParams{.gid = hr->NextHero, .numLevel = hero->level()})
                                   : std::nullopt);
    }

    // Turns the ticked rows into request entries, keeping their order. Nothing is changed locally
    // here: the popup stays as it is until the reply arrives.
    void confirm() {
        std::vector<Gradate> chosen;
        for (const PlanRow& r : rows_) {
            if (!r.isSelected) continue;
            Gradate g{.uuid = r.uuid, .maj_uuid = {}, .min_uuid = {}};
            for (int64_t i = 1; i <= r.maj.len(); ++i) g.maj_uuid.push_back(r.maj.get(i).asInt(0));
            for (int64_t i = 1; i <= r.min.len(); ++i) g.min_uuid.push_back(r.min.get(i).asInt(0));
            chosen.push_back(std::move(g));
        }
        // Types other than 1 and 2 end here without a toast or a request, although redraw() shows
        // them with the smart texts.
        if (autoType_ != 1 && autoType_ != 2) return;
        if (chosen.empty()) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("没有选择任何组合"), 1);
            return;
        }
        if (!ctx().apis) return;
        auto done = whileShown([this](const RpcRet& ret, const Value& msg) {
            // Returning before close() is what leaves the popup open, with rows_ untouched, after
            // a refusal.
            if (ret.retcode != WCODE::OK) return;
            GiftList extra;
            const Value equips = msg.getTable("equips");
            // The reply names the pieces by id only, so gid and level are looked up in the store,
            // and a piece not found there is left out. For equipment and heroes alike, count
            // carries the level and not an amount.
            for (int64_t i = 1; i <= equips.len(); ++i)
                if (const Value* piece = ctx().data.peek("my_equip", equips.get(i).asInt(0));
                    piece && piece->isTable())
                    extra.push_back({.category = num(GiftType::GiftTypeEquip),
                                     .id = piece->getInt("gid"),
                                     .count = piece->getInt("level"),
                                     .extra = {}});
            const Value heroes = msg.getTable("my_hero");
            // Only the seqno is taken from the reply; gid and level come from the hero as the
            // store holds it now.
            for (int64_t i = 1; i <= heroes.len(); ++i)
                if (const auto h = findHero(ctx().data, heroes.get(i).getInt("seqno")))
                    extra.push_back({.category = num(GiftType::GiftTypeHero),
                                     .id = h->gid(),
                                     .count = h->level(),
                                     .extra = {}});
            if (auto* panels = ctx().panels)
                showCommenGetByInfoDrop(
                    [panels](std::string_view name, PanelParams p) { panels->open(name, std::move(p)); },
                    msg.get("drops"), 5, extra);
            // Fetched ahead of close(), so that nothing after the call goes through this panel's
            // context.
            const OtherHandler& handlers = ctx().otherHandler;
            close();
            // The star-up screen's refresh is called only if a handler is registered for it.
            if (handlers.has(keys::compose_refresh))
                handlers.call(keys::compose_refresh, Value::record({{"isFirst", Value(true)}}));
        });
        ctx().apis->HeroApi.BatchHeroGradate(done, std::move(chosen));
    }

    int64_t autoType_ = 0;
    Value plan_;
    // Indexed from 0, as are the check box tags; the list's own cell index is one higher.
    std::vector<PlanRow> rows_;
    eng::Text* title_ = nullptr;
    eng::Text* desc_ = nullptr;
    eng::Node* holder_ = nullptr;
    eng::Node* bg_ = nullptr;
    float restHeight_ = 0;
    // The nodes above the list, each with its resting Y position.
    std::vector<std::pair<eng::Node*, float>> top_;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
};

}  // namespace

void registerAutoComposePopPanel(FeatureRegistry& registry) {
    registry.panels.add<autoComposePop>("autoComposePop");
}

}  // namespace zq
