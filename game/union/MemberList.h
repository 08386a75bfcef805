#pragma once
// MemberList: the list presenter of a union's members, grouped by rank under title rows that fold
// (MemberGroups' rows), or of applications with accept and refuse buttons. Rows are made as they scroll
// into view; a later redraw keeps the visible rows where they were. The own union's member screen and
// another union's page draw through it, each answering the rows' controls itself.

#include <memory>
#include <vector>

#include "game/ui/PanelContext.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/union/MemberGroups.h"

namespace zq {

// What the rows' controls do and the marks they show, provided by the screen that draws through the list
// (which outlives it).
class MemberListHooks {
public:
    virtual ~MemberListHooks() = default;
    // A title row's arrow: its group (1 to 3, from the top) folds or unfolds.
    virtual void onArrow(int64_t titleRow) = 0;
    // A member's or an applicant's head (their record).
    virtual void onHead(const Value& record) = 0;
    // An application's accept and refuse buttons.
    virtual void onAccept(int64_t userId) = 0;
    virtual void onRefuse(int64_t userId) = 0;
    // The war-god slots; nil: no war-god marks.
    virtual Value mars() const = 0;
};

class MemberList {
public:
    // Layouts of the rows; the list's cell heights are theirs plus a gap.
    static constexpr std::string_view kTitleLayout = "unionMemberTitle";
    static constexpr std::string_view kItemLayout = "unionMemberItem";
    static constexpr float kGap = 10;

    // The hooks must outlive the list.
    MemberList(PanelContext& ctx, eng::Node* holder, MemberListHooks& hooks);

    // The members tab: title rows and, under each expanded one, its members. `fromTop` for a first build.
    void showMembers(const MemberGroups& groups, const GroupFlags& expanded, bool fromTop);
    // The applications tab.
    void showApplications(const std::vector<Value>& applications, bool fromTop);

    const std::vector<MemberRow>& rows() const { return rows_; }
    float offset() const;
    float totalHeight() const { return total_; }
    TableViewWithBar* view() const { return list_.get(); }

private:
    void reload(bool fromTop);
    eng::TableViewCellPtr cellAt(AnimatedTableView& view, int idx);
    void fillTitle(eng::Widget& row, const MemberRow& r);
    void fillMember(eng::Widget& row, const Value& record, bool application, int64_t rowIndex);
    const Value* recordAt(size_t i) const;

    PanelContext& ctx_;
    MemberListHooks& hooks_;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    float titleHeight_ = 70;
    float itemHeight_ = 130;
    float viewHeight_ = 0;
    float total_ = 0;
    bool built_ = false;
    bool applications_ = false;
    const MemberGroups* groups_ = nullptr;
    GroupFlags expanded_{};
    std::vector<Value> applicationList_;
    std::vector<MemberRow> rows_;
};

}  // namespace zq
