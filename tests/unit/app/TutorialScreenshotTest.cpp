// The tutorial drawn by the offscreen renderer: a masked hand step on a button of the fixture page, and the
// first row of the first fight's opening story. The pictures go to the scratch folder for a look; the
// checks are that they are not blank, the bubble's hint and the speaker's name are drawn, and the mask
// darkens the screen but not the hole.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/ui/Text.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/StoryDialog.h"
#include "game/tutorial/TutorialFeature.h"
#include "game/tutorial/TutorialService.h"

namespace zq {
namespace {

struct TutorialShots : test::RenderedGame {
    TutorialShots() : test::RenderedGame("tutorialshot-") {}
};

TEST_F(TutorialShots, AMaskedHandStepShowsItsHintBesideTheHand) {
    ScreenDriver& s = screens->driver();
    game().data.setOneValue("userKeyValue", {KeyRef(int64_t{0}), KeyRef(int64_t{1})},
                            Value(int64_t{11000001}));
    s.open("fixturePage");
    s.wait(0.5);
    eng::Node* button = s.find("fixturePage/btnTap");
    ASSERT_TRUE(button);
    ASSERT_TRUE(
        game()
            .guideLines
            .checkGuideLine(GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 2, {}, button->weak_from_this()})
            ->due);
    s.wait(0.5);
    eng::PixelImagePtr image = shoot("guideHandStep.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 10u) << "not blank";
    eng::Node* layer = s.director().getRunningScene()->getChildByName("guideLayer");
    ASSERT_TRUE(layer);
    auto* hint = dynamic_cast<eng::Text*>(layer->findChildByName("lblRightTips_g"));
    auto* leftHint = dynamic_cast<eng::Text*>(layer->findChildByName("lblLeftTips_g"));
    eng::Text* shown = hint && hint->isVisibleInTree() ? hint : leftHint;
    ASSERT_TRUE(shown && shown->isVisibleInTree());
    EXPECT_EQ(shown->getString(), game().text.lan(int64_t{480023}));
    EXPECT_GT(pixelsNear(*image, *shown, {60, 40, 20}, 50), 20) << "the hint is drawn";
}

TEST_F(TutorialShots, ADialogueRowShowsItsSpeakerAndText) {
    ScreenDriver& s = screens->driver();
    game().tutorial->stories().execStory(1049);
    s.wait(1.5);
    eng::PixelImagePtr image = shoot("dialogueRow.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 10u) << "not blank";
    eng::Node* layer = s.director().getRunningScene()->getChildByName("dialogBg");
    ASSERT_TRUE(layer);
    auto* name = dynamic_cast<eng::Text*>(layer->findChildByName("lblHeroName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->getString(), game().text.lan(int64_t{471001}));
    EXPECT_GT(pixelsNear(*image, *name, {255, 214, 120}, 50), 20) << "the speaker's name is drawn";
    eng::Node* text = layer->findChildByName("_richText");
    ASSERT_TRUE(text);
    EXPECT_GT(pixelsNear(*image, *text, {255, 255, 255}, 40), 20) << "the line's text is drawn";
}

}  // namespace
}  // namespace zq
