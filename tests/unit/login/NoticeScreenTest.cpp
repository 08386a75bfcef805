// The announcement board on a headless game: entries built from the list the login screen passes, each as
// high as its wrapped body plus the title bar, date line and gaps, stacked from the top of the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

// Opens the announcement panel with lists built in the test and measures the nodes it lays out.
// entry() and listOf() make those lists in the shape the panel takes, where a title or time that
// is not given is left out entirely instead of being empty. open() passes the list and waits for
// the panel to settle, and entries() then returns the items in order of their tags. The layout
// checks rely on y growing upwards, so the first entry has the highest position.
Value entry(std::optional<std::string> title, std::vector<std::string> lines,
            std::optional<std::string> time) {
    Value e = Value::newTable();
    if (title) e.set("title", Value(*title));
    Value content = Value::newTable();
    for (const std::string& l : lines) content.push(Value(l));
    e.set("content", content);
    if (time) e.set("time", Value(*time));
    return e;
}

// Takes the entries by value and moves them into the list, so a caller can pass temporaries.
Value listOf(std::vector<Value> entries) {
    Value list = Value::newTable();
    for (Value& e : entries) list.push(std::move(e));
    return list;
}

struct NoticeScreen : test::ScreenGame {
    NoticeScreen() : ScreenGame("notice-") {}
    void open(const Value& list) {
        // The list travels as the field "notice" of the panel's parameters.
        screen().open("notice", PanelParams(Value::record({{"notice", list}})));
        screen().wait(0.4);
    }
    eng::ScrollView* list() { return dynamic_cast<eng::ScrollView*>(screen().find("notice/list")); }
    // The entries as they stand in the list, in list order.
    std::vector<eng::Node*> entries() {
        std::vector<eng::Node*> out;
        // Without a list, as after the panel has closed, the result is simply empty.
        if (eng::ScrollView* l = list())
            for (const eng::NodePtr& c : l->getChildren()) out.push_back(c.get());
        // The tag gives the place in the list, so the result does not depend on the order in which
        // the children are held.
        std::sort(out.begin(), out.end(),
                  [](eng::Node* a, eng::Node* b) { return a->getTag() < b->getTag(); });
        return out;
    }
    static std::string textOf(eng::Node* item, std::string_view name) {
        auto* t = dynamic_cast<eng::Text*>(item->findChildByName(name));
        // Tells a missing node apart from one with an empty text.
        return t ? t->getString() : "<none>";
    }
};

TEST_F(NoticeScreen, EntriesAreAsHighAsTheirBodyAndStackFromTheTop) {
    // Four hundred letters without a space, so the body can only wrap by breaking inside the word.
    const std::string longLine(400, 'x');
    open(listOf({entry("Maintenance", {"A", "B"}, "2026-12-01"), entry("Event", {longLine}, "12-02"),
                 entry(std::nullopt, {"C"}, std::nullopt)}));
    ASSERT_TRUE(game().pnlMgr.isShow("notice"));
    EXPECT_EQ(screen().text("notice/title"), game().text.lan("公告板"));
    std::vector<eng::Node*> items = entries();
    ASSERT_EQ(items.size(), 3u);

    EXPECT_EQ(textOf(items[0], "text"), "A\nB\n") << "each line followed by a line break";
    EXPECT_EQ(textOf(items[0], "smalltitle"), "Maintenance");
    EXPECT_EQ(textOf(items[0], "date"), "2026-12-01");
    EXPECT_EQ(textOf(items[2], "smalltitle"), game().text.lan("公告"))
        << "a missing field keeps the template's";

    const eng::Size view = list()->getContentSize();
    const eng::Size inner = list()->getInnerContainerSize();
    // Starts at the upper edge of the inner container and is lowered by each entry's height: at an
    // inner height of 600, a first entry 100 high has to stand at y 500 and the next one has to
    // end there.
    float top = inner.height;
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        auto* body = dynamic_cast<eng::Text*>(items[i]->findChildByName("text"));
        ASSERT_NE(body, nullptr);
        const eng::Size size = items[i]->getContentSize();
        EXPECT_EQ(size.width, 490);
        // Everything but the body has a fixed height of 78, so only the wrapped text decides how
        // tall an entry is.
        EXPECT_FLOAT_EQ(size.height, body->getContentSize().height + 78);
        EXPECT_FLOAT_EQ(items[i]->getPositionY() + size.height, top) << "directly below the one before";
        top -= size.height;
        EXPECT_EQ(body->getTextAreaSize().width, 472);
        // Only the first entry carries the icon and the other title bar; its title starts at 50
        // and not at 10 to leave room for the icon.
        const bool first = i == 0;
        EXPECT_EQ(items[i]->findChildByName("icon")->isVisible(), first);
        EXPECT_EQ(items[i]->findChildByName("smalltitle")->getPositionX(), first ? 50 : 10);
        auto* bar = dynamic_cast<eng::ImageView*>(items[i]->findChildByName("ttl"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getPicture().name,
                  first ? "image/notice/barNotice2.png" : "image/notice/barNotice.png");
    }
    EXPECT_GT(items[1]->getContentSize().height, items[0]->getContentSize().height) << "the long body wraps";
    EXPECT_EQ(inner.height, view.height) << "short entries: the list keeps its height";
    // What remains after all heights are taken off is the free space below the last entry.
    EXPECT_GT(top, 0) << "and the space left is at the bottom";

    // Every opening builds anew: the same entries once.
    screen().back();
    screen().wait(0.4);
    EXPECT_FALSE(game().pnlMgr.isShow("notice"));
    open(listOf({entry("Maintenance", {"A", "B"}, "2026-12-01"), entry("Event", {longLine}, "12-02"),
                 entry(std::nullopt, {"C"}, std::nullopt)}));
    // Entries left over from the first opening would make this six.
    EXPECT_EQ(entries().size(), 3u);
}

TEST_F(NoticeScreen, ALongBoardScrollsOverAllItsEntries) {
    std::vector<Value> many;
    for (int i = 0; i < 30; ++i)
        many.push_back(entry("T" + std::to_string(i), {"line one", "line two"}, "d"));
    open(listOf(std::move(many)));
    std::vector<eng::Node*> items = entries();
    ASSERT_EQ(items.size(), 30u);
    float total = 0;
    for (eng::Node* n : items) total += n->getContentSize().height;
    // Once the entries need more room than the view has, the inner container is exactly as high as
    // their sum.
    EXPECT_FLOAT_EQ(list()->getInnerContainerSize().height, total);
    // The last entry ends at the bottom edge, so nothing is cut off and no gap remains.
    EXPECT_FLOAT_EQ(items.back()->getPositionY(), 0);
    // With a view of 500 and entries of 3000 in total the container stands at -2500, which puts
    // its upper edge level with that of the view.
    EXPECT_FLOAT_EQ(list()->getInnerContainerPosition().y, list()->getContentSize().height - total)
        << "shown from its top";
}

TEST_F(NoticeScreen, WithoutAListItClosesAtOnce) {
    // No value, an empty table and a value of another type must all be handled alike.
    for (const Value& list : {Value(), Value::newTable(), Value("not a list")}) {
        open(list);
        EXPECT_FALSE(game().pnlMgr.isShow("notice"));
        EXPECT_TRUE(entries().empty());
    }
}

}  // namespace
}  // namespace zq
