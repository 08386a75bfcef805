// decomposeGet: what dismissing, resetting or rolling back the chosen heroes gives back, and the request
// that does it.
//   {mode 1 dismiss (default), 2 reset, 3 rollback; showList (the preview gifts); seqnoTable (the heroes)}
// The preview is shown in display order, five to a row, heroes at level 1. Confirm sends "ReqHeroDecompose"
// or "ReqHeroReset" with every seqno, or "ReqHeroRollback" with the first; a reset first checks its
// diamonds (the published reset price per hero). An OK reply with drops shows what came back in commonGet
// (heroes of my_hero and the worn pieces of equips in front of the drops), closes, and runs
// "decompose_refresh" or "rollback_refresh"; an OK reply without drops also closes and runs the refresh.
// A reply after the popup has gone is stored by the data layer and reaches nothing here.

#include <fmt/format.h>

#include "game/core/Formats.h"
#include "game/core/keys/GrowthKeys.h"
#include "game/net/api/GameApis.h"
#include "game/popups/PopupsFeature.h"
#include "game/popups/RewardPopupBase.h"
#include "game/ui/NotEnoughTips.h"
#include "game/ui/ResPaths.h"

namespace zq {

namespace {

constexpr int64_t kModeDismiss = 1;
constexpr int64_t kModeReset = 2;
constexpr int64_t kModeRollback = 3;

class decomposeGet final : public RewardPopupBase {
public:
    using RewardPopupBase::RewardPopupBase;

    void init() override {
        initGrid();
        lblTitle_ = bind<eng::Text>("lblTitle");
        lblConfirm_ = bind<eng::Text>("lblConfirm");
        imgDiamond_ = bind<eng::ImageView>("imgDiamond");
        lblCost_ = bind<eng::Text>("lblCost");
        pnlList_ = bind("pnlList");
        onTap("imgShade", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("btnConfirm", [this] { confirm(); });
    }

    void onEnter() override {
        mode_ = params().getInt("mode", kModeDismiss);
        if (mode_ != kModeReset && mode_ != kModeRollback) mode_ = kModeDismiss;
        seqnos_.clear();
        const Value list = params().getTable("seqnoTable");
        for (int64_t i = 1; i <= list.len(); ++i) seqnos_.push_back(list.get(i).asInt(0));
        preview_ = sortShowList(*rules_, showList());
        grid_->build(*pnlList_, preview_,
                     RewardGridStyle{.width = 620,
                                     .cellHeight = 115,
                                     .columns = 5,
                                     .cellKind = 1,
                                     .heroLevelFromGift = false,
                                     .centreSingleRow = true,
                                     .loadAnimation = false},
                     270);
        static constexpr std::string_view kTitles[] = {"遣散获得", "重置获得", "回退获得"};
        static constexpr std::string_view kButtons[] = {"遣散", "重置", "回退"};
        lblTitle_->setString(ctx().lan(kTitles[mode_ - 1]));
        lblConfirm_->setString(ctx().lan(kButtons[mode_ - 1]));
        const std::optional<Gift> cost = resetCost();
        const bool showCost = mode_ == kModeReset && cost;
        imgDiamond_->setVisible(showCost);
        lblCost_->setVisible(showCost);
        if (showCost) {
            imgDiamond_->loadTexture(getResPathInfo("DiamondIcon").value_or(PicPath{}).path);
            lblCost_->setString(getFormatNum(cost->count));
        }
    }

    void onReturn() override { close(); }

private:
    // Diamonds for resetting every chosen hero; none when the published price is missing, which never
    // makes a reset free.
    std::optional<Gift> resetCost() const {
        const std::optional<int64_t> each = rules_->prices.published().Rset_Hero_Cost;
        if (!each) return std::nullopt;
        return Gift{.category = num(GiftType::GiftTypeDiamond),
                    .id = 0,
                    .count = *each * static_cast<int64_t>(seqnos_.size()),
                    .extra = {}};
    }

    void confirm() {
        if (preview_.empty() || !ctx().apis) return;
        HeroApi& api = ctx().apis->HeroApi;
        auto done = whileShown([this](const RpcRet& ret, const Value& msg) { onReply(ret, msg); });
        switch (mode_) {
            case kModeReset: {
                std::optional<Gift> cost = resetCost();
                if (!cost) {
                    ctx().log.info("decomposeGet: the reset has no readable price; nothing sent");
                    return;
                }
                if (!checkGift(*rules_, *cost).isFull) {
                    if (ctx().notEnough) ctx().notEnough->showNotEnoughTipsByGift(*cost);
                    return;
                }
                api.HeroReset(done, seqnos_);
                return;
            }
            case kModeRollback:
                if (seqnos_.empty()) return;
                api.HeroRollback(done, seqnos_.front());
                return;
            default:
                api.HeroDecompose(done, seqnos_);
                return;
        }
    }

    void onReply(const RpcRet& ret, const Value& msg) {
        if (ret.retcode != WCODE::OK) return;
        const Value drops = msg.get("drops");
        GiftList got = getCommenGetFormatDataByDropData(drops);
        GiftList front;
        if (mode_ != kModeDismiss) {
            const Value heroes = msg.getTable("my_hero");
            for (int64_t i = 1; i <= heroes.len(); ++i)
                front.push_back(Gift{.category = num(GiftType::GiftTypeHero),
                                     .id = heroes.get(i).getInt("gid"),
                                     .count = 1,
                                     .extra = {}});
        }
        if (mode_ != kModeRollback) {
            const Value equips = msg.getTable("equips");
            for (int64_t i = 1; i <= equips.len(); ++i) {
                const Value* piece = ctx().data.peek("my_equip", equips.get(i).asInt(0));
                front.push_back(Gift{.category = num(GiftType::GiftTypeEquip),
                                     .id = piece && piece->isTable() ? piece->getInt("gid") : 0,
                                     .count = 1,
                                     .extra = {}});
            }
        }
        got.insert(got.begin(), front.begin(), front.end());
        if (!got.empty() && ctx().panels) {
            Value list = Value::newTable(got.size());
            for (const Gift& g : got) list.push(g.toValue());
            ctx().panels->open("commonGet",
                               PanelParams(Value::record({{"mode", Value(5)}, {"showList", list}})));
        }
        // Read before the close takes this panel away.
        const OtherHandler& handlers = ctx().otherHandler;
        const char* refresh = mode_ == kModeRollback ? keys::rollback_refresh : keys::decompose_refresh;
        close();
        handlers.call(refresh);
    }

    int64_t mode_ = kModeDismiss;
    std::vector<int64_t> seqnos_;
    GiftList preview_;
    eng::Text* lblTitle_ = nullptr;
    eng::Text* lblConfirm_ = nullptr;
    eng::ImageView* imgDiamond_ = nullptr;
    eng::Text* lblCost_ = nullptr;
    eng::Node* pnlList_ = nullptr;
};

}  // namespace

void registerDecomposeGet(FeatureRegistry& registry) {
    registry.panels.add<decomposeGet>("decomposeGet");
}

}  // namespace zq
