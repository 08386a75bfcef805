// friendSelect: the chat-group member picker, {type 1 create / 2 add / 3 remove, data [friends, union
// members], group_id, group_base, joinMaxNum (20), group_user}. It sends one "ReqSnsGroupAction" with the
// chosen ids; when the push of a group the player has just created arrives while it is open, it opens that
// group's conversation and closes.

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatFeature.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/ChatPickers.h"
#include "game/chat/ChatRules.h"
#include "game/chat/PickerList.h"
#include "game/core/keys/ChatKeys.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

using namespace rows;

// Stands in when the opener passes no joinMaxNum. send() uses the resulting limit both for its
// check and for the number in the toast.
constexpr int64_t kJoinMaxDefault = 20;

// onEnter() fills sections_, rebuild() flattens them into rows_, and cellAt() draws from rows_.
// Taps change open_ or pick_, and send() reads pick_. Marks are kept by section and index, so
// sections_ must not be reordered or refilled without also resetting pick_.
class friendSelect final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        setText(root(), "nodeTitle", ctx().lan("好友"));
        holder_ = bind<eng::Widget>("pnlList");
        onTap("chatBtn", [this] { send(); });
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    // All state is reset here because the same panel object can be entered again, and marks from
    // an earlier opening would point into other lists.
    void onEnter() override {
        type_ = params().getInt("type");
        pick_ = GroupPick{};
        open_ = {false, false};
        sections_[0].clear();
        sections_[1].clear();
        // Type 3 uses section 1 alone, filled from group_user. Section 0 stays empty.
        if (type_ == 3) {
            sections_[1] = groupRemovable(params().get("group_user"), getUserId(ctx().data));
        } else {
            // The data table counts from 1, so section 0 reads data[1] and section 1 reads
            // data[2]. An entry that is absent or no table leaves its section empty.
            for (int s = 0; s < 2; ++s)
                if (const Table* t = params().get("data").get(static_cast<int64_t>(s + 1)).table())
                    for (auto [k, v] : *t) sections_[s].push_back(v);
        }
        const char* label = type_ == 1 ? "创建群聊" : type_ == 2 ? "添加" : "删除";
        setText(root(), "btnText", ctx().lan(label));
        // The push serves twice: its group_id becomes the chat target, and the whole record goes
        // along as data.
        setHandler(keys::openGroupAndCloseCur, [this](const Value& push) {
            ctx().panels->open("friendChat",
                               PanelParams(Value::record({{"channel", Value(kChatChannelGroup)},
                                                          {"target", Value(push.getInt("group_id"))},
                                                          {"data", push}})));
            close();
            return Value();
        });
        // Comes last, since the rows are worked out from type_, sections_ and open_ as set above.
        rebuild(true);
    }

    void onEnd() override {
        // The next opening builds a new list.
        if (holder_) holder_->removeAllChildren();
        list_.drop();
    }

    // Leaving this way sends nothing, and the marks are dropped by the next onEnter().
    void onReturn() override { close(); }

private:
    // Call this after any change to open_ or sections_. heights_ is refilled in step with rows_,
    // so heights_[i] belongs to rows_[i].
    void rebuild(bool first) {
        rows_ =
            groupRows(static_cast<int>(type_), sections_[0].size(), sections_[1].size(), open_[0], open_[1]);
        heights_.clear();
        for (const GroupRow& r : rows_) {
            heights_.push_back(r.kind == GroupRowKind::HEADER ? PickerList::kHeaderHeight
                                                              : PickerList::kPlayerHeight);
        }
        // The view has to exist before reload(). Its callback reads rows_ through this when a cell
        // is asked for, so rows_ must already be the new one by then.
        list_.ensure(ctx(), holder_, PickerList::kWidth,
                     [this](AnimatedTableView& view, int idx) { return cellAt(view, idx); });
        list_.reload(heights_, first || type_ == 3);
    }

    eng::TableViewCellPtr cellAt(AnimatedTableView& view, int idx) {
        const size_t i = static_cast<size_t>(idx);
        // Guards the subscript below. A negative idx turns into a huge size_t and is caught here
        // too.
        if (i >= rows_.size()) return eng::TableViewCell::create();
        const GroupRow row = rows_[i];
        const bool header = row.kind == GroupRowKind::HEADER;
        // Headers and players use different layouts, so each has its own reuse id. With one shared
        // id a header could be handed a cell that holds a player row.
        eng::TableViewCellPtr cell = view.dequeueCell(header ? 1 : 2);
        if (!cell) cell = eng::TableViewCell::create(header ? 1 : 2);
        bool made = false;
        eng::Widget* node = header ? rowIn(ctx(), *cell, "chatShareItem", "pnlHeader", &made)
                                   : rowIn(ctx(), *cell, "friendListItem", "pnl01", &made);
        if (!node) return cell;
        // Work that must happen once per node: hiding what the picker does not use and attaching
        // the touch handler. A reused cell skips it and gets its contents refreshed below.
        if (made) {
            for (const char* unused : {"btnAdd", "btnRefuse", "btnDelete", "btnBlack", "btnSend", "btnTake",
                                       "imgOnline", "lblOnline", "lblOffline", "lblPower"})
                show(node, unused, false);
            // The tap belongs to the whole row. A box that took touches itself could change its
            // tick without pick_ knowing.
            if (auto* box = widgetIn(node, "chkSelect")) box->setTouchEnabled(false);
            // The handler reads the tag at tap time instead of capturing i, because nodes are
            // reused. A node made for row 3 that now shows row 9 carries tag 9, and so taps row 9.
            cellTouch(
                node, [this](eng::Widget& w) { tapRow(static_cast<size_t>(w.getTag())); }, {},
                ctx().touchEnv());
        }
        node->setTag(static_cast<int>(i));
        if (header) {
            const int s = row.section;
            setText(node, "lblTitle", ctx().lan(s == 0 ? "我的好友" : "联盟好友"));
            // The section's counter over its size, such as "2/15".
            setText(node, "lblCount",
                    fmt::format("{}/{}", pick_.counters[static_cast<size_t>(s)], sections_[s].size()));
            if (auto* arrow = widgetIn(node, "imgArrow")) arrow->setRotation(open_[s] ? 0.f : -90.f);
            return cell;
        }
        // Both subscripts rely on rows_ having been built from the present section sizes, which is
        // why rebuild() must follow a change to sections_.
        const Value& record = sections_[row.section][row.index];
        const Value user = groupUser(record);
        std::string prefix;
        // Members carry the player's own union flag. Other rows take ally_flag from the record
        // itself, not from the user inside it: "ABC" gives "[ABC]", and an empty flag gives
        // "[---]".
        if (row.kind == GroupRowKind::MEMBER) {
            prefix = "[" + getUnionFlag(ctx().data) + "]";
        } else {
            const std::string flag = record.getString("ally_flag");
            prefix = flag.empty() ? "[---]" : "[" + flag + "]";
        }
        setText(node, "lblName", prefix + getOtherUserName(ctx().text, user.getString("name")));
        setText(node, "lblLevel", "Lv." + std::to_string(user.getInt("usr_lvl")));
        // Set on each fill, ticked or not, since a reused box still shows the state of the row it
        // held before.
        if (auto* box = dynamic_cast<eng::CheckBox*>(widgetIn(node, "chkSelect")))
            box->setSelected(pick_.marked(row.section, row.index));
        if (ctx().cells)
            fillPlayerHead(
                *ctx().cells, placeIn(ctx(), node->findChildByName("nodeHead"), "headBag03", "pnl01_a1"),
                PlayerHeadParams{.picType = kPlayerHeadPictureOnly, .numPicId = user.getInt("avatar", 1)});
        return cell;
    }

    void tapRow(size_t i) {
        if (i >= rows_.size()) return;
        const GroupRow row = rows_[i];
        // Opening or closing a section changes which rows exist, so the list is rebuilt. Marking a
        // player changes only how rows look, so redrawing in place is enough.
        if (row.kind == GroupRowKind::HEADER) {
            open_[row.section] = !open_[row.section];
            rebuild(false);
            return;
        }
        pick_.tap(row.section, row.index, groupUser(sections_[row.section][row.index]).getInt("user_id"));
        list_.redrawInPlace();
    }

    // The check comes before anything is sent. EMPTY and OVER_LIMIT tell the player why, NONE
    // returns silently, and SEND alone leaves the switch and goes on.
    void send() {
        const int64_t joinMax = params().getInt("joinMaxNum", kJoinMaxDefault);
        switch (groupSendCheck(type_, pick_, joinMax)) {
            case GroupSend::EMPTY:
                toast(ctx().lan("当前没有选择成员"));
                return;
            case GroupSend::OVER_LIMIT:
                // Sending nothing without a word left the player guessing.
                toast(fillLiteral(ctx().lan("最多只能选择{1}人"), {std::to_string(joinMax)}));
                return;
            case GroupSend::NONE:
                return;
            case GroupSend::SEND:
                break;
        }
        if (!ctx().apis) return;
        const Value base = params().get("group_base");
        // Without a group_base table the translated default name is sent.
        const std::string name = base.isTable() ? base.getString("name") : ctx().lan("我的群聊");
        // The panel closes on an OK reply only. After any other code it stays open with its marks,
        // so the player can try again.
        ctx().apis->ChatApi.SnsGroupAction(whileShown([this](const RpcRet& ret, const Value&) {
                                               if (ret.retcode == WCODE::OK) close();
                                           }),
                                           *groupAction(type_), params().getInt("group_id", 0), name,
                                           pick_.chosen);
    }

    void toast(const std::string& text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(text, 1);
    }

    eng::Widget* holder_ = nullptr;
    PickerList list_;
    int64_t type_ = 1;
    // Holds the marks by section and index, the counters shown in the headers, and the chosen ids
    // that send() passes on.
    GroupPick pick_;
    // One flag per section, both closed at each opening.
    std::array<bool, 2> open_{};
    // Index 0 holds friends and index 1 union members, or the removable group members for type 3.
    std::array<std::vector<Value>, 2> sections_;
    std::vector<GroupRow> rows_;
    std::vector<float> heights_;
};

}  // namespace

void registerFriendSelectPanel(PanelFactory& panels) {
    panels.add<friendSelect>("friendSelect");
}

}  // namespace zq
