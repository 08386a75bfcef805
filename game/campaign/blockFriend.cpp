// blockFriend: the union members and friends whose progress stands at a big node, {blockNodeId}. Title: the
// node's label and "关卡好友"; the players five to a row, each with avatar and level. A tap on a player asks
// for the profile and opens the player card over the popup. Closed by btnClose, the shade or the back key.
// The list is filled once per opening, without a load animation.

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/campaign/AttackButton.h"
#include "game/campaign/CampaignFeature.h"
#include "game/campaign/CampaignMap.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/MailMgr.h"
#include "game/data/RuleContext.h"
#include "game/rules/CampaignOffer.h"
#include "game/rules/FriendsOffer.h"
#include "game/rules/HeroNames.h"
#include "game/rules/LoginOffers.h"
#include "game/rules/UnionRules.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/HeroCells.h"
#include "game/ui/HostOffers.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/Router.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {
namespace {

// 620 / 5 gives each player a slot 124 wide.
constexpr int kPerRow = 5;

// onEnter rebuilds friends_ and sets the row count, and each row is then filled from that vector
// by position. Taps find their player through the widget's tag, so tags and vector must keep the
// same numbering.
class blockFriend final : public Panel {
public:
    blockFriend(PanelContext& ctx, std::shared_ptr<const CampaignHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        title_ = bind<eng::Text>("lblTitle");
        holder_ = bind("pnlTableView1");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        const int64_t node = params().getInt("blockNodeId");
        // Cleared first, so an opening without rules shows an empty list and not the previous
        // node's players.
        friends_.clear();
        if (const RuleContext* rules = ctx().rules) {
            title_->setString(getBlockNodeSeqno(*rules, node) + ctx().lan("关卡好友"));
            // Without a chat manager the friend list is empty, yet the lookup still runs with the
            // node and the rules.
            const std::vector<Value> list =
                hooks_->chat() ? hooks_->chat()->getFrientList() : std::vector<Value>{};
            friends_ = getFriendListByBlockNodeId(*rules, node, list);
        }
        if (!table_ && holder_) {
            config_ = std::make_shared<TableViewConfig>(TableViewConfig{
                .TABLE_VIEW_WIDTH = 620, .TABLE_VIEW_HEIGHT = 415, .CELL_WIDTH = 620, .CELL_HEIGHT = 108});
            config_->NUM = kPerRow;
            table_ = TableViewWithBar::create(
                WidgetEnv::of(ctx()),
                {.TableViewConfig = config_,
                 .parent = holder_,
                 .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                 .direction = eng::ScrollDirection::Vertical});
        }
        if (!table_) return;
        // Rounds up to whole rows: 11 players give (11 + 4) / 5 = 3, and none give 0.
        config_->CELL_NUM = static_cast<int>((friends_.size() + kPerRow - 1) / kPerRow);
        table_->tableView()->reloadDataByLoadMode();
    }

    void onReturn() override { close(); }

    size_t shownCount() const { return friends_.size(); }

private:
    // Fills the five slots of one row. A slot is built the first time its cell is used and
    // afterwards found again by its name, item1 to item5, so only the tag, visibility and head
    // content change.
    void fillRow(eng::TableViewCell& cell, int index) {
        for (int i = 1; i <= kPerRow; ++i) {
            const std::string name = fmt::format("item{}", i);
            auto* item = dynamic_cast<eng::Widget*>(cell.getChildByName(name));
            if (!item) {
                eng::LayoutLoad load = createWidget(ctx().layouts, "headBag03");
                if (!load) return;
                eng::NodePtr head = load.root;
                auto* pnl = dynamic_cast<eng::Widget*>(head->findChildByName("pnl01_a1"));
                if (!pnl) return;
                // Holds the widget while it has no parent, between the loaded layout and the cell.
                auto keep = pnl->shared_from_this();
                pnl->removeFromParent(false);
                pnl->setName(name);
                pnl->setAnchorPoint({0.5f, 0.5f});
                // Slot centres: i = 1 gives 124 * 0.5 = 62 and i = 5 gives 558; 54 is half the row
                // height.
                pnl->setPosition(620.f / kPerRow * (i - 0.5f), 54);
                cell.addChild(keep);
                item = pnl;
                // Attached once, at creation, and reads the player at tap time. A reused cell
                // needs only its new tag, unlike a closure that had captured one player.
                cellTouch(
                    item,
                    [this](eng::Widget& sender) {
                        // Tags count from 1; a tag of 0 would wrap to a huge number and fail the
                        // range test.
                        const size_t at = static_cast<size_t>(sender.getTag()) - 1;
                        if (at >= friends_.size()) return;
                        hooks_->openPnl(
                            "blockFriendTeam",
                            Value::record({{"user_id", Value(friends_[at].user_id)},
                                           {"friendSourceType", Value(friends_[at].friendSourceType)}}));
                    },
                    {}, ctx().touchEnv());
            }
            // Rows and slots both count from 1: row 2, slot 3 gives 5 + 3 = 8, which is
            // friends_[7].
            const size_t at = static_cast<size_t>((index - 1) * kPerRow + i);
            item->setTag(static_cast<int>(at));
            // Set both ways, as a slot hidden in a short last row may serve a full row after
            // reuse. With 11 players, row 3 shows slot 1 and hides the other four.
            item->setVisible(at <= friends_.size());
            if (at <= friends_.size() && ctx().cells)
                fillPlayerHead(*ctx().cells, item,
                               PlayerHeadParams{.numLevel = friends_[at - 1].usr_level,
                                                .numPicId = friends_[at - 1].avatar});
        }
    }

    std::shared_ptr<const CampaignHooks> hooks_;
    eng::Text* title_ = nullptr;
    eng::Node* holder_ = nullptr;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> table_;
    std::vector<FriendAtNode> friends_;
};

}  // namespace

void registerBlockFriend(PanelFactory& panels, std::shared_ptr<const CampaignHooks> hooks) {
    panels.add("blockFriend", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<blockFriend>(ctx, hooks);
    });
}

void registerCampaignPanels(PanelFactory& panels, std::shared_ptr<const CampaignHooks> hooks) {
    registerStreet2(panels, hooks);
    registerBlockBattleRpg(panels, hooks);
    // The last user of hooks takes the pointer; the panels below are registered without it.
    registerBlockFriend(panels, std::move(hooks));
    registerBlockFriendTeam(panels);
    registerBlockHangUp(panels);
    registerBlockHangUpQuick(panels);
}

// The callbacks keep references to the panel manager and the offers, so both must outlive the
// returned object.
CampaignUi campaignUiOver(const FeatureServices& s) {
    return CampaignUi{
        .openPanel = [&panels = s.panelMgr](
                         std::string_view panel,
                         Value params) { panels.open(panel, PanelParams(std::move(params))); },
        .toast =
            [&offers = s.offers](const std::string& text) {
                // Looked up at each call; with no NetState on offer the toast is dropped.
                if (const NetState* net = offers.find<NetState>()) net->toast(text, 1);
            },
        .callHandler = [&panels =
                            s.panelMgr](std::string_view key) { panels.context().otherHandler.call(key); },
    };
}

namespace {

// The bottom bar's attack button, which the task jumps tap.
class CampaignAttack final : public CampaignOffer {
public:
    explicit CampaignAttack(const FeatureServices& s) : s_(s) {}
    void attackButton() const override { execBlockBottomButtonEvent(s_.rules, campaignUiOver(s_), 2); }

private:
    const FeatureServices& s_;
};

// The campaign's panels' view of the game: the chat and mail managers, the tutorial, the router, the
// function gate and the other features' offers.
class CampaignHooksOver final : public CampaignHooks {
public:
    // Both offers are dereferenced at once, so FunctionGate and SocialManagers must be provided
    // before this object is built.
    explicit CampaignHooksOver(const FeatureServices& s)
        : s_(s), gate_(*s.offers.find<FunctionGate>()), social_(*s.offers.find<SocialManagers>()) {}

    ChatMgr* chat() const override { return &social_.chat(); }
    TutorialService* tutorial() const override { return &s_.tutorial; }
    void openPnl(std::string_view route, const Value& params) const override {
        s_.router.openPnl(route, params);
    }
    bool isUnlock(int64_t funcType) const override { return gate_.isUnlocked(funcType); }
    void clickFuncType(int64_t funcType) const override { gate_.click(funcType); }
    const DeviceServices* device() const override { return deviceServicesOf(&s_.offers); }
    std::optional<std::string> heroName(int64_t heroId) const override {
        return heroShownName(s_.rules, heroId);
    }
    bool friendNews() const override { return friendNewsOf(s_.offers); }
    int64_t unreadMails() const override { return social_.mail().isUnreadMails(); }
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // argument.
    bool isJoinUnion() const override { return zq::isJoinUnion(s_.rules.store); }

private:
    const FeatureServices& s_;
    const FunctionGate& gate_;
    const SocialManagers& social_;
};

}  // namespace

// The entries are registered in either case. Without services the panels get NoCampaignHooks and
// no attack offer is provided; with them, the hooks and the offer keep a reference to the
// services, which must outlive both.
void registerCampaignFeature(FeatureRegistry& registry) {
    registerCampaignEntries(registry);
    if (!registry.services) {
        registerCampaignPanels(registry.panels, std::make_shared<NoCampaignHooks>());
        return;
    }
    const FeatureServices& s = *registry.services;
    registerCampaignPanels(registry.panels, std::make_shared<CampaignHooksOver>(s));
    // What provide returns is stored in the registry, so it is kept beyond this call.
    registry.owned.push_back(s.offers.provide<CampaignOffer>(std::make_shared<CampaignAttack>(s)));
}

}  // namespace zq
