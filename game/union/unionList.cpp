// unionList {data = the first rows, type}: the unions a player without one finds (type 1: recommended,
// search, ranking, automatic join, founding) or the ranking alone (type 2, opened from the settings).
// Rows are made as they scroll into view; the ranking grows a page at a time when the list is dragged past
// its bottom, so a long ranking costs per frame what its visible rows cost.
//
// The last rank is the largest rank field of any row drawn since the last reset: the next ranking page
// starts after it. A union's page opened from a row gets the row update as its callback; once the list is
// closed that callback reaches nothing.

#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/tutorial/GuideLine.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/union/RowList.h"
#include "game/union/UnionFeature.h"
#include "game/union/UnionHome.h"

namespace zq {
namespace {

using rows::rowIn;
using rows::setText;
using rows::show;

constexpr std::string_view kUnionRowLayout = "unionListItem2";
constexpr std::string_view kHint = "输入联盟名称";
constexpr const char* kListPic = "image/details.png";
constexpr const char* kRankingPic = "image/union/back2.png";
// The type parameter with which the panel was opened. It holds for the whole stay, whereas
// kRecommended and kRanking below name what the list shows at the moment.
constexpr int64_t kListView = 1, kRankingView = 2;
constexpr int kRecommended = 1, kRanking = 2;
// Sent as the first argument of AllyList to pick the list wanted. A search sends neither of them
// but takes its reason from unionSearchReason.
constexpr int64_t kReasonRecommended = 0, kReasonRanking = 11;
constexpr float kUnionRowGap = 10;
constexpr float kGlide = 30;
constexpr float kGlideSeconds = 0.5F;

// Where the list stands after a redraw: at the first row, at its old place with a short glide for
// an added page, or at its old place.
enum class Redraw { Top, AfterPage, KeepPlace };

// Replies fill rows_, redraw() passes the row count to the list, and the list calls fillRow() for
// the rows it needs. viewType_ is fixed on entering; mode_ changes with the "back" button, and
// only in the list view. Requests are wrapped in whileShown because their handlers use this
// panel's members.
class unionList final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        title_ = bind<eng::Text>("nodeTitle");
        modeButton_ = bind<eng::Button>("back");
        holder_ = bind<eng::Widget>("list");
        shown_ = bind<eng::Text>("inputLabel");
        onTap("btnClose", [this] { close(); });
        onTap("btnCreate", [this] { ctx().panels->open("unionCreate"); });
        onTap("btnApply", [this] { autoJoin(); });
        onTap("back", [this] { switchMode(); });
        onTap("search", [this] { search(); });
        if (eng::Node* bar = bind("searchBar"); bar) {
            edit_ = createEdit(*bar, shown_);
            if (edit_)
                edit_->registerEventHandler([this](eng::EditBox& box, eng::EditBoxEvent e) { onEdit(box, e); });
        }
        // The layout is loaded here just to measure it. The row height has to be known before
        // ensureList() builds the list; if the layout can't be loaded, the default of rowHeight_
        // stays.
        if (eng::LayoutLoad row = createWidget(ctx().layouts, kUnionRowLayout))
            rowHeight_ = row.root->getContentSize().height + kUnionRowGap;
        if (holder_) {
            // The untouched place and height are kept because onEnter() moves and stretches the
            // holder. Working from these values keeps the change from adding up when the panel is
            // entered again.
            listBottom_ = holder_->getPositionY();
            listHeight_ = holder_->getContentSize().height;
        }
    }

    void onEnter() override {
        // A missing type, or one other than 2, counts as the list view.
        viewType_ = params().getInt("type", kListView) == kRankingView ? kRankingView : kListView;
        mode_ = viewType_ == kRankingView ? kRanking : kRecommended;
        lastRank_ = 0;
        searched_ = false;
        rows_ = listOf(params().get("data"));
        const bool controls = viewType_ == kListView;
        for (const char* name : {"btnCreate", "btnApply", "back", "bottom"}) show(root(), name, controls);
        if (holder_) {
            // The ranking-only view has no bottom bar: its list runs down to where the bar would start.
            const float extra = controls ? 0 : listBottom_ - kUnionRowGap * 2;
            // Going down by extra and growing by the same amount belong together. With listBottom_
            // at 120, extra is 100: the holder lands at 20 and becomes 100 taller. In the list
            // view extra is 0, which restores the original geometry.
            holder_->setPositionY(listBottom_ - extra);
            holder_->setContentSize({holder_->getContentSize().width, listHeight_ + extra});
        }
        drawTitle();
        // An earlier stay may have ended in ranking mode with the other picture on the button.
        modeButton_->loadTextureNormal(kListPic);
        showHint();
        ensureList();
        redraw(Redraw::Top);
        checkTutorial();
    }

    void onExit() override {
        // The list is dropped on leaving, so that ensureList() builds a new one on the next entry,
        // for a holder whose height may then differ.
        if (list_) list_->removeFromParent();
        list_.reset();
        rows_.clear();
    }

    void onReturn() override { close(); }

    // The list dragged past its bottom end (its bounce there, or a test's): the next ranking page.
    void pastBottom() {
        // Recommended rows don't grow by pages, so dragging them past the end asks for nothing.
        if (mode_ != kRanking || !ctx().apis) return;
        ctx().apis->UnionApi.AllyList(whileShown([this](const RpcRet& ret, const Value& reply) {
                                          if (ret.retcode != WCODE::OK) return;
                                          std::vector<Value> page = listOf(reply.get("list"));
                                          // An empty page means there is nothing to add; the list
                                          // is left where it stands, without a reload or glide.
                                          if (page.empty()) return;
                                          rows_.insert(rows_.end(), std::make_move_iterator(page.begin()),
                                                       std::make_move_iterator(page.end()));
                                          redraw(Redraw::AfterPage);
                                      }),
                                      kReasonRanking, {}, {}, {}, lastRank_);
    }

    // For the tests and the benchmark.
    const std::vector<Value>& rows() const { return rows_; }
    int64_t lastRank() const { return lastRank_; }
    int mode() const { return mode_; }
    TableViewWithBar* list() const { return list_.get(); }

private:
    // An absent or non-table list gives no rows, and entries that aren't tables are dropped, so
    // fillRow() can read each row as a record.
    static std::vector<Value> listOf(const Value& list) {
        std::vector<Value> out;
        if (const Table* t = list.table())
            for (auto [k, v] : *t)
                if (v.isTable()) out.push_back(v);
        return out;
    }

    bool rankMarks() const { return mode_ == kRanking || viewType_ == kRankingView; }

    void drawTitle() { title_->setString(ctx().lan(rankMarks() ? "联盟排名" : "联盟列表")); }

    // The hint and the typed text share one label. hinted_ tells them apart, so that search()
    // doesn't send the hint as a union's name.
    void showHint() {
        hinted_ = true;
        shown_->setString(ctx().lan(kHint));
    }

    // Typing is collected by the box; the label shows the finished text, or the hint when none was typed.
    void onEdit(eng::EditBox& box, eng::EditBoxEvent e) {
        if (e == eng::EditBoxEvent::Began) {
            hinted_ = false;
            shown_->setString("");
        } else if (e == eng::EditBoxEvent::Ended) {
            const std::string typed = box.getText();
            if (typed.empty())
                showHint();
            else if (shown_)
                shown_->setString(typed);
            // The finished text now lives in the label, which is where search() reads it. The box
            // is emptied so that the next edit starts blank.
            box.setText("");
        }
    }

    void search() {
        // While the hint is showing, the text counts as empty: the player gets the toast and no
        // request goes out.
        const std::string text = hinted_ || !shown_ ? std::string() : shown_->getString();
        if (text.empty()) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("输入内容不能为空"), 1);
            return;
        }
        if (!ctx().apis) return;
        ctx().apis->UnionApi.AllyList(whileShown([this](const RpcRet& ret, const Value& reply) {
                                          // Set before the result is checked, so a search answered
                                          // with an error counts too. From then until the panel is
                                          // entered again, switching the mode brings the hint
                                          // back.
                                          searched_ = true;
                                          if (ret.retcode != WCODE::OK) return;
                                          rows_ = listOf(reply.get("list"));
                                          redraw(Redraw::KeepPlace);
                                      }),
                                      unionSearchReason(text), text, text, 0, 0);
    }

    // Title and button change at once, the rows when the reply arrives.
    void switchMode() {
        if (viewType_ != kListView) return;
        mode_ = mode_ == kRecommended ? kRanking : kRecommended;
        drawTitle();
        modeButton_->loadTextureNormal(mode_ == kRanking ? kRankingPic : kListPic);
        if (searched_) showHint();
        // fillRow() can only raise this value, so it has to be put back to 0 by hand when another
        // list begins.
        lastRank_ = 0;
        if (!ctx().apis) return;
        ctx().apis->UnionApi.AllyList(whileShown([this](const RpcRet& ret, const Value& reply) {
                                          if (ret.retcode != WCODE::OK) return;
                                          rows_ = listOf(reply.get("list"));
                                          redraw(Redraw::Top);
                                      }),
                                      mode_ == kRanking ? kReasonRanking : kReasonRecommended, {}, {}, {}, 0);
    }

    void autoJoin() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.AllyAutoJoin(whileShown([this](const RpcRet& ret, const Value& reply) {
            if (ret.retcode != WCODE::OK) return;
            // The list closes only if openUnionHome reports success; otherwise the player stays
            // here.
            if (openUnionHome(*ctx().panels, reply, ctx().log)) close();
        }));
    }

    // The handler captures the row by value: rows_ may be replaced or reallocated by another reply
    // before this one arrives, which would leave a reference dangling.
    void openUnion(const Value& row) {
        if (!ctx().apis) return;
        const int64_t unionId = row.get("ally").getInt("ally_id");
        ctx().apis->UnionApi.getAllyMember(
            whileShown([this, row](const RpcRet& ret, const Value& reply) {
                if (ret.retcode != WCODE::OK) return;
                PanelParams p(Value::record({{"info", unionPageRecord(reply.get("list"), row)},
                                             {"members", reply.get("member")},
                                             {"mars", reply.get("ally_mars")}}));
                p.callbacks["callback"] = whileShown([this](const Value& v) {
                    // Redraws only when a row's mark was changed, and keeps the place so that the
                    // player comes back to the same rows.
                    if (applyUnionApplyMark(rows_, v.getInt("action"), v.getInt("target"))) redraw(Redraw::KeepPlace);
                });
                ctx().panels->open("unionInfo", std::move(p));
            }),
            unionId, 0);
    }

    // Applies to players without a union. An empty name leads to step 5, whose end opens the name
    // panel; a filled name, or a value that isn't a string, leads to step 4.
    void checkTutorial() {
        if (isJoinUnion(ctx().data)) return;
        const Value name = ctx().data.get("user", "user_name");
        if (name.isString() && name.str().empty())
            checkGuideLine(ctx().guideLines, {.guideLineId = GUIDE_LINE_TRIGGER_UINON,
                                              .lineOrder = 5,
                                              .guideEndCallback = [panels = ctx().panels] {
                                                  panels->open("playerNameChange");
                                              }});
        else
            checkGuideLine(ctx().guideLines, {.guideLineId = GUIDE_LINE_TRIGGER_UINON, .lineOrder = 4});
    }

    // Does nothing while a list exists. onEnter() calls it after the holder has its final size and
    // before the first redraw().
    void ensureList() {
        if (list_ || !holder_) return;
        RowList made = makeRowList(
            ctx(), holder_, rowHeight_, [this](eng::TableViewCell& c, int index) { fillRow(c, index); }, {},
            [this] { pastBottom(); });
        config_ = std::move(made.config);
        list_ = std::move(made.list);
        viewHeight_ = made.viewHeight;
    }

    void redraw(Redraw how) {
        if (!list_) return;
        eng::TableView* view = list_->tableView();
        // Offset and old total are read before the reload and the new total overwrite them;
        // keepPlaceOffset needs both the old and the new state.
        const float before = view->getContentOffset().y;
        const float oldTotal = total_;
        config_->CELL_NUM = static_cast<int>(rows_.size());
        total_ = rowHeight_ * static_cast<float>(rows_.size());
        view->reloadData();
        // The offset that puts the first row at the top edge. With a view of 600 and rows of 140,
        // ten rows give 600 - 1400 = -800, and three rows give 180. Offset 0 shows the end of a
        // long list, and a negative top means there is something to scroll.
        const float top = viewHeight_ - total_;
        if (how == Redraw::Top) {
            view->setContentOffset({0, top});
            return;
        }
        const float kept = keepPlaceOffset(before, oldTotal, total_, viewHeight_);
        view->setContentOffset({0, kept});
        // A page that made the list taller glides a little towards the rows it brought.
        if (how == Redraw::AfterPage && total_ > oldTotal && top < 0)
            view->setContentOffsetInDuration({0, std::min(kept + kGlide, 0.0F)}, kGlideSeconds);
    }

    // Indices start at 1, so index 1 shows rows_[0]; an index outside the rows hides its row.
    // Cells are reused, so what a row shows must be set on each call, including what is to be
    // hidden, or it would keep the former row's look.
    void fillRow(eng::TableViewCell& cell, int index) {
        bool made = false;
        eng::Widget* row = rowIn(ctx(), cell, kUnionRowLayout, "pnl01", &made);
        if (!row) return;
        const size_t at = static_cast<size_t>(index);
        row->setVisible(at >= 1 && at <= rows_.size());
        if (at < 1 || at > rows_.size()) return;
        row->setTag(index);
        // The touch is attached once, when the row is made. It reads the tag at the time of the
        // tap: a row made for index 3 and reused for 12 opens rows_[11].
        if (made)
            if (auto* bg = rows::widgetIn(row, "nodeBlockBg"))
                cellTouch(bg, [this, row](eng::Widget&) {
                    const size_t i = static_cast<size_t>(row->getTag());
                    // Checked again because rows_ may have become shorter since the row was drawn.
                    if (i >= 1 && i <= rows_.size()) openUnion(rows_[i - 1]);
                }, {}, ctx().touchEnv());
        const Value& r = rows_[at - 1];
        // Feeds pastBottom(): if the largest rank drawn is 20, the next request carries 20.
        lastRank_ = std::max(lastRank_, r.getInt("rank"));
        const Value ally = r.get("ally");
        setText(row, "unionLv", "Lv." + std::to_string(ally.getInt("level")));
        setUnionFlagPic(rows::widgetIn(row, "badge"), unionBadgeShown(ally.getInt("avatar", 1)));
        setText(row, "unionName", unionShownName(ally));
        setText(row, "label02", std::to_string(r.getInt("cur_member")) + "/" + std::to_string(r.getInt("max_member")));
        setText(row, "label03", getFormatNum(r.getInt("activity")));
        show(row, "right", viewType_ == kListView && r.get("is_applying").asBool());
        // The mark is the position in the list, not the record's rank field. Positions for which
        // unionListRankPic gives a picture show rankNum, the others the plain number in rankNum2,
        // so the two never appear together.
        const std::string pic = rankMarks() ? unionListRankPic(at) : std::string();
        show(row, "rankNum", !pic.empty());
        show(row, "rankNum2", rankMarks() && pic.empty());
        if (!pic.empty())
            if (auto* img = dynamic_cast<eng::ImageView*>(row->findChildByName("rankNum"))) {
                img->loadTexture(pic, eng::TextureResType::Local);
                if (auto* number = dynamic_cast<eng::Text*>(img->getChildByName("lblMedal")))
                    number->setString(std::to_string(at));
            }
        if (rankMarks() && pic.empty()) setText(row, "rankNum2", std::to_string(at));
    }

    eng::Text* title_ = nullptr;
    eng::Button* modeButton_ = nullptr;
    eng::Widget* holder_ = nullptr;
    eng::Text* shown_ = nullptr;
    std::shared_ptr<eng::EditBox> edit_;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    std::vector<Value> rows_;
    float rowHeight_ = 130;
    float viewHeight_ = 0;
    // Height of all rows at the last redraw, which the next one takes as the old total. A value
    // left from an earlier stay does no harm, since entering starts with Redraw::Top, which
    // doesn't use it.
    float total_ = 0;
    float listBottom_ = 0;
    float listHeight_ = 0;
    int64_t viewType_ = kListView;
    int mode_ = kRecommended;
    int64_t lastRank_ = 0;
    bool searched_ = false;
    bool hinted_ = true;
};

}  // namespace

void registerUnionList(PanelFactory& panels) {
    panels.add<unionList>("unionList");
}

}  // namespace zq
