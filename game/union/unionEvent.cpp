// unionEvent {log}: the union's log, newest entry lowest, with how long ago and the sentence of each; an
// empty log says so.
// Pulling the list past its top asks for the page older than the oldest loaded, until a page comes back
// short or empty or the first entry is in. Rows are made as they scroll into view, so a long log costs
// what its visible rows cost.

#include <algorithm>

#include "game/core/Formats.h"
#include "game/data/RuleContext.h"
#include "game/net/api/GameApis.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/union/RowList.h"
#include "game/union/UnionFeature.h"
#include "game/union/UnionLog.h"

namespace zq {
namespace {

using rows::rowIn;
using rows::setText;

constexpr std::string_view kEventRowLayout = "unionEventItem";
constexpr float kEventRowGap = 10;
constexpr float kTimeGap = 12;  // between the time and the sentence

class unionEvent final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        holder_ = bind<eng::Widget>("pnlList");
        empty_ = bind("lblEmpty");
        if (eng::LayoutLoad row = createWidget(ctx().layouts, kEventRowLayout))
            rowHeight_ = row.root->getContentSize().height + kEventRowGap;
    }

    void onEnter() override {
        book_ = {};
        addLogEntries(book_, params().getTable("log"));
        ensureList();
        layout(true);
    }

    void onExit() override { book_ = {}; }

    // A pull past the top edge (the list's bounce there, or a test's).
    void pullPastTop() {
        const auto seqno = nextLogPage(book_);
        if (!seqno || !ctx().apis) return;
        ctx().apis->UnionApi.getAllyLog(
            whileShown([this](const RpcRet& ret, const Value& reply) {
                const Value log = reply.getTable("log");
                takeLogPage(book_, ret.retcode == WCODE::OK && log.isTable() ? &log : nullptr);
                layout(false);
            }),
            *seqno, kUnionLogRequestCount);
    }

    const UnionLogBook& book() const { return book_; }
    TableViewWithBar* list() const { return list_.get(); }

private:
    void ensureList() {
        if (list_ || !holder_) return;
        RowList made = makeRowList(
            ctx(), holder_, rowHeight_, [this](eng::TableViewCell& c, int index) { fillRow(c, index); },
            [this] { pullPastTop(); });
        config_ = std::move(made.config);
        list_ = std::move(made.list);
        viewHeight_ = made.viewHeight;
    }

    // Oldest at the top, newest at the bottom; a log shorter than the view is packed against its top.
    void layout(bool toBottom) {
        holder_->setVisible(!book_.entries.empty());
        if (empty_) empty_->setVisible(book_.entries.empty());
        if (!list_) return;
        eng::TableView* view = list_->tableView();
        const float before = view->getContentOffset().y;
        config_->CELL_NUM = static_cast<int>(book_.entries.size());
        view->reloadData();
        const float total = rowHeight_ * static_cast<float>(book_.entries.size());
        const float top = viewHeight_ - total;
        // Older rows come in above: the rows in view stay where they were.
        const float offset = top >= 0 ? top : toBottom ? 0.0F : std::clamp(before, top, 0.0F);
        view->setContentOffset({0, offset});
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        eng::Widget* row = rowIn(ctx(), cell, kEventRowLayout, "pnlEvent");
        if (!row) return;
        const size_t n = book_.entries.size();
        const size_t at = static_cast<size_t>(index);
        row->setVisible(at >= 1 && at <= n);
        if (at < 1 || at > n) return;
        const Value& entry = book_.entries[n - at];
        const double now = ctx().rules ? ctx().rules->now() : 0;
        setText(row, "lblTime", getTimeTips(ctx().text, now - entry.getNumber("op_time")));
        // The entry's number stands apart from its sentence.
        setText(row, "lblText",
                "[ " + std::to_string(entry.getInt("seqno")) + " ] " + unionLogSentence(ctx().text, entry));
        // A long "how long ago" pushes the sentence along rather than under it.
        eng::Node* time = row->getChildByName("lblTime");
        eng::Node* text = row->getChildByName("lblText");
        if (time && text) {
            if (textX_ == 0) textX_ = text->getPositionX();
            text->setPositionX(std::max(textX_, time->getPositionX() + time->getContentSize().width + kTimeGap));
        }
    }

    UnionLogBook book_;
    eng::Widget* holder_ = nullptr;
    eng::Node* empty_ = nullptr;
    float rowHeight_ = 80;
    float textX_ = 0;  // where the layout starts the sentence
    float viewHeight_ = 0;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
};

}  // namespace

void registerUnionEvent(PanelFactory& panels) {
    panels.add<unionEvent>("unionEvent");
}

}  // namespace zq
