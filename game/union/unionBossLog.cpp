// unionBossLog {data (the kill log, in the server's order), slot}: one row per fight of a union member
// with its damage; a row's details fetch that fight's report and open its statistics above the log.
// Rows are made as they scroll into view, so a log of any length costs what the visible rows cost.

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/UserLabels.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/union/UnionFeature.h"

namespace zq {
namespace {

// Shows the kill log as a scrolling list and opens one fight's report on request. onEnter copies
// the records out of the params, fitFrame sizes the frame to them, ensureList builds the list
// once, and the reload has fillRow fill cells from log_ by index. Panel and list share one config
// object, so a new height or row count is written there before the reload. A tap on a row's
// details passes that widget's tag to openReport, which asks the server for the fight.
constexpr int64_t kReportAction = 3;
constexpr std::string_view kRowLayout = "unionBossLogItem";
constexpr size_t kMostRows = 6;
// The frame's bands round the list: the title on top, a margin below; the empty state's room.
constexpr float kTitleBandH = 80, kListMargin = 20, kEmptyH = 280;

class unionBossLog final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        empty_ = bind<eng::Widget>("cmnTipBg");
        holder_ = bind<eng::Widget>("pnlTableView");
        size_ = bind<eng::Widget>("list");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        // A row is loaded here just to be measured, because the frame and the list's config need
        // its height before any cell exists. If the layout or its pnlBossLog is not found,
        // rowSize_ keeps its initial 640 by 120.
        if (eng::LayoutLoad row = createWidget(ctx().layouts, kRowLayout))
            if (eng::Node* pnl = row.root->findChildByName("pnlBossLog")) rowSize_ = pnl->getContentSize();
    }

    void onEnter() override {
        log_.clear();
        if (const Table* t = params().getTable("data").table())
            for (auto [k, v] : *t) log_.push_back(v);
        empty_->setVisible(log_.empty());
        // This has to come before ensureList and the config writes below: it sets the height of
        // size_, which they read.
        fitFrame();
        ensureList();
        if (!list_) return;
        // ensureList leaves an existing list alone, so a reopening with a log of another length
        // gets its new height here.
        config_->TABLE_VIEW_HEIGHT = size_->getContentSize().height;
        list_->tableView()->setContentSize(size_->getContentSize());
        config_->CELL_NUM = static_cast<int>(log_.size());
        list_->tableView()->reloadDataByLoadMode(2);
    }

    size_t rows() const { return log_.size(); }

private:
    // The frame holds the rows up to kMostRows (more scroll), or the empty state, under the title band.
    void fitFrame() {
        // With rows 120 high, three records give a list of 360 and a frame of 20 + 360 + 80 = 460;
        // ten records are held at six rows, so 720 and 820. An empty log gives 280 and 380.
        eng::Node* frame = child("layerBg");
        if (!frame || !size_ || !holder_) return;
        const float listH = log_.empty() ? kEmptyH
                                         : static_cast<float>(std::min(log_.size(), kMostRows)) * rowSize_.height;
        const float width = frame->getContentSize().width;
        const float height = kListMargin + listH + kTitleBandH;
        frame->setContentSize({width, height});
        for (eng::Node* list : {static_cast<eng::Node*>(size_), static_cast<eng::Node*>(holder_)})
            list->setContentSize({list->getContentSize().width, listH});
        // Centres the empty state within the list's band: a box 100 high in the empty height of
        // 280 lands at y = 20 + (280 - 100) / 2 = 110.
        empty_->setPosition((width - empty_->getContentSize().width) / 2,
                            kListMargin + (listH - empty_->getContentSize().height) / 2);
        // The title and the close button follow the frame's top edge: in a frame 460 high they sit
        // at 460 - 40 = 420, the middle of the title band.
        for (const char* n : {"lblLogTitle", "btnClose"})
            if (eng::Node* c = child(n)) c->setPositionY(height - kTitleBandH / 2);
    }

    void ensureList() {
        if (list_ || !holder_) return;
        const eng::Size view = size_ ? size_->getContentSize() : holder_->getContentSize();
        config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = view.width,
                                                                    .TABLE_VIEW_HEIGHT = view.height,
                                                                    .CELL_WIDTH = view.width,
                                                                    .CELL_HEIGHT = rowSize_.height});
        list_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            {.TableViewConfig = config_,
             .parent = holder_,
             .refreshcell = [this](eng::TableViewCell& c, int index) { fillRow(c, index); },
             .direction = eng::ScrollDirection::Vertical,
             .isBounce = true});
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        auto* row = dynamic_cast<eng::Widget*>(cell.getChildByName("pnlBossLog"));
        // A reused cell already holds its row, so the layout is loaded and the touch handler
        // attached just once per cell; the code after this block runs at each fill.
        if (!row) {
            eng::LayoutLoad load = createWidget(ctx().layouts, kRowLayout);
            if (!load) return;
            row = dynamic_cast<eng::Widget*>(load.root->findChildByName("pnlBossLog"));
            if (!row) return;
            // The shared pointer keeps the row alive between leaving the loaded layout and joining
            // the cell, as the rest of that layout is released at the end of this block.
            auto keep = row->shared_from_this();
            row->removeFromParent(false);
            row->setAnchorPoint({0.5F, 0.5F});
            row->setPosition(config_->CELL_WIDTH.value_or(0) / 2, rowSize_.height / 2);
            cell.addChild(keep);
            // The handler captures no record. It reads the tag at the moment of the tap, so a
            // reused cell opens the fight it shows now.
            if (auto* details = dynamic_cast<eng::Widget*>(row->findChildByName("details")))
                cellTouch(details, [this](eng::Widget& sender) { openReport(sender.getTag()); }, {},
                          ctx().touchEnv());
        }
        // List indexes count from 1. Index 0 wraps round to the largest size_t, so the one
        // comparison with size() rejects both ends.
        const size_t at = static_cast<size_t>(index) - 1;
        row->setVisible(at < log_.size());
        if (at >= log_.size()) return;
        const Value& record = log_[at];
        const Value user = record.getTable("user");
        auto text = [row](const char* name, const std::string& s) {
            if (auto* t = dynamic_cast<eng::Text*>(row->findChildByName(name))) t->setString(s);
        };
        text("nodeUnionAbbre", "[" + getUnionFlag(ctx().data) + "]");
        text("nodePlayerName", getOtherUserName(ctx().text, user.getString("name")));
        text("nodeHurtNum", getFormatNum(record.getInt("score")));
        if (ctx().cells)
            fillPlayerHead(
                *ctx().cells, placeIn(ctx(), row->findChildByName("nodePlayerHead"), "headBag03", "pnl01_a1"),
                PlayerHeadParams{.numLevel = user.getInt("usr_lvl"), .numPicId = user.getInt("avatar")});
        // Must be renewed at each fill, or a reused row would open the report of the record it
        // showed before.
        if (auto* details = dynamic_cast<eng::Widget*>(row->findChildByName("details")))
            details->setTag(static_cast<int>(record.getInt("idx")));
    }

    void openReport(int64_t idx) {
        if (!ctx().apis) return;
        // Read before the request and captured by value, so the request and the statistics'
        // target_id name the same slot.
        const int64_t slot = params().getInt("slot");
        ctx().apis->UnionApi.AllyBossAction(
            whileShown([this, slot](const RpcRet& ret, const Value& reply) {
                if (ret.retcode != WCODE::OK) return;
                const Value report = reply.getTable("report");
                if (!report.isTable()) return;
                ctx().panels->open("battleStatics",
                                   Value::record({{"report", report}, {"target_id", Value(slot)}}));
            }),
            kReportAction, slot, idx);
    }

    std::vector<Value> log_;
    eng::Widget* empty_ = nullptr;
    eng::Widget* holder_ = nullptr;
    eng::Widget* size_ = nullptr;
    // The height drives the frame, the cells and the row's position within its cell; the width is
    // not used for layout.
    eng::Size rowSize_{640, 120};
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
};

}  // namespace

void registerUnionBossLog(PanelFactory& panels) {
    panels.add<unionBossLog>("unionBossLog");
}

}  // namespace zq
