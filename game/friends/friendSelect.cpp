// friendSelect: the group member picker. Once the server reports the group the player created, the
// picker opens that group's conversation and closes itself.

#include "engine/ui/Text.h"
#include "game/chat/ChatMgr.h"
#include "game/friends/FriendsFeature.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {
namespace {

class friendSelect final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        if (auto* title = bind<eng::Text>("lblTitle")) title->setString(ctx().lan("选择好友"));
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        // The handler is how the created group reaches the picker. It answers with an empty Value
        // whether or not it acts.
        setHandler("openGroupAndCloseCur", [this](const Value& body) {
            const int64_t groupId = body.getInt("group_id");
            // A body with group id 0 is ignored, and the picker stays open for another try.
            if (groupId == 0) return Value();
            // Only the id, base and member parts are passed on, so the conversation opens with the
            // group's data at hand.
            const Value group = Value::record(
                {{"group_id", Value(groupId)}, {"base", body.get("base")}, {"member", body.get("member")}});
            ctx().panels->open("friendChat", PanelParams(Value::record({{"channel", Value(kChatChannelGroup)},
                                                                        {"target", Value(groupId)},
                                                                        {"data", group}})));
            close();
            return Value();
        });
    }

    void onReturn() override { close(); }
};

}  // namespace

void registerFriendSelectPanel(PanelFactory& panels) {
    panels.add<friendSelect>("friendSelect");
}

// Four of the panels' registration calls besides friendInfo2's cover the rest of the feature;
// friendSelect alone takes no hooks.
void registerFriendsPanels(PanelFactory& panels, FriendsHooksPtr hooks) {
    registerFriendListPanel(panels, hooks);
    registerFriendManagePanel(panels, hooks);
    registerMercenaryListPanel(panels, hooks);
    registerMercenaryManagePanel(panels, hooks);
    registerFriendSelectPanel(panels);
    registerFriendInfo2Panel(panels, hooks);
}

// Creates one hooks object shared by the panels that take hooks. A caller with hooks of its own
// uses registerFriendsPanels instead.
void registerFriendsFeature(FeatureRegistry& registry) {
    registerFriendsPanels(registry.panels, std::make_shared<FriendsHooks>());
}

}  // namespace zq
