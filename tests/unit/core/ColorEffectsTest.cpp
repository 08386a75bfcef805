/*
 * Checks how ColorUtils greys, outlines and restores nodes, and how it maps grades to colours.
 * Nodes are built with a chosen kind string, since the kind decides whether greying uses a flag, a
 * shader program or a text colour. ColorUtils works through a NodeColorAccess, which the tests
 * then ask for a node's program or remembered colour. Restoring relies on what an earlier greying
 * stored there, so both calls must go through the same access object.
 */
#include "game/core/ColorEffects.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// A bare node that reports whatever kind it is given, so one class can stand for sprites, labels
// and buttons without loading any assets.
class KindNode final : public eng::Node {
public:
    explicit KindNode(std::string kind) : kind_(std::move(kind)) {}
    std::string_view kind() const override { return kind_; }

private:
    std::string kind_;
};

// Returns a named node and, if a parent is given, attaches it there. The name matters in the
// ignore-list test, where nodes are matched by it.
std::shared_ptr<KindNode> make(const char* kind, const char* name, eng::Node* parent = nullptr) {
    auto n = std::make_shared<KindNode>(kind);
    n->setName(name);
    if (parent) parent->addChild(n, 0, std::string(name));
    return n;
}

constexpr eng::Color3B kRed{200, 10, 10};

TEST(ColorEffects, EachKindGreysAndRestoresItsOwnWay) {
    struct Case {
        const char* kind;
        bool greyFlag;            // the node is drawn grey after greying
        const char* greyProgram;  // program after greying, "" for none
        const char* backProgram;  // after restoring
        bool textColour;          // greyed by text colour
    };
    // Three groups show up here. Widgets such as Button take only the grey flag, Sprite and
    // TextAtlas take the flag and a program, and Text and Label change only their colour.
    // Restoring a program sets "textured_default" and not the empty name the node started with.
    const Case cases[] = {
        {"Scale9Widget", true, "", "", false},
        {"Scale9Sprite", true, "", "", false},
        {"TextAtlas", true, "ui_gray_scale", "textured_default", false},
        {"Button", true, "", "", false},
        {"Text", false, "", "", true},
        {"Label", false, "", "", true},
        {"Sprite", true, "ui_gray_scale", "textured_default", false},
        {"Node", true, "ui_gray_scale", "textured_default", false},
    };
    for (const Case& c : cases) {
        // A fresh access for each case keeps colours and programs from one kind out of the next.
        // It is declared before ColorUtils, which is built on it, and so is destroyed after it.
        NodeColorAccess access;
        ColorUtils colors(access);
        auto node = make(c.kind, "n");
        node->setColor(kRed);
        colors.turnGray(*node, true);
        EXPECT_EQ(node->isGrey(), c.greyFlag) << c.kind;
        EXPECT_EQ(access.programOf(*node), c.greyProgram) << c.kind;
        EXPECT_EQ(node->getColor(), c.textColour ? ColorUtils::kGrayText : kRed) << c.kind;
        colors.turnGray(*node, false);
        EXPECT_FALSE(node->isGrey()) << c.kind;
        EXPECT_EQ(access.programOf(*node), c.backProgram) << c.kind;
        EXPECT_EQ(node->getColor(), kRed) << c.kind << ": the remembered colour comes back";
    }
}

TEST(ColorEffects, IgnoreListKeepsWholeSubtrees) {
    NodeColorAccess access;
    ColorUtils colors(access);
    auto cell = make("Node", "cell");
    auto stamp = make("Sprite", "soldOut", cell.get());
    auto stampChild = make("Label", "stampText", stamp.get());
    auto icon = make("Sprite", "icon", cell.get());
    auto iconChild = make("Sprite", "iconFrame", icon.get());
    // "nobody" matches no node in the tree; a name without a match must not disturb the rest.
    // std::less<> lets the set be searched with a string_view without building a string.
    const std::set<std::string, std::less<>> ignore = {"soldOut", "nobody"};

    colors.turnGray(*cell, true, &ignore);
    EXPECT_FALSE(stamp->isGrey());
    EXPECT_EQ(stampChild->getColor(), eng::Color3B::white()) << "a descendant of an ignored node keeps its colour";
    EXPECT_TRUE(icon->isGrey());
    EXPECT_TRUE(iconChild->isGrey()) << "the siblings' descendants are greyed";
    EXPECT_TRUE(cell->isGrey());

    // The tree is still grey from the call above. Ignoring the root stops the restore before it
    // reaches any child, so the icon stays grey.
    const std::set<std::string, std::less<>> root = {"cell"};
    colors.turnGray(*cell, false, &root);
    EXPECT_TRUE(icon->isGrey()) << "an ignored root changes nothing";
}

TEST(ColorEffects, LabelRemembersTheFirstColourOnly) {
    struct Case {
        const char* name;
        eng::Color3B start;
        int greyings;
        eng::Color3B restored;
    };
    // Two greyings must still give back red: the first remembers {200, 10, 10}, and the second
    // finds the label already in kGrayText and must not store that over it. A label that starts in
    // kGrayText has nothing remembered, so restoring leaves it as it is.
    const Case cases[] = {
        {"grey twice, restore once", kRed, 2, kRed},
        {"a label already in the grey colour", ColorUtils::kGrayText, 1, ColorUtils::kGrayText},
    };
    for (const Case& c : cases) {
        NodeColorAccess access;
        ColorUtils colors(access);
        auto label = make("Label", "l");
        label->setColor(c.start);
        for (int i = 0; i < c.greyings; ++i) colors.labelGray2(label.get(), true);
        colors.labelGray2(label.get(), false);
        EXPECT_EQ(label->getColor(), c.restored) << c.name;
    }
    NodeColorAccess access;
    ColorUtils colors(access);
    auto grey = make("Label", "g");
    grey->setColor(ColorUtils::kGrayText);
    colors.labelGray2(grey.get(), true);
    EXPECT_FALSE(access.rememberedColor(*grey)) << "the grey itself is never remembered";
    auto never = make("Label", "n");
    never->setColor(kRed);
    // Restoring without an earlier greying finds no remembered colour and must not fall back to
    // some default.
    colors.labelGray2(never.get(), false);
    EXPECT_EQ(never->getColor(), kRed) << "restoring a never-greyed label leaves it alone";
    colors.labelGray2(nullptr, true);  // no node: nothing happens
}

TEST(ColorEffects, ProgramsOutlinesAndGrades) {
    NodeColorAccess access;
    ColorUtils colors(access);
    auto root = make("Node", "root");
    auto sprite = make("Sprite", "s", root.get());
    auto label = make("Label", "l", root.get());
    // The outline call walks down from the root but changes only nodes of kind Sprite; the root is
    // a Node and gets no program either.
    colors.turnOutline(*root, true);
    EXPECT_EQ(access.programOf(*sprite), "Sprite_Outline");
    EXPECT_EQ(access.programOf(*label), "") << "outlines touch sprites only";
    EXPECT_EQ(access.programOf(*root), "");
    colors.turnOutline(*root, false);
    EXPECT_EQ(access.programOf(*sprite), "textured_default");

    // Unlike labelGray2, which swaps the text colour, labelGray works by giving the label a
    // program.
    colors.labelGray(label.get(), true);
    EXPECT_EQ(access.programOf(*label), "Label_OutLine_Gray");
    colors.commonGray(sprite.get(), true);
    EXPECT_EQ(access.programOf(*sprite), "Common_Gray");

    // This access knows one program only, so the grey program cannot be found. The node must then
    // stay fully unchanged, its grey flag included, and not end up half greyed.
    NodeColorAccess bare(std::set<std::string, std::less<>>{"textured_default"});
    ColorUtils plain(bare);
    auto s = make("Sprite", "s");
    plain.commonGray(s.get(), true);
    EXPECT_EQ(bare.programOf(*s), "") << "a program missing from the cache gives no program";
    EXPECT_FALSE(s->isGrey());

    struct Grade {
        int grade;
        eng::Color3B color;
    };
    // Grades 0 and 7 lie just outside the known grades and give black, not an error.
    const Grade grades[] = {{1, {175, 165, 162}}, {4, {255, 215, 52}}, {6, {255, 108, 60}}, {0, {0, 0, 0}}, {7, {0, 0, 0}}};
    for (const Grade& g : grades) EXPECT_EQ(ColorUtils::getColorGrade(g.grade), g.color) << g.grade;
}

}  // namespace
}  // namespace zq
