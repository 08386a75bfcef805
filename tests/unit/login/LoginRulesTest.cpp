// The login screen's pure rules: the sheet percents, the store-version check, the size texts and the
// login bar's creep.

#include <gtest/gtest.h>

#include "game/login/LoginRules.h"
#include "game/login/PlatformFacade.h"
#include "game/login/hotUpdate.h"

namespace zq {
namespace {

// Pins pure functions to fixed inputs and results, without a screen, a clock or files. The sheet
// percents run from just above 50 to 90 and are rounded down: sheet 1 of 22 gives 50 + 40/22 = 51,
// sheet 22 gives 90.
TEST(LoginRules, SheetPercentsOfAllTwentyTwoSheets) {
    const std::vector<int> want = {51, 53, 55, 57, 59, 60, 62, 64, 66, 68, 70,
                                   71, 73, 75, 77, 79, 80, 82, 84, 86, 88, 90};
    std::vector<int> got;
    for (int i = 1; i <= 22; ++i) got.push_back(sheetPercent(i, 22));
    EXPECT_EQ(got, want);
    EXPECT_EQ(sheetPercent(1, 1), 90);
}

TEST(LoginRules, StoreVersionCheck) {
    struct Case {
        const char* engine;
        const char* app;
        bool store;
    };
    // The third part of the engine version is compared with the app version's decimals: 41 is
    // above the 40 of 1.40, and 1.4 reads as 1.40 too. An app version of 0 or an engine version
    // that does not parse never sends the player to the store.
    const Case cases[] = {{"1.0.41", "1.40", true}, {"1.0.40", "1.40", false}, {"1.0.41", "1.4", true},
                          {"1.0.99", "0", false},   {"1.0", "1.40", false},    {"1.0.x", "1.40", false}};
    for (const Case& c : cases)
        EXPECT_EQ(storeUpdateNeeded(c.engine, c.app), c.store) << c.engine << " vs " << c.app;
}

TEST(LoginRules, SizeTexts) {
    // Exactly one megabyte still shows in KB; the unit changes one byte later.
    EXPECT_EQ(formatSize(1048576), "1024.00KB");
    EXPECT_EQ(formatSize(1048577), "1.00MB");
    EXPECT_EQ(formatSize(512 * 1024), "512.00KB");
    EXPECT_EQ(formatSize(0), "0.00KB");
}

TEST(LoginRules, TheBarCreepsToItsTargetAndNeverDown) {
    int shown = 0;
    for (int step = 0; step < 30; ++step) shown = loginBarStep(shown, 60);
    EXPECT_EQ(shown, 60);
    EXPECT_EQ(loginBarStep(60, 60), 60);
    EXPECT_EQ(loginBarStep(80, 60), 80) << "a lower target leaves the bar";
    // The last step stops at the target and does not overshoot it.
    EXPECT_EQ(loginBarStep(99, 100), 100);
}

TEST(LoginRules, AppVersionsReadAsDecimals) {
    EXPECT_EQ(appVersionNumber("1.4"), appVersionNumber("1.40"));
    // Compared part by part, 39 would be above 4; as decimals 1.39 lies below 1.40.
    EXPECT_LT(*appVersionNumber("1.39"), *appVersionNumber("1.4"));
    EXPECT_FALSE(appVersionNumber("1.4b"));
    EXPECT_FALSE(appVersionNumber(""));
}

}  // namespace
}  // namespace zq
