// Edit boxes (length limit, typing rules, events) and the measured texts: Text areas and RichText lines
// under the headless fixed metrics (ASCII 0.5 x size wide, wide characters 1 x size, lines 1.25 x size).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EditBox.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "UiTestSupport.h"

namespace eng {
namespace {

using test::Stage;

struct Box {
    std::shared_ptr<EditBox> box = EditBox::create({400, 60});
    std::vector<EditBoxEvent> events;
    Box() {
        box->registerEventHandler([this](EditBox&, EditBoxEvent e) { events.push_back(e); });
    }
};

TEST(EditBox, TypingRules) {
    struct Case {
        const char* name;
        EditBoxInputMode mode;
        int maxLength;
        // Each string is one typing call, so the rules also have to look at the text already
        // there. In the numeric case "-1a2" leaves "-12"; the minus of "-3" is then no longer
        // leading and is dropped, which gives "-123". In the first case two letters and two wide
        // characters fill the limit of 4, though they take 8 bytes, and "c" finds no room.
        std::vector<std::string> typed;
        std::string text;
    };
    const Case cases[] = {
        {"length counts characters, not bytes", EditBoxInputMode::SingleLine, 4, {"ab", "\xe4\xbd\xa0\xe5\xa5\xbd", "c"},
         "ab\xe4\xbd\xa0\xe5\xa5\xbd"},
        {"a paste longer than the room is cut at the limit", EditBoxInputMode::SingleLine, 3, {"abcdef"}, "abc"},
        {"no limit at 0", EditBoxInputMode::SingleLine, 0, {"abcdef"}, "abcdef"},
        {"numeric keeps digits and a leading minus", EditBoxInputMode::Numeric, 9, {"-1a2", "-3"}, "-123"},
        {"decimal keeps one point", EditBoxInputMode::Decimal, 9, {"1.5.2"}, "1.52"},
        {"single line drops line breaks", EditBoxInputMode::SingleLine, 9, {"a\nb"}, "ab"},
        {"any text keeps line breaks", EditBoxInputMode::Any, 9, {"a\nb"}, "a\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box b;
        b.box->setInputMode(c.mode);
        // Mode and limit are set before any typing because they filter input as it arrives.
        b.box->setMaxLength(c.maxLength);
        for (auto& t : c.typed) b.box->typeText(t);
        EXPECT_EQ(b.box->getText(), c.text);
    }
}

TEST(EditBox, EventsInOrderAndOnlyForTheUsersEdits) {
    Stage s;
    Box b;
    b.box->setMaxLength(2);
    s.add(b.box);
    b.box->setText("by code");
    EXPECT_TRUE(b.events.empty()) << "setText reports nothing";
    // Empties the box so that the limit of 2 is counted from nothing; this too must report no
    // event.
    b.box->setText("");
    s.events().injectTap({10, 10});  // a tap on the box opens the keyboard
    EXPECT_TRUE(b.box->isEditing());
    b.box->typeText("x");
    // The text goes from "x" to "xy" here, stays "xy" when "w" is refused and is "x" again after
    // the deletion. That makes three changes for four calls.
    b.box->typeText("yz");   // only "y" fits
    b.box->typeText("w");    // full: nothing changes, nothing reported
    b.box->deleteBackward();
    b.box->pressReturn();
    using E = EditBoxEvent;
    // Ended comes before Return, so a handler that acts on Return finds the editing already
    // closed.
    EXPECT_EQ(b.events, (std::vector{E::Began, E::Changed, E::Changed, E::Changed, E::Ended, E::Return}));
    EXPECT_EQ(b.box->getText(), "x");
    EXPECT_FALSE(b.box->isEditing());
}

TEST(EditBox, EditingEndsWithReturnWhateverStopsIt) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing and work only
        // on the box they are given.
        void (*stop)(EditBox&);
    };
    const Case cases[] = {
        {"return key in single line", [](EditBox& e) { e.pressReturn(); }},
        {"endEditing", [](EditBox& e) { e.endEditing(); }},
        {"disabled", [](EditBox& e) { e.setEnabled(false); }},
        {"removed from the scene", [](EditBox& e) { e.removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        Box b;
        s.add(b.box);
        b.box->beginEditing();
        // The test's own pointer keeps the box alive through removal from the scene, so its last
        // events can still be read.
        c.stop(*b.box);
        EXPECT_EQ(b.events, (std::vector{EditBoxEvent::Began, EditBoxEvent::Ended, EditBoxEvent::Return}));
    }
    // This box is never put in a scene, so beginning to edit must work without one. The return key
    // adds text here and does not close the editing.
    Box multi;
    multi.box->setInputMode(EditBoxInputMode::Any);
    multi.box->beginEditing();
    multi.box->pressReturn();
    EXPECT_TRUE(multi.box->isEditing()) << "in multi-line mode the return key types a line break";
    EXPECT_EQ(multi.box->getText(), "\n");
}

TEST(EditBox, DisplayShowsPlaceholderAndMasksPasswords) {
    Box b;
    b.box->setPlaceHolder("name");
    EXPECT_EQ(b.box->getDisplayedText(), "name");
    b.box->setInputFlag(EditBoxInputFlag::Password);
    b.box->setText("ab\xe4\xbd\xa0");
    // One star per character: "ab" and one wide character are five bytes but three stars. The
    // stored text is not what is shown, so display code must ask for the displayed text.
    EXPECT_EQ(b.box->getDisplayedText(), "***");
    b.box->setEnabled(false);
    EXPECT_FALSE(b.box->typeText("c")) << "a disabled box takes no typing";
}

TEST(Text, SizeFromTheMetrics) {
    auto t = Text::create("abcd", "Arial", 20);
    // Four characters of 10 make 40, and one line is 20 x 1.25 = 25.
    EXPECT_EQ(t->getContentSize(), Size(40, 25));
    t->setContentSize({500, 500});
    EXPECT_EQ(t->getContentSize(), Size(40, 25)) << "adapting to content, a set size gives way to the text";
    t->setString("aaaa bbbb cccc");
    t->setTextAreaSize({80, 0});
    // An 80 wide area holds eight characters. Two words and their space need nine, so each word
    // gets its own line and the spaces at the breaks are dropped.
    EXPECT_EQ(t->getLines(), (std::vector<std::string>{"aaaa", "bbbb", "cccc"}));
    EXPECT_EQ(t->getContentSize(), Size(80, 75)) << "an area of height 0 grows with the lines";
    t->setTextAreaSize({80, 40});
    EXPECT_EQ(t->getContentSize(), Size(80, 40));
    // A fixed height limits the content size only. The text's own size is still its widest line,
    // 40, by three lines of 25.
    EXPECT_EQ(t->getAutoRenderSize(), Size(40, 75));
}

// A list row refilled as it scrolls in sets the texts it had: the same text keeps its lines and leaves the
// label unchanged for the partial redraw, while a new label given no text is still laid out (one line high).
TEST(Text, TheSameTextAgainKeepsItsLinesAndChangesNothingAndAnEmptyNewLabelIsLaidOut) {
    auto t = Text::create("aaaa bbbb", "Arial", 20);
    t->setTextAreaSize({40, 0});
    ASSERT_EQ(t->getLines(), (std::vector<std::string>{"aaaa", "bbbb"}));
    // The stamp stands for the drawn state. It is compared before and after, so only equal or
    // different matters, not the number itself.
    const uint64_t stamp = t->changeStamp();
    t->setString("aaaa bbbb");
    EXPECT_EQ(t->changeStamp(), stamp) << "the same text changes nothing to draw";
    EXPECT_EQ(t->getLines(), (std::vector<std::string>{"aaaa", "bbbb"}));
    EXPECT_EQ(t->getContentSize(), Size(40, 50));
    t->setString("aaaa bbbb cccc");
    EXPECT_NE(t->changeStamp(), stamp);
    // The area set at the start still applies to the new string: at 40 wide each four-letter word
    // fills a line, so there are three lines.
    EXPECT_EQ(t->getContentSize(), Size(40, 75)) << "a new text is laid out in the area it has";

    auto blank = Text::create("", "Arial", 20);
    EXPECT_EQ(blank->getContentSize().height, 25) << "an empty label is one line high";
    blank->setFontSize(40);
    // The string is the one already held, yet the new font size has to show: 40 x 1.25 = 50.
    // Skipping work for an equal text must not leave the old height.
    blank->setString("");
    EXPECT_EQ(blank->getContentSize().height, 50);
}

// Widths of the pieces of a formatted rich text, line by line from the top.
std::vector<std::vector<std::string>> linesOf(const RichText& r) {
    // Collects every child in order with its y, then cuts the list into lines wherever y drops.
    // This works only if the pieces come line by line from the top and no later piece of a line
    // sits lower than the first.
    std::vector<std::pair<float, std::string>> pieces;
    for (auto& c : r.getChildren())
        if (auto* t = dynamic_cast<Text*>(c.get())) pieces.emplace_back(c->getPositionY(), t->getString());
        else pieces.emplace_back(c->getPositionY(), "<" + c->getName() + ">");
    std::vector<std::vector<std::string>> out;
    // Starts above any real position, so the first piece opens a line. Without that, back() would
    // be called on an empty list.
    float y = 1e9f;
    for (auto& [py, text] : pieces) {
        if (py < y) out.emplace_back(), y = py;
        out.back().push_back(text);
    }
    return out;
}

TEST(RichText, WrapsAtItsWidthDeterministically) {
    using Lines = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        RichWrapMode mode;
        // Runs join into lines but stay separate pieces. In the first case "bbbb" and " cc" share
        // a line as seven characters; " dd" would make ten, so it moves down and loses its space.
        // With wide characters, "ab" takes 20 and three wide ones 60, which fills the 80, and the
        // fourth goes to the next line.
        std::vector<std::string> runs;
        Lines lines;
    };
    const Case cases[] = {
        {"word wrap across runs", RichWrapMode::PerWord, {"aaaa bbbb", " cc dd eeee"},
         {{"aaaa"}, {"bbbb", " cc"}, {"dd eeee"}}},
        {"a word wider than the line breaks between characters", RichWrapMode::PerWord, {"abcdefghijklmn"},
         {{"abcdefgh"}, {"ijklmn"}}},
        {"character wrap", RichWrapMode::PerChar, {"aaaa bbbb"}, {{"aaaa bbb"}, {"b"}}},
        {"wide characters break anywhere", RichWrapMode::PerWord,
         {"ab\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd"},
         {{"ab\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0"}, {"\xe5\xa5\xbd"}}},
        {"a line break in a run", RichWrapMode::PerWord, {"ab\ncd"}, {{"ab"}, {"cd"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = RichText::create();
        // Keeps the width set next as the wrapping limit, where the default might size the node to
        // its text.
        r->ignoreContentAdaptWithSize(false);
        r->setContentSize({80, 0});  // eight ASCII characters of size 20
        r->setWrapMode(c.mode);
        for (auto& run : c.runs) r->pushBackElement(RichElement::makeText(0, {}, 255, run, "Arial", 20));
        r->formatText();
        EXPECT_EQ(linesOf(*r), c.lines);
        // No line spacing is set here, so the height is just 25 for each line.
        EXPECT_EQ(r->getVirtualRendererSize().height, 25.0f * static_cast<float>(c.lines.size()));
    }
}

TEST(RichText, CustomNodesLineSpacingAlignmentAndSize) {
    auto r = RichText::create();
    r->ignoreContentAdaptWithSize(false);
    r->setContentSize({100, 0});
    r->setVerticalSpace(5);
    r->setHorizontalAlignment(TextHAlignment::Center);
    auto icon = Node::create();
    icon->setName("icon");
    icon->setContentSize({30, 40});
    // Leaves 20 of the 100 width, less than the icon's 30, which is why the icon opens the second
    // line.
    r->pushBackElement(RichElement::makeText(1, {255, 0, 0}, 128, "aaaaaaaa", "Arial", 20));  // 80 wide
    r->pushBackElement(RichElement::makeCustomNode(2, {}, 255, icon));  // does not fit: next line
    r->pushBackElement(RichElement::makeText(3, {}, 255, "bb", "Arial", 20));
    r->formatText();
    EXPECT_EQ(linesOf(*r), (std::vector<std::vector<std::string>>{{"aaaaaaaa"}, {"<icon>", "bb"}}));
    // Lines: 25 high, then 40 high (the icon), 5 apart.
    EXPECT_EQ(r->getVirtualRendererSize(), Size(100, 70));
    // The content height was set to 0 and takes on the laid out 25 + 5 + 40 = 70.
    EXPECT_EQ(r->getContentSize(), Size(100, 70));
    // The second line is 30 + 20 = 50 wide, so centring starts it at x 25. As the lowest line it
    // sits at y 0.
    EXPECT_EQ(icon->getPosition(), Vec2((100 - 50) / 2.0f, 0));
    auto* first = dynamic_cast<Text*>(r->getChildren().front().get());
    ASSERT_NE(first, nullptr);
    // An 80 wide line in 100 leaves 10 on each side. Its y is the icon line's 40 plus the spacing
    // of 5.
    EXPECT_EQ(first->getPosition(), Vec2(10, 45));
    EXPECT_EQ(first->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(first->getOpacity(), 128);
}

TEST(RichText, TappableRunsAndDeferredFormatting) {
    Stage s;
    auto r = RichText::create();
    // With no fixed width both runs stay on one line, 30 + 40 = 70 wide.
    r->ignoreContentAdaptWithSize(true);
    int tappedTag = 0;
    auto link = RichElement::makeText(7, {}, 255, "link", "Arial", 20);
    // The piece passed in carries the tag of the element it was made from, so one handler can
    // serve several links.
    link.onTap = [&](Widget& piece) { tappedTag = piece.getTag(); };
    link.underline = true;
    r->pushBackElement(RichElement::makeText(0, {}, 255, "go ", "Arial", 20));
    r->pushBackElement(std::move(link));
    s.add(r);
    EXPECT_EQ(r->getVirtualRendererSize(), Size()) << "not formatted until asked or the next frame";
    s.frames(1);
    EXPECT_EQ(r->getVirtualRendererSize(), Size(70, 25));
    // "go " covers x 0 to 30 and the link 30 to 70, so 40 hits the link and the later tap at 10
    // hits the plain run.
    s.events().injectTap({40, 10});
    EXPECT_EQ(tappedTag, 7);
    // Cleared first, or the 7 from the link would still be there and hide whether the second tap
    // did anything.
    tappedTag = 0;
    s.events().injectTap({10, 10});
    EXPECT_EQ(tappedTag, 0) << "plain runs take no taps";
}

}  // namespace
}  // namespace eng
