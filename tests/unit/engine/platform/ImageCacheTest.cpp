/*
 * Decodes PNG files found through search paths, keeps the results by name, and answers alpha
 * queries at single pixels. The asynchronous loader sits on the same cache: load only queues a
 * request, and poll delivers results in order, limited in how many uncached names it handles per
 * call.
 */
#include "engine/core/BuildPaths.h"
#include "engine/platform/ImageCache.h"

#include "TestTmp.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

const std::string kImages = std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/platform/images";

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override { files.setSearchPaths({kImages}); }
    FileUtils files;
    // Built on the file lookup, so it must be declared after it.
    ImageCache cache{files};
};

// The fixture is 4 x 2: the top row's alpha rises 0, 85, 170, 255 from the left; the bottom row is opaque.
TEST_F(ImageCacheTest, ReadsAlphaAtPointsFromTheTop) {
    struct Case {
        int x, y;
        std::optional<uint8_t> alpha;
    };
    // Valid points end at x = 3 and y = 1; one step outside gives no value, which differs from an
    // alpha of 0.
    const Case cases[] = {{0, 0, 0},   {1, 0, 85},          {2, 0, 170},         {3, 0, 255},        {0, 1, 255},
                          {3, 1, 255}, {4, 0, std::nullopt}, {0, 2, std::nullopt}, {-1, 0, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(cache.alphaAt("alpha-4x2.png", c.x, c.y), c.alpha) << c.x << "," << c.y;
    auto img = cache.image("alpha-4x2.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 4);
    EXPECT_EQ(img->height, 2);
    // Four bytes per pixel put pixel 2 of the top row at index 8.
    EXPECT_EQ(img->rgba[4 * 2], 120) << "red of pixel (2, 0)";
}

TEST_F(ImageCacheTest, CachesPerNameIncludingFailures) {
    auto first = cache.image("alpha-4x2.png");
    EXPECT_EQ(cache.image("alpha-4x2.png"), first) << "the same decoded image is handed out again";
    EXPECT_FALSE(cache.image("missing.png"));
    // The failure has an entry of its own.
    EXPECT_TRUE(cache.contains("missing.png"));
    EXPECT_FALSE(cache.alphaAt("missing.png", 0, 0));
    cache.remove("alpha-4x2.png");
    EXPECT_FALSE(cache.contains("alpha-4x2.png"));
    // first still holds the old image, so its address cannot be reused and a different pointer
    // proves a new decode.
    EXPECT_NE(cache.image("alpha-4x2.png"), first);
}

TEST(DecodePng, RefusesDamagedOrForeignBytes) {
    auto good = FileUtils::readFile(kImages + "/alpha-4x2.png");
    ASSERT_TRUE(good);
    ASSERT_TRUE(decodePng(*good));
    std::string oversized = *good;
    // The 8-byte signature, chunk length and chunk type come before it: 8 + 4 + 4 = 16.
    oversized[16] = 0x7f;  // width's high byte: far above the side bound
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {{"empty", ""},
                          {"not a png", "GIF89a......"},
                          {"truncated", good->substr(0, good->size() / 2)},
                          {"oversized header", oversized}};
    for (const auto& c : cases) EXPECT_FALSE(decodePng(c.bytes)) << c.name;
}

TEST_F(ImageCacheTest, AsyncLoadsCompleteOnPollInOrderWithinABudget) {
    // At most one uncached image per poll.
    AsyncImageLoader loader(cache, 1);
    std::vector<std::string> done;
    auto record = [&](const std::string& name, std::shared_ptr<const Image> img) {
        done.push_back(name + (img ? ":ok" : ":none"));
    };
    loader.load("alpha-4x2.png", record);
    uint64_t cancelled = loader.load("alpha-4x2.png", record);
    loader.load("missing.png", record);
    loader.cancel(cancelled);
    EXPECT_TRUE(done.empty()) << "nothing completes inside load()";
    loader.poll();
    // The first load spends the budget, so missing.png waits for the next poll.
    EXPECT_EQ(done, std::vector<std::string>{"alpha-4x2.png:ok"});
    loader.poll();
    EXPECT_EQ(done, (std::vector<std::string>{"alpha-4x2.png:ok", "missing.png:none"}));
    EXPECT_EQ(loader.pendingCount(), 0u);

    // Cached images do not use the budget.
    for (int i = 0; i < 3; ++i) loader.load("alpha-4x2.png", record);
    loader.poll();
    // Two earlier results plus all three cached ones from a single poll.
    EXPECT_EQ(done.size(), 5u);
}

}  // namespace
}  // namespace eng
