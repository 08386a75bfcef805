#include "game/popups/RewardGrid.h"

#include <fmt/format.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/core/Formats.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PicRules.h"
#include "game/ui/ResPaths.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

namespace {

constexpr float kSlotSize = 110;
constexpr float kSlotStep = 138;
constexpr std::string_view kGlow = "spine:ui.435024:1:0:0";

eng::TextureResType resType(const PicPath& pic) {
    return pic.loadType == kLoadFrame ? eng::TextureResType::Plist : eng::TextureResType::Local;
}

std::shared_ptr<eng::Layout> box(std::string_view name, eng::Size size, eng::Color3B colour,
                                 const eng::UiContextPtr& ui) {
    auto layout = eng::Layout::create(ui);
    layout->setName(std::string(name));
    layout->setContentSize(size);
    layout->setBackGroundColorType(eng::BackGroundColorType::Solid);
    layout->setBackGroundColor(colour);
    return layout;
}

// A picture drawn at a fixed size whatever the size of its file.
std::shared_ptr<eng::ImageView> picture(std::string_view name, float size, const eng::UiContextPtr& ui) {
    auto image = eng::ImageView::create(ui);
    image->setName(std::string(name));
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize({size, size});
    image->setAnchorPoint({0.5f, 0.5f});
    image->setPosition(kSlotSize / 2, kSlotSize / 2);
    return image;
}

std::shared_ptr<eng::Text> label(std::string_view name, eng::Vec2 at, const eng::UiContextPtr& ui) {
    auto text = eng::Text::create("", "Arial", 20, ui);
    text->setName(std::string(name));
    text->setAnchorPoint({1, 0});
    text->setPosition(at);
    text->enableOutline({0, 0, 0, 255}, 2);
    return text;
}

}  // namespace

float rewardSlotX(const RewardGridStyle& style, int k, size_t giftCount) {
    const int columns = style.columns;
    if (!style.centreSingleRow)
        return style.width * static_cast<float>(2 * k - 1) / static_cast<float>(2 * columns);
    const float centre = style.width / 2;
    if (giftCount > static_cast<size_t>(columns))
        return centre + kSlotStep * (static_cast<float>(k) - static_cast<float>(columns + 1) / 2);
    return centre + kSlotStep * (static_cast<float>(k) - static_cast<float>(giftCount + 1) / 2);
}

RewardGrid::RewardGrid(PanelContext& ctx, const RuleContext& rules, TipFn tip)
    : ctx_(ctx), rules_(rules), tip_(std::move(tip)) {}

void RewardGrid::build(eng::Node& area, const GiftList& gifts, const RewardGridStyle& style,
                       float viewHeight) {
    gifts_ = gifts;
    style_ = style;
    if (eng::Node* old = area.getChildByName("myTableView")) old->removeFromParent();
    const int n = static_cast<int>(gifts_.size());
    const int rows = (n + style.columns - 1) / style.columns;
    config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = style.width,
                                                                .TABLE_VIEW_HEIGHT = viewHeight,
                                                                .CELL_WIDTH = style.width,
                                                                .CELL_HEIGHT = style.cellHeight,
                                                                .NUM = style.columns,
                                                                .SROLL_BAR_SIZE = 0});
    list_ = MyTabelView::create(
        WidgetEnv::of(ctx_), MyTabelView::Params{.TableViewConfig = config_,
                                                 .parent = &area,
                                                 .refreshcell = [this](eng::TableViewCell& cell,
                                                                       int index) { fillRow(cell, index); },
                                                 .direction = eng::ScrollDirection::Vertical});
    if (!list_) return;
    config_->CELL_NUM = rows;
    config_->ITEM_MAX_TAG = n;
    if (rows < 1) {
        list_->tableView()->reloadData();
        return;
    }
    list_->tableView()->reloadDataByLoadMode(TableViewLoadModeCommon,
                                             LoadAnimParams{.startIndex = 2, .originalScale = 1});
}

eng::NodePtr RewardGrid::makeSlot(int tag) {
    const eng::UiContextPtr& ui = ctx_.ui;
    auto slot = eng::Layout::create(ui);
    slot->setName("pnl065");
    slot->setContentSize({kSlotSize, kSlotSize});
    slot->setAnchorPoint({0.5f, 0.5f});

    auto head = box("pnlHead", {kSlotSize, kSlotSize}, {40, 44, 56}, ui);
    head->addChild(box("imgHeadBg", {kSlotSize, kSlotSize}, {58, 62, 80}, ui));
    head->addChild(picture("imgHeadIcon", 100, ui), 1);
    head->addChild(label("lblLevel", {kSlotSize - 6, 4}, ui), 2);
    head->setTouchEnabled(true);
    slot->addChild(head);

    auto item = eng::Layout::create(ui);
    item->setName("pnlItem");
    item->setContentSize({kSlotSize, kSlotSize});
    auto bg = box("imgItemBg", {kSlotSize, kSlotSize}, {40, 44, 56}, ui);
    bg->setTouchEnabled(true);
    item->addChild(bg);
    item->addChild(picture("imgQuality", kSlotSize, ui), 1);
    item->addChild(picture("imgIcon", 88, ui), 2);
    auto stars = eng::Node::create();
    stars->setName("nodeStar");
    item->addChild(stars, 3);
    item->addChild(label("lblNum", {kSlotSize - 6, 4}, ui), 4);
    slot->addChild(item);

    for (eng::Widget* touchable :
         {static_cast<eng::Widget*>(head.get()), static_cast<eng::Widget*>(bg.get())}) {
        cellTouch(
            touchable,
            [this, weak = std::weak_ptr<eng::Node>(slot)](eng::Widget& sender) {
                auto s = weak.lock();
                if (!s || !list_ || !list_->tableView()->isTouchEnabled()) return;
                const int number = s->getTag();
                if (number < 1 || static_cast<size_t>(number) > gifts_.size()) return;
                if (tip_) tip_(gifts_[static_cast<size_t>(number - 1)], sender);
            },
            {}, ctx_.touchEnv());
    }
    slot->setTag(tag);
    return slot;
}

void RewardGrid::addGlow(eng::Node& frame, eng::Vec2 at, float scale) {
    if (frame.getChildByName("nodeSpine") || !ctx_.skeletons) return;
    auto glow = createSpineByFormat(*ctx_.skeletons, kGlow, ctx_.log);
    if (!glow) return;
    glow->setName("nodeSpine");
    glow->setPosition(at);
    glow->setScale(scale);
    glow->setAnimation(0, "1", false);
    glow->addAnimation(0, "2", true);
    frame.addChild(glow, 0);
}

void RewardGrid::fillSlot(eng::Node& slot, const Gift& gift) {
    auto* head = slot.getChildByName("pnlHead");
    auto* item = slot.getChildByName("pnlItem");
    const bool isHero = gift.category == num(GiftType::GiftTypeHero);
    head->setVisible(isHero);
    item->setVisible(!isHero);
    if (isHero) {
        auto* icon = dynamic_cast<eng::ImageView*>(head->getChildByName("imgHeadIcon"));
        auto* level = dynamic_cast<eng::Text*>(head->getChildByName("lblLevel"));
        if (gift.id != 0) {
            const PicPath pic = heroIconPicByGid(rules_.cfg, gift.id);
            icon->loadTexture(pic.path, resType(pic));
            icon->setVisible(true);
            level->setString(fmt::format("Lv.{}", style_.heroLevelFromGift ? gift.count : 1));
        } else {
            icon->setVisible(false);
            level->setString("");
        }
        if (style_.glow) addGlow(*head->getChildByName("imgHeadBg"), {88, 88}, 1);
        return;
    }
    auto* icon = dynamic_cast<eng::ImageView*>(item->getChildByName("imgIcon"));
    auto* quality = dynamic_cast<eng::ImageView*>(item->getChildByName("imgQuality"));
    auto* count = dynamic_cast<eng::Text*>(item->getChildByName("lblNum"));
    PicPath pic, frame = itemQualityPic(1);
    if (gift.category == num(GiftType::GiftTypeItem)) {
        pic = itemIconPicById(rules_.cfg, gift.id);
        frame = itemQualityPicById(rules_.cfg, gift.id);
    } else if (gift.category == num(GiftType::GiftTypeEquip)) {
        pic = equipIconPicById(rules_.cfg, gift.id);
        frame = equipQualityPicById(rules_.cfg, gift.id);
    } else {
        static constexpr std::pair<int64_t, std::string_view> kNamed[] = {
            {2, "DiamondIcon"},     {3, "PlayerExpIcon"},    {4, "VipPointIcon"}, {10, "MedalPointIcon"},
            {15, "UnionPointIcon"}, {17, "FriendPointIcon"}, {98, "Gift_99_Icon"}};
        for (const auto& [category, key] : kNamed)
            if (category == gift.category) pic = getResPathInfo(key).value_or(PicPath{});
    }
    if (!pic.path.empty()) icon->loadTexture(pic.path, resType(pic));
    icon->setVisible(!pic.path.empty());
    quality->loadTexture(frame.path, resType(frame));
    count->setString(gift.category == num(GiftType::GiftTypeEquip) ? ""
                                                                   : getFormatNumByParams(gift.count, &gift));
    if (style_.glow && gift.category == num(GiftType::GiftTypeDiamond)) {
        icon->setLocalZOrder(9);
        if (auto* stars = item->getChildByName("nodeStar")) stars->setLocalZOrder(10);
        addGlow(*quality, {60, 60}, 0.65f);
    }
}

void RewardGrid::fillRow(eng::TableViewCell& cell, int index) {
    TableViewEx* view = list_ ? list_->tableView() : nullptr;
    if (view) view->widenRange(index);
    for (int k = 1; k <= style_.columns; ++k) {
        const std::string name = "item" + std::to_string(k);
        const int number = (index - 1) * style_.columns + k;
        eng::Node* slot = cell.getChildByName(name);
        if (!slot) {
            eng::NodePtr made = makeSlot(number);
            made->setName(name);
            cell.addChild(made);
            slot = made.get();
        }
        slot->setTag(number);
        slot->setScale(1);
        slot->setPosition(rewardSlotX(style_, k, gifts_.size()), style_.cellHeight / 2);
        if (number > static_cast<int>(gifts_.size())) {
            slot->setVisible(false);
            continue;
        }
        slot->setVisible(true);
        fillSlot(*slot, gifts_[static_cast<size_t>(number - 1)]);
    }
}

}  // namespace zq
