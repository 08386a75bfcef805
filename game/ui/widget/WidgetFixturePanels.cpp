// The list fixture panels fixtureLists and fixtureGrid: a table with its bar, tabs and grids.
#include "game/ui/widget/WidgetFixturePanels.h"

#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/widget/ScrollFixturePanels.h"
#include "game/ui/widget/ScrollViewGrid.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "game/ui/widget/Tabs.h"

namespace zq {

namespace {

// Base of both fixture panels: it adds only the event journal, which may be null when nobody
// collects events.
class WidgetFixture : public Panel {
public:
    WidgetFixture(PanelContext& ctx, std::shared_ptr<FixtureJournal> journal)
        : Panel(ctx), journal_(std::move(journal)) {}

protected:
    // The journal is written before the handler is called, so a handler that reads it already
    // finds this event as its last entry. A tap on row 3 of fixtureLists is recorded as
    // "fixtureLists.tap 3", while the handler under "fixtureLists_event" receives just "tap 3".
    void note(const std::string& event) {
        if (journal_) journal_->events.push_back(name() + "." + event);
        ctx().otherHandler.call(name() + "_event", Value(event));
    }

private:
    std::shared_ptr<FixtureJournal> journal_;
};

// The anchor and position are left as created, so a caller that needs the box centred sets both
// itself, as fillRow does.
std::shared_ptr<eng::Layout> box(eng::Size size, eng::Color3B colour, const eng::UiContextPtr& ui) {
    auto l = eng::Layout::create(ui);
    l->setContentSize(size);
    l->setBackGroundColorType(eng::BackGroundColorType::Solid);
    l->setBackGroundColor(colour);
    return l;
}

// The text starts empty, and the name is what the fill functions search for later, so it must
// match their lookups. With the anchor in the middle, `at` is the centre of the text: {75, 50}
// centres it in a 150 x 100 item.
std::shared_ptr<eng::Text> label(const std::string& name, eng::Vec2 at, int size,
                                 const eng::UiContextPtr& ui) {
    auto t = eng::Text::create("", "", static_cast<float>(size), ui);
    t->setName(name);
    t->setAnchorPoint({0.5f, 0.5f});
    t->setPosition(at);
    t->setTextColor({255, 255, 255, 255});
    return t;
}

// A grid item: a box with its number.
eng::NodePtr gridItem(const eng::UiContextPtr& ui) {
    auto item = box({150, 100}, {70, 110, 150}, ui);
    item->addChild(label("lblItem", {75, 50}, 30, ui));
    return item;
}

// Works on a new item and on a reused one alike, because the tag and the number are both
// overwritten. The label is looked up by name each time, and an item without it just gets its tag.
bool fillGridItem(eng::Node& item, int i) {
    item.setTag(i);
    if (auto* t = dynamic_cast<eng::Text*>(item.getChildByName("lblItem"))) t->setString(std::to_string(i));
    return false;
}

// Shared by both grids, which also use the same 150 x 100 item size, so a change here moves the
// items of both panels.
constexpr ScrollViewGrid::PosParams kGridPos{
    .top = 10, .bottom = 10, .left = 15, .right = 15, .LR = 20, .TB = 15};

// init builds the widgets and hooks up their callbacks; onEnter gives them their contents from the
// panel's parameters and resets the counters.
class FixtureLists final : public WidgetFixture {
public:
    using WidgetFixture::WidgetFixture;

    void init() override {
        lblBounce_ = bind<eng::Text>("lblBounce");
        lblTaps_ = bind<eng::Text>("lblTaps");
        lblTab_ = bind<eng::Text>("lblTab");
        // The config is kept in cfg_ because the number of rows is not known yet: onEnter writes
        // CELL_NUM into this same object before it reloads the table.
        cfg_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = 660,
                                                                 .TABLE_VIEW_HEIGHT = 600,
                                                                 .CELL_WIDTH = 660,
                                                                 .CELL_HEIGHT = 80,
                                                                 .NUM = 1,
                                                                 .SROLL_BAR_SIZE = 24});
        // The callbacks capture this panel, so the table must not call them after the panel is
        // gone. create can return null, hence the checks of list_ below and in onEnter.
        list_ = TableViewWithBar::create(
            WidgetEnv::of(ctx()),
            TableViewWithBar::Params{
                .TableViewConfig = cfg_,
                .parent = bind("nodeList"),
                .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
                .name = "listRows",
                .direction = eng::ScrollDirection::Vertical,
                .bounceToTopCallback = [this] { bounced("top"); },
                .bounceToBottomCallback = [this] { bounced("bottom"); }});
        if (list_) list_->tableView()->setBounceable(true);

        if (eng::Node* tabs = bind("nodeTabs")) {
            Tabs::extend(*tabs).init(Tabs::Settings{
                .onSelect =
                    [this](int tag, const Value& p) {
                        // The suffix separates a finger's selection from one made by code: a
                        // tapped second tab notes "onSelect 2 by tap", a selection without isTouch
                        // notes "onSelect 2".
                        const std::string how = p.getBool("isTouch") ? " by tap" : "";
                        if (lblTab_) lblTab_->setString("tab " + std::to_string(tag) + how);
                        note("onSelect " + std::to_string(tag) + how);
                    },
                .onSelectEffect = [this](eng::CheckBox& tab,
                                         const Value&) { note("selectEffect " + tab.getName()); },
                .onCancelEffect = [this](eng::CheckBox& tab,
                                         const Value&) { note("cancelEffect " + tab.getName()); },
                .sound = ctx().sound});
        }
        if (auto* sv = bind<eng::ScrollView>("svGrid")) {
            // The create callback holds its own copy of the ui pointer and not the panel, and it
            // ignores the index: the number is written by fillGridItem.
            ScrollViewGrid::extend(*sv).init(
                WidgetEnv::of(ctx()),
                ScrollViewGrid::Settings{.oneSize = {150, 100},
                                         .create = [ui = ctx().ui](int) { return gridItem(ui); },
                                         .set = fillGridItem,
                                         .pos = kGridPos});
        }
    }

    // Counters and labels go back to zero together, so counts from an earlier showing don't leak
    // into the next one.
    void onEnter() override {
        bounces_ = 0;
        taps_ = 0;
        if (lblBounce_) lblBounce_->setString("bounces 0");
        if (lblTaps_) lblTaps_->setString("taps 0");
        if (list_) {
            // The count has to be in the config before reloadData, or the table would be rebuilt
            // with the previous number of rows.
            cfg_->CELL_NUM = static_cast<int>(params().getInt("rows", 30));
            list_->tableView()->reloadData();
            // The row count may have changed, so the bar is given the config again and then told
            // of a scroll, although nobody scrolled, to bring it in line with the reloaded table.
            if (TableScrollBar* bar = list_->tableView()->scrollBar()) {
                bar->setTableViewConfig(cfg_);
                bar->onScrolled();
            }
        }
        // init keeps no pointer to the tab group, so it is found again through its node; a layout
        // without the node or the component is skipped.
        if (eng::Node* tabs = child("nodeTabs")) {
            if (Tabs* t = findComponent<Tabs>(*tabs)) t->setTab(1);
        }
        if (auto* sv = dynamic_cast<eng::ScrollView*>(child("svGrid"))) {
            if (ScrollViewGrid* grid = findComponent<ScrollViewGrid>(*sv))
                grid->refresh(static_cast<int>(params().getInt("items", 12)), {.isSet = true});
        }
    }

private:
    // Called for new and reused cells. The first part builds the row if the cell has none; the
    // last lines run each time and put the index in the tag and the text.
    void fillRow(eng::TableViewCell& cell, int index) {
        auto* item = dynamic_cast<eng::Layout*>(cell.getChildByName("item1"));
        if (!item) {
            // Made once per cell; a reused cell is only filled again.
            auto made = box({620, 70}, {48, 66, 88}, ctx().ui);
            // This name is what the lookup at the top finds when the cell comes back. Without it
            // each refill would add another row on top of the old one.
            made->setName("item1");
            // Drawn as the game's list row, so the every-panel layout check finds no flat control here.
            made->setBackGroundColorType(eng::BackGroundColorType::None);
            made->setBackGroundImage("ui/image/mall/row_bg.png");
            made->setBackGroundImageScale9Enabled(true);
            made->setBackGroundImageCapInsets({12, 12, 656, 16});
            made->setAnchorPoint({0.5f, 0.5f});
            // Centres the row in the width left beside the bar: (660 - 24) / 2 = 318, so a 620
            // wide row spans 8 to 628. The height 40 is half of CELL_HEIGHT and must follow it.
            made->setPosition((660 - cfg_->SROLL_BAR_SIZE.value_or(0)) / 2, 40);
            made->addChild(label("lblRow", {310, 35}, 30, ctx().ui));
            // A row's tap lets the list scroll under the finger.
            cellTouch(
                made.get(),
                [this](eng::Widget& sender) {
                    // The row number is read from the sender's tag at the moment of the tap. A
                    // captured index would stay that of the row the cell was first made for: a
                    // cell built for row 3 and refilled as row 12 must report "tap 12".
                    ++taps_;
                    const std::string row = std::to_string(sender.getTag());
                    if (lblTaps_) lblTaps_->setString("taps " + std::to_string(taps_) + " row " + row);
                    note("tap " + row);
                },
                {}, ctx().touchEnv());
            cell.addChild(made);
            item = made.get();
        }
        item->setTag(index);
        if (auto* t = dynamic_cast<eng::Text*>(item->getChildByName("lblRow")))
            t->setString("Row " + std::to_string(index));
    }

    // Both ends share one counter, and the label names the latest end: a top bounce followed by a
    // bottom one shows "bounces 2 bottom".
    void bounced(const std::string& end) {
        ++bounces_;
        if (lblBounce_) lblBounce_->setString("bounces " + std::to_string(bounces_) + " " + end);
        note("bounce " + end);
    }

    TableViewConfigPtr cfg_;
    std::shared_ptr<TableViewWithBar> list_;
    // Plain pointers to nodes of the panel's layout, not owned here; each is checked for null
    // before use.
    eng::Text* lblBounce_ = nullptr;
    eng::Text* lblTaps_ = nullptr;
    eng::Text* lblTab_ = nullptr;
    int bounces_ = 0;
    int taps_ = 0;
};

// The large grid on its own: init prepares it once and onEnter sets the number of items.
class FixtureGrid final : public WidgetFixture {
public:
    using WidgetFixture::WidgetFixture;

    void init() override {
        auto* sv = bind<eng::ScrollView>("svGrid");
        if (!sv) return;
        // grid_ points at the component attached to the scroll view, so it is valid no longer than
        // that view. It stays null when the layout has no svGrid, and onEnter then does nothing.
        grid_ = &ScrollViewGrid::extend(*sv);
        grid_->init(WidgetEnv::of(ctx()),
                    ScrollViewGrid::Settings{.oneSize = {150, 100},
                                             .create = [ui = ctx().ui](int) { return gridItem(ui); },
                                             .set = fillGridItem,
                                             .pos = kGridPos});
        // Set before the first refresh, so the default 10,000 items are never laid out in another
        // load mode.
        grid_->setLoadMode(2);
    }
    void onEnter() override {
        if (grid_) grid_->refresh(static_cast<int>(params().getInt("items", 10000)), {.isSet = true});
    }

private:
    ScrollViewGrid* grid_ = nullptr;
};

}  // namespace

// Each panel needs its row and its factory under the same name. The factories hold the journal by
// shared pointer, so it lives as long as they do, and the panels they make write to that one
// journal. The scroll fixtures are registered from here too, with the same journal.
void registerWidgetFixturePanels(popInfo& rows, PanelFactory& panels,
                                 std::shared_ptr<FixtureJournal> journal) {
    rows.set("fixtureLists",
             PanelRow{.path = "game.ui.fixture.fixtureLists", .swallowTouches = true, .adaptType = 1});
    rows.set("fixtureGrid",
             PanelRow{.path = "game.ui.fixture.fixtureGrid", .swallowTouches = true, .adaptType = 1});
    panels.add("fixtureLists",
               [journal](PanelContext& c) { return std::make_shared<FixtureLists>(c, journal); });
    panels.add("fixtureGrid",
               [journal](PanelContext& c) { return std::make_shared<FixtureGrid>(c, journal); });
    registerScrollFixturePanels(rows, panels, journal);
}

}  // namespace zq
