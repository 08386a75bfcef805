// The scroll fixture panels fixtureScroll and fixtureMap: pagers, carousels, the map view and styled texts.
#include "game/ui/widget/ScrollFixturePanels.h"

#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"
#include "game/ui/UiCommon.h"
#include "game/ui/widget/MapScrollView.h"
#include "game/ui/widget/PageList.h"
#include "game/ui/widget/RichLabel.h"
#include "game/ui/widget/RichTextEx.h"
#include "game/ui/widget/RingSelectList.h"
#include "game/ui/widget/SelectList.h"
#include "game/ui/widget/SwipePager.h"
#include "game/ui/widget/TouchBase.h"

namespace zq {

namespace {

// Common base of both fixture panels: it reports events, writes texts and builds the plain boxes,
// labels and touch layers they are made of.
class ScrollFixture : public Panel {
public:
    ScrollFixture(PanelContext& ctx, std::shared_ptr<FixtureJournal> journal)
        : Panel(ctx), journal_(std::move(journal)) {}

protected:
    // Each event goes two ways: into the journal, prefixed with the panel's name because both
    // panels share one journal, and to otherHandler under the panel's own event name. The journal
    // may be null, and the handler is called either way.
    void note(const std::string& event) {
        if (journal_) journal_->events.push_back(name() + "." + event);
        ctx().otherHandler.call(name() + "_event", Value(event));
    }
    void setText(std::string_view name, const std::string& text) {
        // A child that is absent or is not a text is skipped, so callers need not check that the
        // layout has the label.
        if (auto* t = dynamic_cast<eng::Text*>(child(name))) t->setString(text);
    }
    std::shared_ptr<eng::Layout> box(eng::Size size, eng::Color3B colour) const {
        auto l = eng::Layout::create(ctx().ui);
        l->setContentSize(size);
        l->setBackGroundColorType(eng::BackGroundColorType::Solid);
        l->setBackGroundColor(colour);
        // Lets an opacity set on the box reach the label inside it, as when a carousel slot is
        // drawn at 135 instead of 255.
        l->setCascadeOpacityEnabled(true);
        return l;
    }
    std::shared_ptr<eng::Text> label(const std::string& name, eng::Vec2 at, float size) const {
        auto t = eng::Text::create("", "", size, ctx().ui);
        t->setName(name);
        t->setAnchorPoint({0.5f, 0.5f});
        t->setPosition(at);
        t->setTextColor({255, 255, 255, 255});
        return t;
    }
    // A raw-touch layer over `area` (its own size) that claims what `began` claims and swallows it.
    std::shared_ptr<TouchBase> touchOver(eng::Node& area, TouchBase::BeganFn began, TouchBase::TouchFn moved,
                                         TouchBase::TouchFn ended) {
        auto node = TouchBase::create();
        node->setName("touch_" + area.getName());
        node->setContentSize(area.getContentSize());
        // The hit test uses area itself, captured by reference. That holds because the layer is
        // added as a child of area below and the callers here keep no pointer of their own to it.
        node->onBegan = [began = std::move(began), &area](TouchBase& self, const eng::Touch& t) {
            return isPointInNode(t.getLocation(), &area) && began(self, t);
        };
        node->onMoved = std::move(moved);
        node->onEnded = std::move(ended);
        node->setSwallowTouches(true);
        area.addChild(node, 30);
        return node;
    }

private:
    // Shared with whoever registered the panels; null means events are not recorded.
    std::shared_ptr<FixtureJournal> journal_;
};

// ---------------------------------------------------------------------------------------------------------
// fixtureScroll: a five-page pager with arrows, a page list of 31 items with dots, rich-text runs and a
// typing markup label.
// ---------------------------------------------------------------------------------------------------------

constexpr eng::Color3B kPageColours[] = {
    {70, 110, 150}, {150, 90, 70}, {80, 140, 90}, {130, 90, 150}, {150, 130, 60}};

// init builds the widgets and onEnter fills them with their starting content. A widget whose node
// is absent from the layout stays null, which is why the later uses test the pointers.
class FixtureScroll final : public ScrollFixture {
    static constexpr std::string_view kSheet = "ui/plist/common.plist";

public:
    using ScrollFixture::ScrollFixture;

    void init() override {
        // The dots are frames of the shared sheet, which the login's loading puts in the cache.
        const eng::UiContext* ui = ctx().ui.get();
        // Each condition guards the next: no lookup without a frame cache and file access, no
        // loading of a sheet that does not exist, and no second loading of one already in the
        // cache.
        if (ui && ui->frames && ctx().files && ctx().files->isFileExist(kSheet) &&
            !ui->frames->isSpriteFramesWithFileLoaded(kSheet))
            ui->frames->addSpriteFramesWithFile(kSheet);
        if (eng::Node* area = bind("nodePager")) buildPager(*area);
        if (eng::Node* area = bind("nodePages")) buildPages(*area);
        if (eng::Node* area = bind("nodeRich")) buildRich(*area);
        if (eng::Node* area = bind("nodeMarkup")) {
            // Only the width is given: rows wrap at 600 and the height follows from the text.
            markup_ = RichLabel::create(RichLabel::Params{.fontSize = 30, .dimensions = {600, 0}}, ctx().ui,
                                        ctx().log);
            markup_->setName("markup");
            // The label's origin is its top-left corner and its rows go down from there, so
            // placing it at the area's height makes the text start at the top edge.
            markup_->setPosition(0, area->getContentSize().height);
            area->addChild(markup_);
        }
        bind("lblPage");
        bind("lblPageList");
        bind("lblTapped");
        onTap("btnPrev", [this] {
            // The handler is registered whether or not the pager was built, so the pointer is
            // tested at each tap.
            if (pager_) pager_->adjustScrollView(100);
        });
        onTap("btnNext", [this] {
            if (pager_) pager_->adjustScrollView(-100);
        });
    }

    void onEnter() override {
        if (pager_) {
            pager_->reloadByCfgData(1);
            // Written here because the only other place that sets this label is the end of a page
            // move, and none has happened yet.
            setText("lblPage", "page 1");
        }
        // The item count comes from the panel's parameters. The set callback in buildPages reads
        // the same parameter with the same default of 31, and the two have to stay equal or items
        // would be hidden wrongly.
        if (pages_) pages_->refresh(static_cast<int>(params().getInt("items", 31)), 1);
        setText("lblTapped", "");
        if (markup_) {
            // The text has to be set before the effect starts, since a new text stops a running
            // effect. On a later entry the text is unchanged, so this call does nothing and only
            // the effect below starts again.
            markup_->setLabelString(
                "Typing [fontColor=ffd447 fontSize=30]markup[/fontColor] runs in "
                "[fontColor=43c6e8]colour[/fontColor], "
                "one character after another [image=image/red_point.png scale=1][/image]");
            // The text makes 59 nodes, spaces and the image included. At the default 15 a second
            // the last one starts fading in after 59 / 15 = 3.93 s and is fully shown 0.2 s later.
            markup_->playFadeInAnim(static_cast<float>(params().getNumber("typing", 15)));
        }
    }

private:
    // One cell fills the whole area, so a page is exactly one cell. The pager does not take
    // touches by itself here: the layer from touchOver passes them on to it.
    void buildPager(eng::Node& area) {
        const eng::Size size = area.getContentSize();
        pager_ = SwipePager::create(
            WidgetEnv::of(ctx()),
            SwipePager::Params{
                .m_nCellWidth = size.width,
                .m_nCellHeight = size.height,
                .cellNum = 5,
                .m_nRealPage = 1,
                .parent = &area,
                .viewSize = size,
                .createPageCell = [this, size](int page) { return pagerCell(size, page); },
                .refreshPageCell = [this](eng::Node& cell, int page) { fillPagerCell(cell, page); },
                .onMoveStart = [this](const std::string& dir) { note("pager start " + dir); },
                .onMoveEnd =
                    [this](const std::string& dir) {
                        note("pager end " + dir);
                        // Reads the page from pager_, which is assigned only when create returns,
                        // so this callback depends on no move ending during creation.
                        setText("lblPage", "page " + std::to_string(pager_->m_nRealPage));
                    },
                .isDynamic = true,
                .name = "pager"});
        // The three touch callbacks below use pager_ without a test, so the layer must not be
        // installed when creation failed.
        if (!pager_) return;
        touchOver(
            area, [this](TouchBase&, const eng::Touch& t) { return pager_->onBegan(t); },
            [this](TouchBase&, const eng::Touch& t) { pager_->onMoved(t); },
            [this](TouchBase&, const eng::Touch& t) { pager_->onEnded(t); });
    }
    eng::NodePtr pagerCell(eng::Size size, int page) {
        // 20 smaller than the page each way, which leaves a margin of 10 on every side when the
        // cell is centred. The first colour is only a start value that fillPagerCell replaces.
        auto cell = box({size.width - 20, size.height - 20}, kPageColours[0]);
        cell->setAnchorPoint({0.5f, 0.5f});
        cell->addChild(label("lblCell", {(size.width - 20) / 2, (size.height - 20) / 2}, 40));
        fillPagerCell(*cell, page);
        return cell;
    }
    // Used both for a new cell and for refreshing an existing one, so everything that depends on
    // the page has to be set here and not in pagerCell.
    void fillPagerCell(eng::Node& cell, int page) {
        // Maps page 1 to colour 0 and page 5 to colour 4. Adding 4 instead of subtracting 1 gives
        // the same result for these pages and keeps the index from going negative at page 0.
        if (auto* l = dynamic_cast<eng::Layout*>(&cell)) l->setBackGroundColor(kPageColours[(page + 4) % 5]);
        if (auto* t = dynamic_cast<eng::Text*>(cell.getChildByName("lblCell")))
            t->setString("Page " + std::to_string(page));
    }

    void buildPages(eng::Node& area) {
        pages_ = PageList::create(
            WidgetEnv::of(ctx()),
            PageList::PageParams{
                .size = area.getContentSize(),
                .oneSize = {100, 80},
                .create =
                    [this](int) {
                        // The item is built without its id; the label stays empty until the set
                        // callback writes the number, so an item can be used again for another id.
                        auto item = box({100, 80}, {48, 66, 88});
                        item->setAnchorPoint({0.5f, 0.5f});
                        item->addChild(label("lblItem", {50, 40}, 28));
                        return eng::NodePtr(item);
                    },
                .set =
                    [this](eng::Node& item, int id) {
                        const int count = static_cast<int>(params().getInt("items", 31));
                        item.setTag(id);
                        // Ids past the end are hidden, not removed: with 31 items, an item given
                        // id 32 disappears and comes back when it is given a valid id. Visibility
                        // is therefore written on every call, not only when hiding.
                        item.setVisible(id <= count);
                        if (auto* t = dynamic_cast<eng::Text*>(item.getChildByName("lblItem")))
                            t->setString(std::to_string(id));
                    },
                .onPage =
                    [this](const PageList::Items& items, int page) {
                        // Records how many items were handed over along with the page, so the
                        // journal also shows how well filled a page was.
                        note("onPage " + std::to_string(page) + " items " + std::to_string(items.size()));
                        setText("lblPageList", "page " + std::to_string(page));
                    },
                .onLeave = [this](const PageList::Items&,
                                  int page) { note("onLeave " + std::to_string(page)); },
                .LR = 10,
                .TB = 10,
                .ptPos = 1,
                .offPos = {0, -10}},
            ctx().ui);
        if (!pages_) return;
        pages_->setName("pages");
        area.addChild(pages_);
    }

    void buildRich(eng::Node& area) {
        auto rich = RichTextEx::create(ctx().ui, RichTextEx::Record{.size = {area.getContentSize().width, 0}},
                                       ctx().touchEnv());
        rich->setName("_richText");
        // Anchored at its top-left corner and placed at the area's height, the text hangs from the
        // top edge and grows downward as its content gets taller.
        rich->setAnchorPoint({0, 1});
        rich->setPosition(0, area.getContentSize().height);
        std::vector<RichRun> runs{{.str = "Runs in ", .size = 30},
                                  {.str = "red", .size = 30, .color = eng::Color3B{229, 56, 59}},
                                  {.str = ", ", .size = 30},
                                  {.str = "underlined",
                                   .size = 30,
                                   .color = eng::Color3B{243, 195, 59},
                                   .line = 3,
                                   .lcolor = eng::Color3B{243, 195, 59}},
                                  {.str = " and ", .size = 30},
                                  {.str = "tap me",
                                   .size = 30,
                                   .color = eng::Color3B{67, 198, 232},
                                   .line = 2,
                                   .lcolor = eng::Color3B{67, 198, 232},
                                   .touch =
                                       [this](eng::Widget& sender) {
                                           // The run's data travels with the widget that was
                                           // tapped, so the handler need not know which run it
                                           // belongs to: for the run below both the event and the
                                           // label read "tapped run-601".
                                           const Value data = RichTextEx::dataOf(sender);
                                           note("tapped " + data.asString());
                                           setText("lblTapped", "tapped " + data.asString());
                                       },
                                   .data = Value("run-601")}};
        rich->addMany(runs, true);
        area.addChild(rich);
    }

    std::shared_ptr<SwipePager> pager_;
    std::shared_ptr<PageList> pages_;
    std::shared_ptr<RichLabel> markup_;
};

// ---------------------------------------------------------------------------------------------------------
// fixtureMap: a zoomable map view of 2000 x 3000 with largest zoom 10 and an animated move, a carousel of
// "ids" ids (default 100,000) and a ring of 10.
// ---------------------------------------------------------------------------------------------------------

class FixtureMap final : public ScrollFixture {
public:
    using ScrollFixture::ScrollFixture;

    // Both carousels come from the same builder; the plain one and the ring differ in list type,
    // looping and number of ids.
    void init() override {
        if (eng::Node* area = bind("nodeMap")) buildMap(*area);
        if (eng::Node* area = bind("nodeCarousel"))
            carousel_ = buildCarousel<SelectList>(*area, "carousel", false);
        if (eng::Node* area = bind("nodeRing")) ring_ = buildCarousel<RingSelectList>(*area, "ring", true);
        bind("lblMap");
        bind("lblCarousel");
        onTap("btnMove", [this] { moveTo({1500, 2200}); });
        onTap("btnHome", [this] { moveTo({400, 500}); });
    }

    void onEnter() override {
        // Starts the count over on each entry, so "moves 0" is true again when the panel is
        // reopened.
        moves_ = 0;
        setText("lblMap", "moves 0");
        // Begins at the middle of the 2000 x 3000 world at its natural size.
        if (map_) map_->MapScrollToPointWithScale({1000, 1500}, 1.0f);
        if (carousel_) {
            // The list was created with a single id, so the real count has to be in place before
            // an id is selected. Even with 100,000 ids there are only five slots, and items are
            // refilled through the set callback.
            carousel_->setMax(static_cast<int>(params().getInt("ids", 100000)));
            carousel_->setSelect(1);
        }
        if (ring_) ring_->setSelect(1);
    }

    void onExit() override {
        // Ends a map move that is still running, so that it does not go on after the panel has
        // closed.
        if (map_) map_->stopCurActions();
    }

private:
    void moveTo(eng::Vec2 point) {
        if (!map_) return;
        // Noted before the move is started, while "move end" and the counter come from its end
        // callback, so in the journal the start of a move stands before its end.
        note("move");
        map_->MapScrollToPointWithScale(point, 1.5f, 0.5f, whileShown([this] {
                                            ++moves_;
                                            setText("lblMap", "moves " + std::to_string(moves_));
                                            note("move end");
                                        }));
    }

    void buildMap(eng::Node& area) {
        const eng::Size view = area.getContentSize();
        auto world = box({2000, 3000}, {36, 70, 52});
        for (int i = 0; i < 12; ++i) {
            auto block = box({260, 180}, kPageColours[i % 5]);
            // Four columns by three rows, counted by remainder and integer division: i = 5 is
            // column 1, row 1 and lands at (560, 1200); i = 11 lands at (1520, 2200), still inside
            // the world.
            block->setPosition(static_cast<float>(80 + (i % 4) * 480),
                               static_cast<float>(200 + (i / 4) * 1000));
            block->addChild(label("lblBlock", {130, 90}, 40));
            // The cast needs no test, as the label was added under this name just above.
            dynamic_cast<eng::Text*>(block->getChildByName("lblBlock"))
                ->setString("Area " + std::to_string(i + 1));
            world->addChild(block);
        }
        // The size repeats that of the world box above; a change to one has to be made to the
        // other. The last argument is the largest zoom.
        map_ = MapScrollView::create(WidgetEnv::of(ctx()), view, {2000, 3000}, world, 10);
        map_->setName("map");
        area.addChild(map_);
    }

    // Works for any list type that has the create function and parameters of SelectList. The
    // result may be null, and onEnter tests for that.
    template <class List>
    std::shared_ptr<List> buildCarousel(eng::Node& area, const std::string& name, bool ring) {
        const eng::Size size = area.getContentSize();
        std::vector<SlotInfo> slots;
        for (int k = 0; k < 5; ++k) {
            // Distance from the middle slot, -2 to 2, from which the whole arrangement follows.
            // The outermost slots sit 260 to the side and 20 lower, with z 1, scale 0.7 and
            // opacity 135; the middle one has z 3, scale 1 and opacity 255.
            const float off = static_cast<float>(k - 2);
            slots.push_back(
                SlotInfo{.pos = {size.width / 2 + off * 130, size.height / 2 - std::abs(off) * 10},
                         .z = 3 - static_cast<int>(std::abs(off)),
                         .scale = 1 - std::abs(off) * 0.15f,
                         .opacity = 255 - std::abs(off) * 60,
                         .rotation = 0});
        }
        // Slots count from 1, so sel 3 is the middle one, built with k = 2. The rate of 130 equals
        // the spacing of the slots, so a drag of one spacing moves the list by one id. The ring
        // keeps its 10 ids, while the plain list gets its count in onEnter.
        auto list = List::create(
            WidgetEnv::of(ctx()),
            SelectList::Params{.info = slots,
                               .sel = 3,
                               .max = ring ? 10 : 1,
                               .size = size,
                               .rate = 130,
                               .loop = ring,
                               .create =
                                   [this](int) {
                                       auto item = box({110, 110}, {70, 110, 150});
                                       item->setAnchorPoint({0.5f, 0.5f});
                                       item->addChild(label("lblId", {55, 55}, 34));
                                       return eng::NodePtr(item);
                                   },
                               .set =
                                   [](eng::Node& item, int id) {
                                       item.setTag(id);
                                       if (auto* t = dynamic_cast<eng::Text*>(item.getChildByName("lblId")))
                                           t->setString(std::to_string(id));
                                   },
                               .onSelect =
                                   [this, name](eng::Node&, int id) {
                                       // Both lists write to the same label and the same journal,
                                       // so the list's name in front tells which one made the
                                       // selection.
                                       note(name + " select " + std::to_string(id));
                                       setText("lblCarousel", name + " " + std::to_string(id));
                                   },
                               .onMoveEnd = [this, name] { note(name + " move end"); }});
        if (!list) return nullptr;
        list->setName(name);
        area.addChild(list);
        return list;
    }

    std::shared_ptr<MapScrollView> map_;
    std::shared_ptr<SelectList> carousel_;
    std::shared_ptr<RingSelectList> ring_;
    // Moves of the map that have ended since the panel was last entered.
    int moves_ = 0;
};

}  // namespace

// Enters each panel twice under the same key, once as a row describing it and once as a factory
// creating it; the two keys have to match for a panel to be found and built.
void registerScrollFixturePanels(popInfo& rows, PanelFactory& panels,
                                 std::shared_ptr<FixtureJournal> journal) {
    rows.set("fixtureScroll",
             PanelRow{.path = "game.ui.fixture.fixtureScroll", .swallowTouches = true, .adaptType = 1});
    rows.set("fixtureMap",
             PanelRow{.path = "game.ui.fixture.fixtureMap", .swallowTouches = true, .adaptType = 1});
    // The factory holds its own share of the journal, so the journal lives as long as the factory
    // does, and each panel it creates writes to that same journal.
    panels.add("fixtureScroll",
               [journal](PanelContext& c) { return std::make_shared<FixtureScroll>(c, journal); });
    panels.add("fixtureMap", [journal](PanelContext& c) { return std::make_shared<FixtureMap>(c, journal); });
}

}  // namespace zq
