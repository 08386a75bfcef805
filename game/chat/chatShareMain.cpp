// chatShareMain: where a hero share goes, {type 302, gid, level, equip1Info .. equip4Info {gid, level}}.
// World, the own union, at most one friend and at most one union member; one "ReqChatShare" names them all.
// The picker closes at once; the reply's callback outlives it and opens the chat screen on the tab the
// share went to unless the chat screen is already showing.

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatFeature.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/ChatPickers.h"
#include "game/chat/HeroShareLook.h"
#include "game/chat/PickerList.h"
#include "game/core/Formats.h"
#include "game/core/keys/ChatKeys.h"
#include "game/data/DataViews.h"
#include "game/data/RuleContext.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/ui/ConfirmDialogs.h"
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

// Only channel rows take this height; headers and player rows use the heights PickerList defines.
constexpr float kChannelHeight = 100;

// The rows are derived state. rebuild() turns the friend list, the union members and the two fold
// flags into rows_ and heights_, cellAt() draws from them, and tapRow() changes either a fold flag
// or selection_, which share() finally reads. Row positions count from 1: channel 1 is the world
// and 2 the union, header 1 is friends and 2 is members, and player position n stands for index n
// - 1 of its list.
class chatShareMain final : public Panel {
public:
    chatShareMain(PanelContext& ctx, std::shared_ptr<const ChatScreenHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        setText(root(), "nodeTitle", ctx().lan("分享"));
        setText(root(), "cancelBtnText", ctx().lan("取消"));
        setText(root(), "shareBtnText", ctx().lan("分享"));
        holder_ = bind<eng::Widget>("pnlList");
        onTap("cancelBtn", [this] { close(); });
        onTap("shareBtn", [this] { share(); });
        onTap("shadow", [this] { close(); });
    }

    // Both the ticks and the folding are reset before the first rebuild(true), so a panel entered
    // again starts with nothing chosen and both groups folded. Member data arriving later rebuilds
    // with false and leaves selection_ and open_ as they are.
    void onEnter() override {
        selection_.clear();
        open_ = {false, false};
        setHandler(keys::repGetUnionMember, [this](const Value&) {
            rebuild(false);
            return Value();
        });
        rebuild(true);
    }

    void onReturn() override { close(); }

    // The screen driver's view of the rows, for tests.
    size_t rowCount() const { return rows_.size(); }

private:
    int64_t me() const { return getUserId(ctx().data); }

    // The order matters: the two lists come first because their sizes decide the rows, then the
    // heights are made from the rows, and only then is the view reloaded.
    void rebuild(bool first) {
        friends_.clear();
        // Without a chat manager friends_ stays empty and the rest of the picker is still built.
        if (hooks_->chat)
            for (const Value& f : hooks_->chat->getFrientList()) friends_.push_back(clone(f));
        std::vector<Value> all;
        // When the rules or the push state are absent, or the members value is no table, the
        // member group is built from an empty list.
        if (const PushState* push = ctx().rules ? ctx().rules->push() : nullptr)
            if (const Table* t = push->myAlly.members.table())
                for (auto [k, v] : *t) all.push_back(v);
        const int64_t now = ctx().rules ? static_cast<int64_t>(ctx().rules->now()) : 0;
        members_ = shareMembers(all, me(), now);
        rows_ = shareRows(friends_.size(), members_.size(), open_[0], open_[1]);
        heights_.clear();
        // heights_ gets one entry for each row in the same order, so index i means the same row in
        // both.
        for (const ShareRow& r : rows_) {
            const float h = r.kind == ShareRowKind::CHANNEL  ? kChannelHeight
                            : r.kind == ShareRowKind::HEADER ? PickerList::kHeaderHeight
                                                             : PickerList::kPlayerHeight;
            heights_.push_back(h);
        }
        list_.ensure(ctx(), holder_, PickerList::kWidth,
                     [this](AnimatedTableView& view, int idx) { return cellAt(view, idx); });
        list_.reload(heights_, first);
    }

    // An index past the end gives an empty cell. Otherwise a cell is reused if one of the same
    // kind is free, wired once when its node is made, and filled every time.
    eng::TableViewCellPtr cellAt(AnimatedTableView& view, int idx) {
        const size_t i = static_cast<size_t>(idx);
        if (i >= rows_.size()) return eng::TableViewCell::create();
        const ShareRow row = rows_[i];
        const bool player = row.kind == ShareRowKind::FRIEND || row.kind == ShareRowKind::MEMBER;
        // Friends and members share one layout and so one reuse id, 2. The enum values of CHANNEL
        // and HEADER must stay different from 2, or a reused cell would carry the wrong layout.
        const int kind = player ? 2 : static_cast<int>(row.kind);
        eng::TableViewCellPtr cell = view.dequeueCell(kind);
        if (!cell) cell = eng::TableViewCell::create(kind);
        bool made = false;
        eng::Widget* node = player
                                ? rowIn(ctx(), *cell, "friendListItem", "pnl01", &made)
                                : rowIn(ctx(), *cell, "chatShareItem",
                                        row.kind == ShareRowKind::HEADER ? "pnlHeader" : "pnlChannel", &made);
        if (!node) return cell;
        // Hiding, positioning and touch wiring are needed once per node; a reused node keeps them.
        if (made) {
            for (const char* unused : {"btnAdd", "btnRefuse", "btnDelete", "btnBlack", "btnSend", "btnTake",
                                       "imgOnline", "lblOnline", "lblOffline"})
                show(node, unused, false);
            if (auto* box = widgetIn(node, "chkSelect")) {
                // The box takes no touches of its own: a tick changes only through tapRow() and
                // the fill() that follows.
                box->setTouchEnabled(false);
                // The player rows' box stands in line with the channel rows'.
                if (player) box->setPositionX(600);
            }
            // The handler reads the tag when the tap comes instead of capturing an index. A node
            // made for row 3 and reused for row 9 then reports 9.
            cellTouch(
                node, [this](eng::Widget& w) { tapRow(static_cast<size_t>(w.getTag())); }, {},
                ctx().touchEnv());
        }
        node->setTag(static_cast<int>(i));
        fill(*node, row);
        return cell;
    }

    // Nodes are reused, so whatever differs between rows of one layout is written on each call,
    // the tick included; otherwise a cell would show the state of the row it held before.
    void fill(eng::Widget& node, const ShareRow& row) {
        const int64_t key = shareKey(row.kind, row.position);
        if (auto* box = dynamic_cast<eng::CheckBox*>(widgetIn(&node, "chkSelect")))
            box->setSelected(selection_.contains(key));
        switch (row.kind) {
            case ShareRowKind::CHANNEL: {
                const bool world = row.position == 1;
                setText(&node, "lblName", ctx().lan(world ? "世界" : "联盟"));
                if (auto* icon = dynamic_cast<eng::ImageView*>(widgetIn(&node, "imgIcon")))
                    icon->loadTexture(world ? "image/chat/world.png" : "image/chat/union.png");
                return;
            }
            case ShareRowKind::HEADER: {
                const bool friends = row.position == 1;
                setText(&node, "lblTitle", ctx().lan(friends ? "我的好友" : "联盟好友"));
                // The count is taken over the whole list, not the visible rows, so a folded group
                // still shows it.
                setText(&node, "lblCount", onlineCount(friends ? friends_ : members_));
                // The arrow is unrotated for an open group and turned by -90 for a folded one.
                if (auto* arrow = widgetIn(&node, "imgArrow"))
                    arrow->setRotation(open_[friends ? 0 : 1] ? 0.f : -90.f);
                return;
            }
            default:
                break;
        }
        const std::vector<Value>& list = row.kind == ShareRowKind::FRIEND ? friends_ : members_;
        // Position 1 reads index 0. A position beyond the list fails the check below and the row
        // is left without player data.
        const size_t at = static_cast<size_t>(row.position - 1);
        if (at >= list.size()) return;
        const Value user = list[at].get("user");
        setText(&node, "lblName", getOtherUserName(ctx().text, user.getString("name")));
        setText(&node, "lblLevel", "Lv." + std::to_string(user.getInt("usr_lvl")));
        setText(&node, "lblPower", getFormatNum(list[at].getInt("power")));
        if (ctx().cells)
            fillPlayerHead(
                *ctx().cells, placeIn(ctx(), node.findChildByName("nodeHead"), "headBag03", "pnl01_a1"),
                PlayerHeadParams{.picType = kPlayerHeadPictureOnly, .numPicId = user.getInt("avatar", 1)});
    }

    // Headers and the union row of a player without a union return early, so neither reaches
    // selection_. Whatever is left is a real target and goes to tapShareRow().
    void tapRow(size_t i) {
        if (i >= rows_.size()) return;
        // The row is copied because rebuild() refills rows_, which would invalidate a reference
        // into it.
        const ShareRow row = rows_[i];
        if (row.kind == ShareRowKind::HEADER) {
            // Folding changes the number of rows, so it needs a full rebuild and not just a
            // redraw.
            open_[row.position == 1 ? 0 : 1] = !open_[row.position == 1 ? 0 : 1];
            rebuild(false);
            return;
        }
        if (row.kind == ShareRowKind::CHANNEL && row.position == 2 && !isJoinUnion(ctx().data)) {
            askToJoin();
            return;
        }
        // The id stays 0 for the world and union rows, which name no player.
        int64_t userId = 0;
        if (row.kind == ShareRowKind::FRIEND || row.kind == ShareRowKind::MEMBER) {
            const std::vector<Value>& list = row.kind == ShareRowKind::FRIEND ? friends_ : members_;
            const size_t at = static_cast<size_t>(row.position - 1);
            if (at >= list.size()) return;
            userId = list[at].get("user").getInt("user_id");
        }
        tapShareRow(selection_, row, userId);
        // A tap can also untick another row, as only one friend and one member may be chosen, so
        // more than the tapped row is drawn again. Rows and heights are unchanged, which is why no
        // rebuild is needed.
        list_.redrawInPlace();
    }

    // Outside a union the Union row offers the union list; its confirm ("确定") goes there, cancelling or
    // closing does nothing.
    void askToJoin() {
        if (!ctx().dialogs) return;
        // The callbacks hold the context and not this panel, so they still work if the picker
        // closes before the answer or the reply comes. The context itself must outlive both.
        PanelContext* c = &ctx();
        ctx().dialogs->showConfirmTips(ConfirmTipsOptions{
            .strTitle = ctx().lan("提示"),
            .strContent = ctx().lan("您尚未加入联盟，是否前往加入?"),
            .confirmCallback = [c] {
                if (!c->apis) return;
                c->apis->UnionApi.AllyList(
                    [c](const RpcRet& ret, const Value& reply) {
                        // A failed request opens nothing.
                        if (ret.retcode != WCODE::OK) return;
                        c->panels->open("unionList",
                                        PanelParams(Value::record({{"data", reply.get("list")}})));
                    },
                    0);
            }});
    }

    // With nothing chosen the tab is not above 0, so no request goes out and the button just
    // closes the picker.
    void share() {
        const int tab = shareTab(selection_);
        if (tab > 0 && ctx().apis) {
            // The picker is gone by the time the reply comes: the callback holds only the panel manager.
            pnlMgr* panels = ctx().panels;
            // The hero data and the targets are worked out here, while the panel and its selection
            // still exist; close() comes after.
            ctx().apis->ChatApi.ChatShare(
                [panels, tab](const RpcRet&, const Value&) {
                    // If the chat screen is already showing, the hero screen is left open too; it
                    // is closed only when this callback opens the chat.
                    if (!panels || panels->isShow("chat")) return;
                    panels->open("chat", PanelParams(Value::record({{"from", Value(tab)}})));
                    panels->close("heroInfo");
                },
                params().getInt("type"), writeHeroShare(params()),
                shareTargets(selection_, getUnionID(ctx().data)));
        }
        close();
    }

    std::shared_ptr<const ChatScreenHooks> hooks_;
    eng::Widget* holder_ = nullptr;
    PickerList list_;
    std::vector<ShareRow> rows_;
    std::vector<float> heights_;
    std::vector<Value> friends_, members_;
    // Keyed by shareKey() of a row's kind and position; a key that is present means a ticked row.
    std::map<int64_t, int64_t> selection_;
    // Index 0 is the friend group and 1 the member group; true means unfolded.
    std::array<bool, 2> open_{};
};

}  // namespace

// The factory keeps its own share of the hooks, so they live as long as panels can still be made
// from it.
void registerChatSharePanel(PanelFactory& panels, std::shared_ptr<const ChatScreenHooks> hooks) {
    panels.add("chatShareMain", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<chatShareMain>(ctx, hooks);
    });
}

}  // namespace zq
