// equipLegendUp: the advance of a worn piece to its row's Next for the first NextCost entry, {data (the
// detail popup's record: gid, equipUUID, equipStar)}; the base attributes of both pieces side by side and
// the cost against the count held. Short of the cost it toasts and sends nothing. After an OK reply it
// opens the success screen, redraws the wearer's page, closes the detail popup and itself.
//
// equipLegendSuccess: {equipId (after), preItemId (before)}; the success animation, the new piece with
// the advanced piece's level, and each attribute of the new piece beside its old value ("0" when the
// old piece had none). A tap on the shade closes it.

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Skeleton.h"
#include "engine/core/Actions.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/config/EquipCfg.h"
#include "game/core/Formats.h"
#include "game/core/keys/HeroKeys.h"
#include "game/data/DataViews.h"
#include "game/equip/EquipFeature.h"
#include "game/net/api/GameApis.h"
#include "game/rules/GiftOps.h"
#include "game/rules/HeroAttribute.h"
#include "game/ui/ItemCells.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ResLoaders.h"

namespace zq {

namespace {

// A cell template's root moved into `holder` (emptied first), or null.
eng::Node* cellIn(PanelContext& ctx, eng::Node* holder, std::string_view layout, std::string_view rootName) {
    if (!holder) return nullptr;
    // Emptying the holder keeps a second fill from stacking a new cell on the old one. It happens
    // before the template is loaded, so a failed load leaves the holder empty.
    holder->removeAllChildren();
    eng::LayoutLoad load = createWidget(ctx.layouts, layout);
    if (!load) return nullptr;
    eng::Node* cell = load.root->findChildByName(rootName);
    if (!cell) return nullptr;
    // The extra reference is taken before the cell leaves its parent, so the cell lives on between
    // the template's tree and the holder.
    auto keep = cell->shared_from_this();
    cell->removeFromParent(false);
    holder->addChild(keep);
    return cell;
}

// A piece without info gives an empty list, which hides a whole side of the advance popup and
// gives "0" as the old values on the success screen.
std::vector<EquipStatRow> baseRows(const RuleContext& ctx, int64_t gid, int64_t star) {
    const auto info = getOneEquipInfoByGid(ctx, {.equipGid = gid, .equipStar = star});
    return info ? info->stats : std::vector<EquipStatRow>{};
}

// From the popup's top to the foot of the first attribute row, each further row, and under the rows the
// cost and the buttons.
constexpr float kLegendHead = 260;
// The first row is already part of the head, so one row makes 260 + 310 = 570 and four rows make
// 260 + 3 x 44 + 310 = 702.
constexpr float kLegendRowStep = 44;
constexpr float kLegendFoot = 310;
// The success list's rows: a row and the margin between two.
constexpr float kSuccessRowStep = 50;
// The step includes the gap, so the gap after the last row is taken off again: three rows need 3 x
// 50 - 6 = 144.
constexpr float kSuccessRowGap = 6;

// Compares the worn piece with its next tier and sends the advance. fill reads the panel's
// parameters into the fields, fit sizes the popup from what fill left visible, and advance relies
// on the fields as fill set them.
class equipLegendUp final : public Panel {
public:
    using Panel::Panel;

    // Besides binding the controls, this records the resting height and positions before anything
    // is moved. fit works from these values each time, so entering the panel again does not add
    // one shift to another.
    void init() override {
        have_ = bind<eng::Text>("lblHave_a");
        need_ = bind<eng::Text>("lblCost_a");
        onTap("btn01", [this] { advance(); });
        onTap("btn02", [this] { close(); });
        onTap("btnClose", [this] { close(); });
        onTap("shadow", [this] { close(); });
        bg_ = bind("layerBg");
        if (bg_) restHeight_ = bg_->getContentSize().height;
        std::vector<std::string> top = {"lblTitle", "btnClose", "nodeStar01", "imgArrow", "nodeStar02"};
        // The attribute bars are numbered from 2 to 5 on both sides, so row 1 sits in bar 2.
        for (int k = 2; k <= 5; ++k)
            for (const char* side : {"L", "R"}) top.push_back(fmt::format("barBg{}0{}", side, k));
        for (const std::string& name : top)
            if (eng::Node* n = bind(name)) top_.emplace_back(n, n->getPositionY());
    }

    // fill must come first, because fit counts the bars that fill has made visible.
    void onEnter() override {
        fill();
        fit();
    }

private:
    // The popup as high as the attribute rows either piece has, the pieces and title moved down with its top.
    void fit() {
        // Without the background there is no resting height to work from, and the layout stays as
        // it was loaded.
        if (!bg_) return;
        // The count starts at 1, so a piece without attributes still gets the height of one row.
        // The longer side decides: two bars on the left and three on the right give 3.
        int rows = 1;
        for (int k = 2; k <= 5; ++k)
            for (const char* side : {"L", "R"})
                if (eng::Node* bar = bind(fmt::format("barBg{}0{}", side, k)); bar && bar->isVisible())
                    rows = std::max(rows, k - 1);
        // The resting height is the upper limit, so the popup only ever shrinks and the shift
        // below is never negative.
        const float height =
            std::min(restHeight_, kLegendHead + static_cast<float>(rows - 1) * kLegendRowStep + kLegendFoot);
        bg_->setContentSize({bg_->getContentSize().width, height});
        // The nodes' heights are measured from the bottom, so a popup that is 44 lower at the top
        // needs them 44 lower as well.
        for (const auto& [node, y] : top_) node->setPositionY(y - (restHeight_ - height));
    }

    void fill() {
        const Value data = params().get("data");
        gid_ = data.getInt("gid", 0);
        seqno_ = data.getInt("equipUUID", 0);
        star_ = data.getInt("equipStar", 0);
        // Both fields are reset before the row is looked up, so nothing from an earlier fill
        // decides whether advance may send or which piece it announces.
        short_ = false;
        nextId_ = 0;
        const RuleContext* rules = ctx().rules;
        const auto* row = rules ? rules->cfg.get_t_kd_cfg_equip_by(gid_) : nullptr;
        if (!row) return;
        if (ctx().cells)
            if (eng::Node* cell = cellIn(ctx(), bind("nodeStar01"), "bagItemBase", "nodeBagBg"))
                fillEquipCell(*ctx().cells, cell, {.equipId = gid_, .equipUUID = seqno_});
        fillSide("L", baseRows(*rules, gid_, star_));
        // The cost may be absent; need and holding then both read 0, and the piece counts as short
        // further down, so 0 against 0 does not pass as enough.
        cost_ = EquipCfg::advanceCost(*row);
        const int64_t needed = cost_ ? cost_->count : 0;
        const int64_t held = cost_ ? getItemNum(ctx().data, cost_->id) : 0;
        if (cost_ && ctx().cells)
            if (eng::Node* cell = cellIn(ctx(), bind("nodeHero1"), "bagItem", "nodeBagBg")) {
                fillItemCell(*ctx().cells, cell,
                             ItemParams{.cat = cost_->category, .itemId = cost_->id, .isTouchEnabled = true});
                if (auto* pic = dynamic_cast<eng::Widget*>(cell->findChildByName("nodePropImg"))) {
                    // The handler gets its own copy of the gift, so it does not depend on cost_,
                    // which the next fill replaces.
                    const Gift gift = *cost_;
                    onTap(pic, [this, gift, pic] { showCostTip(gift, pic); });
                }
            }
        // The need's text is set before the holding is placed, because the holding's position is
        // taken from the need's width.
        if (need_) need_->setString(getFormatUnit(needed) + "/");
        if (have_) {
            have_->setString(getFormatUnit(held));
            // The holding follows the need: "10/40", whatever their widths.
            if (need_) have_->setPositionX(need_->getPositionX() + need_->getContentSize().width);
            // The raw counts are compared, not the shortened texts, which may look equal for
            // different numbers.
            short_ = !cost_ || needed > held;
            have_->setTextColor(short_ ? eng::Color4B{255, 0, 0, 255} : eng::Color4B{255, 255, 255, 255});
        }
        if (const auto* next = rules->cfg.get_t_kd_cfg_equip_by(row->Next)) {
            nextId_ = next->Id;
            if (ctx().cells)
                if (eng::Node* cell = cellIn(ctx(), bind("nodeStar02"), "bagItemBase", "nodeBagBg"))
                    fillEquipCell(*ctx().cells, cell, {.equipId = next->Id, .equipUUID = seqno_});
            // The next tier is read at the current star_, so the two sides differ by the tier
            // alone.
            fillSide("R", baseRows(*rules, row->Next, star_));
        } else {
            // With no next tier the right side is cleared, which hides its bars, and nextId_ stays
            // 0.
            fillSide("R", {});
        }
    }

    // Shows as many bars as there are rows, four at most: with three rows bars 2, 3 and 4 are
    // shown and bar 5 is hidden. Hidden bars keep their old texts, which is why visibility is set
    // on each fill.
    void fillSide(std::string_view side, const std::vector<EquipStatRow>& rows) {
        for (size_t k = 2; k <= 5; ++k) {
            auto* bar = bind(fmt::format("barBg{}0{}", side, k));
            const bool shown = k - 1 <= rows.size();
            if (bar) bar->setVisible(shown);
            if (!shown) continue;
            if (auto* name = bind<eng::Text>(fmt::format("attri{}0{}", side, k)))
                name->setString(rows[k - 2].name);
            if (auto* val = bind<eng::Text>(fmt::format("attriNum{}0{}", side, k)))
                val->setString(rows[k - 2].val);
        }
    }

    // The tip is opened through a callback that holds the panel context, and it is given the
    // picture and its size to place itself by.
    void showCostTip(const Gift& gift, eng::Widget* pic) {
        if (!ctx().rules) return;
        PanelContext& c = ctx();
        showCommonInfoTipsByGift(
            *ctx().rules,
            [&c](std::string_view panel, PanelParams p) { c.panels->open(panel, std::move(p)); },
            {.gift = gift, .node = pic, .nodeSize = pic->getContentSize(), .pos = std::nullopt});
    }

    void advance() {
        // The shortage was worked out by the last fill; the holding is not counted again here.
        if (short_) {
            if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan("升阶材料不足"), 1);
            return;
        }
        if (!ctx().apis) return;
        PanelContext& c = ctx();
        // Both ids are copied before the request goes out, so the success screen names the tiers
        // the player saw when tapping, even if the fields are filled anew while the reply is on
        // its way.
        const int64_t before = gid_;
        const int64_t after = nextId_;
        ctx().apis->HeroApi.EquipUpgrade(
            whileShown([this, &c, before, after](const RpcRet& ret, const Value& msg) {
                // An OK code alone is not enough; the reply must also carry action 1. Otherwise
                // the popup stays open as it is.
                if (ret.retcode != WCODE::OK || msg.getInt("action", 0) != 1) return;
                c.panels->open("equipLegendSuccess",
                               PanelParams(Value::record({{"equipId", Value(after)},
                                                          {"preItemId", Value(before)},
                                                          {"equipUUID", Value(seqno_)}})));
                // The handler is called only when one is registered, which depends on whether the
                // hero page has set it up.
                if (c.otherHandler.has(keys::heroInfo_refresh))
                    c.otherHandler.call(keys::heroInfo_refresh, Value::record({{"isShowAm", Value(true)}}));
                if (c.panels->isExist("equipmentPop")) c.panels->close("equipmentPop");
                // This panel closes last, after the handler has read seqno_ for the success
                // screen.
                close();
            }),
            seqno_, std::nullopt, std::nullopt, 1);
    }

    int64_t gid_ = 0;
    int64_t seqno_ = 0;
    int64_t star_ = 0;
    int64_t nextId_ = 0;
    // True while the cost is not covered; advance then shows the toast instead of sending.
    bool short_ = false;
    std::optional<Gift> cost_;
    eng::Text* have_ = nullptr;
    eng::Text* need_ = nullptr;
    eng::Node* bg_ = nullptr;
    // The background's height as loaded, which is both the limit and the reference point in fit.
    float restHeight_ = 0;
    // The nodes that follow the popup's top edge, each with its height as loaded.
    std::vector<std::pair<eng::Node*, float>> top_;
};

// Shows the result of an advance: the animation, the new piece and its attributes beside the old
// ones. The rows of the list are kept and reused by tag, so entering again fills them anew instead
// of adding more.
class equipLegendSuccess final : public Panel {
public:
    using Panel::Panel;

    void init() override {
        title_ = bind<eng::Text>("title");
        list_ = bind<eng::ListView>("ListView_1");
        onTap("shadow", [this] { close(); });
        bg_ = bind("layerBg");
        if (bg_) restHeight_ = bg_->getContentSize().height;
        // The list's own resting height is kept too, because fit lowers the popup by exactly what
        // the list loses.
        if (list_) restList_ = list_->getContentSize().height;
        for (const char* name : {"imgNode", "title", "nodeBagItem"})
            if (eng::Node* n = bind(name)) top_.emplace_back(n, n->getPositionY());
    }

    void onEnter() override {
        const int64_t id = params().getInt("equipId", 0);
        const int64_t before = params().getInt("preItemId", 0);
        const RuleContext* rules = ctx().rules;
        // An id without a config row ends here, before the animation starts or a row is touched.
        if (!rules || !rules->cfg.get_t_kd_cfg_equip_by(id)) return;
        playAnimation();
        // The advanced piece itself; without one, the first owned piece of the new id.
        int64_t seqno = 0;
        int64_t level = 0;
        const int64_t asked = params().getInt("equipUUID", 0);
        const Value mine = ctx().data.get("my_equip", asked);
        // The piece named by the caller counts only if its record already carries the new gid. If
        // the store still holds the old tier, the search below runs instead.
        if (asked != 0 && mine.isTable() && mine.getInt("gid", 0) == id) {
            seqno = asked;
            level = mine.getInt("level", 0);
        } else if (const Table* pieces = ctx().data.get("my_equip").table()) {
            for (auto [key, piece] : *pieces)
                if (piece.isTable() && piece.getInt("gid", 0) == id) {
                    // Only the first match is taken. With no match, seqno and level stay 0 and the
                    // attributes are shown for level 0.
                    seqno = piece.getInt("seqno", 0);
                    level = piece.getInt("level", 0);
                    break;
                }
        }
        if (ctx().cells)
            if (eng::Node* cell = cellIn(ctx(), bind("nodeBagItem"), "bagItemBase", "nodeBagBg"))
                fillEquipCell(*ctx().cells, cell, {.equipId = id, .equipUUID = seqno});
        if (!list_) return;
        // All rows are hidden first; the loop shows the ones it fills, so rows left from a longer
        // list do not remain visible.
        for (const eng::NodePtr& row : list_->getItems()) row->setVisible(false);
        const std::vector<EquipStatRow> now = baseRows(*rules, id, level);
        // The old tier is read at the same level as the new one, so the difference shown comes
        // from the advance and not from strengthening.
        const std::vector<EquipStatRow> old = baseRows(*rules, before, level);
        for (size_t i = 0; i < now.size(); ++i) {
            // Tags start at 1: the first attribute goes to the row with tag 1.
            const int tag = static_cast<int>(i) + 1;
            eng::Node* row = nullptr;
            for (const eng::NodePtr& r : list_->getItems())
                if (r->getTag() == tag) row = r.get();
            if (!row) {
                eng::LayoutLoad load = createWidget(ctx().layouts, "equipLegendSuccessItem");
                eng::Node* pnl = load ? load.root->findChildByName("pnlSuccess01") : nullptr;
                if (!pnl) break;
                auto keep = pnl->shared_from_this();
                pnl->removeFromParent(false);
                // The tag lets the next pass find this row instead of loading the template again.
                pnl->setTag(tag);
                list_->pushBackCustomItem(keep);
                row = pnl;
            }
            setText(row, "nodeAttriName", now[i].name);
            setText(row, "nodeNextLbl", now[i].val);
            // Rows are paired by position, not by name, so an attribute beyond the old piece's
            // list gets "0".
            setText(row, "nodeNowLbl", i < old.size() ? old[i].val : std::string("0"));
            row->setVisible(true);
        }
        fit(now.size());
        // The layout is asked for after the rows are filled and the list has its new size.
        list_->requestDoLayout();
    }

private:
    // The list as high as the new piece's attribute rows, the popup round it with the piece and the banner
    // moved down with its top.
    void fit(size_t rows) {
        if (!bg_ || !list_) return;
        // No rows would give -6, so the lower bound keeps the height of one row, 44. The upper
        // bound is the loaded height, which must itself be at least 44 for std::clamp.
        const float view = std::clamp(kSuccessRowStep * static_cast<float>(rows) - kSuccessRowGap,
                                      kSuccessRowStep - kSuccessRowGap, restList_);
        const float drop = restList_ - view;
        list_->setContentSize({list_->getContentSize().width, view});
        bg_->setContentSize({bg_->getContentSize().width, restHeight_ - drop});
        // List, background and nodes all use the same drop: if the list rests at 200 and needs
        // 144, each changes by 56.
        for (const auto& [node, y] : top_) node->setPositionY(y - drop);
    }

    static void setText(eng::Node* row, std::string_view name, const std::string& text) {
        if (auto* t = dynamic_cast<eng::Text*>(row->findChildByName(name))) t->setString(text);
    }

    void showTitle() {
        if (!title_) return;
        title_->setString(ctx().lan("升阶成功"));
        // The title starts at scale 0 and grows to full size, so it pops in rather than appearing
        // at once.
        title_->setScale(0.f);
        title_->runAction(eng::ScaleTo::create(0.066f, 1));
    }

    // The animation is made once; its "hit" shows the title. Without the event the title shows at once.
    void playAnimation() {
        // The title is blanked first, so it cannot be read before the animation's event brings it
        // in.
        if (title_) title_->setString("");
        eng::Node* host = bind("imgNode");
        if (!spine_ && host && ctx().skeletons) {
            spine_ = createSpineByFormat(*ctx().skeletons, "spine:ui.431103", ctx().log);
            if (spine_) {
                spine_->setName("spine");
                host->addChild(spine_);
            }
        }
        // The event is looked up in the animation's data beforehand. If the skeleton, the
        // animation or the event is absent, nothing would ever call showTitle, and the last step
        // here does it directly.
        const eng::SkeletonAnimation* a = spine_ ? spine_->getData().findAnimation("3") : nullptr;
        const bool hasHit = a && std::any_of(a->events.begin(), a->events.end(),
                                             [](const eng::SkeletonEventData& e) { return e.name == "hit"; });
        if (spine_) {
            // The listener is in place before the animation starts, so an early event is not lost.
            spine_->setEventListener(whileShown([this](eng::SkeletonNode&, const eng::SkeletonEvent& e) {
                if (e.data && e.data->name == "hit") showTitle();
            }));
            spine_->setAnimation(0, "3", false);
            // The second animation is queued on the same track and loops once the first has played
            // through.
            spine_->addAnimation(0, "4", true);
        }
        if (!hasHit) showTitle();
    }

    eng::Text* title_ = nullptr;
    eng::ListView* list_ = nullptr;
    // Kept after the first creation, so a later call replays the same skeleton instead of adding a
    // second one to the host.
    std::shared_ptr<eng::SkeletonNode> spine_;
    eng::Node* bg_ = nullptr;
    float restHeight_ = 0;
    float restList_ = 0;
    std::vector<std::pair<eng::Node*, float>> top_;
};

}  // namespace

// The second name must match the one the advance popup opens after the reply.
void registerEquipLegendPanels(FeatureRegistry& registry) {
    registry.panels.add<equipLegendUp>("equipLegendUp");
    registry.panels.add<equipLegendSuccess>("equipLegendSuccess");
}

}  // namespace zq
