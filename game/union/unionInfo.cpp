// unionInfo: a union's detail {info (the union detail), members, mars, isJoin, callback}. With isJoin its
// join button accepts the union's invitation; once the server agrees it tells the player, calls back and
// closes.

#include "engine/ui/Text.h"
#include "game/chat/ChatRules.h"
#include "game/net/api/GameApis.h"
#include "game/ui/Panel.h"
#include "game/union/UnionFeature.h"

namespace zq {
namespace {

constexpr int64_t kInviteAccept = 1;
constexpr float kMemberRowHeight = 40;
// The card holds a handful of member rows; the full roster is the union screens' business.
constexpr size_t kMemberRowsShown = 4;

class unionInfo final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        title_ = bind<eng::Text>("lblTitle");
        decl_ = bind<eng::Text>("lblDecl");
        activity_ = bind<eng::Text>("lblActivity");
        members_ = bind<eng::Text>("lblMembers");
        rows_ = bind<eng::Widget>("pnlRows");
        join_ = bind<eng::Widget>("btnJoin");
        if (auto* lbl = bind<eng::Text>("lblJoin")) lbl->setString(ctx().lan("加入联盟"));
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        if (join_) onTap(join_, [this] { joinUnion(); });
    }

    void onEnter() override {
        const Value info = params().get("info");
        const Value ally = info.get("ally").get("ally");
        if (title_) title_->setString(inviteName(ally.getString("flag"), ally.getString("name")));
        if (decl_) decl_->setString(plainUtf8(info.get("ally").getString("declaration")));
        if (activity_)
            activity_->setString(
                fillLiteral(ctx().lan("活跃度：{1}"), {std::to_string(info.getInt("activity"))}));
        std::vector<Value> members;
        if (const Table* t = params().get("members").table())
            for (auto [k, v] : *t) members.push_back(v);
        if (members_)
            members_->setString(fillLiteral(ctx().lan("联盟成员：{1}"), {std::to_string(members.size())}));
        fillMembers(members);
        if (join_) join_->setVisible(params().getBool("isJoin"));
    }

    void onReturn() override { close(); }

private:
    void fillMembers(const std::vector<Value>& members) {
        if (!rows_) return;
        rows_->removeAllChildren();
        float y = rows_->getContentSize().height - kMemberRowHeight / 2;
        for (size_t i = 0; i < members.size() && i < kMemberRowsShown; ++i) {
            const Value user = members[i].get("user");
            auto row = eng::Text::create(ctx().ui);
            row->setFontSize(22);
            row->setAnchorPoint({0, 0.5F});
            row->setPosition(10, y);
            row->setString(plainUtf8(user.getString("name")) + "  Lv." +
                           std::to_string(user.getInt("usr_lvl")));
            rows_->addChild(row);
            y -= kMemberRowHeight;
        }
    }

    void joinUnion() {
        if (!ctx().apis) return;
        const int64_t allyId = params().get("info").get("ally").get("ally").getInt("ally_id");
        ctx().apis->UnionApi.userAllyInviteAction(whileShown([this](const RpcRet& ret, const Value&) {
                                                      if (ret.retcode != WCODE::OK) return;
                                                      if (ctx().hooks.showToast)
                                                          ctx().hooks.showToast(
                                                              ctx().lan("您已成功加入该联盟"), 0);
                                                      if (auto cb = callback("callback")) cb(Value());
                                                      close();
                                                  }),
                                                  kInviteAccept, allyId);
    }

    eng::Text* title_ = nullptr;
    eng::Text* decl_ = nullptr;
    eng::Text* activity_ = nullptr;
    eng::Text* members_ = nullptr;
    eng::Widget* rows_ = nullptr;
    eng::Widget* join_ = nullptr;
};

}  // namespace

void registerUnionFeature(FeatureRegistry& registry) {
    registry.panels.add<unionInfo>("unionInfo");
}

void registerUnionPanels(PanelFactory& panels, UnionPanelHooksPtr hooks) {
    registerUnionMember(panels, hooks);
    registerUnionMemberManage(panels, hooks);
    registerUnionSet(panels, hooks);
    registerUnionNoticeEdit(panels);
    registerUnionBadgeEdit(panels);
    registerUnionApply(panels);
    registerUnionEvent(panels);
    registerUnionCreate(panels, hooks);
    registerUnionMain(panels, std::move(hooks));
    registerUnionUp(panels);
    registerUnionBoss(panels);
    registerUnionBossFirst(panels);
    registerUnionBossLog(panels);
    registerUnionInvite(panels);
}

}  // namespace zq
