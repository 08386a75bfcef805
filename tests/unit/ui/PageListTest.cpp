// The page list: its grid, the pages a jump fills, its dots, and a swipe past half a page.

#include <gtest/gtest.h>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/ui/widget/PageList.h"
#include "unit/ui/WidgetWorld.h"

namespace zq {
namespace {

using test::WidgetWorld;

// Builds a page list whose callbacks record what they are told: setIds holds the ids in fill
// order, events the page changes, and made the number of items created, which tells reuse from new
// building. The callbacks capture this object's address, so it must stay in place while the list
// is in use.
struct Pages {
    WidgetWorld& w;
    std::shared_ptr<PageList> list;
    std::vector<int> setIds;
    std::vector<std::string> events;
    int made = 0;

    Pages(WidgetWorld& world, PageList::PageParams p) : w(world) {
        // A width of 0 means the test gave no size, so the common 600 by 400 view and 100 by 100
        // item apply.
        if (p.size.width == 0) p.size = {600, 400};
        if (p.oneSize.width == 0) p.oneSize = {100, 100};
        // The anchor is in the middle, so the positions checked below are cell centres.
        p.create = [this](int) {
            ++made;
            auto item = eng::Layout::create();
            item->setContentSize({100, 100});
            item->setAnchorPoint({0.5f, 0.5f});
            return eng::NodePtr(item);
        };
        // The id is kept as the tag, which lets a test read from an item what it was last filled
        // with.
        p.set = [this](eng::Node& item, int id) {
            item.setTag(id);
            setIds.push_back(id);
        };
        p.onPage = [this](const PageList::Items& items, int page) {
            events.push_back("page " + std::to_string(page) + " of " + std::to_string(items.size()));
        };
        p.onLeave = [this](const PageList::Items&, int page) {
            events.push_back("leave " + std::to_string(page));
        };
        list = PageList::create(w.env(), std::move(p), w.ui);
        if (list) w.scene->addChild(list);
    }
    // The page number of the container in a slot, 0 when hidden.
    int slotPage(int slot) const {
        eng::Node* c = list->getItemAt(slot);
        return c && c->isVisible() ? PageList::pageIdOf(*c) : 0;
    }
};

TEST(PageList, TheGridIsCentredAndEveryIndexOfAPageIsFilled) {
    WidgetWorld w;
    // Five items with gaps of 10 take 540 of the 600 width, and six would need 650. Three rows
    // take 320 of the 400 height, and four would need 430. That gives 15 to a page, with the rest
    // split evenly: (600 - 540) / 2 = 30 at the sides and (400 - 320) / 2 = 40 at the top.
    Pages p(w, {.LR = 10, .TB = 10});
    ASSERT_TRUE(p.list);
    EXPECT_EQ(p.list->getPageCountByMax(31, {100, 100}), 3);
    EXPECT_EQ(p.list->onePageCount, 15);
    EXPECT_EQ(p.list->pageParams().left, 30);
    EXPECT_EQ(p.list->pageParams().right, 30);
    EXPECT_EQ(p.list->pageParams().top, 40);
    EXPECT_EQ(p.list->getPageCountByMax(31, {100, 100}), 3) << "the centred margins give the same grid";
    // An empty list still counts as one page.
    EXPECT_EQ(p.list->getPageCountByMax(0, {100, 100}), 1);

    // The current page goes in the middle slot with its neighbours on either side. 31 items at 15
    // a page make three pages, so slot 3 has nothing to show.
    p.list->refresh(31, 3);
    EXPECT_EQ(p.slotPage(1), 2);
    EXPECT_EQ(p.slotPage(2), 3);
    EXPECT_EQ(p.slotPage(3), 0) << "page 4 is out of range";
    EXPECT_EQ(p.events.back(), "page 3 of 15");
    const PageList::Items& third = p.list->itemList(p.list->getSelectItem()->getTag());
    ASSERT_EQ(third.size(), 15u);
    // Page 3 starts at id 2 * 15 + 1 = 31, the only real one on it. The page is filled to its full
    // 15 all the same, so a set callback must handle ids beyond the count.
    EXPECT_EQ(third.front()->getTag(), 31);
    EXPECT_EQ(third.back()->getTag(), 45) << "ids above the count still reach set";
    // The first centre is 30 + 50 = 80 from the left and 400 - 40 - 50 = 310 from the bottom. Each
    // further cell is 100 + 10 = 110 to the right or down.
    EXPECT_EQ(third[0]->getPosition(), (eng::Vec2{80, 310}));
    EXPECT_EQ(third[1]->getPosition(), (eng::Vec2{190, 310}));
    EXPECT_EQ(third[5]->getPosition(), (eng::Vec2{80, 200})) << "the sixth starts row 2";
    EXPECT_EQ(p.made, 30) << "pages 2 and 3";
    EXPECT_EQ(p.list->getPageItemByTag(20)->getTag(), 20);

    // Above the count: the last page; below 1: nothing.
    p.list->setSelect(9);
    EXPECT_EQ(p.list->getCurId(), 3);
    p.list->setSelect(0);
    EXPECT_EQ(p.list->getCurId(), 3);

    // Clear, then refresh, builds the items again.
    p.list->Clear();
    EXPECT_EQ(p.list->itemsHeld(), 0u);
    p.list->refresh(5);
    // The 30 items from before were dropped by Clear, so the single page has to create 15 new
    // ones.
    EXPECT_EQ(p.made, 45);
    EXPECT_EQ(p.slotPage(1), 0);
    EXPECT_EQ(p.slotPage(3), 0) << "one page";
}

TEST(PageList, DotsRunFromTheLeftAndMarkTheCurrentPage) {
    WidgetWorld w;
    // A 20-point dot in the frame cache, as the shared sheets give it.
    auto textures = std::make_shared<eng::TextureCache>(w.files);
    // The frame cache is built over the texture cache, and both have to be in the shared ui
    // context before the list is created from it.
    auto frames = std::make_shared<eng::SpriteFrameCache>(w.files, *textures);
    for (const char* name : {"image/point01.png", "image/point02.png"}) {
        eng::SpriteFrame f;
        f.name = name;
        f.rect = {0, 0, 20, 20};
        f.originalSize = {20, 20};
        frames->addSpriteFrame(f);
    }
    w.ui->textures = textures;
    w.ui->frames = frames;
    Pages p(w, {.LR = 10, .TB = 10, .ptPos = 1});
    p.list->refresh(31, 2);
    eng::Node* row = p.list->getPageTagBg();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getName(), "PageTagBg");
    // Half of the 600 width.
    EXPECT_EQ(row->getPosition(), (eng::Vec2{300, 0}));
    ASSERT_EQ(p.list->getPageTag().size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // The dots are 20 wide with 10 between them, so their right edges fall at 20, 50 and 80;
        // the last one is also the width of the row.
        EXPECT_FLOAT_EQ(p.list->getPageTag()[static_cast<size_t>(k)]->getPositionX(), 20.0f + 30 * k)
            << "the right edge of dot " << k + 1;
    }
    EXPECT_EQ(row->getContentSize(), (eng::Size{80, 0}));
    auto picture = [&](int k) {
        return dynamic_cast<eng::ImageView*>(p.list->getPageTag()[static_cast<size_t>(k)].get())
            ->getPicture()
            .name;
    };
    // Index 1 is page 2, the selected one; the other pages use the second picture.
    EXPECT_EQ(picture(1), "image/point01.png");
    EXPECT_EQ(picture(0), "image/point02.png");
    p.list->refresh(5);
    EXPECT_EQ(p.list->getPageTag().size(), 1u) << "extra dots go";
}

TEST(PageList, ASwipePastHalfAPageTurnsItAndHoldsAtMostThreePages) {
    WidgetWorld w;
    Pages p(w, {.size = {600, 400}, .LR = 10, .TB = 10});
    p.list->refresh(10000, 1);
    EXPECT_EQ(p.list->params().rate, 600) << "the width for a horizontal list";
    // The first refresh has already reported page 1, and the checks on order below should see only
    // the swipes.
    p.events.clear();
    auto f = w.finger();
    for (int page = 1; page <= 4; ++page) {
        f.press({500, 200});
        // 320 is just over half of the 600 page width, so each lift turns one page and four of
        // them lead from page 1 to page 5.
        f.moveBy({-320, 0}, 8);
        f.lift();
        w.wait(0.2);
    }
    EXPECT_EQ(p.list->getCurId(), 5);
    EXPECT_EQ(p.events.front(), "leave 1");
    EXPECT_EQ(p.events[1], "page 2 of 15");
    // Three pages of 15. The bound on the items made shows that pages passing out of reach give
    // their items to the new ones instead of leaving more to be created.
    EXPECT_LE(p.list->itemsHeld(), 45u);
    EXPECT_LE(p.made, 45);
    EXPECT_EQ(p.slotPage(1), 4);
    EXPECT_EQ(p.slotPage(3), 6);

    // A short swipe settles back.
    f.press({500, 200});
    // 200 is under half a page, so the page stays.
    f.moveBy({-200, 0}, 5);
    f.lift();
    w.wait(0.2);
    EXPECT_EQ(p.list->getCurId(), 5);

    WidgetWorld w2;
    // With dir 2 the rate defaults to the height of the view, not its width.
    Pages tall(w2, {.dir = 2, .size = {600, 500}});
    EXPECT_EQ(tall.list->params().rate, 500);
}

TEST(PageList, ALoopingListFillsTheNeighboursOfItsEndsWithTheirLoopIds) {
    WidgetWorld w;
    Pages p(w, {.LR = 10, .TB = 10, .loop = true});
    // 45 items make exactly three full pages, so the list wraps from page 1 back to page 3.
    p.list->refresh(45, 1);
    EXPECT_EQ(p.slotPage(1), 3) << "before page 1 comes page 3";
    EXPECT_EQ(p.slotPage(3), 2);
    const PageList::Items& before = p.list->itemList(p.list->getItemAt(1)->getTag());
    ASSERT_FALSE(before.empty());
    // Without the wrap, page 0 would start at id -1 * 15 + 1 = -14.
    EXPECT_EQ(before.front()->getTag(), 31) << "filled as page 3, not page 0";
}

}  // namespace
}  // namespace zq
