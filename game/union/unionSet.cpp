// unionSet {rank (1 when absent)}: the union function board. It shows the tiles the rank allows, four to
// a row, and the leader's dissolve button. Badge and language are saved here when the choice differs from
// the union's; invitations, the ranking, the declaration and the join conditions open their panels. Leaving
// and dissolving ask first; once the server agrees the union data is cleared and the union home and the
// board close. A failed request keeps the board (and the leave dialog) open.
//
// Tiles, the dissolve button and the dialogs act only on a touch that ends on them: a cancelled touch,
// even one that slid back within the click margin, does nothing.

#include <fmt/format.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/keys/UnionKeys.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/TouchFuncs.h"
#include "game/union/UnionFeature.h"
#include "game/union/UnionMgr.h"
#include "game/union/UnionSettings.h"

namespace zq {
namespace {

using namespace rows;

// Lays out a board of function tiles by cloning one template widget, and turns each tile's tag
// into an action. onEnter picks the tiles for the rank and onStart places them, so the choice has
// to be made before the layout. Badge and language share save, which sends one changed field and
// passes the reply to the union home. Leaving and dissolving share left, which clears the data and
// closes the panels. Callbacks and replies run under whileShown, so they do nothing once the board
// has closed.
constexpr int64_t kInviteList = 2, kRankingReason = 11, kRankingList = 2;
// Used both to count the rows and to work out each tile's column and row, so the two stay in step.
constexpr int kPerRow = 4;
constexpr float kTileGap = 8;
constexpr std::string_view kTilePrefix = "tile";

class unionSet final : public Panel {
public:
    unionSet(PanelContext& ctx, UnionPanelHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        setText(root(), "title", ctx().lan("联盟功能"));
        setText(root(), "btn02Text", ctx().lan("解散联盟"));
        board_ = bind<eng::Widget>("layerBg");
        tiles_ = bind<eng::Widget>("pnlTiles");
        if (eng::Widget* item = bind<eng::Widget>("item")) {
            // Owning the template keeps it available for cloning. The original stays hidden and
            // serves only as pattern and as the position of the first tile.
            item_ = std::dynamic_pointer_cast<eng::Widget>(item->shared_from_this());
            item->setVisible(false);
        }
        // The designed height and the positions below are taken before any growth. placeTiles adds
        // to these base values, so laying out twice does not make the board grow twice.
        boardHeight_ = board_->getContentSize().height;
        for (const char* top : {"title", "btnClose"})
            if (eng::Node* n = child(top)) tops_.emplace_back(n, n->getPositionY());
        dissolve_ = bind<eng::Widget>("btn02");
        // Askes first; the button's visibility is settled later, in layOut, from the rank.
        onTouchEnded(dissolve_, [this] { askDissolve(); });
    }

    void onEnter() override {
        // Without a rank in the parameters the board falls back to 1. The rank is kept because
        // layOut needs it again for the dissolve button.
        rank_ = params().getInt("rank", 1);
        shown_ = unionSetTiles(rank_);
    }

    void onStart() override { layOut(); }

    // The tags of the shown tiles, in order (for tests).
    std::vector<int> tileTags() const {
        std::vector<int> out;
        for (const UnionSetTile& t : shown_) out.push_back(static_cast<int>(t.tag));
        return out;
    }

private:
    // Hides the tiles of an earlier layout, then lets placeTiles show those wanted now. Tiles are
    // found by their name prefix, so other children of the panel are left alone.
    void layOut() {
        if (tiles_) {
            for (const eng::NodePtr& old : tiles_->getChildren())
                if (old->getName().starts_with(kTilePrefix)) old->setVisible(false);
            placeTiles();
        }
        dissolve_->setVisible(unionCanDissolve(rank_));
    }

    void placeTiles() {
        if (!item_) return;
        const eng::Size one = item_->getContentSize();
        // Rounds up to whole rows: 4 tiles give 7 / 4 = 1, 5 give 8 / 4 = 2, and none gives 0,
        // which the max below turns into no growth.
        const int rows = (static_cast<int>(shown_.size()) + kPerRow - 1) / kPerRow;
        // The board grows upward by a row's height for every row past its designed first one; its title and
        // close button ride on its top edge.
        const float grow = (one.height + kTileGap) * static_cast<float>(std::max(rows - 1, 0));
        board_->setContentSize({board_->getContentSize().width, boardHeight_ + grow});
        for (const auto& [node, y] : tops_) node->setPositionY(y + grow);
        const eng::Vec2 first = item_->getPosition();
        // The first row moves up by the whole growth, which brings the last row back to the
        // template's designed height.
        const float top = first.y + grow;
        for (size_t i = 0; i < shown_.size(); ++i) {
            const UnionSetTile& t = shown_[i];
            const std::string name = fmt::format("{}{}", kTilePrefix, static_cast<int>(t.tag));
            // A tile made earlier is found by name and used again. Its touch handler is attached
            // only on creation, so repeated layouts do not add a second one.
            auto* tile = dynamic_cast<eng::Widget*>(tiles_->getChildByName(name));
            if (!tile) {
                auto copy = std::dynamic_pointer_cast<eng::Widget>(item_->clone());
                if (!copy) continue;
                copy->setName(name);
                tiles_->addChild(copy);
                tile = copy.get();
                // Copied so that the handler holds the tag itself and not a reference into shown_,
                // which onEnter replaces.
                const UnionSetTag tag = t.tag;
                onTouchEnded(tile, [this, tag] { tap(tag); });
            }
            tile->setVisible(true);
            tile->setTag(static_cast<int>(t.tag));
            // Column is the remainder and row the quotient: index 5 lands in column 1 of row 1,
            // the second place of the second row.
            tile->setPosition(first.x + (one.width + kTileGap) * static_cast<float>(i % kPerRow),
                              top - (one.height + kTileGap) * static_cast<float>(i / kPerRow));
            // When the icon file is missing, the tile keeps the picture it already has.
            if (auto* icon = dynamic_cast<eng::ImageView*>(tile->findChildByName("icon"));
                icon && ctx().files && ctx().files->isFileExist(t.icon))
                icon->loadTexture(std::string(t.icon));
            setText(tile, "label", ctx().lan(t.label));
        }
    }

    // Each case either opens a panel or starts the method that asks or requests first, so no union
    // data changes in this switch.
    void tap(UnionSetTag tag) {
        switch (tag) {
            case UnionSetTag::Invite: return invite();
            case UnionSetTag::Ranking: return ranking();
            case UnionSetTag::Badge: return badge();
            case UnionSetTag::Language: return language();
            case UnionSetTag::Declaration:
                ctx().panels->open("unionNoticeEdit", Value::record({{"type", Value(int64_t{2})}}));
                return;
            case UnionSetTag::Approval:
                ctx().panels->open("unionApply");
                return;
            case UnionSetTag::Leave: return askLeave();
        }
    }

    // The board stays open beneath the invitations, and a failed request opens nothing.
    void invite() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.allyAllyInviteAction(whileShown([this](const RpcRet& ret, const Value& reply) {
                                                      if (ret.retcode != WCODE::OK) return;
                                                      ctx().panels->open("unionInvite",
                                                                         Value::record({{"msg", reply.get("invite")}}));
                                                  }),
                                                  kInviteList);
    }

    void ranking() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.AllyList(whileShown([this](const RpcRet& ret, const Value& reply) {
                                          if (ret.retcode != WCODE::OK) return;
                                          ctx().panels->open("unionList",
                                                             Value::record({{"data", reply.get("list")},
                                                                            {"type", Value(kRankingList)}}));
                                          // Unlike the invitations, the ranking takes the board's
                                          // place, and only after the list has been opened.
                                          close();
                                      }),
                                      kRankingReason);
    }

    // The present badge is captured at opening and serves twice: as the fallback when the callback
    // brings no number, and as the comparison that spares a request for an unchanged choice.
    void badge() {
        const int64_t current = getUnionAvatar(ctx().data);
        PanelParams p{Value::record({{"avatar", Value(current)}})};
        p.callbacks["callback"] = whileShown([this, current](const Value& chosen) {
            const int64_t badge = chosen.asInt(current);
            if (badge != current) save(badge, std::nullopt);
        });
        ctx().panels->open("unionBadgeEdit", std::move(p));
    }

    // Works like badge: a missing or equal choice sends nothing.
    void language() {
        const int64_t current = getUnionLanguage(ctx().data);
        PanelParams p{Value::record({{"type", Value(int64_t{2})}, {"lanType", Value(current)}})};
        p.callbacks["callback"] = whileShown([this, current](const Value& chosen) {
            const int64_t lan = chosen.asInt(current);
            if (lan != current) save(std::nullopt, lan);
        });
        ctx().panels->open("setlanguage", std::move(p));
    }

    // The field that did not change is passed as nullopt. Mind the order: this method takes avatar
    // then language, while setAllyInfo below takes language first. On success the home is updated
    // before the board closes; on failure the board stays.
    void save(std::optional<int64_t> avatar, std::optional<int64_t> language) {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.setAllyInfo(whileShown([this](const RpcRet& ret, const Value& reply) {
                                             if (ret.retcode != WCODE::OK) return;
                                             if (reply.isTable())
                                                 ctx().otherHandler.call(keys::unionMain_updateBaseInfo,
                                                                         reply);
                                             close();
                                         }),
                                         language, avatar);
    }

    // Automatic closing on confirm is switched off, so the dialog stays up during the request. Its
    // close function is handed through leave to left, which calls it once the server has agreed.
    void askLeave() {
        if (!ctx().dialogs) return;
        ctx().dialogs->showConfirmTips(ConfirmTipsOptions{
            .strTitle = ctx().lan("退出联盟"),
            .strContent = ctx().lan("本次退出联盟后，需要1小时才能申请加入新联盟。是否确认退出联盟？"),
            .strCancel = ctx().lan("否"),
            .strConfirm = ctx().lan("是"),
            .confirmCallback = [shown = whileShown([this](const DialogClose& closeDialog) { leave(closeDialog); })](
                                   const DialogClose& closeDialog) { shown(closeDialog); },
            .isAutuoCloseClickConfirm = false});
    }

    // An echoed action other than leaving is only logged. A reply without an action takes the
    // default and raises no warning.
    void leave(const DialogClose& closeDialog) {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.allyMemberAction(
            whileShown([this, closeDialog](const RpcRet& ret, const Value& reply) {
                if (ret.retcode != WCODE::OK) return;
                // The server agreed to the departure: whatever action it echoes, the player is out.
                if (const int64_t echoed = reply.getInt("action", kUnionActionLeave);
                    echoed != kUnionActionLeave)
                    ctx().log.warn(fmt::format("unionSet: the leave reply names action {}", echoed));
                left(closeDialog, "退盟成功");
            }),
            kUnionActionLeave, 0, 0);
    }

    // Here the confirm callback receives no close function, so dissolve has none to pass on.
    void askDissolve() {
        if (!ctx().dialogs) return;
        ctx().dialogs->showConfirmTips(ConfirmTipsOptions{
            .strTitle = ctx().lan("解散联盟"),
            .strContent = ctx().lan("申请新联盟和建立新联盟需要1小时冷却时间。是否确认解散联盟？"),
            .strCancel = ctx().lan("否"),
            .strConfirm = ctx().lan("是"),
            .confirmCallback = [shown = whileShown([this] { dissolve(); })] { shown(); }});
    }

    // Passes an empty close function, which left checks for before calling.
    void dissolve() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.AllyDismiss(whileShown([this](const RpcRet& ret, const Value&) {
            if (ret.retcode != WCODE::OK) return;
            left({}, "解散成功");
        }));
    }

    // The shared ending of both departures. The union data is cleared first, so it is already gone
    // when the panels close. The home is closed only if it is showing, and the board closes itself
    // last.
    void left(const DialogClose& closeDialog, std::string_view toast) {
        if (hooks_->mgr && hooks_->mgr->hooks) hooks_->mgr->hooks->clearUnionData();
        if (closeDialog) closeDialog();
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(toast), 1);
        if (ctx().panels && ctx().panels->isShow("unionMain")) ctx().panels->close("unionMain");
        close();
    }

    UnionPanelHooksPtr hooks_;
    eng::Widget* board_ = nullptr;
    eng::Widget* tiles_ = nullptr;
    eng::Widget* dissolve_ = nullptr;
    std::shared_ptr<eng::Widget> item_;
    float boardHeight_ = 0;
    // Pairs of a widget on the top edge and its designed height, read by placeTiles as the base
    // for each move.
    std::vector<std::pair<eng::Node*, float>> tops_;
    int64_t rank_ = 1;
    std::vector<UnionSetTile> shown_;
};

}  // namespace

// The factory keeps a copy of the hooks pointer and passes it to each board it makes; left reaches
// the union manager through it.
void registerUnionSet(PanelFactory& panels, UnionPanelHooksPtr hooks) {
    panels.add("unionSet", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<unionSet>(ctx, hooks);
    });
}

}  // namespace zq
