// taskDispatchAidHeroPop: the lending slots. One row per hero lent, in lending order, with what the hero is
// doing (one of five lines naming the friend who has it on a mission, drawn anew at every fill, or resting)
// and its take-back button; then empty slots with their add button up to the slot count. A take-back
// within the hour after the lend toasts the minutes left and sends nothing.
// Key while shown: "taskDispatchAidHeroPop_refresh" {isFirst}.

#include <random>

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/data/DataViews.h"
#include "game/dispatch/DispatchKeys.h"
#include "game/dispatch/DispatchMissions.h"
#include "game/dispatch/DispatchPanel.h"
#include "game/dispatch/DispatchRules.h"
#include "game/mall/MallPage.h"
#include "game/net/api/GameApis.h"
#include "game/tasks/EventCells.h"
#include "game/ui/CellEnv.h"
#include "game/ui/HeroCells.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/UserLabels.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

constexpr float kAidListWidth = 600;
constexpr float kAidListHeight = 400;
// The box with the rows' list, and with the empty crate alone.
constexpr eng::Size kAidFullSize{660, 560};
constexpr eng::Size kAidEmptySize{380, 360};
constexpr float kAidRowHeight = 130;

class taskDispatchAidHeroPop final : public DispatchPanel {
public:
    using DispatchPanel::DispatchPanel;

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        holder_ = bind<eng::Widget>("pnlList");
    }

    void onEnter() override {
        makeList();
        setHandler(keys::taskDispatchAidHeroPop_refresh, [this](const Value& p) {
            redraw(p.getBool("isFirst"));
            return Value();
        });
        redraw(true);
    }

    size_t rowCount() const { return lent_.size() + empty_; }

private:
    void makeList() {
        if (list_ || !holder_) return;
        list_ = makeRowList(*holder_, config_, {kAidListWidth, kAidListHeight}, kAidRowHeight,
                            [this](AnimatedTableView& v, int idx) { return rowAt(v, idx); });
    }

    void redraw(bool isFirst) {
        lent_.clear();
        const Value list = ctx().data.get("taskDispatchHeroOther", "heroList");
        for (int64_t i = 1; i <= list.len(); ++i) lent_.push_back(list.get(i).getInt("uuid"));
        const int64_t slots = getTaskDispatchSlotMax(ctx().data);
        empty_ = static_cast<size_t>(std::max<int64_t>(0, slots - static_cast<int64_t>(lent_.size())));
        setText("lblCount", ctx().text.lan("可上阵外援英雄: {1}", {Value(fmt::format("{}/{}", lent_.size(), slots))}));
        // No slot to lend a hero into: the box shrinks to the empty crate in place of the rows.
        const bool none = rowCount() == 0;
        for (const char* name : {"imgEmpty", "lblEmpty"})
            if (eng::Node* n = child(name)) n->setVisible(none);
        if (holder_) holder_->setVisible(!none);
        if (auto* box = dynamic_cast<eng::Widget*>(child("layerBg"))) {
            const eng::Size size = none ? kAidEmptySize : kAidFullSize;
            box->setContentSize(size);
            if (eng::Node* n = child("lblTitle")) n->setPosition(size.width / 2, size.height - 35);
            if (eng::Node* n = child("btnClose")) n->setPosition(size.width - 40, size.height - 38);
            if (eng::Node* n = child("lblCount")) n->setPosition(size.width / 2, size.height - 88);
            for (const char* name : {"imgEmpty", "lblEmpty"})
                if (eng::Node* n = child(name)) n->setPositionX(size.width / 2);
        }
        if (!list_ || !config_) return;
        config_->CELL_NUM = static_cast<int>(rowCount());
        list_->tableView()->reloadData(isFirst ? eng::ReloadOffset::Reset : eng::ReloadOffset::Keep);
    }

    eng::TableViewCellPtr rowAt(AnimatedTableView& view, int idx) {
        eng::TableViewCellPtr cell;
        eng::Widget* item = rowCell(view, cell, "taskDispatchAidHeroItem", "pnl01_a", [this](eng::Widget& row) {
            translateTexts(ctx(), row, {"btnBack_aTxt"});
            onTap(dynamic_cast<eng::Widget*>(row.findChildByName("btnBack_a")), [this, &row] { takeBack(row.getTag()); });
            onTap(dynamic_cast<eng::Widget*>(row.findChildByName("btnAdd_a")), [this] { openPanel("taskDispatchAidHeroSelect"); });
            slotCell(ctx(), row.findChildByName("nodeHead_a"), "headBag01", "pnl01_headBag01", "head", 0.8f);
        });
        if (item) {
            item->setTag(idx);
            fillRow(*item, static_cast<size_t>(idx));
        }
        return cell;
    }

    void fillRow(eng::Widget& item, size_t at) {
        const bool lent = at < lent_.size();
        showIn(item, "btnAdd_a", !lent);
        for (std::string_view name : {"btnBack_a", "nodeHead_a", "lblName_a", "lblStatus_a"}) showIn(item, name, lent);
        if (!lent) return;
        const int64_t uuid = lent_[at];
        const std::optional<HeroView> hero = findHero(ctx().data, uuid);
        const auto* row = hero && ctx().cfg ? ctx().cfg->get_t_kd_cfg_hero_by(hero->gid()) : nullptr;
        showIn(item, "nodeHead_a", row != nullptr);
        setTextIn(item, "lblName_a", row ? ctx().text.lan(row->Name) : std::string());
        if (row && ctx().cells)
            if (eng::Node* holder = item.findChildByName("nodeHead_a"))
                if (eng::Node* head = holder->getChildByName("head"))
                    fillHeroHead(*ctx().cells, head, HeadParams{.gid = row->Id, .isShowLevel = false});
        const Value record = ctx().data.get("taskDispatchHero", uuid);
        std::string status;
        if (row)
            status = record.getInt("task_id") != 0
                         ? dispatchHelpingText(ctx().text, pick_(random_),
                                               getOtherUserName(ctx().text, record.getString("aid_user_name")))
                         : ctx().lan(kDispatchResting);
        setTextIn(item, "lblStatus_a", status);
    }

    void takeBack(int idx) {
        if (idx < 0 || static_cast<size_t>(idx) >= lent_.size() || !ctx().apis) return;
        const int64_t uuid = lent_[static_cast<size_t>(idx)];
        const Value record = ctx().data.get("taskDispatchHero", uuid);
        if (const int64_t minutes = dispatchTakeBackMinutes(now(), record.getInt("op_time")); minutes > 0)
            return toastText(ctx().text.lan("该头目还有{1}分钟才能离开", {Value(minutes)}));
        ctx().apis->ActivityApi.TaskDispatchHeroAction(whileShown([this](const RpcRet& ret, const Value&) {
            if (ret.retcode == WCODE::OK) redraw(true);
        }), 2, uuid);
    }

    eng::Widget* holder_ = nullptr;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    std::vector<int64_t> lent_;
    size_t empty_ = 0;
    std::mt19937 random_{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick_{0, std::size(kDispatchHelping) - 1};
};

}  // namespace

void registerTaskDispatchAidHeroPop(PanelFactory& panels, std::shared_ptr<const DispatchHooks> hooks) {
    panels.add("taskDispatchAidHeroPop", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<taskDispatchAidHeroPop>(ctx, hooks);
    });
}

}  // namespace zq
