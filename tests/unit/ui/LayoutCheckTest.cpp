// The layout check on small trees measured headlessly (an ASCII character is half the font size wide, a
// line 1.25 font sizes high): each case builds one panel and names the faults it must report.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/ui/LayoutCheck.h"

namespace zq {
namespace {

constexpr eng::Size kScreen{720, 1280};

std::shared_ptr<eng::Text> label(eng::Node& parent, const std::string& name, const std::string& text,
                                 eng::Vec2 at, eng::Vec2 anchor = {0.5f, 0.5f}) {
    auto t = eng::Text::create(text, "Arial", 20);
    t->setName(name);
    t->setAnchorPoint(anchor);
    t->setPosition(at);
    parent.addChild(t);
    return t;
}

std::shared_ptr<eng::ImageView> holder(eng::Node& parent, const std::string& name, eng::Rect box) {
    auto h = eng::ImageView::create();
    h->ignoreContentAdaptWithSize(false);
    h->setName(name);
    h->setAnchorPoint({0, 0});
    h->setPosition(box.origin);
    h->setContentSize(box.size);
    parent.addChild(h);
    return h;
}

struct LayoutCase {
    const char* what;
    std::function<void(eng::Layout&)> build;
    std::vector<std::string> faults;  // "kind path", in the check's order
};

TEST(LayoutCheck, ReportsWhatAPlayerSeesAsOutOfFitAndNothingElse) {
    const std::vector<LayoutCase> cases = {
        {"a label fits its tab",
         [](eng::Layout& root) {
             auto tab = holder(root, "tab", {100, 100, 200, 60});
             label(*tab, "lbl", "Friends", {100, 30});
         },
         {}},
        {"a tab label wider than its tab",
         [](eng::Layout& root) {
             auto tab = holder(root, "tab", {100, 100, 200, 60});
             label(*tab, "lbl", "friend applications today", {100, 30});  // 25 x 10 = 250
         },
         {"overhang tab/lbl"}},
        {"a caption whose own box is wider than its tile: the lines fit the box, not the tile",
         [](eng::Layout& root) {
             auto tile = holder(root, "tile", {100, 100, 100, 110});
             auto fits = label(*tile, "fits", "Mall", {50, 14});         // 4 x 10 = 40
             auto past = label(*tile, "past", "Limited bag", {50, 50});  // 11 x 10 = 110
             for (eng::Text* t : {fits.get(), past.get()}) {
                 t->setTextAreaSize({110, 24});
                 t->setTextHorizontalAlignment(eng::TextHAlignment::Center);
             }
         },
         {"overhang tile/past"}},
        {"a badge on a button's corner reaches past on purpose",
         [](eng::Layout& root) {
             auto button = holder(root, "btn", {100, 100, 200, 60});
             label(*button, "badge", "17", {196, 56});
         },
         {}},
        {"lines taller than the label's own box",
         [](eng::Layout& root) {
             auto text = label(root, "lbl", "one two three four five six", {100, 600}, {0, 1});
             text->setTextAreaSize({100, 30});  // three lines of 25
         },
         {"cut lbl"}},
        {"a line as high as the glyphs in its box",
         [](eng::Layout& root) {
             auto text = label(root, "lbl", "1234", {100, 600});
             text->setTextAreaSize({120, 22});  // 25 high with its leading of 5
         },
         {}},
        {"a button title wider than the button",
         [](eng::Layout& root) {
             auto button = eng::Button::create();
             button->ignoreContentAdaptWithSize(false);
             button->setName("btn");
             button->setContentSize({100, 60});
             button->setPosition({360, 640});
             button->setTitleText("Remove friend");  // 13 x 10 = 130
             button->setTitleFontSize(20);
             root.addChild(button);
         },
         {"overhang btn"}},
        {"two labels drawn over each other",
         [](eng::Layout& root) {
             label(root, "lblTag", "Lv.", {20, 345}, {0, 0.5f});  // 20..50
             label(root, "lblLevel", "12", {40, 345}, {0, 0.5f});
         },
         {"overlap lblTag & lblLevel"}},
        {"labels a pixel apart and a tab's two looks of one text",
         [](eng::Layout& root) {
             label(root, "lblTag", "Lv.", {20, 345}, {0, 0.5f});
             label(root, "lblLevel", "12", {51, 345}, {0, 0.5f});
             label(root, "lblTab", "Members", {360, 900});
             label(root, "lblTabOn", "Members", {360, 900});
         },
         {}},
        {"a picture placed past the screen's edge",
         [](eng::Layout& root) {
             auto slot = holder(root, "slot", {758, 249, 85, 85});
             label(*slot, "lblLevel", "Lv.1", {40, 10});
         },
         {"offscreen slot"}},
        {"a row scrolled out of a clipping list, and a hidden one",
         [](eng::Layout& root) {
             auto list = eng::Layout::create();
             list->setName("list");
             list->setContentSize({720, 400});
             list->setClippingEnabled(true);
             root.addChild(list);
             holder(*list, "rowOut", {0, 500, 720, 100});
             holder(root, "hidden", {900, 0, 40, 40})->setVisible(false);
         },
         {}},
        {"a list wider than the screen, whose rows the screen cuts though they are scrolled in",
         [](eng::Layout& root) {
             auto popup = holder(root, "popup", {-10, 160, 740, 960});
             auto list = eng::ScrollView::create();
             list->setName("list");
             list->setPosition({5, 80});
             list->setContentSize({730, 760});
             popup->addChild(list);
             holder(*list, "row", {0, 600, 730, 160});
         },
         {"edge popup/list"}},
        {"a clipping window that reaches past the screen's edge, and one within it",
         [](eng::Layout& root) {
             auto column = holder(root, "column", {599, 900, 113, 270});
             for (auto [name, width] : {std::pair{"window", 160.f}, std::pair{"fitted", 113.f}}) {
                 auto window = eng::Layout::create();
                 window->setName(name);
                 window->setContentSize({width, 120});
                 window->setClippingEnabled(true);
                 column->addChild(window);
             }
         },
         {"edge column/window"}},
    };
    for (const LayoutCase& c : cases) {
        auto root = eng::Layout::create();
        root->setContentSize(kScreen);
        c.build(*root);
        std::vector<std::string> got;
        for (const LayoutFault& f : checkLayout(*root, "testPanel", kScreen))
            got.push_back(f.kind + " " + f.path);
        EXPECT_EQ(got, c.faults) << c.what;
    }
}

TEST(LayoutCheck, EveryKnownExceptionSaysWhy) {
    for (const LayoutException& e : layoutExceptions()) {
        EXPECT_FALSE(e.reason.empty()) << e.panel << " " << e.kind;
        EXPECT_FALSE(e.pathPart.empty()) << e.panel << " " << e.kind << ": an exception names its nodes";
    }
}

}  // namespace
}  // namespace zq
