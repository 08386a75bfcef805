// The level-up popups that share the banner skeleton: each title starts small and comes in on the
// banner's first animation, drawn from the generated rig as a player sees it.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

struct LevelUpBanner : test::ScreenGame {};

TEST_F(LevelUpBanner, EveryTitleComesInWithTheBannersFirstAnimation) {
    game().data.setType("user", "usr_level", Value(int64_t{5}));
    struct Case {
        const char* panel;
        const char* title;
        Value params;
    };
    const std::vector<Case> cases = {
        {"playerUp", "title", Value::newTable()},
        {"unionUp", "imgTitle", Value::record({{"level", Value(int64_t{3})}})},
        {"vipUp", "title", Value::newTable()},
        {"taskDispatchUp", "title", Value::record({{"level", Value(int64_t{2})}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        screen().open(c.panel, PanelParams(c.params));
        screen().wait(0.1);
        ASSERT_TRUE(game().pnlMgr.isShow(c.panel));
        const std::string path = fmt::format("{}/{}", c.panel, c.title);
        eng::Node* title = screen().find(path);
        ASSERT_NE(title, nullptr) << screen().whyNotFound(path);
        EXPECT_LT(title->getScale(), 0.5f) << "small until the banner strikes";
        screen().wait(1.0);
        EXPECT_FLOAT_EQ(title->getScale(), 1.0f) << "in full once the banner's first animation has struck";
        game().pnlMgr.close(c.panel, true, true);
        screen().wait(0.2);
    }
}

}  // namespace
}  // namespace zq
