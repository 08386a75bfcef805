// The start-up policies: design resolution and screen metrics, language choice, the app-version check,
// and the server clock.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "game/core/AppVersion.h"
#include "game/core/Display.h"
#include "game/core/Language.h"
#include "game/core/ServerClock.h"

namespace zq {
namespace {

TEST(DisplayPolicy, DesignResolutionFollowsTheScreenShape) {
    struct Case {
        const char* name;
        float frameW, frameH;
        double width, height, scale;
        eng::ResolutionPolicy policy;
    };
    const Case cases[] = {
        {"16:9 phone", 1080, 1920, 720, 1280, 1, eng::ResolutionPolicy::FixedWidth},
        {"tall phone", 1080, 2340, 720, 1560, 1.21875, eng::ResolutionPolicy::FixedWidth},
        {"4:3 tablet", 1536, 2048, 720, 960, 0.75, eng::ResolutionPolicy::FixedWidth},
        {"landscape", 1920, 1080, 2275.5555, 1280, 2275.5555 / 720, eng::ResolutionPolicy::FixedHeight},
    };
    for (const Case& c : cases) {
        eng::Director director;
        director.setFrameSize({c.frameW, c.frameH});
        std::vector<std::string> lines;
        Result<GDisplay> d = initResolution(director, 720, 1280,
                                            PrintSink{[&](std::string_view l) { lines.emplace_back(l); }});
        ASSERT_TRUE(d.ok()) << c.name;
        EXPECT_NEAR(d.value().width, c.width, 1e-3) << c.name;
        EXPECT_NEAR(d.value().height, c.height, 1e-3) << c.name;
        EXPECT_NEAR(d.value().scale, c.scale, 1e-5) << c.name;
        EXPECT_EQ(d.value().policy, c.policy) << c.name;
        EXPECT_DOUBLE_EQ(d.value().cx, d.value().width / 2) << c.name;
        EXPECT_DOUBLE_EQ(d.value().c_bottom, -d.value().height / 2) << c.name;
        EXPECT_FLOAT_EQ(d.value().top_bottom.x, static_cast<float>(d.value().width / 2)) << c.name;
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_NE(
            lines[1].find(c.policy == eng::ResolutionPolicy::FixedWidth ? "FIXED_WIDTH" : "FIXED_HEIGHT"),
            std::string::npos);
    }
    eng::Director director;
    Result<GDisplay> bad = initResolution(director, 0, 1280, PrintSink{[](std::string_view) {}});
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().message, "gdisplay - invalid design resolution size 0, 1280");
}

TEST(DisplayPolicy, UsableSizeAndMargins) {
    struct Case {
        const char* name;
        TargetPlatform platform;
        float frameW, frameH;
        double adaptHeightLoss;
        double offsetX, offsetY;
    };
    const Case cases[] = {
        {"notched iPhone 1125", TargetPlatform::IPhone, 1125, 2436, 90, 30 * 1125 / 720.0, 30 * 1125 / 720.0},
        {"notched iPhone 828", TargetPlatform::IPhone, 828, 1792, 90, 30 * 828 / 720.0, 30 * 828 / 720.0},
        {"notched iPhone 1242", TargetPlatform::IPhone, 1242, 2688, 90, 30 * 1242 / 720.0, 30 * 1242 / 720.0},
        {"same width on Android", TargetPlatform::Android, 1125, 2436, 0, 30 * 1125 / 720.0,
         30 * 1125 / 720.0},
        {"older iPhone", TargetPlatform::IPhone, 750, 1334, 0, 30 * 750 / 720.0, 30 * 750 / 720.0},
        {"small screen keeps 30", TargetPlatform::Android, 540, 960, 0, 30, 30},
    };
    for (const Case& c : cases) {
        eng::Director director;
        director.setFrameSize({c.frameW, c.frameH});
        ASSERT_TRUE(initResolution(director, 720, 1280, PrintSink{[](std::string_view) {}}).ok());
        Define define;
        setDefineDisplay(define, director, c.platform);
        EXPECT_NEAR(define.visibleSize.height - define.adaptSize.height, c.adaptHeightLoss, 1e-9) << c.name;
        EXPECT_EQ(define.adaptSize.width, define.visibleSize.width) << c.name;
        EXPECT_NEAR(define.offsetX, c.offsetX, 1e-3) << c.name;
        EXPECT_NEAR(define.offsetY, c.offsetY, 1e-3) << c.name;
    }
}

TEST(LanguageChoice, ChoiceFromStoredValuesAndTheDevice) {
    struct Case {
        const char* name;
        int64_t storedLang, storedChat;
        std::string device;  // the device's language text
        bool windows;
        int64_t ui, chat;
    };
    const Case cases[] = {
        {"French device, nothing stored", -1, -1, "fr", false, 0, 21},
        {"French device with a stored chat language", -1, 1, "fr", false, 0, 21},
        {"English device on Windows", -1, -1, "en", true, 1, 0},
        {"Traditional Chinese device", -1, -1, "zh_TW", false, 20, 1},
        {"Simplified Chinese device", -1, -1, "zh_CN", false, 1, 1},
        {"stored Traditional, English device", 20, -1, "en", false, 20, 0},
        {"stored Chinese, Japanese device", 1, -1, "ja", false, 1, 21},
        {"stored chat language kept", 0, 20, "fr", false, 0, 20},
        {"a stored language not shown falls back", 5, 0, "en", false, 0, 0},
    };
    for (const Case& c : cases) {
        const LanChoice got =
            chooseLanguages(c.storedLang, c.storedChat, deviceLanguageCode(c.device), c.device, c.windows);
        EXPECT_EQ(got.lanType, c.ui) << c.name;
        EXPECT_EQ(got.chatLanType, c.chat) << c.name;
    }
    EXPECT_EQ(getLanCode(20), "zh_TW");
    EXPECT_EQ(getLanCode(2), "en");
    EXPECT_EQ(getLanName(9), "日本语");
    EXPECT_EQ(getLanName(6), "English");
}

TEST(AppVersion, PatchesGoOnlyForANewerApp) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string installed;
        bool resets;
        std::string storedAfter;
    };
    const Case cases[] = {
        {"first start", std::nullopt, "1.39", true, "1.39"},
        {"first start without a bridge", std::nullopt, "0", true, "0"},
        {"newer app", "1.39", "1.4", true, "1.4"},
        {"older app", "1.4", "1.39", false, "1.4"},
        {"1.10 reads as 1.1", "1.9", "1.10", false, "1.9"},
        {"equal as numbers", "1.4", "1.40", false, "1.4"},
        {"not a number", "beta", "1.5", false, "beta"},
    };
    for (const Case& c : cases) {
        test::TestHost host("app-version");
        const std::string patch = host.files.writablePath() + "/patch";
        ASSERT_TRUE(eng::FileUtils::createDirectory(patch + "/conf"));
        ASSERT_TRUE(eng::FileUtils::writeFile(patch + "/conf/lang.json", "{}"));
        if (c.stored) host.store->setStringForKey("APKVerName", *c.stored);

        const bool reset =
            checkAppVersion(*host.store, c.installed, [&] { eng::FileUtils::removeDirectory(patch); });
        EXPECT_EQ(reset, c.resets) << c.name;
        EXPECT_EQ(eng::FileUtils::exists(patch), !c.resets) << c.name;
        EXPECT_EQ(host.store->getStringForKey("APKVerName"), c.storedAfter) << c.name;
    }
}

TEST(ServerClock, IsTheLocalClockPlusTheStoredOffset) {
    eng::ManualClock clock(test::kWallStart, test::kHighResStart);
    double offset = 0;
    ServerClock server(clock, [&] { return offset; });
    EXPECT_DOUBLE_EQ(server.getServerTime(), test::kWallStart)
        << "before any login, the local clock in epoch seconds";

    clock.setHighRes(test::kHighResStart + 0.25);  // the high-resolution clock moves, the wall clock stands
    EXPECT_DOUBLE_EQ(server.localSeconds(), test::kWallStart + 0.25);
    offset = server.offsetFor(test::kWallStart + 100.5);
    EXPECT_DOUBLE_EQ(offset, 100.25);
    clock.setHighRes(test::kHighResStart + 1.25);
    EXPECT_DOUBLE_EQ(server.getServerTime(), test::kWallStart + 101.5);

    EXPECT_EQ(to2Arr(6), (std::vector<int>{0, 1, 1}));
    EXPECT_TRUE(to2Arr(0).empty());
    EXPECT_EQ(to2Arr(1).size(), 1u);
}

}  // namespace
}  // namespace zq
