/*
 * Draws a union's members or its applications in one scrolling table with recycled cells.
 * showMembers and showApplications both reduce their data to rows_, and reload then sizes the
 * table and sets its scroll position. The table asks cellAt for each cell; it builds the row and
 * its touches once and refills them on each use. A touch finds its record through the row index in
 * the widget's tag and recordAt, then passes it to the hooks. rows_ must therefore match the data
 * it was made from: after a change to the groups, showMembers has to be called again.
 */
#include "game/union/MemberList.h"

#include "game/core/Formats.h"
#include "game/data/RuleContext.h"
#include "game/rules/UnionRules.h"
#include "game/ui/HeroCells.h"
#include "game/ui/PanelRows.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

using rows::rowIn;
using rows::setText;
using rows::show;
using rows::widgetIn;

// Cell types keep the two layouts apart in the reuse pool, so a title never comes back as a member
// row with the wrong controls and touches.
constexpr int kTitleCell = 1, kMemberCell = 2;

// Loads the layout just to measure it; the fallback is used when it cannot be loaded.
float layoutHeight(const PanelContext& ctx, std::string_view layout, float fallback) {
    if (eng::LayoutLoad load = createWidget(ctx.layouts, layout)) return load.root->getContentSize().height;
    return fallback;
}

}  // namespace

// The heights are measured even without a holder, since reload adds them up in either case. The
// callbacks capture this object, so it must stay at its address and outlive the table's use of
// them.
MemberList::MemberList(PanelContext& ctx, eng::Node* holder, MemberListHooks& hooks)
    : ctx_(ctx), hooks_(hooks) {
    titleHeight_ = layoutHeight(ctx, kTitleLayout, 60) + kGap;
    itemHeight_ = layoutHeight(ctx, kItemLayout, 120) + kGap;
    if (!holder) return;
    const eng::Size size = holder->getContentSize();
    viewHeight_ = size.height;
    config_ = std::make_shared<TableViewConfig>(
        TableViewConfig{.TABLE_VIEW_WIDTH = size.width, .TABLE_VIEW_HEIGHT = size.height});
    list_ = rows::verticalList(
        ctx, holder, config_, [this](AnimatedTableView& v, int idx) { return cellAt(v, idx); },
        [this, width = size.width](AnimatedTableView&, int idx) {
            const size_t i = static_cast<size_t>(idx);
            // An index past the rows gets no height, in place of a read beyond the vector.
            if (i >= rows_.size()) return eng::Size{width, 0};
            return eng::Size{width, rows_[i].title ? titleHeight_ : itemHeight_};
        });
}

void MemberList::showMembers(const MemberGroups& groups, const GroupFlags& expanded, bool fromTop) {
    applications_ = false;
    // Only the address is kept, so the caller's groups must live for as long as this list shows
    // them. The applications below are held in a copied vector instead.
    groups_ = &groups;
    expanded_ = expanded;
    rows_ = memberRows(groups, expanded);
    reload(fromTop);
}

void MemberList::showApplications(const std::vector<Value>& applications, bool fromTop) {
    applications_ = true;
    applicationList_ = applications;
    rows_.clear();
    for (size_t i = 0; i < applications.size(); ++i) rows_.push_back({.title = false, .rank = 0, .index = i});
    reload(fromTop);
}

float MemberList::offset() const {
    return list_ ? list_->tableView()->getContentOffset().y : 0;
}

void MemberList::reload(bool fromTop) {
    float total = 0;
    // The sum uses the same two heights as the size callback; if they differed, the scroll range
    // would not fit the cells. One title of 70 and three members of 130 would make 460.
    for (const MemberRow& r : rows_) total += r.title ? titleHeight_ : itemHeight_;
    if (!list_) {
        total_ = total;
        return;
    }
    // Count and height go into the shared config before reloadData, which builds the table from
    // them.
    config_->CELL_NUM = static_cast<int>(rows_.size());
    config_->ALL_CELL_HEIGHT = total;
    eng::TableView* view = list_->tableView();
    // The position is read before the reload can move it, and total_ still holds the previous
    // height here: keepPlaceOffset needs both old values along with the new height.
    const float before = view->getContentOffset().y;
    view->reloadData();
    // The first build starts at the top; later ones keep the rows in view where they stood.
    view->setContentOffset(
        {0, fromTop || !built_ ? viewHeight_ - total : keepPlaceOffset(before, total_, total, viewHeight_)});
    total_ = total;
    built_ = true;
}

// Null for a title, for an index out of range and when no groups are set. The pointer leads into
// the vector being shown, so it must not be kept past a change to it.
const Value* MemberList::recordAt(size_t i) const {
    if (i >= rows_.size()) return nullptr;
    const MemberRow& r = rows_[i];
    if (applications_) return r.index < applicationList_.size() ? &applicationList_[r.index] : nullptr;
    if (r.title || !groups_) return nullptr;
    const auto& group = groups_->of(r.rank);
    return r.index < group.size() ? &group[r.index] : nullptr;
}

eng::TableViewCellPtr MemberList::cellAt(AnimatedTableView& view, int idx) {
    const size_t i = static_cast<size_t>(idx);
    const bool title = i < rows_.size() && rows_[i].title;
    const int type = title ? kTitleCell : kMemberCell;
    eng::TableViewCellPtr cell = view.dequeueCell(type);
    if (!cell) cell = eng::TableViewCell::create(type);
    bool made = false;
    eng::Widget* row = title ? rowIn(ctx_, *cell, kTitleLayout, "pnlTitle", &made)
                             : rowIn(ctx_, *cell, kItemLayout, "pnlItem", &made);
    if (!row || i >= rows_.size()) return cell;
    // Touches are added only when the row was just built; adding them on each refill would do it
    // again for the same controls.
    if (made) {
        // One touch per control for the cell's life; the row index rides in the tag.
        if (title) {
            if (auto* arrow = widgetIn(row, "btnArrow"))
                cellTouch(arrow, [this](eng::Widget& w) {
                    const size_t at = static_cast<size_t>(w.getTag());
                    // Turns the rank back into its title row: rank 3 is row 1, rank 1 is row 3.
                    // The tag is checked first, as the rows may have changed since it was set.
                    if (at < rows_.size() && rows_[at].title) hooks_.onArrow(4 - rows_[at].rank);
                }, {}, ctx_.touchEnv());
        } else {
            // Wraps a handler so that it looks up the record at the time of the tap, not when the
            // cell was made; a row that no longer has a record ignores the tap.
            auto byRecord = [this](auto fn) {
                return [this, fn](eng::Widget& w) {
                    if (const Value* r = recordAt(static_cast<size_t>(w.getTag()))) fn(*r);
                };
            };
            if (auto* head = widgetIn(row, "nodeHead"))
                cellTouch(head, byRecord([this](const Value& r) { hooks_.onHead(r); }), {}, ctx_.touchEnv());
            if (auto* b = widgetIn(row, "btnAccept"))
                cellTouch(b, byRecord([this](const Value& r) {
                              // The id is taken from inside user because applications do not carry
                              // it at the top.
                              hooks_.onAccept(r.getTable("user").getInt("user_id"));
                          }),
                          {}, ctx_.touchEnv());
            if (auto* b = widgetIn(row, "btnRefuse"))
                cellTouch(b, byRecord([this](const Value& r) {
                              hooks_.onRefuse(r.getTable("user").getInt("user_id"));
                          }),
                          {}, ctx_.touchEnv());
        }
    }
    row->setPositionY(0);
    if (title)
        fillTitle(*row, rows_[i]);
    else if (const Value* r = recordAt(i))
        fillMember(*row, *r, applications_, static_cast<int64_t>(i));
    return cell;
}

void MemberList::fillTitle(eng::Widget& row, const MemberRow& r) {
    const GroupCount count = groups_ ? groupCount(*groups_, r.rank) : GroupCount{};
    setText(&row, "lblRank", ctx_.lan(unionRankTitle(r.rank)));
    setText(&row, "lblCount", std::to_string(count.online) + "/" + std::to_string(count.total));
    const int64_t titleRow = 4 - r.rank;
    if (auto* arrow = widgetIn(&row, "btnArrow")) {
        // The row index is worked out from the address, so r must be an element of rows_ itself; a
        // reference to a copy would give a meaningless tag.
        arrow->setTag(static_cast<int>(&r - rows_.data()));
        if (eng::Node* img = arrow->findChildByName("imgArrow"))
            img->setRotation(expanded_[static_cast<size_t>(titleRow - 1)] ? 90.0F : 0.0F);
    }
}

// Members and applications share this layout and its cells, so the controls that differ are shown
// or hidden on each fill; one left out would keep the state of the cell's former use.
void MemberList::fillMember(eng::Widget& row, const Value& record, bool application, int64_t rowIndex) {
    const Value user = record.getTable("user");
    for (const char* name : {"nodeHead", "btnAccept", "btnRefuse"})
        if (auto* w = widgetIn(&row, name)) w->setTag(static_cast<int>(rowIndex));
    if (ctx_.cells) {
        eng::Node* head = rows::placeIn(ctx_, row.findChildByName("nodeHead"), "headBag03", "pnl01_a1");
        fillPlayerHead(*ctx_.cells, head, PlayerHeadParams{.numPicId = user.getInt("avatar", 1)});
        // The level stands on its own label beside the head, so the head carries no level plate.
        show(head, "lvBarBg", false);
    }
    setText(&row, "lblName", getOtherUserName(ctx_.text, user.getString("name")));
    setText(&row, "lblLevel", "Lv." + std::to_string(user.getInt("usr_lvl")));
    setText(&row, "lblPower", getFormatNum(record.getInt("power")));
    setText(&row, "lblActivity", application ? std::string() : std::to_string(record.getInt("activity")));
    show(&row, "imgActivity", !application);
    show(&row, "lblActivity", !application);
    show(&row, "imgMar", showsWarGod(record, hooks_.mars()));
    std::string online;
    // A record without online_time shows an empty text, which also clears what a reused cell had
    // there.
    if (const Value* seen = record.find("online_time")) {
        const int64_t t = seen->asInt();
        const double now = ctx_.rules ? ctx_.rules->now() : 0;
        online = t == 0 ? ctx_.lan("在线") : getTimeTips(ctx_.text, now - static_cast<double>(t));
    }
    setText(&row, "lblOnline", online);
    show(&row, "btnAccept", application);
    show(&row, "btnRefuse", application);
}

}  // namespace zq
