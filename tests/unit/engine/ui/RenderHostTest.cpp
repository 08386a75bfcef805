// The render host headless: which targets it holds, and what a snapshot gives with and without a backend.

#include <gtest/gtest.h>

#include "engine/ui/SpecialNodes.h"
#include "engine/ui/UiContext.h"
#include "UiTestSupport.h"

namespace eng {
namespace {

// Runs the render host with no real renderer. The first test follows targets as they are made,
// added again and freed through one shared context. The second takes a standalone host and
// installs a fake backend, so a snapshot request goes either to the host's own record or to that
// backend.
TEST(RenderHost, HoldsTheLiveTargetsMadeWithItsContext) {
    test::Assets a;
    const std::shared_ptr<RenderHost>& host = a.ctx->render;
    ASSERT_NE(host, nullptr) << "every context carries a host";

    auto first = RenderTexture::create(8, 8, a.ctx);
    auto second = RenderTexture::create(4, 4, a.ctx);
    auto loose = RenderTexture::create(4, 4);  // no context: nobody's target
    EXPECT_EQ(host->renderTargets(), (std::vector<std::shared_ptr<RenderTexture>>{first, second}));
    host->addRenderTarget(first);
    EXPECT_EQ(host->renderTargets().size(), 2u) << "adding again keeps one entry";

    // The test drops its own pointer, and the entry can vanish only if the host does not keep the
    // target alive.
    first.reset();
    EXPECT_EQ(host->renderTargets(), std::vector<std::shared_ptr<RenderTexture>>{second});
    // A new target may take the freed one's address: it must still be registered.
    auto third = RenderTexture::create(8, 8, a.ctx);
    EXPECT_EQ(host->renderTargets(), (std::vector<std::shared_ptr<RenderTexture>>{second, third}));
}

struct FakeBackend : RenderBackend {
    TexturePtr texture = std::make_shared<Texture>(
        Texture{.name = "snapshot:x", .pixelSize = {180, 390}, .fromFile = false, .sampling = {}});
    // Grows by one scale per forwarded request, so a test can tell a forwarded snapshot from one
    // the host only recorded.
    std::vector<float> asked;
    Snapshot snapshot(float scale) override {
        asked.push_back(scale);
        return Snapshot{.texture = texture, .scale = scale};
    }
};

TEST(RenderHost, SnapshotIsEmptyAndRecordedWithoutABackendAndForwardedWithOne) {
    RenderHost host;
    Snapshot none = host.snapshot(0.25f);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.scale, 0.25f);
    EXPECT_EQ(host.headlessSnapshots(), std::vector<float>{0.25f});

    // The second backend is never installed; it serves to show that removing a stranger leaves the
    // current one in place.
    FakeBackend backend, other;
    host.setBackend(&backend);
    Snapshot got = host.snapshot(0.5f);
    EXPECT_EQ(got.texture, backend.texture);
    EXPECT_EQ(backend.asked, std::vector<float>{0.5f});
    EXPECT_EQ(host.headlessSnapshots().size(), 1u) << "a drawn snapshot is not a headless one";

    host.removeBackend(&other);
    EXPECT_EQ(host.backend(), &backend) << "only the installed backend unhooks itself";
    host.removeBackend(&backend);
    EXPECT_EQ(host.backend(), nullptr);
}

}  // namespace
}  // namespace eng
