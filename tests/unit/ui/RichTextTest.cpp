// Rich-text runs and the markup label: the run defaults and kinds, a tap's data, the markup's segments and
// its faults, the layout of the nodes and the times of the typing effect.

#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/ui/widget/RichLabel.h"
#include "game/ui/widget/RichTextEx.h"
#include "unit/ui/WidgetWorld.h"

namespace zq {
namespace {

using test::WidgetWorld;

// Follows rich text from its source to its nodes, for two widgets. RichTextEx turns runs into
// engine elements, and RichLabel parses markup into segments and makes a node for each character
// or picture; its line wrapping and typing effect both work on that list of nodes. Tests that need
// taps, log lines or passing time use WidgetWorld and move its clock by hand, so start times can
// be checked to within a frame.
TEST(RichTextEx, RunsTakeTheirDefaultsAndTheirKinds) {
    auto rt = RichTextEx::create(nullptr, RichTextEx::Record{.size = {600, 0}});
    EXPECT_EQ(rt->getWrapMode(), eng::RichWrapMode::PerWord);
    RichRun plain{.str = "plain"};
    // addOne takes the run by reference and fills the fields left unset, so the caller's own
    // object changes.
    rt->addOne(plain);
    EXPECT_EQ(plain.size, 20.0f) << "defaults written into the run";
    EXPECT_EQ(plain.font, "Helvetica");
    EXPECT_EQ(plain.op, 255);
    ASSERT_EQ(rt->getElements().size(), 1u);
    const eng::RichElement& e = rt->getElements()[0];
    EXPECT_EQ(e.type, eng::RichElement::Type::Text);
    EXPECT_EQ(e.color, (eng::Color3B{255, 255, 255}));
    EXPECT_EQ(e.fontSize, 20);

    auto node = eng::Node::create();
    std::vector<RichRun> runs{
        {.str = "both", .node = node},
        {},
        {.node = node},
        {.str = "under", .color = eng::Color3B{200, 0, 0}, .line = 2, .loff = eng::Vec2{0, -3}},
        {.str = "tap", .touch = [](eng::Widget&) {}}};
    // The second argument asks for formatting at once, which the size check at the end of this
    // block relies on.
    rt->addMany(runs, true);
    // One element from addOne and four of these five runs; the empty run takes no index, so
    // "under" sits at 3.
    ASSERT_EQ(rt->getElements().size(), 5u) << "a run with neither text nor node adds nothing";
    EXPECT_EQ(rt->getElements()[1].type, eng::RichElement::Type::Text) << "the text wins over the node";
    EXPECT_EQ(rt->getElements()[2].node, node);
    const eng::RichElement& under = rt->getElements()[3];
    ASSERT_EQ(under.type, eng::RichElement::Type::CustomNode);
    EXPECT_EQ(under.color, (eng::Color3B{255, 255, 255})) << "the container is white";
    auto* box = dynamic_cast<eng::Layout*>(under.node.get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTouchEnabled()) << "an underlined run takes its taps";
    auto* line = dynamic_cast<eng::Layout*>(box->getChildByName("underline"));
    ASSERT_NE(line, nullptr);
    // The run's line value is the height of the underline and its loff the position; the width
    // follows the container.
    EXPECT_EQ(line->getContentSize(), (eng::Size{box->getContentSize().width, 2}));
    EXPECT_EQ(line->getPosition(), (eng::Vec2{0, -3}));
    // The run's own colour, {200, 0, 0}, goes to neither the container nor the line.
    EXPECT_EQ(line->getBackGroundColor(), (eng::Color3B{255, 255, 255}));
    EXPECT_TRUE(dynamic_cast<eng::Text*>(rt->getElements()[4].node.get())) << "a tappable run is its label";
    EXPECT_GT(rt->getVirtualRendererSize().width, 0) << "formatted at once";

    auto later = RichTextEx::create();
    later->addMany({{.str = "later"}});
    EXPECT_EQ(later->getVirtualRendererSize().width, 0) << "not formatted until the engine lays it out";
    EXPECT_EQ(later->getContentSize(), (eng::Size{100, 100})) << "no record: the engine's defaults";
}

TEST(RichTextEx, ATapOnARunDeliversItsData) {
    WidgetWorld w;
    auto rt = RichTextEx::create(w.ui, RichTextEx::Record{.size = {600, 0}}, TouchEnv{.sound = &w.sound});
    rt->setAnchorPoint({0, 0});
    rt->setPosition(0, 500);
    Value got;
    rt->addMany({{.str = "Go ", .size = 30},
                 {.str = "there",
                  .size = 30,
                  .line = 2,
                  .touch = [&](eng::Widget& s) { got = RichTextEx::dataOf(s); },
                  .data = Value(601)}},
                true);
    w.scene->addChild(rt);
    // A step of zero lays the text out without moving time on. Before it the pieces have no final
    // position to tap.
    w.step(0);
    eng::Node* piece = rt->getElements()[1].node.get();
    // Taps the middle of the second piece in world coordinates, so the test does not depend on the
    // width of "Go ".
    w.director.getEventDispatcher().injectTap(
        piece->convertToWorldSpace({piece->getContentSize().width / 2, piece->getContentSize().height / 2}));
    EXPECT_EQ(got, Value(601));
    EXPECT_EQ(w.audio.calls().size(), 1u) << "the click sound";
}

// ---- Markup ----------------------------------------------------------------------------------------------

TEST(RichLabel, MarkupSegmentsAndTheirAttributes) {
    const eng::Color3B base{10, 20, 30};
    struct Case {
        const char* markup;
        size_t segments;
        std::string text;  // of the tagged segment
        std::optional<float> size;
        std::optional<eng::Color3B> colour;
    };
    // A colour is read as three pairs of hex digits, with or without "#". A pair that does not
    // read takes that channel from the base colour: "zz00ff" gives 10 from the base, then 0 and
    // 255.
    const Case cases[] = {
        {"[fontSize=20 fontColor=c80000]Hi[/fontSize]", 1, "Hi", 20.0f, eng::Color3B{200, 0, 0}},
        {"[fontColor=000000]a[/fontColor]", 1, "a", std::nullopt, eng::Color3B{0, 0, 0}},
        {"[fontColor=zz00ff]a[/fontColor]", 1, "a", std::nullopt, eng::Color3B{10, 0, 255}},
        {"[fontColor=#3c78c8]a[/fontColor]", 1, "a", std::nullopt, eng::Color3B{60, 120, 200}},
    };
    for (const Case& c : cases) {
        RichMarkup m = parseRichMarkup(c.markup, base);
        EXPECT_FALSE(m.malformed) << c.markup;
        // An ASSERT, as the checks below index the first segment.
        ASSERT_EQ(m.segments.size(), c.segments) << c.markup;
        EXPECT_EQ(m.segments[0].text, c.text) << c.markup;
        EXPECT_EQ(m.segments[0].fontSize, c.size) << c.markup;
        EXPECT_EQ(m.segments[0].fontColor, c.colour) << c.markup;
    }
    RichMarkup img = parseRichMarkup("[image=star.png scale=0.5][/image]", base);
    ASSERT_EQ(img.segments.size(), 1u);
    EXPECT_EQ(img.segments[0].image, "star.png");
    EXPECT_EQ(img.segments[0].scale, 0.5f);

    // Text outside the tags is kept in the label's defaults, in order.
    RichMarkup mixed = parseRichMarkup("Get [fontColor=ff0000]3 gems[/fontColor] now [a] [/b]", base);
    // Only known tags split the text, so "[a]" and the stray "[/b]" stay as written in the last
    // segment.
    ASSERT_EQ(mixed.segments.size(), 3u);
    EXPECT_EQ(mixed.segments[0].text, "Get ");
    EXPECT_EQ(mixed.segments[1].text, "3 gems");
    EXPECT_EQ(mixed.segments[2].text, " now [a] [/b]");
    EXPECT_FALSE(mixed.segments[2].fontColor);

    // Splits by UTF-8 character: the three-byte and the four-byte sequence each stay whole, and
    // the lone \x80 at the end becomes a piece of its own.
    EXPECT_EQ(splitRichElements("a b\xE4\xB8\xAD\xF0\x9F\x98\x80\x80"),
              (std::vector<std::string>{"a", " ", "b", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\x80"}));
}

TEST(RichLabel, MalformedMarkupDrawsAsPlainTextAndLogsOnce) {
    WidgetWorld w;
    struct Case {
        const char* markup;
        size_t nodes;
    };
    // Malformed text gets one node per character, tags included: 2 + 13 + 2 = 17 for the first
    // case. Empty text has no nodes but is still logged.
    const Case cases[] = {
        {"ab[fontSize=20]cd", 17},              // unclosed: all of it plain
        {"x[fontSize=20][/fontSize]y", 26},     // an empty segment
        {"[fontSize=1.2.3]ab[/fontSize]", 29},  // a number that does not read
        {"", 0},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so that every case must add exactly one line.
        const size_t before = w.logLines.size();
        auto l = RichLabel::create({.text = std::string(c.markup)}, nullptr, w.env().log);
        EXPECT_EQ(l->nodes().size(), c.nodes) << c.markup;
        EXPECT_EQ(w.logLines.size(), before + 1) << c.markup;
    }
    auto player = RichLabel::create(
        {.text = "[fontColor=ff0000]me[/fontColor]", .source = MarkupSource::Player}, nullptr, w.env().log);
    // The markup is well formed, yet the source makes it plain: 18 + 2 + 12 = 32 characters,
    // brackets included.
    ASSERT_EQ(player->nodes().size(), 32u) << "a player's text is shown as it stands";
    EXPECT_EQ(dynamic_cast<eng::Text*>(player->nodes()[0].get())->getString(), "[");

    auto missing = RichLabel::create({.text = "[image=nowhere.png][/image]"});
    ASSERT_EQ(missing->nodes().size(), 1u) << "a missing picture keeps its slot";
    EXPECT_GT(missing->getLabelSize().width, 0);
}

void expectNear(eng::Vec2 got, eng::Vec2 want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

TEST(RichLabel, NodesWrapWithinTheWidth) {
    auto l = RichLabel::create({.dimensions = {100, 0}});
    float h = 0;
    // n nodes, each scaled to w wide (and h high).
    auto lay = [&](float w, int n) {
        l->setLabelString(std::string(static_cast<size_t>(n), 'a'));
        // Glyph widths depend on the font, so each node is scaled to a known width; its height
        // changes by the same factor and is measured afterwards.
        for (const eng::NodePtr& node : l->nodes()) node->setScale(w / node->getContentSize().width);
        h = l->nodes()[0]->getBoundingBox().size.height;
        // The same dimensions again, to lay the nodes out anew: the positions from setLabelString
        // were worked out before the scaling.
        l->setDimensions({100, 0});
    };
    // Three nodes take 90 of 100 and a fourth would need 120, so it wraps. Positions are node
    // centres with y going down from 0: the third is at 60 + 15 = 75.
    lay(30, 4);
    expectNear(l->nodes()[2]->getPosition(), {75, -h / 2});
    expectNear(l->nodes()[3]->getPosition(), {15, -h * 1.5f}, "the fourth begins row 2");
    expectNear({l->getLabelSize().width, l->getLabelSize().height}, {90, 2 * h});
    lay(60, 3);
    expectNear(l->nodes()[1]->getPosition(), {30, -h * 1.5f}, "one node per row");
    expectNear({l->getLabelSize().width, l->getLabelSize().height}, {60, 3 * h});
    // A node wider than the limit is neither shrunk nor dropped, and no empty row comes before it.
    lay(150, 2);
    expectNear(l->nodes()[0]->getPosition(), {75, -h / 2}, "wider than the width: alone on its row");
    expectNear(l->nodes()[1]->getPosition(), {75, -h * 1.5f});
}

TEST(RichLabel, TypingStartsEachNodeOnTime) {
    WidgetWorld w;
    auto l = RichLabel::create({.text = "abcdefghij"});
    w.scene->addChild(l);
    // At 15 characters a second ten nodes take 10 / 15 = 0.667 s, shared over the nine gaps
    // between them, about 0.074 s each.
    l->playFadeInAnim(15);
    EXPECT_EQ(l->status(), RichLabel::Playing);
    EXPECT_EQ(l->nodes()[0]->getOpacity(), 0);
    w.step(WidgetWorld::kFrame);
    EXPECT_EQ(l->startedCount(), 1u) << "node 1 on the first frame";
    w.wait(0.6);  // node i at (i - 1) x (10/15) / 9
    // Node 9 is due at 8 x 0.074 = 0.593 s and node 10 only at 0.667 s, so nine have started.
    EXPECT_EQ(l->startedCount(), 9u);
    EXPECT_TRUE(l->isRunningAmim());
    // Brings the total, first frame included, to 0.669 s, just past the start of the last node.
    w.wait(0.667 - 0.6 - WidgetWorld::kFrame + 0.002);
    EXPECT_EQ(l->startedCount(), 10u) << "node 10 at 0.667 s";
    // The effect counts as finished once the last node has started, while that node is still
    // fading in.
    EXPECT_EQ(l->status(), RichLabel::Finished);
    EXPECT_LT(l->nodes()[9]->getOpacity(), 255);
    w.wait(0.25);
    EXPECT_EQ(l->nodes()[9]->getOpacity(), 255) << "full 0.2 s after its start";

    // The same text leaves a running effect alone; another one stops it.
    l->playFadeInAnim(5);
    // At 5 a second the ten nodes take 2 s, so the effect is still running when the text is set.
    w.wait(0.5);
    l->setLabelString("abcdefghij");
    EXPECT_TRUE(l->isRunningAmim());
    l->setLabelString("other");
    EXPECT_EQ(l->status(), RichLabel::NotStarted);
    // Time passes after the stop to show that no pending start reaches the new nodes.
    w.wait(0.5);
    EXPECT_EQ(l->startedCount(), 0u);
    l->playFadeInAnim(1);
    // Ends the effect early and brings the nodes to full opacity; index 4 is the last letter of
    // "other".
    l->playEnded();
    EXPECT_EQ(l->status(), RichLabel::Finished);
    EXPECT_EQ(l->nodes()[4]->getOpacity(), 255);

    auto one = RichLabel::create({.text = "x"});
    w.scene->addChild(one);
    one->playFadeInAnim();
    w.step(WidgetWorld::kFrame);
    // One node leaves no gaps to share the time over, so its start is also the end.
    EXPECT_EQ(one->status(), RichLabel::Finished) << "a single node ends on the first frame";
}

}  // namespace
}  // namespace zq
