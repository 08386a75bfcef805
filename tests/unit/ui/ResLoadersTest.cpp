// The loaders of layouts, timelines, skeletons and sprites, shader programs by name, kept textures, and the
// transparency hit test with its kept pictures. (The path rules and named images: PicRulesTest.)

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/BuildPaths.h"
#include "engine/ui/UiFactories.h"
#include "game/ui/CellPrototype.h"
#include "game/ui/ResLoaders.h"
#include "unit/ui/FixtureScreens.h"

namespace zq {
namespace {

using test::kScreenFixtures;

// Runs the resource loaders on small fixture files and checks both what they return and what they
// keep. The struct gathers the file lookup, the layout reader, the skeleton cache, the reference
// manager and a list of log lines; tests that read files build a new one, because kept pictures
// and cached data carry over from call to call. A failed load comes back as an empty result, an
// error text or "transparent", and the loaders that take a hook also log it, so tests count log
// lines to prove that a repeated failure stays quiet.
struct ResWorld {
    ResWorld() {
        files.setSearchPaths({kScreenFixtures, ZQ_RES_DIR});
        eng::registerUiWidgets(layouts.factories(), nullptr);
    }
    // The hook captures this, so it must not outlive the struct. Each line is copied into a
    // string, since a string_view does not keep its text alive.
    LogHook hook() {
        return LogHook{[this](LogHook::Level, std::string_view l) { logs.emplace_back(l); }};
    }
    // Declared ahead of the reader and the skeleton cache, which are built from it: members are
    // initialised in the order of declaration.
    eng::FileUtils files;
    eng::LayoutReader layouts{files};
    eng::SkeletonCache skeletons{files};
    refMgr refs;
    std::vector<std::string> logs;
};

TEST(ResLoaders, LayoutsByRuleNameOntoOurFiles) {
    struct Case {
        const char* rulePath;
        std::optional<std::string> name;
    };
    // The "ui/csb/" or "ui/json/" folder and the extension are dropped, but "animation/" stays in
    // the name. A path with an empty stem, or one outside these folders, gives no name.
    const Case cases[] = {{"ui/csb/adapt.csb", "adapt"},
                          {"ui/animation/fx/hit.csb", "animation/fx/hit"},
                          {"ui/json/old.ExportJson", "old"},
                          {"ui/csb/.csb", std::nullopt},
                          {"layouts/adapt.json", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(layoutNameOf(c.rulePath), c.name) << c.rulePath;

    ResWorld w;
    eng::LayoutLoad byName = createWidget(w.layouts, "adapt");
    // An ASSERT, because the lines below read through root, which a failed load need not fill.
    ASSERT_TRUE(byName) << byName.error;
    EXPECT_TRUE(byName.root->findChildByName("pnlAdaptCenter"));
    // Leaving out the type gives a tree of the same size as asking for type 1.
    EXPECT_EQ(byName.root->getContentSize(), createWidget(w.layouts, "adapt", 1).root->getContentSize())
        << "unsized: the caller sizes it";
    EXPECT_TRUE(createWidget(w.layouts, "adapt", 2)) << "type 2 reads the same JSON layouts";
    eng::LayoutLoad sized = createWidget(w.layouts, "adapt", 1, {720, 1559});
    EXPECT_EQ(sized.root->getContentSize(), (eng::Size{720, 1559})) << "placed for the screen when asked";
    EXPECT_EQ(sized.root->getAnchorPoint(), eng::Vec2{});
    // The size argument takes effect for type 1 only; type 2 accepts it and keeps the layout's own
    // size.
    EXPECT_NE(createWidget(w.layouts, "adapt", 2, {720, 1559}).root->getContentSize(), (eng::Size{720, 1559}))
        << "a type-2 tree as loaded";

    // Type 3 is not a known type: the load fails although the layout exists, and the error names
    // the number.
    eng::LayoutLoad three = createWidget(w.layouts, "adapt", 3);
    EXPECT_FALSE(three);
    EXPECT_NE(three.error.find("3"), std::string::npos) << three.error;
    eng::LayoutLoad missing = createWidget(w.layouts, "noSuchLayout");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("layouts/noSuchLayout.json"), std::string::npos) << missing.error;

    EXPECT_TRUE(createTimeline(w.layouts, "networkTips")) << "the waiting panel's animation";
    EXPECT_FALSE(createTimeline(w.layouts, "adapt")) << "a layout without a timeline";
    EXPECT_FALSE(createWidgetEx(w.layouts, "adapt")) << "effect animations live under layouts/animation";
}

// Names and kinds of the tree under n, depth first.
void walkNames(const eng::Node& n, std::vector<std::string>& out) {
    // A node goes in before its children, so two lists match only if kinds, names and visiting
    // order agree. Depth is not recorded.
    out.push_back(std::string(n.kind()) + ":" + n.getName());
    for (const auto& c : n.getChildren()) walkNames(*c, out);
}

TEST(ResLoaders, APrototypeCellCopiesTheTreeItsLayoutBuilds) {
    ResWorld w;
    CellPrototype card("card");
    // Two cells from one prototype, alive together, so that a shared tree would show in the checks
    // below.
    eng::LayoutLoad first = card.make(w.layouts), second = card.make(w.layouts);
    ASSERT_TRUE(first && second) << first.error << second.error;
    std::vector<std::string> built, copied;
    walkNames(*createWidget(w.layouts, "card").root, built);
    walkNames(*first.root, copied);
    EXPECT_EQ(copied, built) << "a copy holds what a build of the layout holds";
    EXPECT_NE(first.root, second.root) << "every cell gets its own copy";
    first.root->findChildByName("pnl01")->setVisible(false);
    EXPECT_TRUE(second.root->findChildByName("pnl01")->isVisible()) << "one cell's changes stay in that cell";
    // A third cell made after the change: it would come out hidden if the first cell were the
    // prototype's own tree.
    EXPECT_TRUE(card.make(w.layouts).root->findChildByName("pnl01")->isVisible())
        << "and out of the prototype";

    CellPrototype missing("noSuchLayout");
    // The second call checks that a failed prototype goes on reporting its error and does not hand
    // out an empty tree.
    for (int call = 1; call <= 2; ++call) {
        eng::LayoutLoad none = missing.make(w.layouts);
        EXPECT_FALSE(none) << call;
        EXPECT_NE(none.error.find("layouts/noSuchLayout.json"), std::string::npos)
            << call << ": " << none.error;
    }
}

TEST(ResLoaders, SkeletonsAndSprites) {
    ResWorld w;
    auto parent = eng::Node::create();
    // The size matters: the skeleton is placed at the parent's middle, and half of 200 x 100 is
    // the {100, 50} expected below.
    parent->setContentSize({200, 100});
    auto s = createSpine(w.skeletons, "ui/431103", "1", 2, parent.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getName(), "ui/431103");
    EXPECT_EQ(s->getParent(), parent.get());
    EXPECT_EQ(s->getPosition(), (eng::Vec2{100, 50}));
    EXPECT_EQ(s->getScaleX(), 2);
    EXPECT_EQ(*s->getCurrentAnimation(0), "1");
    int rounds = 0;
    s->setCompleteListener([&](eng::SkeletonNode&, int, const std::string&) { ++rounds; });
    // Two completions within 2.5 mean that one round takes at most 1.25; without looping the count
    // would stop at 1.
    s->update(2.5f);
    EXPECT_EQ(rounds, 2) << "it loops";
    EXPECT_FALSE(createSpine(w.skeletons, "ui/439999", {}, 1, nullptr, w.hook())) << "no fallback here";
    EXPECT_EQ(w.logs.size(), 1u);

    // The loader puts "image/" before the name and picks the source by name: a sheet frame for
    // this one, a loose file for prog_queue.png.
    auto frame = getSpriteUI("bar.png", nullptr);
    EXPECT_EQ(frame->getPicture().name, "image/bar.png");
    EXPECT_EQ(frame->getPicture().type, eng::TextureResType::Plist) << "a frame of the shared sheets";
    auto file = getSpriteUI("prog_queue.png", nullptr);
    EXPECT_EQ(file->getPicture().name, "image/prog_queue.png");
    EXPECT_EQ(file->getPicture().type, eng::TextureResType::Local) << "the one picture file of that folder";
}

TEST(ResLoaders, AnArmatureIsPlayedAndDrawnByTheSkeletalRuntime) {
    ResWorld w;
    // The armature's name serves twice, as the folder and as the file's stem.
    EXPECT_EQ(armaturePath("flag"), "ui/effects/flag/flag.ExportJson");
    auto flag = createAnimation(w.skeletons, "flag", w.hook());
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->getName(), "flag");
    // Unlike createSpine above, which was given an animation and started it, this loader leaves
    // the node in its setup pose.
    EXPECT_EQ(flag->getCurrentAnimation(0), nullptr) << "nothing started";
    EXPECT_TRUE(w.skeletons.has("ui/effects/flag/flag.ExportJson")) << "kept in the data store";
    const eng::SkeletonPose* pose = flag->getPose();
    ASSERT_NE(pose, nullptr);
    const eng::SkeletonRegionAttachment* cloth = pose->attachment(0, 0);
    ASSERT_NE(cloth, nullptr);
    ASSERT_NE(cloth->frame, nullptr);
    EXPECT_EQ(cloth->frame->textureName, "ui/effects/flag/flag.png") << "its atlas beside it";
    EXPECT_EQ(cloth->frame->rect, (eng::Rect{16, 0, 16, 32}));
    EXPECT_EQ(flag->getContentSize(), (eng::Size{16, 32})) << "its region's size, from its setup pose";
    ASSERT_TRUE(flag->setAnimation(0, "wave", true));
    flag->update(0.5f);
    EXPECT_NEAR(flag->getPose()->local(1).rotation, 10, 1e-4);

    // An armature that shows no pictures needs no atlas; its events fire as a skeleton's do.
    auto pulse = createAnimation(w.skeletons, "pulse", w.hook());
    ASSERT_TRUE(pulse);
    int hits = 0;
    pulse->setEventListener([&](eng::SkeletonNode&, const eng::SkeletonEvent&) { ++hits; });
    pulse->setAnimation(0, "beat", true);
    pulse->update(0.3f);
    EXPECT_EQ(hits, 1);
    // The cache shares the loaded data, not the node, so each caller can play its own animation.
    EXPECT_NE(createAnimation(w.skeletons, "pulse"), pulse) << "a new armature over the same data";
    EXPECT_TRUE(w.logs.empty());

    EXPECT_FALSE(createAnimation(w.skeletons, "none", w.hook()));
    // The whole line is compared, so a change to the wording of the loader or the cache shows up
    // here.
    EXPECT_EQ(w.logs, (std::vector<std::string>{"createAnimation: skeleton ui/effects/none/none.ExportJson: "
                                                "ui/effects/none/none.ExportJson not found"}));
}

TEST(ResLoaders, AProgramIsBuiltOncePerNameAndItsOneStateIsShared) {
    eng::ShaderCache shaders;
    auto a = eng::Node::create();
    auto b = eng::Node::create();
    eng::ProgramStatePtr first = getGLState(shaders, "blur", a.get());
    ASSERT_TRUE(first);
    const eng::ShaderProgramPtr program = shaders.getProgram("blur");
    EXPECT_NE(program->fragmentSource.find("blurRadius"), std::string::npos);
    eng::ProgramStatePtr second = getGLState(shaders, "blur", b.get());
    // Since the state is shared, nodes that need different uniform values cannot both use the one
    // this call returns.
    EXPECT_EQ(second, first) << "one state per program";
    EXPECT_EQ(shaders.getProgram("blur"), program) << "built once";
    EXPECT_EQ(shaders.programStateOf(*a), first);
    EXPECT_EQ(shaders.programStateOf(*b), first);
    first->setUniformFloat("blurRadius", 6);
    EXPECT_EQ(*shaders.programStateOf(*b)->uniformAs<float>("blurRadius"), 6) << "a uniform applies to both";
    // The node argument is optional: without it the state is returned and attached to nothing.
    for (const char* name : {"normal", "highLight", "water1"}) EXPECT_TRUE(getGLState(shaders, name)) << name;

    std::vector<std::string> logs;
    EXPECT_EQ(getGLState(shaders, "glow", a.get(),
                         LogHook{[&](LogHook::Level, std::string_view l) { logs.emplace_back(l); }}),
              nullptr);
    EXPECT_EQ(shaders.programStateOf(*a), first) << "no program of that name: the node keeps its own";
    EXPECT_EQ(logs.size(), 1u);
}

TEST(ResLoaders, TexturesFromFilesAreKeptThroughPurges) {
    ResWorld w;
    eng::TextureCache textures(w.files);
    eng::TexturePtr kept = getTexture(textures, w.refs, "images/alpha-39-40.png");
    ASSERT_TRUE(kept);
    using Wrap = eng::TextureSampling::Wrap;
    const eng::TextureSampling mirrored{eng::TextureSampling::Filter::Linear, Wrap::MirroredRepeat,
                                        Wrap::MirroredRepeat};
    EXPECT_EQ(kept->sampling, mirrored) << "linear, mirrored both ways";
    // A texture already cached comes back as it is, its sampler state untouched.
    kept->setSampling({});
    // The sampler was reset above, so a loader that set it again on a cache hit would turn it back
    // to mirrored and fail the next check.
    EXPECT_EQ(getTexture(textures, w.refs, "images/alpha-39-40.png"), kept) << "the cached one, unchanged";
    EXPECT_EQ(kept->sampling, eng::TextureSampling{});
    // Kept only to compare addresses after the purge. The test's own reference has to go first, or
    // it would be what keeps the texture alive.
    const eng::Texture* raw = kept.get();
    kept.reset();
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.getTextureForKey("images/alpha-39-40.png").get(), raw)
        << "its extra reference holds it";
    EXPECT_FALSE(getTexture(textures, w.refs, "images/none.png"));

    auto image = createImage(w.files, "images/alpha-39-40.png");
    ASSERT_TRUE(image);
    eng::TexturePtr made = addTexture(textures, *image, "made");
    EXPECT_EQ(made->pixelSize, (eng::Size{2, 2}));
    // The old texture is still held by made, so the new one cannot reuse its address and the
    // comparison is sound.
    EXPECT_NE(addTexture(textures, *image, "made"), made) << "a key again replaces the texture";
    delTexture(textures, "made");
    EXPECT_FALSE(textures.getTextureForKey("made"));
    // Clears the cache outright, including the texture whose extra reference carried it through
    // the purge above.
    delAllTexture(textures);
    EXPECT_EQ(textures.size(), 0u);
}

TEST(ResLoaders, TheHitTestReadsTheKeptPictureUntilItsOwnerReleasesIt) {
    // A copy the test may take away, to show when the file is read.
    const char* base = std::getenv("ZQ_TEST_TMP");
    const std::string dir = std::string(base ? base : "/tmp") + "/ui-isNonePos";
    // Removes what an earlier run may have left, so the only copy.png is the one written below.
    eng::FileUtils::removeDirectory(dir);
    ASSERT_TRUE(eng::FileUtils::createDirectory(dir + "/images"));
    const auto bytes = eng::FileUtils::readFile(kScreenFixtures + "/images/alpha-39-40.png");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(eng::FileUtils::writeFile(dir + "/images/copy.png", *bytes));
    ResWorld w;
    // Replaces the paths set by the constructor. The fixture folder stays in the list because the
    // last cases read from it.
    w.files.setSearchPaths({dir, kScreenFixtures});
    const std::string path = "images/copy.png";

    // 2 x 2: the top row's alpha is 39 and 40, the bottom row's 0 and 255; node space starts bottom-left.
    struct Case {
        eng::Vec2 pos;
        int threshold;
        bool transparent;
    };
    // A pixel is transparent when its alpha is below the threshold. {0.5, 1.5} falls in the left
    // column of the top row, alpha 39: transparent at 40, solid at 39. {1.5, 1.5} has alpha 40:
    // solid at 40, transparent at 41.
    const Case cases[] = {{{0.5f, 1.5f}, 40, true},  {{1.5f, 1.5f}, 40, false}, {{0.2f, 0.2f}, 40, true},
                          {{1.9f, 0.1f}, 40, false}, {{1.5f, 1.5f}, 41, true},  {{0.5f, 1.5f}, 39, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isNonePos(w.refs, w.files, path, c.pos, c.threshold), c.transparent)
            << c.pos.x << "," << c.pos.y;

    eng::FileUtils::removeFile(dir + "/images/copy.png");
    // With the file gone, only the picture kept under this path can give alpha 40 and so "not
    // transparent".
    EXPECT_FALSE(isNonePos(w.refs, w.files, path, {1.5f, 1.5f})) << "the kept picture, not the file";
    w.refs.release(path);
    EXPECT_TRUE(isNonePos(w.refs, w.files, path, {1.5f, 1.5f}, kNonePosAlpha, w.hook()))
        << "released: read again, and now there is no file";
    EXPECT_TRUE(isNonePos(w.refs, w.files, path, {1.5f, 1.5f}, kNonePosAlpha, w.hook()));
    EXPECT_EQ(w.logs.size(), 1u) << "logged once";

    w.logs.clear();
    const std::string good = "images/alpha-39-40.png";
    // The picture covers 0 up to but not including 2 on both axes, so 2 is already outside. NAN
    // compares false with everything, so it has to be treated as outside too. Four misses share
    // one log line.
    for (eng::Vec2 off : {eng::Vec2{2, 0}, eng::Vec2{-0.1f, 1}, eng::Vec2{1, 2}, eng::Vec2{NAN, 0}})
        EXPECT_TRUE(isNonePos(w.refs, w.files, good, off, kNonePosAlpha, w.hook())) << off.x << "," << off.y;
    EXPECT_EQ(w.logs.size(), 1u) << "off the picture: transparent, logged once";
    w.logs.clear();
    EXPECT_TRUE(isNonePos(w.refs, w.files, "images/not-a-picture.png", {0, 0}, kNonePosAlpha, w.hook()));
    EXPECT_TRUE(isNonePos(w.refs, w.files, "images/not-a-picture.png", {0, 0}, kNonePosAlpha, w.hook()));
    EXPECT_EQ(w.logs.size(), 1u) << "a picture that does not decode: transparent, logged once";
}

}  // namespace
}  // namespace zq
