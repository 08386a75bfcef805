// friendInfo2: another player's card, opened with {user = the player's record or a record holding it under
// user, layer = "union" / "match" / "chat" or none, setMar = opened from the own union's member screen}.
// The base line (name, level, head, server) is drawn at once; the profile reply adds the union, position,
// language, progress, power and the campaign team, and lays out the buttons (PlayerCard.h). A profile
// error leaves the base line alone. Replies that change a relation reach the chat manager and the union
// hooks even after the card has closed; the card only closes itself while it is shown. Player names go
// into the dialogs as they are, never looked up.

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/ChatRules.h"
#include "game/config/CfgMgr.h"
#include "game/core/Formats.h"
#include "game/core/Language.h"
#include "game/data/RuleContext.h"
#include "game/friends/FriendsFeature.h"
#include "game/friends/PlayerCard.h"
#include "game/net/api/GameApis.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/HeroCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelRows.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/UserLabels.h"
#include "game/union/UnionMgr.h"

namespace zq {
namespace {

using namespace rows;

constexpr int kTeamSize = 5;
constexpr int64_t kPrivateChannel = 4;
// Action codes for allyMemberAction. The reply handling differs: a kick reaches the union manager,
// while the two war-god actions go through memberAction.
constexpr int64_t kKick = 2, kAppointMar = 5, kRevokeMar = 6;
constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {{"lblUnionTit", "联盟"},
                                                                       {"lblPositionTit", "职位"},
                                                                       {"lblLanguageTit", "语言"},
                                                                       {"lblProgressTit", "进度"},
                                                                       {"lblPowerTit", "战力"}};

struct RowButton {
    CardButton kind;
    const char* name;
};
// showButtons hides every node listed here and finds a button's node by its kind, so a new
// CardButton needs an entry to appear.
constexpr RowButton kRowButtons[] = {{CardButton::Black, "btnBlack"},
                                     {CardButton::Friend, "btnFriend"},
                                     {CardButton::Message, "btnChat"},
                                     {CardButton::Job, "btnJob"},
                                     {CardButton::Kick, "btnKick"}};

// onEnter puts the opening data in user_, draws the base line and asks for the profile;
// showProfile stores the reply in profile_, from which the hero taps and the rank for managing or
// kicking are read later. Two kinds of reply callback are used. One wrapped whole in whileShown
// may touch `this`, because it is dropped once the card has closed. The other captures the
// managers by value and holds only closer(), so the managers get the reply in any case and the
// card closes only if it is still there.
class friendInfo2 final : public Panel {
public:
    friendInfo2(PanelContext& ctx, FriendsHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        icon_ = bind<eng::Widget>("imgPlayerIcon");
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        onTap("btnLineup", [this] { showLineups(); });
        onTap("btnAppoint", [this] { appoint(); });
        onTap("btnRevoke", [this] { revoke(); });
        onTap("btnBlack", [this] { blacklist(); });
        onTap("btnFriend", [this] { friendship(); });
        onTap("btnChat", [this] { message(); });
        onTap("btnJob", [this] { manage(); });
        onTap("btnKick", [this] { kick(); });
        for (int i = 1; i <= kTeamSize; ++i) onTap(fmt::format("nodeHero{}", i), [this, i] { openHero(i); });
    }

    void onEnter() override {
        user_ = params().getTable("user");
        // Either form of opening data ends as the player's own record in user_, so userId() and
        // playerName() need no second case.
        if (user_.getTable("user").isTable()) user_ = user_.getTable("user");
        layer_ = params().getString("layer");
        setMar_ = params().getBool("setMar");
        // Read once here; the buttons are laid out with this rank even if it changes before the
        // profile arrives.
        viewerRank_ = getUnionRank(ctx().data);
        // Drops the profile of an earlier opening. Until the new reply comes, openHero finds no
        // gid and does nothing.
        profile_ = Value();
        const GameUserInfo info = getGameUserInfo(ctx().text, user_);
        if (ctx().cfg) setPlayerIconPic(*ctx().cfg, icon_, info.avatar, 1);
        setText(root(), "lblLevel", "Lv." + std::to_string(info.usr_lvl));
        setUserName(ctx().text, child("lblName"), info.name);
        setText(root(), "lblServer", ctx().lan("服务器") + ":" + std::to_string(cardServer(user_)));
        for (const auto& [caption, source] : kCaptions) setText(root(), caption, ctx().lan(source) + ": ");
        show(root(), "pnlProfile", false);
        // Empty buttons hide both the war-god pair and the row, so no action on the player is
        // offered before the profile is known. A failed reply leaves the card like this.
        showButtons(PlayerCardButtons{});
        // A card without a player (opened bare) has no profile to ask for.
        if (ctx().apis && userId() > 0)
            ctx().apis->PlayerApi.GetUserProfile(whileShown([this](const RpcRet& ret, const Value& reply) {
                                                     if (ret.retcode == WCODE::OK) showProfile(reply);
                                                 }),
                                                 0, userId());
    }

    const std::string& layer() const { return layer_; }

private:
    int64_t userId() const { return user_.getInt("user_id"); }
    ChatMgr* chat() const { return hooks_ ? hooks_->chat : nullptr; }
    const MyAlly* myAlly() const {
        // Null without rules or push state; godWar() is then false, and appoint() falls back to a
        // default answer.
        const PushState* push = ctx().rules ? ctx().rules->push() : nullptr;
        return push ? &push->myAlly : nullptr;
    }
    bool godWar() const { return myAlly() && isGodWarByUid(userId(), myAlly()->AllyMars); }
    std::string playerName() const { return user_.getString("name"); }
    void toast(const std::string& text) {
        if (ctx().hooks.showToast) ctx().hooks.showToast(text, 1);
    }
    // A confirm dialog whose sentence holds the player's name as it is.
    void confirm(std::string_view title, std::string_view sentence, std::function<void()> onConfirm) {
        if (!ctx().dialogs) return;
        // The callback is wrapped in whileShown, since the actions use `this`: confirming after
        // the card has closed does nothing.
        ctx().dialogs->showConfirmTips(ConfirmTipsOptions{
            .strTitle = ctx().lan(title),
            .strContent = fillLiteral(ctx().lan(sentence), {playerName()}),
            .strCancel = ctx().lan("取消"),
            .strConfirm = ctx().lan("确定"),
            .confirmCallback = [go = whileShown(std::move(onConfirm))] { go(); }});
    }
    // Closes the card when it is still shown; a reply after the close reaches only its managers.
    std::function<void()> closer() {
        // Made before a request goes out, so the callback carries this guard instead of a bare
        // `this`.
        return whileShown([this] { close(); });
    }

    // ---- The profile -------------------------------------------------------------------------------------

    void showProfile(const Value& reply) {
        profile_ = reply;
        show(root(), "pnlProfile", true);
        const Value ally = reply.getTable("ally");
        const std::string flag = ally.getString("flag");
        setText(root(), "lblUnion", flag.empty() ? ctx().lan("暂无") : "[" + flag + "]" + ally.getString("name"));
        // godWar() is asked when the reply arrives and reads the pushed union data, not the reply.
        const std::string position = cardPosition(ctx().text, reply.getInt("ally_rank"), godWar());
        setText(root(), "lblPosition", position.empty() ? ctx().lan("暂无") : position);
        setText(root(), "lblLanguage", std::string(getLanName(ally.getInt("language"))));
        const int64_t node = reply.getInt("cur_node");
        setText(root(), "lblProgress", node > 0 && ctx().rules ? getBlockNodeSeqno(*ctx().rules, node) : "");
        setText(root(), "lblPower", getFormatNum(cardPower(reply.get("power"))));
        const Value heroes = reply.getTable("team_block").getTable("hero");
        for (int i = 1; i <= kTeamSize; ++i) {
            eng::Node* cell = placeIn(ctx(), child(fmt::format("nodeHero{}", i)), "headBag01", "pnl01_headBag01");
            if (!cell || !ctx().cells) continue;
            // Places run from 1 to 5 in both the node names and the hero list. A place without a
            // hero is still filled, with gid 0, instead of being skipped, as the cell may hold a
            // head from an earlier opening.
            const Value hero = heroes.getTable(i);
            const int64_t gid = hero.getInt("gid");
            fillHeroHead(
                *ctx().cells, cell,
                gid != 0 ? HeadParams{.gid = gid, .numLevel = hero.getInt("lvl", 1)} : HeadParams{.gid = 0});
        }
        // Without a chat manager the own card is told by comparing user ids.
        showButtons(playerCardButtons(PlayerCardView{.layer = layer_,
                                                     .viewerRank = viewerRank_,
                                                     .playerRank = reply.getInt("ally_rank"),
                                                     .own = chat() ? chat()->isMe(userId()) : userId() == getUserId(ctx().data),
                                                     .setMar = setMar_,
                                                     .godWar = godWar()}));
    }

    void showButtons(const PlayerCardButtons& buttons) {
        show(root(), "btnAppoint", buttons.appoint);
        show(root(), "btnRevoke", buttons.revoke);
        show(root(), "btnLineup", buttons.lineup);
        // All row buttons are hidden before the wanted ones are shown, so a shorter row leaves no
        // button of an earlier layout on screen.
        for (const RowButton& b : kRowButtons) show(root(), b.name, false);
        eng::Node* row = child("pnlButtons");
        const float width = row ? row->getContentSize().width : 0;
        // An empty row gives n = 0, but the division by it sits inside the loop, which then never
        // runs.
        const float n = static_cast<float>(buttons.row.size());
        for (size_t i = 0; i < buttons.row.size(); ++i) {
            const char* name = nullptr;
            for (const RowButton& b : kRowButtons)
                if (b.kind == buttons.row[i]) name = b.name;
            eng::Node* button = child(name);
            if (!button) continue;
            button->setVisible(true);
            // Puts each button at the middle of its equal share of the width: with a width of 600
            // and three buttons the positions are 600 * 1 / 6 = 100, 600 * 3 / 6 = 300 and 600 * 5
            // / 6 = 500.
            button->setPositionX(width * (2.0F * static_cast<float>(i) + 1.0F) / (2.0F * n));
        }
        // Without a chat manager neither relation holds, and the captions offer to add. They match
        // the branches of blacklist() and friendship(), which ask the manager again on the tap.
        const bool black = chat() && chat()->isBlack(userId());
        const bool isFriend = chat() && chat()->isFriend(userId());
        setText(root(), "lblBlack", ctx().lan(black ? "移除黑名单" : "加入黑名单"));
        setText(root(), "lblFriend", ctx().lan(isFriend ? "移除好友" : "添加好友"));
    }

    // ---- The team ----------------------------------------------------------------------------------------

    void openHero(int slot) {
        const Value hero = profile_.getTable("team_block").getTable("hero").getTable(slot);
        // A gid of 0 stands both for an empty place and for a profile that has not arrived.
        if (hero.getInt("gid") == 0 || !ctx().apis) return;
        ctx().apis->HeroApi.GetHeroDetail(whileShown([this](const RpcRet& ret, const Value& reply) {
                                              if (ret.retcode == WCODE::OK) showHero(reply);
                                          }),
                                          0, userId(), hero.getInt("uuid"));
    }

    void showHero(const Value& reply) {
        if (!ctx().rules || !ctx().panels) return;
        HeroInfoHero hero{.gid = reply.getInt("gid"), .level = reply.getInt("level")};
        if (const Table* equip = reply.getTable("equip").table())
            for (auto [k, e] : *equip) hero.equip.push_back({e.getInt("gid"), e.getInt("level")});
        // Cloned because the union name and flag are set on it below: without the copy they would
        // be written into the record held by profile_ or user_. The opening record serves when the
        // profile has no user table.
        hero.userData = clone(profile_.getTable("user").isTable() ? profile_.getTable("user") : user_);
        const Value ally = profile_.getTable("ally");
        if (ally.isTable()) {
            hero.userData.set("ally_name", Value(ally.getString("name")));
            hero.userData.set("ally_flag", Value(ally.getString("flag")));
        }
        if (auto params = heroInfoHeroParams(*ctx().rules, hero, num(HeroMode::HeroModeMercenary)))
            ctx().panels->open("heroInfo", PanelParams(*params));
    }

    // ---- The buttons -------------------------------------------------------------------------------------

    void blacklist() {
        // Taken once and captured, so that the action sent fits the sentence the player confirmed
        // even if the relation changes while the dialog is open: 2 takes the player off the list,
        // 1 puts them on it.
        const bool black = chat() && chat()->isBlack(userId());
        confirm("提示",
                black ? "是否将玩家{1}移出黑名单？"
                      : "移动到黑名单后不会再收到对方聊天以及好友申请信息。是否将玩家{1}移动到黑名单，并解除好友关系？",
                [this, black] {
                    if (!ctx().apis) return;
                    ctx().apis->ChatApi.BlackListAction(
                        [chat = chat(), done = closer()](const RpcRet&, const Value& reply) {
                            if (chat) chat->BlackList(reply);
                            done();
                        },
                        black ? 2 : 1, userId());
                });
    }

    void friendship() {
        // Three outcomes: a friend is removed after a confirm, a player the chat manager refuses
        // gives a toast with the reason, and otherwise the application goes out without a dialog.
        if (chat() && chat()->isFriend(userId())) {
            confirm("提示", "是否从好友列表中删除玩家{1}？", [this] {
                if (!ctx().apis) return;
                ctx().apis->ChatApi.RemoveFriend(
                    [chat = chat(), done = closer()](const RpcRet&, const Value& reply) {
                        if (chat) chat->FriendRemove(reply);
                        done();
                    },
                    userId());
            });
            return;
        }
        if (chat())
            if (const auto refused = chat()->isBlockAddFirend(userId())) return toast(ctx().lan(refused->first));
        if (!ctx().apis) return;
        ctx().apis->ChatApi.FriendApply(
            [chat = chat(), done = closer()](const RpcRet&, const Value& reply) {
                if (chat) chat->FriendAction(reply);
                done();
            },
            1, userId());
    }

    void message() {
        if (ctx().panels)
            ctx().panels->open("friendChat", Value::record({{"channel", Value(kPrivateChannel)},
                                                            {"target", Value(userId())},
                                                            {"data", user_}}));
        close();
    }

    void manage() {
        if (!ctx().panels) return;
        // The manage page gets closer() as its callback, so it can close this card without holding
        // it; a call after the card has closed does nothing.
        ctx().panels->open("unionMemberManage", memberManageParams(userId(), profile_.getInt("ally_rank"),
                                                                   playerName(), [done = closer()] { done(); }));
    }

    void kick() {
        confirm("提示", "是否确定将玩家{1}踢出联盟？", [this] {
            if (!ctx().apis) return;
            ctx().apis->UnionApi.allyMemberAction(
                [mgr = hooks_ ? hooks_->unionMgr : nullptr, rank = profile_.getInt("ally_rank"),
                 done = closer()](const RpcRet& ret, const Value& reply) {
                    // On an error the member list is not refreshed and the card stays open.
                    if (ret.retcode != WCODE::OK) return;
                    if (mgr) mgr->RefreshUnionMemberList(reply, rank);
                    done();
                },
                kKick, userId(), 0);
        });
    }

    void revoke() {
        confirm("撤消战神", "是否撤销玩家{1}的战神称号？", [this] { memberAction(kRevokeMar); });
    }

    void appoint() {
        // Without a config row the unlock node is 0, which appointGate takes as no lock.
        const auto* unlock =
            ctx().cfg ? ctx().cfg->get_t_kd_cfg_button_unlock_by(num(FuncType::FuncType_Mercenary)) : nullptr;
        const AppointAnswer slots =
            myAlly() ? isCanBeAppoint(ctx().data, *myAlly(), ctx().rules ? ctx().rules->now() : 0) : AppointAnswer{};
        const AppointCheck check = appointGate(unlock ? unlock->Unlock : 0, profile_.getInt("cur_node"), slots);
        // Refusals return with a toast, so the dialog below is reached only for Allowed.
        switch (check.gate) {
            case AppointGate::Locked:
                return toast(ctx().lan("不能任命未解锁佣兵功能的玩家"));
            case AppointGate::Waiting:
                return toast(fillLiteral(ctx().lan("还有{1}才能晋升战神"),
                                         {getLeftTime(static_cast<double>(check.seconds))}));
            case AppointGate::Full:
                return toast(ctx().lan("已达联盟战神上限"));
            case AppointGate::Allowed:
                break;
        }
        confirm("升为战神", "联盟成员可以向拥有联盟战神称号的玩家借用佣兵。是否将玩家{1}晋升为战神？",
                [this] { memberAction(kAppointMar); });
    }

    // The war-god slots change through the member push; the card only closes.
    void memberAction(int64_t action) {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.allyMemberAction(
            whileShown([this](const RpcRet& ret, const Value&) {
                if (ret.retcode == WCODE::OK) close();
            }),
            action, userId(), 0);
    }

    void showLineups() {
        if (!ctx().apis) return;
        ctx().apis->ArenaApi.ArenaUserChampionshipAction(
            whileShown([this](const RpcRet& ret, const Value& reply) {
                if (ret.retcode == WCODE::OK)
                    ctx().panels->open("matchTeam", Value::record({{"data", reply}, {"mode", Value(int64_t{2})}}));
            }),
            2, userId());
    }

    FriendsHooksPtr hooks_;
    eng::Widget* icon_ = nullptr;
    Value user_;
    // An empty Value until showProfile stores a successful reply, so readers must cope with
    // missing fields.
    Value profile_;
    std::string layer_;
    bool setMar_ = false;
    int64_t viewerRank_ = 0;
};

}  // namespace

// Integer keys 2 to 4 carry id, rank and name, while place 1 is the close callback and goes under
// the text key "1" of p.callbacks, apart from the plain values.
PanelParams memberManageParams(int64_t userId, int64_t rank, const std::string& name, std::function<void()> closeCard) {
    Value values = Value::newTable();
    values.set(2, Value(userId));
    values.set(3, Value(rank));
    values.set(4, Value(name));
    PanelParams p(values);
    p.callbacks["1"] = [closeCard = std::move(closeCard)](const Value&) {
        // An empty closeCard is allowed and makes the callback do nothing.
        if (closeCard) closeCard();
    };
    return p;
}

void registerFriendInfo2Panel(PanelFactory& panels, FriendsHooksPtr hooks) {
    // The factory keeps its own copy of the hooks pointer and hands it to each card it makes.
    panels.add("friendInfo2", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<friendInfo2>(ctx, hooks);
    });
}

}  // namespace zq
