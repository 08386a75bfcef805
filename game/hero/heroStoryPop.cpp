// heroStoryPop {gid, heroMode}: a hero's name and biography, and its one-time story reward (100 diamonds)
// while the reward is open and the page shows the player's own heroes. A tap on the reward claims it; an OK
// reply redraws the detail page, shows the reward and hides the cell once the store records the code.

#include <algorithm>

#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/config/HeroCfg.h"
#include "game/core/keys/HeroKeys.h"
#include "game/hero/HeroFeature.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroCounts.h"
#include "game/ui/ItemCells.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

constexpr float kBiographyWidth = 597;
constexpr int64_t kStoryDiamonds = 100;
constexpr float kLeastStoryView = 80;
constexpr float kMostStoryView = 480;
// Under the biography: the reward's cell, or a margin; above it the name's band.
constexpr float kRewardBand = 150;
constexpr float kStoryFoot = 40;
constexpr float kStoryTitleBand = 80;

bool showsOwnHeroes(int64_t mode) {
    return mode == num(HeroMode::HeroModePokedex) || mode == num(HeroMode::HeroModeMyHero) ||
           mode == num(HeroMode::HeroModeSummon);
}

class heroStoryPop final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        name_ = bind<eng::Text>("name");
        story_ = bind<eng::Text>("stroy");
        scroll_ = bind<eng::ScrollView>("pnlScrollView");
        gold_ = bind("gold");
        if (eng::LayoutLoad cell = createWidget(ctx().layouts, "bagItem")) {
            gold_->addChild(cell.root);
            cell_ = cell.root->findChildByName("nodeBagBg");
            if (eng::Node* img = cell.root->findChildByName("nodePropImg")) {
                prop_ = dynamic_cast<eng::Widget*>(img);
                if (prop_) onTap(prop_, [this] { claim(); });
            }
        } else {
            ctx().error("heroStoryPop: " + cell.error);
        }
        onTap("shadow", [this] { close(); });
        onTap("btnClose", [this] { close(); });
    }

    void onEnter() override {
        gid_ = params().getInt("gid", 0);
        mode_ = params().getInt("heroMode", 0);
        const auto* row = ctx().rules ? ctx().rules->cfg.get_t_kd_cfg_hero_by(gid_) : nullptr;
        name_->setString(row ? ctx().text.lan(Value(row->Name)) : "");
        story_->setTextAreaSize({kBiographyWidth, 0});
        story_->setString(row ? ctx().text.lan(Value(row->Info)) : "");
        textHeight_ = story_->getAutoRenderSize().height;
        refreshReward();
        fit();
    }

    void onReturn() override { close(); }

private:
    // The popup as high as its biography (a long one scrolls in the tallest view) and, while it is open,
    // the reward's band under it.
    void fit() {
        if (!scroll_) return;
        const float view = std::clamp(textHeight_, kLeastStoryView, kMostStoryView);
        const float foot = gold_->isVisible() ? kRewardBand : kStoryFoot;
        scroll_->setContentSize({kBiographyWidth, view});
        scroll_->setPositionY(foot);
        scroll_->setInnerContainerSize({kBiographyWidth, textHeight_});
        scroll_->setScrollBarEnabled(false);
        // The container is never lower than the view: the text stands at its top.
        story_->setPosition(0, scroll_->getInnerContainerSize().height);
        scroll_->jumpToTop();
        if (eng::Node* bg = child("layerBg")) {
            const float height = foot + view + kStoryTitleBand;
            bg->setContentSize({bg->getContentSize().width, height});
            name_->setPositionY(height - 40);
            if (eng::Node* close = child("btnClose")) close->setPositionY(height - 35);
        }
    }

    bool rewardOpen() const { return ctx().rules && isHaveBonusedFromHeroGain(*ctx().rules, gid_); }

    void refreshReward() {
        const bool shown = showsOwnHeroes(mode_) && rewardOpen();
        gold_->setVisible(shown);
        if (shown && ctx().cells && cell_)
            fillItemCell(*ctx().cells, cell_,
                         ItemParams{.cat = num(GiftType::GiftTypeDiamond),
                                    .itemId = 0,
                                    .showNum = kStoryDiamonds,
                                    .isShowNum = true,
                                    .isTouchEnabled = true,
                                    .isRedShowPoint = true});
    }

    void claim() {
        if (!ctx().apis || !ctx().rules || !gold_->isVisible()) return;
        const auto* row = ctx().rules->cfg.get_t_kd_cfg_hero_by(gid_);
        if (!row) return;
        ctx().apis->HeroApi.TakeHeroGainBonus(whileShown([this](const RpcRet& ret, const Value& data) {
                                                  if (ret.retcode != WCODE::OK) return;
                                                  afterClaim(data);
                                              }),
                                              row->Code);
    }

    void afterClaim(const Value& data) {
        OtherHandler& handlers = ctx().otherHandler;
        if (handlers.has(keys::heroInfo_refresh)) handlers.call(keys::heroInfo_refresh);
        const Value drops = data.get("drops");
        if (drops.isTable() && drops.getInt("reason", -1) == 0 && ctx().panels)
            showCommenGetByInfoDrop(
                [this](std::string_view panel, PanelParams p) { ctx().panels->open(panel, std::move(p)); },
                drops, 5);
        gold_->setVisible(showsOwnHeroes(mode_) && rewardOpen());
        fit();
    }

    float textHeight_ = 0;
    int64_t gid_ = 0;
    int64_t mode_ = 0;
    eng::Text* name_ = nullptr;
    eng::Text* story_ = nullptr;
    eng::ScrollView* scroll_ = nullptr;
    eng::Node* gold_ = nullptr;
    eng::Node* cell_ = nullptr;
    eng::Widget* prop_ = nullptr;
};

}  // namespace

void registerHeroStoryPopPanel(FeatureRegistry& registry) {
    registry.panels.add<heroStoryPop>("heroStoryPop");
}

}  // namespace zq
