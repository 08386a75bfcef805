// The union line's naming steps on their screens: a player without a name who reaches the union list meets
// step 5, which shows nothing, ends at once and opens the rename popup; there step 6 holds the popup (no
// close, the back key waits) while the overlay lets the name and the confirm through, and the confirm sends
// the rename.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/EditBox.h"
#include "game/tutorial/GuideLine.h"
#include "game/tutorial/GuideLines.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

struct UnionLineRename : test::ScreenGame {
    UnionLineRename() { tutorialOn = true; }
    GuideLines& lines() { return game().guideLines; }
    bool shown(std::string_view panel) {
        const auto names = screen().shown();
        return std::find(names.begin(), names.end(), panel) != names.end();
    }
};

TEST_F(UnionLineRename, TheNamingStepOpensTheRenamePopupWhichHoldsUntilANameIsConfirmed) {
    lines().story = {};
    game().data.setType("user", "user_name", Value(std::string()));
    game().data.setType("user", "diamond", Value(int64_t{600}));
    game().data.setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(GUIDE_LINE_TRIGGER_UINON)},
                            Value(int64_t{4}));
    screen().open("unionList");
    screen().wait(0.5);

    EXPECT_EQ(lines().getLastGuideLinePro(GUIDE_LINE_TRIGGER_UINON).first, 5) << "step 5 ended and is kept";
    ASSERT_TRUE(shown("playerNameChange")) << "step 5 hands on to the rename popup";
    ASSERT_EQ(lines().shownStep(), std::make_pair(GUIDE_LINE_TRIGGER_UINON, int64_t{6}));
    EXPECT_EQ(getCurGuideSpecialType(&lines()), kGuideSpecialNoDismiss);
    EXPECT_FALSE(screen().visible("playerNameChange/btnClose")) << "the popup cannot be dismissed";
    screen().back();
    screen().wait(0.3);
    EXPECT_TRUE(shown("playerNameChange")) << "the back key waits for the name";

    eng::Node* bg = screen().find("playerNameChange/inputBg");
    ASSERT_NE(bg, nullptr);
    eng::EditBox* box = nullptr;
    for (const auto& c : bg->getChildren())
        if (auto* e = dynamic_cast<eng::EditBox*>(c.get())) box = e;
    ASSERT_NE(box, nullptr);
    box->beginEditing();
    box->typeText("Lantern");
    box->pressReturn();
    screen().frame();
    ASSERT_TRUE(screen().tap("playerNameChange/btn02")) << "the overlay lets the confirm through";
    screen().wait(0.2);
    const auto sent = screen().requests();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& r) {
        return r.find("Rename") != std::string::npos;
    })) << "the rename goes out";
}

}  // namespace
}  // namespace zq
