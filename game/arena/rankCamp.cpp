// rankCamp: one leaderboard from its ranking reply (msg): the ranked players with level, name and score, the
// own rank and score, the board's title, banner and faction icon, and the milestone chest, whose clip tells
// whether a step waits to be claimed. The chest asks for the board's milestones and opens rankCampPop; a
// row of another player opens that player's card, the own row is highlighted and does nothing.
// rankMain_refreshAnimate (category) plays the chest's clip again after a claim.
//
// The chest is the skeleton spine/ui/431045; when it cannot load the chest stays still (logged once). Rows
// are built on demand by the list, so a board of any length costs the rows on screen.

#include <fmt/format.h>

#include "engine/assets/Skeleton.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/arena/RankScreens.h"
#include "game/config/CfgMgr.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/data/DataViews.h"
#include "game/ui/AvatarPics.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/UserLabels.h"

namespace zq {
namespace {

// Shows one leaderboard from the reply passed in on opening, and acts as the way to that board's
// milestones. The opening stores the category, own rank and rows first, because the own block, the
// title, the list and the chest are all drawn from them. Taps on the chest send a board request
// whose reply opens rankCampPop, and a claim made there comes back through a handler that plays
// the chest's clip anew. The chest is created on first need and kept for later openings.
constexpr float kRowWidth = 700;
constexpr float kBoardRowHeight = 120;
// Height taken by what surrounds the list; an adapted height of 1280 leaves 990 for the rows.
constexpr float kBelowList = 290;
constexpr int kChestTag = 1;

// Returns the icon's picture number for the four faction boards and 0 for the others, which
// onEnter() takes as the sign to hide the icon.
int64_t factionIcon(RankType client) {
    switch (client) {
        case RankType::RANK_XDH: return 320013;
        case RankType::RANK_HSD: return 320012;
        case RankType::RANK_XJD: return 320011;
        case RankType::RANK_JT: return 320014;
        default: return 0;
    }
}

class rankCamp final : public RankPanel {
public:
    using RankPanel::RankPanel;

    void init() override {
        title_ = bind<eng::Text>("nodeTitle");
        holder_ = bind("list");
        reward_ = bind<eng::Widget>("nodeReward");
        banner_ = bind<eng::ImageView>("barBg");
        campIc_ = bind<eng::ImageView>("campIc");
        myPoint_ = bind<eng::Text>("lblMyPointNum");
        myRank_ = bind<eng::Text>("lblMyRank");
        rankPic_ = bind<eng::ImageView>("nodeRank");
        noRank_ = bind<eng::Text>("lblNoRank");
        myName_ = bind<eng::Text>("lblMyName");
        myLevel_ = bind<eng::Text>("lblMyLevel");
        myHead_ = bind<eng::Widget>("imgMyHead");
        onTap("sign", [this] {
            ctx().panels->open("commonHelp", Value::record({{"mode", Value(int64_t{kRankHelpMode})}}));
        });
        onTap("btnBack", [this] { close(); });
        // The chest's holder takes the tap, so the milestones can be opened even when the
        // animation didn't load.
        onTap(reward_, [this] { openMilestones(); });
    }

    void onEnter() override {
        const Value msg = params().getTable("msg");
        category_ = replyCategory(msg);
        // A reply without my_rank gives -1, which boardOwnRank() then turns into what the own
        // block shows.
        my_rank_ = msg.getInt("my_rank", -1);
        rows_.clear();
        if (const Table* list = msg.getTable("list").table())
            for (const auto& [i, e] : *list) rows_.push_back(e);
        // Has to follow the category and own rank above, as the own block is worked out from both.
        fillOwn();
        title_->setString(boardName(category_));
        if (holder_) {
            const float height = static_cast<float>(ctx().define.adaptSize.height) - kBelowList;
            // The holder is resized along with the list, so the two cover the same area on screens
            // of any height.
            holder_->setContentSize({holder_->getContentSize().width, height});
            ensureList(holder_, kRowWidth, height, kBoardRowHeight, "myTableView",
                       [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); });
        }
        if (list_) {
            // Set before the reload, which takes its number of rows from here.
            config_->CELL_NUM = static_cast<int>(rows_.size());
            list_->tableView()->setBounceable(true);
            list_->tableView()->reloadDataByLoadMode(2);
        }
        playChest(category_);
        const RankType client = rankClientOf(category_);
        banner_->loadTexture(fmt::format("image/rank/rankBar0{}.png", num(client)),
                             eng::TextureResType::Local);
        if (campIc_) {
            const int64_t icon = factionIcon(client);
            // Set both ways because the panel can be reopened for another board: a faction's icon
            // must vanish on a board that has none.
            campIc_->setVisible(icon != 0);
            if (icon)
                campIc_->loadTexture(fmt::format("image/special_plist/hero/hero_other/{}.png", icon),
                                     eng::TextureResType::Plist);
        }
        // Registered on each opening. The caller passes the category whose claim has changed, and
        // the clip is chosen from that board's entry and steps.
        setHandler(keys::rankMain_refreshAnimate, [this](const Value& category) {
            playChest(category.asInt());
            return Value();
        });
    }

    int64_t category() const { return category_; }
    const std::string* chestClip() const {
        auto* chest = chest_.lock().get();
        return chest ? chest->getCurrentAnimation(0) : nullptr;
    }

private:
    void fillOwn() {
        const RankEntry* e = rankEntry(category_);
        // The score comes from the board's entry, not from the reply. No entry, or one without a
        // score, shows as 0.
        const int64_t score = e && e->my_score ? *e->my_score : 0;
        myPoint_->setString(rankScoreText(ctx().cfg, category_, score));
        // Splits the own rank into a number, a medal and an unranked mark. The visibility of each
        // part is set on every opening, so nothing stays from the board shown before.
        const OwnRank own = boardOwnRank(my_rank_);
        if (myRank_) {
            myRank_->setVisible(!own.number.empty());
            myRank_->setString(own.number);
        }
        if (rankPic_) {
            rankPic_->setVisible(own.medal != 0);
            // The medal picture is loaded only for a real medal, since 0 would name a picture for
            // no rank. Medal 2, for example, loads rank02.png and writes 2 on its label.
            if (own.medal) {
                rankPic_->loadTexture(fmt::format("image/tower/rank0{}.png", own.medal),
                                      eng::TextureResType::Local);
                if (auto* number = dynamic_cast<eng::Text*>(rankPic_->getChildByName("lblMedal")))
                    number->setString(std::to_string(own.medal));
            }
        }
        if (noRank_) {
            noRank_->setVisible(own.unranked);
            noRank_->setString(ctx().lan("未上榜"));
        }
        if (ctx().cfg) setPlayerIconPic(*ctx().cfg, myHead_, getUserAvatar(ctx().data), 1);
        myName_->setString(getUserName(ctx().data, [this](std::string_view t) { return ctx().lan(t); }));
        myLevel_->setString(std::to_string(getUserLevel(ctx().data)));
    }

    void fillRow(eng::TableViewCell& cell, int index) {
        eng::Widget* item = rowItem(cell, "rankCommonItem", "pnl01", [this](eng::Widget& it) {
            // The whole row takes the tap. The index is read from the sender's tag at that moment,
            // so an item reused for another player opens the right card.
            cellTouch(
                &it, [this](eng::Widget& sender) { openCard(sender.getTag()); }, {}, ctx().touchEnv());
        });
        if (!item) return;
        const size_t at = static_cast<size_t>(index);
        // Indexes count from 1, so index 1 reads rows_[0]. Anything outside the rows hides the
        // item, and the return below then keeps rows_ from being read out of range.
        item->setVisible(at >= 1 && at <= rows_.size());
        if (!item->isVisible()) return;
        item->setTag(index);
        const Value& row = rows_[at - 1];
        const Value user = row.getTable("user");
        const int64_t rank = row.getInt("idx");
        // Without the configuration the avatar picture is left as it is, while the texts below are
        // still filled.
        if (ctx().cfg)
            setPlayerIconPic(*ctx().cfg, dynamic_cast<eng::Widget*>(item->findChildByName("imgPlayerIcon_b")),
                             user.getInt("avatar", 1), 1);
        setTextIn(item, "lblLevel_b", std::to_string(user.getInt("usr_lvl", 0)));
        setTextIn(item, "lblPlayerName_b", getOtherUserName(ctx().text, user.getString("name")));
        setTextIn(item, "lblPointNum_b", rankScoreText(ctx().cfg, category_, row.getInt("score", 0)));
        for (int m = 1; m <= 3; ++m)
            if (eng::Node* medal = item->findChildByName(fmt::format("nodeRank0{}", m))) medal->setVisible(rank == m);
        // The number is shown for ranks outside 1 to 3, which have no medal. A row without a
        // usable rank therefore falls back to its number as well.
        if (eng::Node* seq = item->findChildByName("lblSeqno_b")) seq->setVisible(rank < 1 || rank > 3);
        setTextIn(item, "lblSeqno_b", std::to_string(rank));
        const bool own = isOwn(user);
        // The two backgrounds are switched as a pair, so a reused item never shows both or
        // neither.
        if (eng::Node* bg = item->findChildByName("nodeBgOn")) bg->setVisible(own);
        if (eng::Node* bg = item->findChildByName("nodeBg")) bg->setVisible(!own);
    }

    // Compares user ids, so the own row is recognised even when the reply's own rank differs from
    // the row's.
    bool isOwn(const Value& user) const { return user.getInt("user_id") == getUserId(ctx().data); }

    void openCard(int index) {
        const size_t at = static_cast<size_t>(index);
        // Stops on an index that no longer fits the rows and on the own row, for which no card
        // opens. The range check comes first because isOwn() needs an existing row.
        if (at < 1 || at > rows_.size() || isOwn(rows_[at - 1].getTable("user"))) return;
        ctx().panels->open("friendInfo2", Value::record({{"user", rows_[at - 1]}}));
    }

    void openMilestones() {
        boardAction(
            [this](const Value& reply) {
                // A reply without a list is passed on as an empty table: rankCampPop then shows
                // the steps with nobody having reached them yet.
                const Value list = reply.getTable("list");
                ctx().panels->open("rankCampPop",
                                   Value::record({{"category", Value(replyCategory(reply))},
                                                  {"list", list.isTable() ? list : Value::newTable()}}));
            },
            kBoardMilestones, category_);
    }

    // Plays the clip that fits the claim state of the given board, creating the chest if it isn't
    // there. Called on opening and again by the handler, it must cope with both a living chest and
    // one that failed to load.
    void playChest(int64_t category) {
        auto chest = chest_.lock();
        if (!chest && !chestMissing_ && ctx().skeletons) {
            chest = createSpine(*ctx().skeletons, "ui/431045", std::nullopt, 0.5f, nullptr, ctx().log);
            if (chest) {
                chest->setPosition(55, 55);
                // The holder's child list keeps the chest alive from here on; until this call the
                // local pointer does.
                reward_->addChild(chest, 1, kChestTag);
                chest_ = chest;
            }
        }
        if (!chest) {
            // The flag is tested before it is set, so the warning is logged once however often the
            // panel opens. Once set, no further load is tried by this panel.
            if (!chestMissing_) ctx().log.warn("rankCamp: no chest animation spine/ui/431045; the chest stays still");
            chestMissing_ = true;
            return;
        }
        // Without configuration or steps an empty span is passed on, so chestClip() still gets a
        // valid range and picks from the entry alone.
        const auto* steps = ctx().cfg ? ctx().cfg->indexes().getCfgMonument(category) : nullptr;
        const char* clip = zq::chestClip(rankEntry(category),
                                         steps ? std::span<const conf::t_kd_cfg_monument_row* const>(*steps)
                                               : std::span<const conf::t_kd_cfg_monument_row* const>());
        // Starts the looping clip on track 0 in place of the one played before, which is how a
        // claim changes the chest's look.
        chest->setAnimation(0, clip, true);
    }

    eng::Text* title_ = nullptr;
    eng::Node* holder_ = nullptr;
    eng::Widget* reward_ = nullptr;
    eng::ImageView* banner_ = nullptr;
    eng::ImageView* campIc_ = nullptr;
    eng::Text* myPoint_ = nullptr;
    eng::Text* myRank_ = nullptr;
    eng::ImageView* rankPic_ = nullptr;
    eng::Text* noRank_ = nullptr;
    eng::Text* myName_ = nullptr;
    eng::Text* myLevel_ = nullptr;
    eng::Widget* myHead_ = nullptr;
    // Weak because the node tree owns the chest; when the node is gone, the lock gives null and
    // playChest() builds a new one.
    std::weak_ptr<eng::SkeletonNode> chest_;
    bool chestMissing_ = false;
    int64_t category_ = 1;
    int64_t my_rank_ = -1;
    std::vector<Value> rows_;
};

}  // namespace

void registerRankCamp(PanelFactory& panels, ArenaHooksPtr hooks) {
    panels.add("rankCamp", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<rankCamp>(ctx, hooks);
    });
}

}  // namespace zq
