// The layout check on small trees measured headlessly (an ASCII character is half the font size wide, a
// line 1.25 font sizes high): each case builds one panel and names the faults it must report.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Skeleton.h"
#include "engine/assets/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/ui/LayoutCheck.h"

namespace zq {
namespace {

// Serves both as the size of each case's root and as the screen the check measures against, so
// positions in the cases are screen positions.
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

// A plain box without a picture. Content adaptation is switched off before the size is set so that
// the view keeps the size given, and the anchor at the lower left makes box.origin its corner,
// from which the children's positions count.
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

// Each case's tree, built on a screen-sized root, reports exactly its faults.
void expectFaults(const std::vector<LayoutCase>& cases) {
    for (const LayoutCase& c : cases) {
        // A fresh root per case, so no node carries over. It is left unnamed, and the expected
        // paths begin below it.
        auto root = eng::Layout::create();
        root->setContentSize(kScreen);
        c.build(*root);
        std::vector<std::string> got;
        // No popup layer is passed here, so these trees are checked as pages and cannot report
        // "sparse".
        for (const LayoutFault& f : checkLayout(*root, "testPanel", kScreen))
            got.push_back(f.kind + " " + f.path);
        // Compares whole lists, so an extra fault or another order fails just as a missing one
        // does.
        EXPECT_EQ(got, c.faults) << c.what;
    }
}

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
             // Centred at 100, the 250 px run from -25 to 225 in a tab 200 wide, 25 past either
             // side.
             auto tab = holder(root, "tab", {100, 100, 200, 60});
             label(*tab, "lbl", "friend applications today", {100, 30});  // 25 x 10 = 250
         },
         {"overhang tab/lbl"}},
        {"a caption whose own box is wider than its tile: the lines fit the box, not the tile",
         [](eng::Layout& root) {
             // What counts is where the drawn line ends, not the label's box, which is 5 px past
             // the tile on both sides in either label. "Mall" covers 30..70 and fits; "Limited
             // bag" covers -5..105 and does not.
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
             // The badge covers 186..206 and so sticks out 6 px at the right, more than the 5 px
             // of the caption above that is reported. The size of the overhang alone therefore
             // does not decide.
             auto button = holder(root, "btn", {100, 100, 200, 60});
             label(*button, "badge", "17", {196, 56});
         },
         {}},
        {"lines taller than the label's own box",
         [](eng::Layout& root) {
             // Ten characters fit in 100 px, so the text breaks into "one two", "three four" and
             // "five six": 75 px of lines in a box of 30.
             auto text = label(root, "lbl", "one two three four five six", {100, 600}, {0, 1});
             text->setTextAreaSize({100, 30});  // three lines of 25
         },
         {"cut lbl"}},
        {"a line as high as the glyphs in its box",
         [](eng::Layout& root) {
             // Without the leading the glyphs are 20 high and fit in 22, so a box lower than the
             // full line is no cut.
             auto text = label(root, "lbl", "1234", {100, 600});
             text->setTextAreaSize({120, 22});  // 25 high with its leading of 5
         },
         {}},
        {"a button title wider than the button",
         [](eng::Layout& root) {
             // A button's own title is reported under the button's path, unlike a label child,
             // which has a path of its own. The 130 px title passes the button by 15 on either
             // side.
             auto button = eng::Button::create();
             button->ignoreContentAdaptWithSize(false);
             button->setName("btn");
             button->setContentSize({100, 60});
             button->setPosition({360, 640});
             button->setTitleText("Remove friend");  // 13 x 10 = 130
             button->setTitleFontSize(20);
             root.addChild(button);
         },
         // Without a picture of its own it is a flat control as well.
         {"overhang btn", "flat btn"}},
        {"two labels drawn over each other",
         [](eng::Layout& root) {
             // The first text ends at 50 and the second starts at 40, so they share 10 px.
             label(root, "lblTag", "Lv.", {20, 345}, {0, 0.5f});  // 20..50
             label(root, "lblLevel", "12", {40, 345}, {0, 0.5f});
         },
         {"overlap lblTag & lblLevel"}},
        {"labels a pixel apart and a tab's two looks of one text",
         [](eng::Layout& root) {
             // The first pair has a gap of one pixel, from 50 to 51. The second pair coincides
             // fully but shows the same text, which is how a tab keeps its normal and its selected
             // look.
             label(root, "lblTag", "Lv.", {20, 345}, {0, 0.5f});
             label(root, "lblLevel", "12", {51, 345}, {0, 0.5f});
             label(root, "lblTab", "Members", {360, 900});
             label(root, "lblTabOn", "Members", {360, 900});
         },
         {}},
        {"a picture placed past the screen's edge",
         [](eng::Layout& root) {
             // The slot starts at 758, past the screen's 720. Its label is out there too, yet one
             // fault for the slot is expected and none for what it holds.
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
             // The row spans 500..600 in a list 400 high, so the clip hides it whole. The other
             // node stands at 900, past the screen, but is not visible.
             holder(*list, "rowOut", {0, 500, 720, 100});
             holder(root, "hidden", {900, 0, 40, 40})->setVisible(false);
         },
         {}},
        {"a list wider than the screen, whose rows the screen cuts though they are scrolled in",
         [](eng::Layout& root) {
             // The popup spans -10..730 and the list -5..725, so the screen cuts 5 px from the
             // rows at either side. The fault names the list that clips them, not the popup or the
             // row.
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
             // From 599 the 160 px window ends at 759, past 720, while the 113 px one ends at 712
             // with its column.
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
    expectFaults(cases);
}

// Pictures that are found: a texture cache holding one made in memory.
struct Pictures {
    // Declared before ui, whose initialiser builds the texture cache from it.
    eng::FileUtils files;
    std::shared_ptr<eng::UiContext> ui = [this] {
        auto c = std::make_shared<eng::UiContext>();
        c->textures = std::make_shared<eng::TextureCache>(files);
        // The one picture name the cases use. A control that names it counts as drawn with a
        // picture; no image file is needed.
        c->textures->addTexture("btn.png", {200, 72});
        return c;
    }();
};

// Builds a control or a plain row in one of two looks: without a picture name it is filled with a
// solid colour, which is what "flat" reports on controls, and with one it shows that picture.
std::shared_ptr<eng::Layout> box(eng::Node& parent, const std::string& name, eng::Rect at, bool tapped,
                                 const eng::UiContextPtr& ui, const std::string& picture = {}) {
    auto l = eng::Layout::create(ui);
    l->setName(name);
    l->setPosition(at.origin);
    l->setContentSize(at.size);
    if (picture.empty()) {
        l->setBackGroundColorType(eng::BackGroundColorType::Solid);
        l->setBackGroundColor({60, 110, 190});
    } else {
        l->setBackGroundImage(picture);
    }
    if (tapped) {
        // A tappable box gets both the touch flag and a listener; the listener does nothing, since
        // the cases just need the box to have one.
        l->setTouchEnabled(true);
        l->addTouchEventListener([](eng::Widget&, eng::TouchEventType) {});
    }
    parent.addChild(l);
    return l;
}

// A skeleton of one quad of `size` round its origin, glowing (additive) or not.
std::shared_ptr<eng::SkeletonNode> glow(eng::Node& parent, const std::string& name, eng::Vec2 at,
                                        eng::Size size, bool additive) {
    // The data holds one bone, one slot and one attachment, so the indexes set below are 0. It is
    // filled in before the node is created from it.
    auto data = std::make_shared<eng::SkeletonData>();
    data->key = name;
    data->size = size;
    data->sizeGiven = true;
    data->skins = {"default"};
    eng::SkeletonBoneData root;
    root.name = "root";
    data->bones.push_back(root);
    eng::SkeletonSlotData slot;
    slot.name = "glow";
    slot.attachment = 0;
    // The one property that separates a glow, which can spoil a text under it, from an ordinary
    // blended picture.
    slot.additive = additive;
    eng::SkeletonAttachmentName shown;
    shown.name = "glow";
    shown.fallback = 0;
    slot.names.push_back(shown);
    data->slots.push_back(slot);
    eng::SkeletonRegionAttachment quad;
    quad.name = "glow";
    quad.width = size.width;
    quad.height = size.height;
    data->attachments.push_back(quad);
    auto node = eng::SkeletonNode::create(data);
    node->setName(name);
    node->setPosition(at);
    parent.addChild(node);
    return node;
}

TEST(LayoutCheck, ReportsControlsThatAreNoPictureOfTheGamesLook) {
    Pictures pictures;
    // The cases share this context, and pictures stays in scope until they have run, because the
    // texture cache was built from its files.
    const eng::UiContextPtr ui = pictures.ui;
    const std::vector<LayoutCase> cases = {
        {"a button drawn as a box of colour beside one drawn as a picture",
         [ui](eng::Layout& root) {
             // Neither box takes taps, so btnOk is judged a control on other grounds than a touch
             // listener. The two differ in their look, and the picture is what spares btnGo.
             label(*box(root, "btnOk", {100, 100, 200, 72}, false, ui), "lblOk", "OK", {100, 36});
             label(*box(root, "btnGo", {400, 100, 200, 72}, false, ui, "btn.png"), "lblGo", "Go", {100, 36});
         },
         {"flat btnOk"}},
        {"a small box that takes taps is a control; a shade that closes on a tap and an untapped row are not",
         [ui](eng::Layout& root) {
             label(*box(root, "language", {60, 900, 280, 110}, true, ui), "lbl", "Language", {140, 55});
             // It takes taps like the language box but covers the whole screen, so it is a shade
             // and not a control. The two boxes after it are just as flat but untapped.
             box(root, "shadow", {0, 0, 720, 1280}, true, ui);
             box(root, "row", {10, 600, 700, 100}, false, ui);
             box(root, "tableView", {10, 300, 300, 100}, false, ui);
         },
         {"flat language"}},
        {"a check box with no picture",
         [](eng::Layout& root) {
             auto ck = eng::CheckBox::create();
             ck->setName("ckAuto");
             ck->ignoreContentAdaptWithSize(false);
             ck->setContentSize({48, 48});
             ck->setPosition({360, 640});
             root.addChild(ck);
         },
         {"flat ckAuto"}},
        {"closes, arrows and a help mark typed as texts; a plus on a control; a dash for no value",
         [ui](eng::Layout& root) {
             // The box has a picture, so it is not flat; the fault lies with its label, which
             // types an X where a picture belongs. The arrows and the question mark below are
             // reported without any control round them.
             label(*box(root, "btnClose", {600, 1180, 64, 64}, true, ui, "btn.png"), "lblClose", "X",
                   {32, 32});
             label(root, "lblArrow", ">>", {360, 700});
             label(root, "lblNext", "\u2192", {360, 600});
             label(root, "lblHelp", "?", {60, 1200});
             label(*box(root, "btnBuy", {300, 300, 56, 56}, true, ui, "btn.png"), "lblBuy", "+", {28, 28});
             // Stands for an empty value on the page itself, so this single character is not
             // reported.
             label(root, "lblRank", "-", {360, 400});
         },
         {"glyph btnClose/lblClose", "glyph lblArrow", "glyph lblNext", "glyph lblHelp",
          "glyph btnBuy/lblBuy"}},
        {"titles as close as 4 px to their control's edge, across or up and down",
         [ui](eng::Layout& root) {
             // Makes real buttons with titles of their own, to set beside the boxes with label
             // children further down. The picture keeps "flat" out of the results.
             auto add = [&](const std::string& name, eng::Rect at, const std::string& title) {
                 auto b = eng::Button::create("btn.png", {}, {}, eng::TextureResType::Local, ui);
                 b->ignoreContentAdaptWithSize(false);
                 b->setName(name);
                 b->setAnchorPoint({0, 0});
                 b->setPosition(at.origin);
                 b->setContentSize(at.size);
                 b->setTitleText(title);
                 b->setTitleFontSize(20);
                 root.addChild(b);
             };
             add("btnRoomy", {100, 100, 100, 60}, "Remove fr");  // 90 wide: 5 px each side
             add("btnFull", {300, 100, 100, 60}, "Remove fri");  // 100 wide: none
             // The height is taken from the 20 px glyphs: 26 - 20 leaves 3 above and below, which
             // is tight although the title has 40 px free at either side. With the 25 px line it
             // would be half a pixel.
             add("btnLow", {500, 100, 100, 26}, "Go");           // 20 high in 26: 3 px
             label(*box(root, "btnAll", {100, 300, 150, 64}, true, ui, "btn.png"), "lbl", "Take and send!",
                   {75, 32});  // 140 wide: 5 px
             label(*box(root, "tabAll", {300, 300, 150, 64}, true, ui, "btn.png"), "lbl", "Take and send all",
                   {75, 32});  // 170 wide: past the edge, an overhang and not tight
             label(*box(root, "btnSend", {500, 300, 150, 64}, true, ui, "btn.png"), "lbl", "Take and send a",
                   {75, 32});  // 150 wide: none
         },
         {"tight btnFull", "tight btnLow", "overhang tabAll/lbl", "tight btnSend/lbl"}},
        {"a glow over a text, one beside it, a turned streak that misses one and one that is not additive",
         [](eng::Layout& root) {
             // The title covers 325..395 by 627.5..652.5, and the glow centred at 660 covers
             // 310..410 by 610..710, so it lies over the text. The next glow starts at 430, above
             // the name's top at 412.5.
             label(root, "lblTitle", "Victory", {360, 640});  // 70 x 25
             glow(root, "over", {360, 660}, {100, 100}, true);
             label(root, "lblName", "Family", {360, 400});
             glow(root, "beside", {360, 480}, {100, 100}, true);  // its glowing middle ends 40 above the name
             label(root, "lblPrice", "300", {100, 200});
             // Centred exactly on its text, so the blending is the one reason it is not reported.
             glow(root, "blended", {100, 200}, {100, 100}, false);
             label(root, "lblCorner", "corner", {600, 200});  // 60 x 25: 570..630, 187..213
             // A streak turned down to the right: its upright box reaches over the label's corner, the
             // streak itself passes it by.
             auto turned = glow(root, "turned", {660, 250}, {120, 24}, true);
             // The upright box round the turned streak starts at about 609, 199 and so takes in
             // the label's corner at 630, 213. That corner is about 47 px from the streak's long
             // axis, far more than its half width of 12. Turned the other way, the streak would
             // run over the label.
             turned->setRotation(45);
         },
         {"effect over & lblTitle"}},
    };
    expectFaults(cases);
}

TEST(LayoutCheck, ReportsPopupsSizedForMoreThanTheyHold) {
    Pictures pictures;
    const eng::UiContextPtr ui = pictures.ui;
    struct PopupCase {
        const char* what;
        // Receives the layer that is later passed to the check as the popup's, not the root.
        std::function<void(eng::Node& layerBg)> build;
        std::vector<std::string> faults;
    };
    // A 600 x 600 frame over a shade; its title band and foot are the same in every case.
    auto frame = [ui](eng::Node& layerBg) {
        box(layerBg, "shadow", {0, 0, 720, 1280}, true, ui);
        // Inside the frame the button takes 20..92 and the title about 557..583, which leaves
        // roughly 92..557 for a case's own content.
        auto f = box(layerBg, "pnlBox", {60, 340, 600, 600}, false, ui, "btn.png");
        label(*f, "lblTitle", "Rewards", {300, 570});
        box(*f, "btnOk", {200, 20, 200, 72}, false, ui, "btn.png");
        return f;
    };
    // The first row fills 110..530. The short one starts at 400 and leaves about 308 of the 600 px
    // empty above the button; the grid ends at 150 and leaves 450 px empty at its right. Emptiness
    // thus counts across as well as up and down.
    const std::vector<PopupCase> cases = {
        {"a row between title and foot fills the frame",
         [&](eng::Node& layerBg) { box(*frame(layerBg), "row", {20, 110, 560, 420}, false, ui, "btn.png"); },
         {}},
        {"a short row leaves half the frame empty",
         [&](eng::Node& layerBg) { box(*frame(layerBg), "row", {20, 400, 560, 130}, false, ui, "btn.png"); },
         {"sparse layerBg/pnlBox"}},
        {"a tall grid pushed to the left third",
         [&](eng::Node& layerBg) { box(*frame(layerBg), "grid", {20, 110, 130, 420}, false, ui, "btn.png"); },
         {"sparse layerBg/pnlBox"}},
        {"an empty list whose empty state's picture and text take its place",
         [&](eng::Node& layerBg) {
             // The picture covers 180..500 and the 41 characters below it are 410 px wide at about
             // 137..163, so together they fill the space a list would take.
             auto f = frame(layerBg);
             box(*f, "imgEmpty", {140, 180, 320, 320}, false, ui, "btn.png");
             label(*f, "lblEmpty", "No rewards yet: clear a stage to win some", {300, 150});
         },
         {}},
    };
    for (const PopupCase& c : cases) {
        auto root = eng::Layout::create();
        root->setContentSize(kScreen);
        auto layerBg = eng::Layout::create();
        layerBg->setName("layerBg");
        layerBg->setContentSize(kScreen);
        root->addChild(layerBg);
        c.build(*layerBg);
        std::vector<std::string> got;
        // Passing layerBg is what has the tree checked as a popup. Other kinds of fault are
        // filtered out, as these cases are about empty space alone.
        for (const LayoutFault& f : checkLayout(*root, "testPanel", kScreen, layerBg.get()))
            if (f.kind == "sparse") got.push_back(f.kind + " " + f.path);
        EXPECT_EQ(got, c.faults) << c.what;
        // A page is no popup: its bands are its own.
        for (const LayoutFault& f : checkLayout(*root, "testPanel", kScreen))
            EXPECT_NE(f.kind, "sparse") << c.what;
    }
}

TEST(LayoutCheck, EveryKnownExceptionSaysWhy) {
    for (const LayoutException& e : layoutExceptions()) {
        // EXPECT and not ASSERT, so one run lists each entry that lacks a reason or a path, named
        // by its panel and kind.
        EXPECT_FALSE(e.reason.empty()) << e.panel << " " << e.kind;
        EXPECT_FALSE(e.pathPart.empty()) << e.panel << " " << e.kind << ": an exception names its nodes";
    }
}

}  // namespace
}  // namespace zq
