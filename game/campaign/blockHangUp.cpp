// blockHangUp {data = the idle state reply}: the current node's idle rates, the time accrued (red once it
// reaches the cap, where the display stops) and the drops accrued, five to a row. Every way out collects
// when there is something to collect: the collect reply restarts the page's chest, enters the post-battle
// chain without a fight, shows the drops and then closes the box; with nothing to collect it closes at
// once and sends nothing. A reply without block_drops shows no time and no drops.

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/campaign/CampaignFeature.h"
#include "game/campaign/IdleTime.h"
#include "game/core/Formats.h"
#include "game/core/keys/CampaignKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/net/api/GameApis.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/GiftOps.h"
#include "game/rules/UserPlus.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

// The same number sets the count of table rows, the spacing of the slots and the tag that leads a
// tap back to its gift, so these have to change together.
constexpr int kGiftsPerRow = 5;
constexpr float kWidth = 620;
constexpr float kRowHeight = 115;
constexpr eng::Color4B kCapped{255, 0, 0, 255};
constexpr eng::Color4B kRunning{231, 220, 240, 255};

// init() binds the widgets, onEnter() takes the reply and starts the clock, and fill() turns the
// reply into rates and gifts. The gift list then decides what leave() does.
class blockHangUp final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        holder_ = bind("pnlTableView1");
        time_ = bind<eng::Text>("lblTime");
        blank_ = bind("pnlBlankTips");
        blankText_ = bind<eng::Text>("lblBlankTips");
        for (int i = 0; i < 3; ++i) rate_[i] = bind<eng::Text>(fmt::format("lblNum0{}", i + 1));
        // The backdrop, the close button and the action button share one handler, so a tap outside
        // the box collects as well.
        for (const char* name : {"shadow", "btnClose", "btnAction"}) onTap(name, [this] { leave(); });
    }

    void onEnter() override {
        data_ = params().get("data");
        // bgn_ stays empty when block_drops is not a table or has no bgn_time. An empty bgn_
        // blanks the clock and also makes fill() ignore any bonus.
        const Value drops = data_.get("block").get("block_drops");
        bgn_ = drops.isTable() && drops.has("bgn_time") ? std::optional<double>(drops.getNumber("bgn_time"))
                                                        : std::nullopt;
        // The table is built on the first opening and kept in table_; later openings just reload
        // it through fill().
        if (!table_ && holder_) {
            config_ = std::make_shared<TableViewConfig>(
                TableViewConfig{.TABLE_VIEW_WIDTH = kWidth,
                                .TABLE_VIEW_HEIGHT = holder_->getContentSize().height,
                                .CELL_WIDTH = kWidth,
                                .CELL_HEIGHT = kRowHeight});
            config_->NUM = kGiftsPerRow;
            table_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = holder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                 .direction = eng::ScrollDirection::Vertical});
            if (table_) table_->setName("myTableView1");
        }
        // This first call fills the label at once instead of a second later. If there is no time,
        // or the cap is already reached, the first scheduled tick finds the same and removes the
        // timer.
        refreshTime();
        schedule(
            "blockHangUp_time", [this](float) { refreshTime(); }, 1);
        fill();
    }

    void onExit() override { unschedule("blockHangUp_time"); }

    // The back key takes the same way out as the buttons, so it collects too.
    void onReturn() override { leave(); }

    size_t shownCount() const { return gifts_.size(); }

private:
    void fill() {
        const RuleContext& rules = *ctx().rules;
        // Without a current node the id is 0, no stage row is looked up and the middle rate shows
        // 0.
        const int64_t node = getBlockProgress(ctx().data).cur_node.value_or(0);
        const auto* row = node ? rules.cfg.get_t_kd_cfg_stage_point_by(node) : nullptr;
        const int64_t rates[3] = {getHangUpGloryPointProduce(rules, node), row ? row->Reward1 : 0,
                                  getHangUpHeroExpProduce(rules, node)};
        for (int i = 0; i < 3; ++i)
            if (rate_[i]) rate_[i]->setString(getFormatUnit(rates[i]) + "/M");
        const Value bonus = bgn_ ? data_.get("block").get("block_drops").get("bonus") : Value();
        gifts_ = bonus.isTable() ? getCommenGetFormatDataByBonusData(bonus) : GiftList{};
        // Set from the gift list at each fill; leave() reads it to choose between collecting and
        // plain closing.
        isCanGetReward_ = !gifts_.empty();
        if (config_ && table_) {
            // Rounds up to whole rows: 7 gifts give (7 + 4) / 5 = 2 rows, 10 give 14 / 5 = 2, and
            // none give 0.
            config_->CELL_NUM = static_cast<int>((gifts_.size() + kGiftsPerRow - 1) / kGiftsPerRow);
            table_->tableView()->reloadDataByLoadMode(TableViewLoadModeReset);
        }
        if (blank_) blank_->setVisible(gifts_.empty());
        if (gifts_.empty()) blankText_->setString(ctx().lan("当前暂未获得装备或道具"));
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        // A row short of five (the last) stands in the middle, not at the left.
        const size_t first = static_cast<size_t>(index - 1) * kGiftsPerRow;
        // The sizes are unsigned, so the min keeps an index beyond the last row from wrapping
        // round to a huge count; such a row gets 0 gifts.
        const size_t left = gifts_.size() - std::min(first, gifts_.size());
        const int inRow = static_cast<int>(std::min<size_t>(kGiftsPerRow, left));
        // With 2 gifts in the row the shift is 620 * 3 / 10 = 186, which puts them at 248 and 372,
        // evenly about the middle at 310.
        const float shift = kWidth * static_cast<float>(kGiftsPerRow - inRow) / (2 * kGiftsPerRow);
        for (int i = 1; i <= kGiftsPerRow; ++i) {
            const std::string name = fmt::format("item{}", i);
            // A reused cell already holds its items under these names, so the widget and its touch
            // handler are made once and the rest is refilled.
            auto* item = dynamic_cast<eng::Widget*>(cell.getChildByName(name));
            if (!item) {
                eng::LayoutLoad load = createWidget(ctx().layouts, "bagItem");
                if (!load) return;
                auto* bg = dynamic_cast<eng::Widget*>(load.root->findChildByName("nodeBagBg"));
                if (!bg) return;
                // This reference keeps the node alive between leaving the loaded layout and
                // joining the cell; without it removeFromParent could free it.
                auto keep = bg->shared_from_this();
                bg->removeFromParent(false);
                bg->setName(name);
                bg->setAnchorPoint({0.5f, 0.5f});
                cell.addChild(keep);
                item = bg;
                cellTouch(
                    item,
                    [this](eng::Widget& sender) {
                        // The gift is looked up by the tag at the time of the tap, so a reused
                        // cell opens the tip of what it shows now. The tag counts from 1.
                        const size_t at = static_cast<size_t>(sender.getTag()) - 1;
                        if (at >= gifts_.size() || !ctx().rules || !ctx().panels) return;
                        showCommonInfoTipsByGift(
                            *ctx().rules,
                            [this](std::string_view p, PanelParams params) {
                                ctx().panels->open(p, std::move(params));
                            },
                            GiftTipParams{.gift = gifts_[at], .node = &sender, .nodeSize = {}, .pos = {}});
                    },
                    {}, ctx().touchEnv());
            }
            // Position in the whole list, counted from 1: row 2, slot 3 gives 8, which is
            // gifts_[7].
            const size_t at = static_cast<size_t>((index - 1) * kGiftsPerRow + i);
            item->setPosition(kWidth * (2 * i - 1) / (2 * kGiftsPerRow) + shift, kRowHeight / 2);
            item->setTag(static_cast<int>(at));
            // Slots past the last gift are hidden, since a reused cell may still carry items from
            // a fuller row.
            item->setVisible(at <= gifts_.size());
            if (at <= gifts_.size() && ctx().cells) {
                const Gift& g = gifts_[at - 1];
                fillItemCell(
                    *ctx().cells, item,
                    ItemParams{.cat = g.category, .itemId = g.id, .showNum = g.count, .isShowNum = true});
            }
        }
    }

    void refreshTime() {
        const auto shown = idleTimeShown(*ctx().rules, bgn_);
        if (!shown) {
            time_->setString("");
            unschedule("blockHangUp_time");
            return;
        }
        time_->setString(getLeftTime(static_cast<double>(shown->seconds)));
        time_->setTextColor(shown->atCap ? kCapped : kRunning);
        // At the cap the text no longer changes, so the timer is dropped.
        if (shown->atCap) unschedule("blockHangUp_time");
    }

    void leave() {
        if (!isCanGetReward_ || !ctx().apis) {
            close();
            return;
        }
        // Cleared before the request goes out: a second tap while the reply is pending takes the
        // closing branch above and sends nothing more.
        isCanGetReward_ = false;  // one collect per box
        ctx().apis->BlockApi.BlockAction(whileShown([this](const RpcRet& ret, const Value& reply) {
                                             // A failed reply skips the rewards but still closes
                                             // the box.
                                             if (ret.retcode == WCODE::OK) collected(reply);
                                             close();
                                         }),
                                         5);
    }

    // Hands the new start time to the campaign page, whose handler ignores it unless it is a
    // number, then raises show_Player_Up and opens the drops. The has() checks cover keys that
    // nobody has set.
    void collected(const Value& reply) {
        OtherHandler& handlers = ctx().otherHandler;
        const Value bgn = reply.get("block").get("block_drops").get("bgn_time");
        if (handlers.has(keys::street_refreshTime)) handlers.call(keys::street_refreshTime, bgn);
        if (handlers.has(keys::show_Player_Up)) handlers.call(keys::show_Player_Up);
        const Value drops = reply.get("drops");
        if (drops.isTable() && ctx().panels)
            showCommenGetByInfoDrop(
                [this](std::string_view p, PanelParams params) { ctx().panels->open(p, std::move(params)); },
                drops, 5);
    }

    Value data_;
    // Start of the accrual, empty when the reply gave none.
    std::optional<double> bgn_;
    GiftList gifts_;
    bool isCanGetReward_ = false;
    eng::Node* holder_ = nullptr;
    eng::Text* time_ = nullptr;
    eng::Node* blank_ = nullptr;
    eng::Text* blankText_ = nullptr;
    eng::Text* rate_[3] = {};
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> table_;
};

}  // namespace

// The campaign page opens the box by this name, so the two strings must match.
void registerBlockHangUp(PanelFactory& panels) {
    panels.add<blockHangUp>("blockHangUp");
}

}  // namespace zq
