// Edit boxes over layout backgrounds, the point-in-node test and world positions, scroll text blocks, the
// cut-to-width text, and scrolling to an item.

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/ui/Layout.h"
#include "game/core/Formats.h"
#include "game/ui/UiCommon.h"

namespace zq {
namespace {

// ---- Edit boxes -------------------------------------------------------------------------------------------

TEST(UiCommon, AnEditBoxCoversItsBackgroundBehindItsChildrenInThePlaceholdersColour) {
    auto bg = eng::Layout::create();
    bg->setContentSize({400, 60});
    bg->setPosition(50, 300);
    auto placeholder = eng::Text::create("Your name", "Arial", 20);
    placeholder->setTextColor({90, 80, 70, 255});
    bg->addChild(placeholder, 1);

    // The placeholder gives only its colour: its font size is 20, while the box gets 24. The box
    // lies at (0, 0) because its position is relative to the background, not to the scene.
    auto box = createEdit(*bg, placeholder.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getContentSize(), (eng::Size{400, 60}));
    EXPECT_EQ(box->getPosition(), eng::Vec2{});
    EXPECT_EQ(box->getAnchorPoint(), eng::Vec2{});
    EXPECT_EQ(box->getLocalZOrder(), -1);
    EXPECT_EQ(box->getTag(), 99);
    EXPECT_EQ(box->getFontColor(), (eng::Color4B{90, 80, 70, 255}));
    EXPECT_EQ(box->getFontSize(), 24);
    EXPECT_EQ(box->getMaxLength(), 9999);
    EXPECT_EQ(box->getInputMode(), eng::EditBoxInputMode::SingleLine);
    EXPECT_EQ(box->getInputFlag(), eng::EditBoxInputFlag::Sensitive);
    EXPECT_EQ(box->getReturnType(), eng::EditBoxReturnType::Done);
    EXPECT_EQ(box->getBackground().name, getAlpha()) << "the layout's own background shows through";
    EXPECT_TRUE(box->isVisible() && box->isEnabled() && box->isTouchEnabled());
    EXPECT_EQ(bg->getChildren().front().get(), box.get()) << "drawn behind the background's other children";

    // A second call must not stack another box on the first, so the caller has to expect null. The
    // count of 2 below is the placeholder and the first box.
    EXPECT_EQ(createEdit(*bg, placeholder.get()), nullptr) << "the tag is taken: nothing is created";
    EXPECT_EQ(bg->getChildrenCount(), 2u);
    // With 2 as its third argument the call no longer meets the tag already taken. A null
    // placeholder is accepted too.
    auto second = createEdit(*bg, nullptr, 2, eng::EditBoxInputMode::Numeric);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getInputMode(), eng::EditBoxInputMode::Numeric);

    // A player's text is kept as typed.
    box->typeText("{1} 确定 <b>");
    EXPECT_EQ(box->getText(), "{1} 确定 <b>");
}

TEST(UiCommon, TheEditBoxFontSizeIsAWholeNumberOnTheScreen) {
    EXPECT_EQ(getFontSize(24), 24);
    EXPECT_EQ(getFontSize(25, 1080), 25) << "a wider design keeps the size";
    // A width of 540 scales by 0.75: 25, 26 and 27 give 18.75, 19.5 and 20.25, and 28 gives 21.
    // For 24 the product is 18, already whole, so that size stays.
    EXPECT_EQ(getFontSize(25, 540), 28) << "28 x 0.75 is the first whole product from 25";
    EXPECT_EQ(getFontSize(24, 540), 24);
}

// ---- Hit tests --------------------------------------------------------------------------------------------

TEST(UiCommon, APointOnTheEdgeIsInsideAndOneBeyondIsNot) {
    auto parent = eng::Node::create();
    parent->setPosition(100, 200);
    auto node = eng::Node::create();
    node->setContentSize({50, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(25, 20);  // its box spans 100..150 x 200..240 in the world
    parent->addChild(node);
    struct Case {
        eng::Vec2 p;
        bool inside;
    };
    // The points beyond the box leave it by one on a single axis, so each side is checked by
    // itself and a test on one axis alone would fail.
    const Case cases[] = {{{100, 200}, true}, {{150, 240}, true},  {{151, 240}, false}, {{150, 241}, false},
                          {{99, 220}, false}, {{125, 199}, false}, {{125, 220}, true}};
    for (const Case& c : cases) EXPECT_EQ(isPointInNode(c.p, node.get()), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(isPointInNode({125, 220}, nullptr));
    node->setVisible(false);
    EXPECT_TRUE(isPointInNode({125, 220}, node.get())) << "visibility plays no part";

    auto other = eng::Node::create();
    // This node has no parent and spans 0 to 1000 from the origin, so it contains the point just
    // as the smaller node does, and only the order in the list decides between them.
    other->setContentSize({1000, 1000});
    eng::Node* const list[] = {other.get(), node.get()};
    EXPECT_EQ(isPointInNodeList({125, 220}, list), other.get()) << "the first in the list's order";
    EXPECT_EQ(isPointInNodeList({-5, -5}, list), nullptr);

    EXPECT_EQ(getWorldPos(*node), (eng::Vec2{125, 220})) << "anchored at its centre: the centre";
    node->setAnchorPoint({0, 0});
    // The new anchor shifts the box but not the position, so the node now begins at (125, 220)
    // instead of being centred there. The result is the anchor point in the world, whichever part
    // of the box that is.
    EXPECT_EQ(getWorldPos(*node), (eng::Vec2{125, 220})) << "anchored at (0, 0): its bottom-left corner";
    EXPECT_EQ(node->convertToWorldSpace({0, 0}), (eng::Vec2{125, 220}));
}

// ---- Scroll texts -----------------------------------------------------------------------------------------

TEST(UiCommon, AScrollTextSitsAtTheTopOfAnInnerAreaAtLeastAsTallAsTheView) {
    // Lines of the headless metrics: a height per line of the font size; 4 lines of 25 make 100.
    const std::string shortText = "a\nb\nc\nd";
    auto sv = createScrollTips(nullptr, 300, 300, {.size = 25, .content = shortText}, {10, 20});
    ASSERT_TRUE(sv);
    auto* label = dynamic_cast<eng::Text*>(sv->getChildByName("sv_lab"));
    ASSERT_TRUE(label);
    // The line height is measured from the label, so the checks below do not depend on the exact
    // font metrics.
    const float lineH = label->getContentSize().height / 4;
    EXPECT_EQ(sv->getDirection(), eng::ScrollDirection::Vertical);
    EXPECT_TRUE(sv->isTouchEnabled());
    EXPECT_EQ(sv->getLocalZOrder(), 2);
    EXPECT_EQ(sv->getPosition(), (eng::Vec2{10, 20}));
    EXPECT_EQ(sv->getContentSize(), (eng::Size{300, 300}));
    EXPECT_EQ(sv->getInnerContainerSize().height, 300);
    // The label is placed by its bottom edge: with four lines of 25 it sits at 300 - 100 = 200,
    // and its top touches the top of the inner area.
    EXPECT_FLOAT_EQ(label->getPositionY(), 300 - 4 * lineH);
    EXPECT_EQ(label->getTextAreaSize().width, 300) << "it wraps at the view's width";

    // The same block refreshed with a text taller than the view.
    std::string tall;
    // At 25 a line this makes 20 lines, comfortably taller than the view of 300.
    const int lines = static_cast<int>(std::ceil(500 / lineH));
    for (int i = 0; i < lines; ++i) tall += i ? "\nline" : "line";
    auto again = createScrollTips(sv, 300, 300, {.content = tall}, {10, 20});
    EXPECT_EQ(again, sv) << "the block passed back is refreshed, not replaced";
    // The label pointer from the first call is still in use, so a refresh has to change that label
    // and not put a new one in its place.
    EXPECT_FLOAT_EQ(sv->getInnerContainerSize().height, label->getContentSize().height);
    EXPECT_GT(label->getContentSize().height, 300);
    // The inner area is now exactly as tall as the text, so nothing is left beneath the label.
    EXPECT_FLOAT_EQ(label->getPositionY(), 0);

    // A view this did not make is left alone.
    auto foreign = eng::ScrollView::create();
    // It has no "sv_lab" child. The caller gets it back with its size unchanged, and the single
    // log line is the only sign that nothing was done.
    foreign->setContentSize({50, 50});
    std::vector<std::string> logged;
    auto same =
        createScrollTips(foreign, 300, 300, {.content = "x"}, {1, 1}, nullptr,
                         LogHook{[&](LogHook::Level, std::string_view l) { logged.emplace_back(l); }});
    EXPECT_EQ(same, foreign);
    EXPECT_EQ(foreign->getContentSize(), (eng::Size{50, 50}));
    EXPECT_EQ(logged.size(), 1u);
}

// ---- Cut to width -----------------------------------------------------------------------------------------

// The cut as first written: every width counted down from the length in bytes less one.
std::string countedDown(eng::Text& label, const std::string& text, float totalLen) {
    label.setString(text);
    if (label.getAutoRenderSize().width <= totalLen) return text;
    std::string cut = text;
    // The signed counter matters for an empty text: size less one is then -1 and the loop does not
    // run, where an unsigned value would wrap round to a huge count.
    for (int64_t i = static_cast<int64_t>(text.size()) - 1; i >= 1; --i) {
        cut = getStringByLen(cut, i);
        label.setString(cut);
        // A cut must be narrower than the width, while the whole text above may equal it. The
        // three units taken off make room for the dots, which are added without measuring again.
        if (label.getAutoRenderSize().width < totalLen) return getStringByLen(cut, i - 3) + "...";
    }
    // Nothing fitted, so what is left is the cut at 1, and it gets no dots.
    return cut;
}

TEST(UiCommon, TheCutToWidthFindsTheSameCutAsCountingDown) {
    struct Case {
        std::string text;
        float width;
    };
    const std::string mixed = "名字很长的玩家 Player with a long name 和更多的字";
    // The widths reach each way out: 500 and 2000 are meant to show the text whole, 100 and 240 to
    // cut it, and 0 or 1 to leave nothing that fits. A width of 0 can fit no cut, since none is
    // narrower than that.
    const Case cases[] = {{"Short", 500}, {"Exactly", 0}, {mixed, 100}, {mixed, 240},
                          {mixed, 2000},  {"ab", 1},      {"名", 1},    {std::string(300, 'x'), 333}};
    // Two labels keep the measuring of one method from changing the text the other has set.
    auto label = eng::Text::create("", "Arial", 20);
    auto reference = eng::Text::create("", "Arial", 20);
    for (const Case& c : cases) {
        setAutoText(*label, c.text, c.width);
        EXPECT_EQ(label->getString(), countedDown(*reference, c.text, c.width))
            << c.text << " in " << c.width;
    }
    // A text exactly as wide as the width is shown whole.
    label->setString("Exactly");
    // The width is measured and not written down, so the text meets the limit exactly; a strict
    // comparison would cut it.
    const float exact = label->getAutoRenderSize().width;
    setAutoText(*label, "Exactly", exact);
    EXPECT_EQ(label->getString(), "Exactly");
    // Too wide: it ends in "..." and what stands before is three display units shorter than the widest cut
    // that fitted.
    setAutoText(*label, mixed, 240);
    const std::string shown = label->getString();
    ASSERT_TRUE(shown.ends_with("..."));
    const std::string kept = shown.substr(0, shown.size() - 3);
    std::string widest;
    // Counts upward and keeps the last cut that fitted, so the widest cut is found independently
    // of both other methods.
    for (int64_t i = 1; i < static_cast<int64_t>(mixed.size()); ++i) {
        reference->setString(getStringByLen(mixed, i));
        if (reference->getAutoRenderSize().width < 240) widest = getStringByLen(mixed, i);
    }
    EXPECT_NEAR(static_cast<double>(getStringLen(widest) - getStringLen(kept)), 3, 1)
        << widest << " / " << kept;
    // Not even one character fits: the first alone.
    setAutoText(*label, "名字", 1);
    EXPECT_EQ(label->getString(), "名");
}

// ---- Scrolling --------------------------------------------------------------------------------------------

TEST(UiCommon, ScrollToItemBringsThePointToTheMiddleWithinTheScrollableRange) {
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Director director(clock);
    eng::ScenePtr scene = eng::Scene::create();
    director.runWithScene(scene);
    director.step(0);
    auto sv = eng::ScrollView::create();
    sv->setContentSize({300, 300});
    // The inner area can move from 300 - 1200 = -900, where the top shows, to 0, where the bottom
    // shows.
    sv->setInnerContainerSize({300, 1200});  // shows the top: y = 300 - 1200
    scene->addChild(sv);
    auto item = eng::Node::create();
    item->setPosition(150, 600);
    sv->addChild(item);

    bool over = false;
    scrollToItem(*sv, {.item = item.get(), .overFun = [&] { over = true; }});
    // Twenty steps of 0.02 s make 0.4 s, enough for the scroll to end and overFun to run.
    for (int i = 0; i < 20; ++i) director.step(0.02f);
    // The item sat at 600 - 900 = -300 in the view; the middle is 150: a move of 450, from -900 to -450.
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -450);
    EXPECT_TRUE(over);

    // The inner position wanted is the view's middle less the point's height: 150 + 2000 = 2150,
    // beyond the end of the range at 0. Even with a time of 0 a frame is run before the position
    // is read.
    scrollToItem(*sv, {.pos = eng::Vec2{150, -2000}, .time = 0});
    director.step(0.02f);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 0) << "clamped at the bottom end";
    EXPECT_TRUE(scrollIsOnFarBottom(*sv));
    EXPECT_FALSE(scrollIsOnFarTop(*sv));

    over = false;
    // This point wants 150 - 150 = 0, where the area already stands. Code that waits for overFun
    // must therefore allow for a scroll that has nothing to do.
    scrollToItem(*sv, {.pos = eng::Vec2{150, 150}, .overFun = [&] { over = true; }});
    director.step(0.5f);
    EXPECT_FALSE(over) << "a zero move does nothing and calls nothing";
    // With no room to move sideways the view is at both ends at once, so far left and far right do
    // not exclude each other.
    EXPECT_TRUE(scrollIsOnFarLeft(*sv) && scrollIsOnFarRight(*sv)) << "as wide as the view";
}

}  // namespace
}  // namespace zq
