// unionMain: the own union's home, opened with the detail record of "ReqGetAllyDetail": name, badge,
// level and experience, members, language, activity and notice, the entries to the boss, the members and
// the union shop with their red dots, and mail, settings and notice editing by rank. Opening it after the
// union rose a level shows unionUp once.
//
// Name, tag and notice are the players' own text: shown plain, never looked up; only the default notice
// is. A reply that comes after the home closed is dropped here; the store has kept its data already.

#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatRules.h"
#include "game/config/CfgMgr.h"
#include "game/config/LeagueCfg.h"
#include "game/core/AppUserDefault.h"
#include "game/core/GSound.h"
#include "game/core/Language.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/UnionKeys.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/shop/ShopOpen.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/UiCommon.h"
#include "game/union/UnionFeature.h"

namespace zq {
namespace {

// Binds its widgets in init, takes a detail record in onEnter and paints the screen in draw. Two
// sources feed the painting: experience points, member counts, language and notice come from the
// record, while name, level, badge, activity and rank are read from the data store. Other panels
// reach this one through handlers that patch single fields, redraw dots, or fetch the detail again
// and repeat the draw. The draw also caches member limit, member count and capacities, which the
// entries later hand to the panels they open.
constexpr std::string_view kSeenKey = "unionNameAndLevel";
constexpr float kNoticeFontSize = 22;

// These numbers are what a caller of the reminder handler passes, not entry positions: Shop is 1,
// but its dot sits on the third entry.
enum class Dot : int64_t { Shop = 1, Members = 2, Boss = 3 };

class unionMain final : public Panel {
public:
    unionMain(PanelContext& ctx, UnionPanelHooksPtr hooks) : Panel(ctx), hooks_(std::move(hooks)) {}

    void init() override {
        name_ = bind<eng::Text>("lblName");
        level_ = bind<eng::Text>("lblLevel");
        exp_ = bind<eng::Text>("lblExp");
        bar_ = bind<eng::LoadingBar>("expBar");
        members_ = bind<eng::Text>("lblMembers");
        language_ = bind<eng::Text>("lblLanguage");
        activity_ = bind<eng::Text>("lblActivity");
        badge_ = bind<eng::Widget>("imgBadge");
        notice_ = bind<eng::Widget>("pnlNotice");
        noticeLabel_ = bind<eng::Text>("lblNotice");
        mail_ = bind<eng::Widget>("mail");
        noticeEdit_ = bind<eng::Widget>("noticeEdit");
        if (auto* t = bind<eng::Text>("lblTitle")) t->setString(ctx().lan("联盟"));
        // Entries 4 and 5 hold functions still to come.
        const char* labels[] = {"联盟通缉", "联盟成员", "联盟商店", "敬请期待", "敬请期待"};
        for (int i = 0; i < 5; ++i)
            if (auto* t = bind<eng::Text>("entryText" + std::to_string(i + 1))) t->setString(ctx().lan(labels[i]));
        for (int i = 0; i < 3; ++i) dots_[i] = bind<eng::Widget>("redPoint" + std::to_string(i + 1));
        onTap("entry1", [this] { ctx().panels->open("unionBoss"); });
        onTap("entry2", [this] { openMembers(); });
        onTap("entry3", [this] { openShop(); });
        // Rank is read from the store at the tap, while count and capacities are those last drawn
        // or reported back by the member screen.
        onTap("setting", [this] {
            ctx().panels->open("unionSet", Value::record({{"rank", Value(rank())},
                                                          {"members", Value(memberCount_)},
                                                          {"memNums", capacities()}}));
        });
        onTap(mail_, [this] { ctx().panels->open("mailWrite"); });
        if (noticeEdit_)
            onTap(noticeEdit_, [this] {
                ctx().panels->open("unionNoticeEdit", Value::record({{"type", Value(int64_t{1})}}));
            });
        onTap("btnBack", [this] { onReturn(); });
    }

    // The handlers are set only when a non-empty record came in. The draw runs either way: without
    // a record it blanks the name and still settles the dots and the rank buttons.
    void onEnter() override {
        detail_ = params();
        if (detail_.isTable() && detail_.size() > 0) {
            setHandler(keys::unionMain_updateReminds, [this](const Value& which) {
                redrawDots(which.asInt(0));
                return Value();
            });
            setHandler(keys::unionMain_updateBaseInfo, [this](const Value& values) {
                updateBaseInfo(values);
                return Value();
            });
            setHandler(keys::unionMain_update_activity, [this](const Value& amount) {
                // The amount is a deduction from the number on screen and stops at zero: 500 less
                // 120 shows 380, 100 less 120 shows 0. The store is not written here, and the next
                // full draw takes its figure again.
                shownActivity_ = std::max<int64_t>(shownActivity_ - amount.asInt(0), 0);
                activity_->setString(std::to_string(shownActivity_));
                return Value();
            });
            setHandler(keys::unionMain_refreshUI, [this](const Value&) {
                refetch();
                return Value();
            });
        }
        draw();
    }

    void onReturn() override {
        ctx().otherHandler.call(keys::refreshPointforAll);
        if (ctx().sound) ctx().sound->playBgm(Value("30001"), true);
        close();
    }

    void onExit() override { detail_ = Value(); }

private:
    dataMgr& store() const { return ctx().data; }
    int64_t rank() const { return getUnionRank(store()); }

    Value capacities() const {
        Value out = Value::newTable();
        for (int64_t n : caps_) out.push(Value(n));
        return out;
    }

    // Serves the first paint and the repaint after refetch. Without an ally table the name is
    // blanked and the other union widgets keep what they show.
    void draw() {
        const Value ally = detail_.get("ally");
        if (ally.isTable())
            drawUnion(ally);
        else if (name_)
            name_->setString("");
        redrawDots(0);
        mail_->setVisible(rank() >= UnionRangeCfg.SENDMAIL);
        noticeEdit_->setVisible(rank() >= UnionRangeCfg.BBSIN);
    }

    // Name and level need only the store. Everything after the config lookup depends on the row
    // for this level: without it the bar, members, language, badge, activity and notice stay
    // untouched, and so do the cached limits.
    void drawUnion(const Value& ally) {
        name_->setString(plainUtf8(getUnionFullName(store())));
        // Runs on each draw that has an ally table, so a level gained while the home is open is
        // noticed at a refetch too.
        checkLevelUp();
        const int64_t level = getUnionLevel(store());
        level_->setString("lv." + std::to_string(level));
        const auto* row = ctx().cfg ? ctx().cfg->get_t_kd_cfg_leag_level_by(level) : nullptr;
        if (row) {
            const int64_t point = detail_.getInt("point");
            const UnionLevelBar bar = unionLevelBar(*ctx().cfg, level, point);
            // Rounded down so that a nearly full bar does not look complete: a ratio of 0.999
            // gives 99 percent.
            bar_->setPercent(bar.max ? 100.0F : static_cast<float>(std::floor(bar.ratio * 100)));
            if (exp_)
                exp_->setString(bar.max ? ctx().lan("满级")
                                        : std::to_string(point) + "/" + std::to_string(row->Exp));
            memberLimit_ = row->Member;
            caps_ = {1, row->Official, unionPlainMemberCap(*row)};
            // Starts from zero because draw can run again on the same panel. The table's keys play
            // no part: counts of 1, 3 and 20 give 24.
            memberCount_ = 0;
            if (const Table* counts = detail_.getTable("members").table())
                for (auto [k, n] : *counts) memberCount_ += n.asInt(0);
            showMembers();
            // The record nests: language lies in the inner ally table, the notice text in the
            // outer one.
            const Value base = ally.get("ally");
            language_->setString(std::string(getLanName(base.getInt("language", 0))));
            setUnionFlagPic(badge_, getUnionAvatar(store()));
            shownActivity_ = getUnionActivity(store());
            activity_->setString(std::to_string(shownActivity_));
            showNotice(ally.getString("bbs"));
        }
    }

    void showMembers() {
        members_->setString(std::to_string(memberCount_) + "/" + std::to_string(memberLimit_));
    }

    // Shows the text in a scroll area the size of the notice box. The bound label only lends its
    // font size and is then hidden.
    void showNotice(const std::string& bbs) {
        // A notice of one byte or none is no notice.
        const std::string text = bbs.size() > 1 ? plainUtf8(bbs) : ctx().lan("盟主很懒，没都没留下");
        const eng::Size size = notice_->getContentSize();
        const ScrollTipsStyle style{.size = noticeLabel_ ? noticeLabel_->getFontSize() : kNoticeFontSize,
                                    .content = text};
        noticeLabel_->setVisible(false);
        // The previous view goes in and the result replaces it. A view that already has a parent
        // is not added again, so repeated notices do not attach it twice.
        scroll_ = createScrollTips(scroll_, size.width, size.height, style, {0, 0}, ctx().ui, ctx().log);
        if (scroll_ && !scroll_->getParent()) notice_->addChild(scroll_);
    }

    // Redraws just the fields present in the reply. Language and notice come from the reply
    // itself, but the badge is read from the store, which must already hold the new one when this
    // runs.
    void updateBaseInfo(const Value& values) {
        if (values.has("avatar")) setUnionFlagPic(badge_, getUnionAvatar(store()));
        if (values.has("language")) language_->setString(std::string(getLanName(values.getInt("language"))));
        if (values.has("bbs")) showNotice(values.getString("bbs"));
    }

    // One saved text serves whichever union the player is in, so the id is compared along with the
    // level. Popup and saving are decided separately, and nothing is written when the result has
    // no text to store.
    void checkLevelUp() {
        if (!ctx().userDefault) return;
        const int64_t id = getUnionID(store());
        const int64_t level = getUnionLevel(store());
        const UnionLevelSeen seen =
            unionLevelSeen(ctx().userDefault->getStringForKey(kSeenKey, std::string_view()), id, level);
        if (seen.popup) ctx().panels->open("unionUp", Value::record({{"level", Value(level)}}));
        if (seen.store) {
            ctx().userDefault->setStringForKey(kSeenKey, *seen.store);
            ctx().userDefault->flush();
        }
    }

    void redrawDots(int64_t which) {
        // The dots sit on the entries: boss 1, members 2, shop 3.
        auto show = [this](Dot dot, bool on) {
            const size_t entry = dot == Dot::Boss ? 0 : dot == Dot::Members ? 1 : 2;
            if (eng::Widget* w = dots_[entry]) w->setVisible(on);
        };
        // A number outside 1 to 3 means all: 0 redraws three dots, 2 only the members' dot.
        const bool all = which < 1 || which > 3;
        if (all || which == num(Dot::Shop)) show(Dot::Shop, isRefreshUnionShop());
        if (all || which == num(Dot::Members))
            show(Dot::Members, ctx().rules && hooks_->reminds && isGetUserApply(*ctx().rules, *hooks_->reminds));
        if (all || which == num(Dot::Boss)) show(Dot::Boss, ctx().rules && isHaveCanAttrackUnionBoss(*ctx().rules));
    }

    // Fetches the list before opening anything, so a failed request leaves the player on the home.
    // A good reply without a member table counts as an empty list.
    void openMembers() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.getAllyMember(
            whileShown([this](const RpcRet& ret, const Value& reply) {
                if (ret.retcode != WCODE::OK) return;
                Value members = reply.getTable("member");
                if (!members.isTable()) members = Value::newTable();
                hooks_->setMembers(members);
                Value list = Value::newTable();
                // Position matters: unionMember reads the limit at 1 and the members at 2.
                list.push(Value(memberLimit_));
                list.push(members);
                list.push(capacities());
                PanelParams params(Value::record({{"data", list}}));
                // The member screen reports its new count here; a report without a count keeps the
                // old one.
                params.callbacks["callback"] = whileShown([this](const Value& v) {
                    memberCount_ = v.getInt("count", memberCount_);
                    showMembers();
                });
                ctx().panels->open("unionMember", std::move(params));
            }),
            0, 0);
    }

    void openShop() {
        if (ctx().sound) ctx().sound->playEffect(Value("33006"));
        // The qualifier is needed: inside the class the plain name finds this method, which hides
        // the free function.
        if (ctx().rules && ctx().apis && ctx().panels)
            zq::openShop(*ctx().rules, *ctx().apis, *ctx().panels, ShopType::ShopTypeUnion);
    }

    // Replaces the whole record and repaints. A failed reply, or one without a detail table,
    // leaves the present screen and record as they are.
    void refetch() {
        if (!ctx().apis) return;
        ctx().apis->UnionApi.getAllyDetail(whileShown([this](const RpcRet& ret, const Value& reply) {
            if (ret.retcode != WCODE::OK) return;
            const Value detail = reply.getTable("detail");
            if (!detail.isTable()) return;
            detail_ = detail;
            draw();
        }));
    }

    UnionPanelHooksPtr hooks_;
    Value detail_;
    int64_t memberLimit_ = 0;
    int64_t memberCount_ = 0;
    int64_t shownActivity_ = 0;
    std::array<int64_t, 3> caps_{};
    eng::Text* name_ = nullptr;
    eng::Text* level_ = nullptr;
    eng::Text* exp_ = nullptr;
    eng::LoadingBar* bar_ = nullptr;
    eng::Text* members_ = nullptr;
    eng::Text* language_ = nullptr;
    eng::Text* activity_ = nullptr;
    eng::Widget* badge_ = nullptr;
    eng::Widget* notice_ = nullptr;
    eng::Text* noticeLabel_ = nullptr;
    eng::Widget* mail_ = nullptr;
    eng::Widget* noticeEdit_ = nullptr;
    std::array<eng::Widget*, 3> dots_{};
    std::shared_ptr<eng::ScrollView> scroll_;
};

}  // namespace

void registerUnionMain(PanelFactory& panels, UnionPanelHooksPtr hooks) {
    panels.add("unionMain", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<unionMain>(ctx, hooks);
    });
}

}  // namespace zq
