// libFuzzer target of the skeleton and atlas readers, and of posing and rasterising what they accept.
//
// Input: the skeleton file's text, then a NUL byte and the atlas file's text (no NUL: no atlas). The
// skeleton is parsed and linked to the atlas (every page picture taken as present); a rig that stands is
// posed under every animation at its start, middle and end and faded from one animation into the next, its
// bounds taken under each skin, and its attachments drawn into a small canvas from a small page picture, as
// the renderer draws them. Built and run by tools/fuzz.sh.

#include <cstdint>
#include <string_view>

#include "engine/assets/SkeletonData.h"
#include "engine/assets/SkeletonPose.h"
#include "engine/render/Raster.h"

namespace {

void drawPose(const eng::SkeletonPose& pose, int skin, eng::PixelImage& canvas, const eng::PixelImage& page) {
    pose.forEachAttachment(skin, [&](const eng::SkeletonDrawnAttachment& d) {
        // The canvas's middle is the skeleton's origin, y down as canvas rows go.
        eng::Mat4 toCanvas;
        toCanvas.at(1, 1) = -1;
        toCanvas.at(0, 3) = static_cast<float>(canvas.width) / 2;
        toCanvas.at(1, 3) = static_cast<float>(canvas.height) / 2;
        const auto projection = eng::Projection::fromMatrix(toCanvas * d.transform.toMat4());
        if (!projection) return;
        eng::Paint paint;
        paint.color = {d.color.r * d.color.a, d.color.g * d.color.a, d.color.b * d.color.a, d.color.a};
        paint.additive = d.additive;
        const eng::ImageRegion region{.image = &page,
                                      .owner = {},
                                      .source = {0, 0, 8, 8},
                                      .part = std::nullopt,
                                      .flipX = false,
                                      .flipY = false,
                                      .rotated = (d.attachment->name.size() & 1) != 0,
                                      .target = nullptr,
                                      .holder = {}};
        eng::drawImage(canvas, *projection, d.attachment->quad(), region, paint, nullptr);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view skel = input.substr(0, nul);
    const std::string_view atlasText =
        nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    std::string error;
    std::optional<eng::SkeletonAtlas> atlas = eng::SkeletonAtlas::parse(atlasText, &error);
    std::shared_ptr<eng::SkeletonData> d = eng::SkeletonData::parse(skel, "fuzz", &error);
    if (!d) return 0;
    if (atlas) d->linkAtlas(*atlas, "spine/fuzz.atlas", [](const std::string&) { return true; });
    if (!d->hasRig()) return 0;

    static eng::PixelImage page(8, 8);
    if (page.rgba[3] == 0)
        for (size_t i = 0; i < page.rgba.size(); ++i) page.rgba[i] = static_cast<uint8_t>(i * 37 | 0x80);
    eng::PixelImage canvas(48, 48);
    eng::SkeletonPose pose(*d);
    const eng::SkeletonAnimation* before = nullptr;
    for (const auto& [name, a] : d->animations) {
        for (float t : {0.f, a.duration / 2, a.duration}) {
            pose.setToSetup();
            pose.apply(a, t);
            pose.updateWorld();
            for (int skin = 0; skin < static_cast<int>(d->skins.size()) && skin < 3; ++skin)
                (void)pose.bounds(skin);
        }
        if (before) {
            pose.setToSetup();
            pose.applyMixed(*before, before->duration, a, a.duration / 3, 0.4f);
            pose.updateWorld();
        }
        drawPose(pose, 0, canvas, page);
        before = &a;
    }
    return 0;
}
