#pragma once
// MemberList: the list presenter of a union's members, grouped by rank under title rows that fold
// (MemberGroups' rows), or of applications with accept and refuse buttons. Rows are made as they scroll
// into view; a later redraw keeps the visible rows where they were. The own union's member screen and
// another union's page draw through it, each with the callbacks it needs (an empty one leaves that
// control inert).

#include <functional>
#include <memory>
#include <vector>

#include "game/ui/PanelContext.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/union/MemberGroups.h"

namespace zq {

struct MemberListHooks {
    std::function<void(int64_t titleRow)> onArrow = {};
    std::function<void(const Value& record)> onHead = {};
    std::function<void(int64_t userId)> onAccept = {};
    std::function<void(int64_t userId)> onRefuse = {};
    std::function<Value()> mars = {};  // the war-god slots; none: no war-god marks
};

class MemberList {
public:
    // Layouts of the rows; the list's cell heights are theirs plus a gap.
    static constexpr std::string_view kTitleLayout = "unionMemberTitle";
    static constexpr std::string_view kItemLayout = "unionMemberItem";
    static constexpr float kGap = 10;

    MemberList(PanelContext& ctx, eng::Node* holder, MemberListHooks hooks);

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
    MemberListHooks hooks_;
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
