// friendList: the friend list, opened without parameters: each friend's name and level and the day's
// friendship points, redrawn whenever the social state says the rows or the points changed.

#include <memory>

#include "engine/ui/Text.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/ChatRules.h"
#include "game/friends/FriendsFeature.h"
#include "game/ui/Panel.h"

namespace zq {
namespace {

constexpr float kRowHeight = 56;

class friendList final : public Panel {
public:
    friendList(PanelContext& ctx, const ChatMgr* chat) : Panel(ctx), chat_(chat) {}

    void init() override {
        if (auto* title = bind<eng::Text>("lblTitle")) title->setString(ctx().lan("好友列表"));
        point_ = bind<eng::Text>("lblPoint");
        rows_ = bind<eng::Widget>("pnlRows");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
    }

    void onEnter() override {
        setHandler("refresh_chatList_receiveApplyMsg", [this](const Value&) {
            refreshRows();
            return Value();
        });
        setHandler("refresh_chatList_refreshFriendPoint", [this](const Value&) {
            refreshPoint();
            refreshRows();
            return Value();
        });
        refreshPoint();
        refreshRows();
    }

    void onReturn() override { close(); }

private:
    void refreshPoint() {
        if (!point_) return;
        const int64_t value = chat_ ? chat_->getFriendPointValue() : 0;
        point_->setString(ctx().lan("友情点") + " " + std::to_string(value));
    }

    // At most Friend_Max friends, so every row is built at once.
    void refreshRows() {
        if (!rows_) return;
        rows_->removeAllChildren();
        if (!chat_) return;
        float y = rows_->getContentSize().height - kRowHeight / 2;
        for (const Value& record : chat_->getFrientList()) {
            const Value user = record.get("user");
            auto row = eng::Text::create(ctx().ui);
            row->setName("lblFriend");
            row->setFontSize(24);
            row->setAnchorPoint({0, 0.5F});
            row->setPosition(10, y);
            row->setString(plainUtf8(user.getString("name")) + "  Lv." +
                           std::to_string(user.getInt("usr_lvl")));
            rows_->addChild(row);
            y -= kRowHeight;
        }
    }

    const ChatMgr* chat_;
    eng::Text* point_ = nullptr;
    eng::Widget* rows_ = nullptr;
};

}  // namespace

void registerFriendListPanel(PanelFactory& panels, const ChatMgr* chat) {
    panels.add("friendList", [chat](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<friendList>(ctx, chat);
    });
}

}  // namespace zq
