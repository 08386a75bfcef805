/*
 * Draws a node tree in two steps: a walk gathers a list of commands per camera, stably sorted by
 * global Z, and the lists are then drawn in order, each command through a NodePainter of its own.
 * Render textures are brought up to date before the walk, so pictures showing them find their
 * pixels in the picture store. On a CPU image the rows are shared out in bands, and renderChanged
 * compares every command's digest and rectangle with those kept from the last call to redraw just
 * what differs. NodePainter turns pictures, texts and fills into surface calls, baking grey and
 * prefiltered programs into prepared copies for surfaces that draw plain pictures only. endFrame,
 * called once the drawing is done, ages the caches filled on the way.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/assets/ShaderCache.h"
#include "engine/core/Camera.h"
#include "engine/render/BandWorkers.h"
#include "engine/render/Programs.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Widget.h"

namespace eng {

namespace {

// Every bit set, so the mask test in visit passes for a node with any camera bit: stencils and
// render textures are drawn whatever camera their nodes belong to.
constexpr uint16_t kAllCameras = 0xFFFF;
constexpr int kMaxTargetDepth = 4;  // a target showing a target showing a target ... stops here

// Design units (y up, origin lower-left) to canvas pixels (y down) at a scale, without perspective.
Mat4 flatCanvasMatrix(float canvasHeight, float scale) {
    // With a canvas height of 360 and a scale of 0.5, local y 0 lands on 360 and local y 100 on
    // 360 - 50 = 310.
    Mat4 m;
    m.at(0, 0) = scale;
    m.at(1, 1) = -scale;
    m.at(1, 3) = canvasHeight;
    return m;
}

// A camera's view-projection followed by its viewport, in canvas pixels.
Mat4 cameraCanvasMatrix(const Camera& cam, float scale) {
    // Half the viewport both scales and shifts: for 800 pixels of width, x/w of -1 lands on 0 and
    // +1 on 800. The shift stands in the w column, so it is multiplied by w and survives the
    // perspective divide. The negative b turns y up into rows down.
    Size vp = cam.getViewport();
    float a = scale * vp.width / 2, b = scale * vp.height / 2;
    Mat4 s;
    s.at(0, 0) = a;
    s.at(0, 3) = a;
    s.at(1, 1) = -b;
    s.at(1, 3) = b;
    return s * cam.getViewProjectionMatrix();
}

// Whether a node's drawing, kept to the local rectangle its drawer reports, misses the visible pixels. The
// test is made on the rectangle's canvas bounds with a pixel to spare, so rounding never hides a pixel that
// drawing would touch; a corner behind the eye leaves the node drawn.
bool outsideVisible(Rect local, const Mat4& toCanvas, IRect visible) {
    // The bounds start inside out, so the first corner sets all four.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 c : {Vec2{local.minX(), local.minY()}, Vec2{local.maxX(), local.minY()},
                   Vec2{local.minX(), local.maxY()}, Vec2{local.maxX(), local.maxY()}}) {
        const Vec4 q = toCanvas * Vec4{c.x, c.y, 0, 1};
        // Written as a negation so that a NaN w also leaves the node drawn.
        if (!(q.w > 1e-6f)) return false;
        const float x = q.x / q.w, y = q.y / q.w;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // The bounds must end more than two pixels short of the visible edge: with visible.x0 at 100,
    // an x1 of 97.5 is outside and one of 98 is still drawn.
    return x1 + 2 < static_cast<float>(visible.x0) || y1 + 2 < static_cast<float>(visible.y0) ||
           x0 - 2 > static_cast<float>(visible.x1) || y0 - 2 > static_cast<float>(visible.y1);
}

// PixelImage::fill over a rectangle only.
void clearArea(PixelImage& img, IRect r, Color4B c) {
    // Cut to the image first, as the loops below write without further bounds checks.
    r = r.intersect({0, 0, img.width, img.height});
    if (r.empty()) return;
    // Premultiplies, rounding to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    auto pre = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
    const uint8_t px[4] = {pre(c.r), pre(c.g), pre(c.b), c.a};
    // The four bytes are copied into a word and out again whole, so their order in memory holds on
    // any byte order.
    uint32_t word;
    std::memcpy(&word, px, 4);
    for (int y = r.y0; y < r.y1; ++y) {
        uint8_t* row = img.at(r.x0, y);
        for (int x = 0; x < r.width(); ++x) std::memcpy(row + x * 4, &word, 4);
    }
}

// Row y goes to height - 1 - y in a new image, so applying it twice gives the first picture back.
// Render textures are stored bottom row first and drawn on the CPU upright; this is the step
// between the two, in both directions.
PixelImagePtr flippedRows(const PixelImage& src) {
    auto out = std::make_shared<PixelImage>(src.width, src.height);
    const size_t row = static_cast<size_t>(src.width) * 4;
    for (int y = 0; y < src.height; ++y) std::copy_n(src.at(0, y), row, out->at(0, src.height - 1 - y));
    return out;
}

}  // namespace

// The colour comes from a 32-bit FNV-1a hash of the name's bytes, so a given name gets the same
// colour on each run.
Color3B missingPictureColor(std::string_view name) {
    uint32_t h = 2166136261u;
    // Read as unsigned char: a plain char may be signed, and bytes above 127 would then hash
    // differently from one platform to another.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    // Hue from the hash; saturation and value fixed so every box is readable with dark or light text.
    float hue = static_cast<float>(h % 360), s = 0.45f + static_cast<float>((h >> 12) % 20) / 100.f,
          v = 0.78f;
    // From hue, saturation and value: c is the strongest channel above the floor m and x the
    // second one. A hue of 90 gives 90 / 60 = 1.5, so x is half of c, and case 1 makes a yellowish
    // green.
    float c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60.f, 2.f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    // The sums stay within a byte: m is at least 0.78 * (1 - 0.64) and m + c is 0.78, so every
    // channel lies between 72 and 199.
    auto to8 = [m](float f) { return static_cast<uint8_t>(std::lround((f + m) * 255)); };
    return {to8(r), to8(g), to8(b)};
}

// ---- PictureStore ---------------------------------------------------------------------------------------

PixelImagePtr PictureStore::image(std::string_view name) {
    if (name.empty()) return nullptr;
    // Held through the read and the decoding as well, so two threads asking for the same new
    // picture decode it once and the second one waits.
    std::lock_guard lock(mutex_);
    // Stored targets come before files, so a target hides a file of the same name.
    if (auto it = targets_.find(name); it != targets_.end()) {
        Held& h = it->second;
        // A target is read back at the first request for its pixels, and the result is kept until
        // setTarget or setPixels replaces the entry.
        if (!h.pixels && h.target) h.pixels = h.target->readBack();
        return h.pixels;
    }
    if (auto it = files_cache_.find(name); it != files_cache_.end()) return it->second;
    PixelImagePtr img;
    if (files_)
        if (auto bytes = files_->readResource(name)) img = decodeImage(*bytes);
    // A null result is kept too, so a name that cannot be read or decoded costs one attempt and
    // not one a frame.
    files_cache_.emplace(std::string(name), img);
    return img;
}

// Null both for an unknown name and for one held as pixels; the caller then turns to image(). The
// shared pointer keeps the target alive after the lock is let go.
std::shared_ptr<PixelTarget> PictureStore::target(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = targets_.find(name);
    return it == targets_.end() ? nullptr : it->second.target;
}

// Replaces whatever the key held, a target included. The version moves on so that renderChanged,
// which compares it with the one it kept, redraws the whole canvas.
void PictureStore::setPixels(std::string key, PixelImagePtr pixels) {
    std::lock_guard lock(mutex_);
    ++version_;
    targets_[std::move(key)] = Held{.pixels = std::move(pixels), .target = nullptr};
}

// The pixels are left null on purpose: a copy read back from the earlier target would be stale,
// and image() reads the new one when asked.
void PictureStore::setTarget(std::string key, std::shared_ptr<PixelTarget> target) {
    std::lock_guard lock(mutex_);
    ++version_;
    targets_[std::move(key)] = Held{.pixels = nullptr, .target = std::move(target)};
}

// The version moves on only when something was removed, so a needless call does not force a full
// redraw. Afterwards the name is looked up among the files again.
void PictureStore::removePixels(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = targets_.find(key); it != targets_.end()) {
        targets_.erase(it);
        ++version_;
    }
}

// ---- NodePainter ----------------------------------------------------------------------------------------

NodePainter::NodePainter(SceneRenderer& r, DrawSurface& surface, const Node& node, const Mat4& toCanvas,
                         const ClipRegion* clip, float stencilThreshold)
    : r_(r),
      surface_(surface),
      node_(node),
      nodeToCanvas_(toCanvas),
      toCanvas_(toCanvas),
      clip_(clip),
      stencil_(stencilThreshold) {}

// Worked out at the first request and kept, a failure included, which callers take as nothing to
// draw. Whatever changes toCanvas_ must reset projDone_, or the drawing goes by the old matrix.
const Projection* NodePainter::projection() {
    if (!projDone_) {
        proj_ = Projection::fromMatrix(toCanvas_);
        projDone_ = true;
    }
    return proj_ ? &*proj_ : nullptr;
}

// Moves c to the origin, scales and moves back, so c stays where it is: about (10, 10) with f = 2
// the point (12, 10) goes to (14, 10). It builds on the current matrix, so zooms multiply.
void NodePainter::zoomAbout(Vec2 c, float f) {
    if (f == 1) return;
    toCanvas_ = toCanvas_ * Mat4::translation(c.x, c.y, 0) * Mat4::scaling(f, f, 1) *
                Mat4::translation(-c.x, -c.y, 0);
    projDone_ = false;
}

// Starts from the node's own matrix and not the current one, so it replaces any earlier local
// transform or zoom; a zoom meant to go with it has to come after.
void NodePainter::setLocalTransform(const Mat4& local) {
    toCanvas_ = nodeToCanvas_ * local;
    projDone_ = false;
}

// Looks up the node's program once per painter. The flag is set before the early return, so a
// renderer without shaders does not ask again either. The program is kept in program_, and the
// paints handed out point to it.
void NodePainter::resolveProgram() const {
    if (programDone_) return;
    programDone_ = true;
    const UiContextPtr& ui = r_.services_.ui;
    if (!ui || !ui->shaders) return;
    ProgramStatePtr state = ui->shaders->programStateOf(node_);
    ProgramChoice choice = makeProgram(state.get());
    program_ = std::move(choice.program);
    programGrey_ = choice.grey;
    programName_ = std::move(choice.name);
    programKey_ = std::move(choice.key);
    programPrefiltered_ = choice.prefiltered;
    programTinted_ = choice.tinted;
}

// Tells picture() to fetch decoded pixels even where the surface could draw the target itself,
// because preparedCopy works on an image. Its conditions have to agree with those in drawRegion,
// save for a dark colour, which it does not look at.
bool NodePainter::wantsPreparedCopy() const {
    if (!surface_.drawsPlainPicturesOnly() || stencil_ >= 0) return false;
    resolveProgram();
    // A program that is not prefiltered does not count: drawRegion leaves it out on such a
    // surface.
    return node_.isGrey() || programGrey_ || (program_ && programPrefiltered_);
}

// Combines the node's displayed colour and opacity with those asked for, where 255 leaves the
// other factor as it is: 200 with 128 gives 200 * 128 / 255 = 100, rounded down, and two opacities
// of 128 give an alpha of about 0.25.
Paint NodePainter::paint(Color3B color, uint8_t opacity) const {
    resolveProgram();
    Color3B d = node_.getDisplayedColor();
    Color3B c{static_cast<uint8_t>(d.r * color.r / 255), static_cast<uint8_t>(d.g * color.g / 255),
              static_cast<uint8_t>(d.b * color.b / 255)};
    float alpha = node_.getDisplayedOpacity() / 255.f * (opacity / 255.f);
    Paint p;
    p.color = Rgbaf::fromStraight(c, alpha);
    p.grey = node_.isGrey() || programGrey_;
    // A plain pointer into this painter, so the paint must not outlive it.
    p.program = program_.get();
    p.stencilThreshold = stencil_;
    return p;
}

// Draws nothing when the matrix has no usable projection, as do gradient and drawRegion.
void NodePainter::fill(Rect local, Color3B color, uint8_t opacity) {
    const Projection* p = projection();
    if (!p) return;
    Paint paintNow = paint(color, opacity);
    paintNow.program = nullptr;  // programs sample a texture; a flat fill has none
    surface_.fill(*p, local, paintNow, clip_);
}

void NodePainter::gradient(Rect local, Color3B from, Color3B to, Vec2 direction, uint8_t opacity) {
    const Projection* p = projection();
    if (!p) return;
    Paint paintNow = paint(Color3B::white(), opacity);
    paintNow.program = nullptr;
    // Both ends are passed fully opaque and the paint carries the node's tint and the opacity, so
    // neither is applied twice.
    surface_.gradient(*p, local, Rgbaf::fromStraight(from, 1), Rgbaf::fromStraight(to, 1), direction,
                      paintNow, clip_);
}

// Pictures, scale-9 pieces and lines of text all reach the surface through here. The source is in
// image pixels, and part, when given, is a piece measured from the source region's own corner.
void NodePainter::drawRegion(const Source& src, Rect source, bool rotated, Rect local,
                             const PictureOptions& opt, std::optional<Rect> part) {
    const Projection* p = projection();
    if (!p) return;
    Paint paintNow = paint(opt.color, opt.opacity);
    paintNow.crop = opt.crop;
    paintNow.keep = opt.keep;
    paintNow.sweep = opt.sweep;
    paintNow.additive = opt.additive;
    // Premultiplied with the paint's alpha, so the dark colour fades along with the light one.
    if (opt.dark) paintNow.dark = Rgbaf::fromStraight(*opt.dark, paintNow.color.a);
    ImageRegion region{.image = src.image.get(),
                       .owner = src.image,
                       .source = source,
                       .part = part,
                       .flipX = opt.flipX,
                       .flipY = opt.flipY,
                       .rotated = rotated,
                       .target = src.target,
                       .holder = src.holder,
                       .sampling = src.sampling};
    // A dark colour cannot be baked into a prepared copy: the surface draws it with the grey or the
    // program itself (on the CPU where it has to).
    if (surface_.drawsPlainPicturesOnly() && stencil_ < 0 && !paintNow.dark) {
        // A program that cannot be baked beforehand is reported by name and the picture drawn
        // without it.
        if (paintNow.program && !programPrefiltered_) r_.notePlainProgram(programName_);
        const FragmentProgram* program = programPrefiltered_ ? paintNow.program : nullptr;
        paintNow.program = nullptr;
        // Without a program or grey the picture goes to the surface as it is, which is also how a
        // target gets here: it has no image.
        if ((program || paintNow.grey) && src.image) {
            // The prepared copy holds what the program and grey make of the picture; the colour it still
            // takes is the opacity alone when grey (the tint is baked in, as grey comes after it), the
            // whole colour for a program that multiplies by it, none for one that ignores it.
            const bool tinted = !program || programTinted_;
            Color3B tint = Color3B::white();
            float alpha = paintNow.color.a;
            // The tint has to go in before the grey: a white picture tinted red and then greyed is
            // a dark grey, while greyed first and tinted later it would be red. The opacity stays
            // out of the copy, so a fading node goes on using the same one.
            if (paintNow.grey && tinted) {
                Color3B d = node_.getDisplayedColor();
                tint = {static_cast<uint8_t>(d.r * opt.color.r / 255),
                        static_cast<uint8_t>(d.g * opt.color.g / 255),
                        static_cast<uint8_t>(d.b * opt.color.b / 255)};
            }
            PixelImagePtr copy =
                r_.preparedCopy(src.image, source, rotated, program, programKey_, paintNow.grey, tint);
            // No copy is made of an empty image or region, and then nothing is drawn.
            if (!copy) return;
            if (!tinted)
                paintNow.color = {1, 1, 1, 1};
            else if (paintNow.grey)
                paintNow.color = {alpha, alpha, alpha, alpha};
            // Already in the copy; left set, the surface would be asked to grey it again.
            paintNow.grey = false;
            // The copy holds just the region, turned upright, so the source becomes the whole of
            // it and is no longer rotated.
            region.image = copy.get();
            region.owner = copy;
            region.source = {0, 0, static_cast<float>(copy->width), static_cast<float>(copy->height)};
            region.rotated = false;
            if (part && (copy->width != source.size.width || copy->height != source.size.height)) {
                // A fractional region was rounded to whole pixels: its pieces scale with it.
                const float kx = copy->width / source.size.width, ky = copy->height / source.size.height;
                // A region 10.4 wide became a copy 10 wide, so kx is 10 / 10.4 and a piece that
                // ended at 10.4 now ends at 10, the copy's edge.
                region.part =
                    Rect{part->minX() * kx, part->minY() * ky, part->size.width * kx, part->size.height * ky};
            }
        }
    }
    surface_.image(*p, local, region, paintNow, clip_);
}

// The frame comes first, then the texture, then the bare name of a local picture; anything else
// leaves the name empty, which picture() draws as a missing box. The name is a view into the
// picture's or the texture's own string, so both must outlive the result.
NodePainter::Named NodePainter::named(const Picture& pic) {
    Named out;
    if (pic.frame) {
        const SpriteFrame& f = *pic.frame;
        out.name = f.texture ? std::string_view(f.texture->name) : std::string_view(f.textureName);
        if (f.texture) out.holder = f.texture, out.sampling = f.texture->sampling;
        out.source = f.rect;
        out.rotated = f.rotated;
    } else if (pic.texture) {
        out.name = pic.texture->name;
        out.holder = pic.texture;
        out.sampling = pic.texture->sampling;
    } else if (pic.type == TextureResType::Local) {
        out.name = pic.name;  // a widget made without caches only knows the name
    }
    return out;
}

// False means that nothing was drawn or that the missing box stands in. True means that the
// picture was found and has a size, not that it touched a pixel.
bool NodePainter::picture(const Picture& pic, Rect local, const PictureOptions& opt) {
    if (pic.empty() || local.size.width <= 0 || local.size.height <= 0) return false;
    const Named found = named(pic);
    const std::string_view name = found.name;
    Rect source = found.source;
    const bool rotated = found.rotated;
    Source src;
    src.holder = found.holder;
    src.sampling = found.sampling;
    int width = 0, height = 0;
    // Held by this shared pointer until the drawing call is over, as src.target below is a plain
    // pointer.
    std::shared_ptr<PixelTarget> target = name.empty() ? nullptr : r_.pictures().target(name);
    // The target is drawn directly only when this surface can and no prepared copy is wanted;
    // otherwise image() reads its pixels back.
    if (target && surface_.drawsTarget(*target) && !wantsPreparedCopy()) {
        src.target = target.get();
        width = target->width();
        height = target->height();
    } else if (!name.empty()) {
        src.image = r_.pictures().image(name);
        if (src.image) width = src.image->width, height = src.image->height;
    }
    if (!src.image && !src.target) {
        missingBox(pic.name, local, opt.opacity);
        return false;
    }
    // Without a frame the whole picture is the source, and its size is known only now that it has
    // been found.
    if (!pic.frame) source = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (source.size.width <= 0 || source.size.height <= 0) return false;

    if (opt.scale9) {
        // Scale-9: the caps at the corners keep their size, the edges stretch one way and the
        // middle both ways.
        const Size ps = source.size;
        // The insets are the stretching middle, measured from the picture's top left: in a picture
        // 30 wide, x 10 and width 10 leave caps of 10 on either side. Without a usable middle the
        // picture is cut in thirds.
        Rect ins = opt.capInsets;
        if (ins.size.width <= 0 || ins.size.height <= 0)
            ins = {ps.width / 3, ps.height / 3, ps.width / 3, ps.height / 3};
        float left = std::clamp(ins.minX(), 0.f, ps.width), top = std::clamp(ins.minY(), 0.f, ps.height);
        // The right and bottom caps get at most what the left and top ones leave, so the cuts stay
        // in order even for insets reaching past the picture.
        float right = std::clamp(ps.width - ins.maxX(), 0.f, ps.width - left);
        float bottom = std::clamp(ps.height - ins.maxY(), 0.f, ps.height - top);
        // Caps wider than the box shrink together, so the picture never turns inside out.
        float sx = left + right > local.size.width ? local.size.width / (left + right) : 1.f;
        float sy = top + bottom > local.size.height ? local.size.height / (top + bottom) : 1.f;
        // Four cuts each way bound the nine pieces. With caps of 20 and 20 in a box 30 wide, sx is
        // 0.75: each cap shrinks to 15 and both inner cuts meet at 15.
        const float dx[4] = {local.minX(), local.minX() + left * sx, local.maxX() - right * sx, local.maxX()};
        const float srcX[4] = {0, left, ps.width - right, ps.width};
        // Rows of the box from the bottom up; rows of the picture from the top down.
        const float dy[4] = {local.minY(), local.minY() + bottom * sy, local.maxY() - top * sy, local.maxY()};
        const float srcY[4] = {ps.height, ps.height - bottom, top, 0};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                Rect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                // The box's cuts run upwards and the picture's downwards, so a piece's upper edge
                // in the picture is the next cut, j + 1. For j = 0 this is the strip from
                // ps.height - bottom to ps.height.
                Rect s{srcX[i], srcY[j + 1], srcX[i + 1] - srcX[i], srcY[j] - srcY[j + 1]};
                // Missing caps and a middle squeezed to nothing leave empty pieces.
                if (d.size.width <= 0 || d.size.height <= 0 || s.size.width <= 0 || s.size.height <= 0)
                    continue;
                // The whole source is passed with the piece as a part, so a prepared copy is made
                // once for the region and shared by all its pieces.
                drawRegion(src, source, rotated, d, opt, s);
            }
        return true;
    }

    drawRegion(src, source, rotated, pictureQuad(pic, local, opt.flipX, opt.flipY), opt);
    return true;
}

// Draws the picture over a grid of (columns + 1) * (rows + 1) vertices. The colours belong to the
// vertices from the bottom row up, left to right in each row; a vertex past the end of the list
// takes a default Color4B.
bool NodePainter::pictureMesh(const Picture& pic, Rect local, int columns, int rows,
                              const std::vector<Color4B>& colors, const PictureOptions& opt) {
    if (columns <= 0 || rows <= 0) return picture(pic, local, opt);
    if (pic.empty() || local.size.width <= 0 || local.size.height <= 0) return false;
    // The pixels and region as picture() finds them; meshes read decoded pixels, never a target as such.
    const Named found = named(pic);
    const std::string_view name = found.name;
    Rect source = found.source;
    const bool rotated = found.rotated;
    ImageRegion region;
    region.holder = found.holder;
    region.sampling = found.sampling;
    PixelImagePtr image = name.empty() ? nullptr : r_.pictures().image(name);
    if (!image) {
        missingBox(pic.name, local, opt.opacity);
        return false;
    }
    if (!pic.frame) source = {0, 0, static_cast<float>(image->width), static_cast<float>(image->height)};
    if (source.size.width <= 0 || source.size.height <= 0) return false;
    region.image = image.get();
    region.owner = image;
    region.source = source;
    region.rotated = rotated;
    const Rect quad = pictureQuad(pic, local, opt.flipX, opt.flipY);

    resolveProgram();
    // Lives to the end of the call, because the mesh below holds a plain pointer to it.
    std::unique_ptr<MeshProgram> program;
    if (const UiContextPtr& ui = r_.services_.ui; ui && ui->shaders)
        program = makeMeshProgram(ui->shaders->programStateOf(node_).get(),
                                  [this](std::string_view texture) { return r_.pictures().image(texture); });
    Paint paintNow = paint(opt.color, opt.opacity);
    paintNow.program = nullptr;  // a 2D program does not run on a mesh
    paintNow.additive = opt.additive;

    Mesh mesh;
    mesh.fragment = program.get();
    const Size canvas{static_cast<float>(surface_.width()), static_cast<float>(surface_.height())};
    mesh.vertices.reserve(static_cast<size_t>(columns + 1) * (rows + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            const float fx = static_cast<float>(i) / columns, fyUp = static_cast<float>(j) / rows;
            const Vec3 at{quad.minX() + quad.size.width * fx, quad.minY() + quad.size.height * fyUp, 0};
            // The picture's fractions from its top-left, mirrored by the flips.
            const float px = opt.flipX ? 1 - fx : fx, py = opt.flipY ? fyUp : 1 - fyUp;
            // A rotated region lies turned a quarter clockwise in the image, its width running
            // down and its height across. For a 20 by 40 region at (100, 50) the upright picture's
            // top left is at (140, 50) and its bottom left at (100, 50).
            const Vec2 texel = rotated ? Vec2{source.minX() + (1 - py) * source.size.height,
                                              source.minY() + px * source.size.width}
                                       : Vec2{source.minX() + px * source.size.width,
                                              source.minY() + py * source.size.height};
            const size_t k = static_cast<size_t>(j) * (columns + 1) + i;
            const Color4B given = k < colors.size() ? colors[k] : Color4B{};
            const Rgbaf straight{given.r / 255.f, given.g / 255.f, given.b / 255.f, given.a / 255.f};
            if (program) {
                auto v = program->vertex(
                    {.position = at, .texel = texel, .color = straight, .canvas = canvas}, toCanvas_);
                // One vertex that cannot be placed gives up the whole mesh, and nothing has been
                // drawn by then.
                if (!v) return false;  // behind the eye
                // The node's colour and opacity on top of what the program makes.
                v->color = paintNow.color;
                mesh.vertices.push_back(*v);
                continue;
            }
            auto placed = projectToCanvas(toCanvas_, at);
            if (!placed) return false;
            MeshVertex v;
            v.position = placed->first;
            v.texel = texel;
            // The given colour is straight, so its channels are multiplied by its alpha before
            // they meet the premultiplied paint.
            v.color = paintNow.color * Rgbaf{straight.r * straight.a, straight.g * straight.a,
                                             straight.b * straight.a, straight.a};
            mesh.vertices.push_back(v);
        }
    mesh.indices.reserve(static_cast<size_t>(columns) * rows * 6);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            // The cell's corners: a and b below, c and d above. With two columns the first cell is
            // 0, 1, 3, 4, cut along a to d into two triangles.
            const int a = j * (columns + 1) + i, b = a + 1, c = a + columns + 1, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
        }
    surface_.mesh(mesh, region, paintNow, clip_);
    return true;
}

// A frame of 40 by 20 cut from a 100 by 100 original with offset (10, 5), in a 200 by 200 box at
// the origin, is scaled by 2: its left edge is at (30 + 10) * 2 = 80, its lower edge at (40 + 5) *
// 2 = 90, and it covers 80 by 40.
Rect pictureQuad(const Picture& pic, Rect local, bool flipX, bool flipY) {
    if (!pic.frame) return local;
    // A trimmed frame covers only its piece of the untrimmed picture, placed by the frame's offset.
    const SpriteFrame& f = *pic.frame;
    const Rect source = f.rect;
    // A frame without an original size counts as untrimmed, so with no offset it fills the box.
    const Size original = f.originalSize.width > 0 ? f.originalSize : f.rect.size;
    const Vec2 offset = f.offset;
    if (original.width <= 0 || original.height <= 0) return local;
    float kx = local.size.width / original.width, ky = local.size.height / original.height;
    float ox = ((original.width - source.size.width) / 2 + offset.x) * kx;
    float oy = ((original.height - source.size.height) / 2 + offset.y) * ky;
    float w = source.size.width * kx, h = source.size.height * ky;
    // The flip mirrors the trimmed piece's place in the box too: 80 from the left and 80 wide in a
    // box of 200 becomes 200 - 80 - 80 = 40.
    if (flipX) ox = local.size.width - ox - w;
    if (flipY) oy = local.size.height - oy - h;
    return {local.minX() + ox, local.minY() + oy, w, h};
}

// Goes through picture() as a local picture, so the name may also be that of a stored target.
bool NodePainter::pictureByName(std::string_view name, Rect local, const PictureOptions& opt) {
    Picture pic{
        .name = std::string(name), .type = TextureResType::Local, .texture = nullptr, .frame = nullptr};
    return picture(pic, local, opt);
}

void NodePainter::missingBox(std::string_view name, Rect local, uint8_t opacity) {
    Color3B c = missingPictureColor(name);
    fill(local, c, opacity);
    // A stencil needs the box's shape alone, and a box this small has no room for a readable name.
    if (stencil_ >= 0 || !r_.fonts() || local.size.width < 8 || local.size.height < 6) return;
    float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    TextStyle style;
    style.fontSize = std::min(12.f, local.size.height);
    // Black on light boxes and white on dark ones, judged by the box's own colour before the
    // node's tint.
    style.color = luminance > 140 ? Color4B{0, 0, 0, opacity} : Color4B{255, 255, 255, opacity};
    style.hAlign = TextHAlignment::Center;
    style.vAlign = TextVAlignment::Center;
    // Text is drawn from line images by drawRegion and not by picture(), so a missing picture
    // cannot lead back here.
    text(name, {local.minX() + 2, local.minY(), local.size.width - 4, local.size.height}, style);
}

// Draws lines that are already broken, one below the other. The glyph images go through
// drawRegion, so the node's colour, opacity, grey and program act on text as on pictures.
void NodePainter::textLines(const std::vector<std::string>& lines, Rect box, const TextStyle& style) {
    FontLibrary* fonts = r_.fonts();
    if (!fonts || lines.empty()) return;
    const int size = FontLibrary::pixelSize(style.fontSize);
    const float lineH = style.lineHeight > 0 ? style.lineHeight : fonts->lineHeight(size);
    const float blockH = lineH * static_cast<float>(lines.size());
    // The upper edge of the block, y up: two lines of 20 in a box from 0 to 100 start at 100 at
    // the top, at 50 + 20 = 70 centred and at 40 at the bottom. A block taller than its box runs
    // past it and is cropped.
    float top = style.vAlign == TextVAlignment::Top      ? box.maxY()
                : style.vAlign == TextVAlignment::Center ? box.midY() + blockH / 2
                                                         : box.minY() + blockH;
    // Texts keep to their box: a long word or a short area cuts the glyphs at the box's edges.
    Rect crop = box;
    // A box without a size crops nothing.
    const Rect* cropPtr = box.size.width > 0 && box.size.height > 0 ? &crop : nullptr;
    // Glyphs are rendered at the size they cover on the canvas (a window smaller than the design, a quarter
    // snapshot, a scaled node), so small texts stay sharp instead of being resampled.
    float pixelScale = 1;
    if (const Projection* p = projection()) {
        // The images of the origin and of one unit along each axis span a parallelogram; the
        // square root of its area is the mean scale, so 2 across and 2 down give 2. With a point
        // that cannot be projected the scale stays 1.
        auto o = p->apply({0, 0}), ux = p->apply({1, 0}), uy = p->apply({0, 1});
        if (o && ux && uy)
            pixelScale =
                std::sqrt(std::fabs((ux->x - o->x) * (uy->y - o->y) - (ux->y - o->y) * (uy->x - o->x)));
    }
    // Within a tenth of full size the lines are drawn at their plain size, so slight scalings do
    // not each ask for glyphs of another size.
    const int drawSize = std::abs(pixelScale - 1) < 0.1f ? size : FontLibrary::pixelSize(size * pixelScale);
    const float toLocal = drawSize == size ? 1.f : static_cast<float>(size) / static_cast<float>(drawSize);
    // Draws one line image with its lower left corner at (x, y), in local units. The colour goes
    // in as the tint and its alpha as the opacity.
    auto layer = [&](const PixelImagePtr& img, float x, float y, Color4B color) {
        if (!img) return;
        PictureOptions opt;
        opt.crop = cropPtr;
        opt.color = {color.r, color.g, color.b};
        opt.opacity = color.a;
        Rect quad{x, y, static_cast<float>(img->width) * toLocal, static_cast<float>(img->height) * toLocal};
        drawRegion(Source{.image = img, .target = nullptr, .holder = {}, .sampling = {}},
                   {0, 0, static_cast<float>(img->width), static_cast<float>(img->height)}, false, quad, opt);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        float advance = 0;
        PixelImagePtr img = fonts->lineImage(line, drawSize, 0, &advance);
        if (!img) continue;
        // A line is placed by its glyphs' advances, as its box was measured; the last glyph's ink may reach
        // past its advance, and that overhang is drawn rather than cut at the box's edge.
        const float w = advance * toLocal;
        const float overhang = std::max(0.f, static_cast<float>(img->width) * toLocal - w);
        // cropPtr points at this variable, so the layers drawn below take the new width without
        // being told.
        crop = {box.minX(), box.minY(), box.size.width + overhang, box.size.height};
        float x = style.hAlign == TextHAlignment::Left     ? box.minX()
                  : style.hAlign == TextHAlignment::Center ? box.midX() - w / 2
                                                           : box.maxX() - w;
        float slotTop = top - lineH * static_cast<float>(i);
        // The line image is centred in its slot and its lower edge rounded to a whole local unit;
        // y counts upwards, so half the height is taken off.
        float y = std::round(slotTop - lineH / 2 - static_cast<float>(img->height) * toLocal / 2);
        x = std::round(x);
        // Painted from the back to the front: the shadow, the outline, then the glyphs over both.
        if (style.shadow)
            layer(img, x + style.shadowOffset.width, y + style.shadowOffset.height, style.shadowColor);
        if (style.outlineSize > 0) {
            int o = std::clamp(style.outlineSize, 0, 16);
            // The outline in pixels of the drawn size, at least one: 2 local units with toLocal at
            // 0.5 make 4. The image is shifted left and down by the same amount, so its glyphs lie
            // under the plain ones.
            int od = std::max(1, static_cast<int>(std::lround(o / toLocal)));
            layer(fonts->lineImage(line, drawSize, od), x - od * toLocal, y - od * toLocal,
                  style.outlineColor);
        }
        layer(img, x, y, style.color);
        if (style.underline) {
            // One unit of thickness for every 16 of font size, at least one: size 32 gives 2 and
            // size 20 gives 1.
            float thick = std::max(1.f, std::round(static_cast<float>(size) / 16));
            fill({x, y + static_cast<float>(img->height) * toLocal * 0.12f, w, thick},
                 {style.color.r, style.color.g, style.color.b}, style.color.a);
        }
    }
}

void NodePainter::text(std::string_view str, Rect box, const TextStyle& style) {
    if (!r_.services_.fonts || str.empty()) return;
    FontTextMetrics metrics(r_.services_.fonts);
    TextLayout lay = metrics.layout(str, {}, style.fontSize, box.size.width);
    textLines(lay.lines, box, style);
}

// ---- SceneRenderer --------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(RenderServices services)
    : services_(std::move(services)),
      pictures_(services_.files),
      workers_(std::make_unique<BandWorkers>(defaultRasterThreads())) {
    // Has to come before the first render: a node whose kind has no drawer, and no "*" drawer to
    // fall back on, is culled.
    registerStandardDrawers(*this);
}

// Defined here, where BandWorkers is a complete type, as destroying the unique_ptr to it requires.
SceneRenderer::~SceneRenderer() = default;

int SceneRenderer::defaultRasterThreads() {
    // hardware_concurrency may return 0 when the count is unknown, which becomes one thread; more
    // than four are not used by default.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// Replacing the workers destroys the old ones, so this must not be called while a render is under
// way.
void SceneRenderer::setRasterThreads(int threads) {
    threads = std::clamp(threads, 1, 64);
    if (threads != workers_->threads()) workers_ = std::make_unique<BandWorkers>(threads);
}

int SceneRenderer::rasterThreads() const {
    return workers_->threads();
}

// Finds the drawer of exactly this kind; the "*" fallback is left to drawerFor.
const NodeDrawer* SceneRenderer::findDrawer(std::string_view kind) const {
    auto it = drawers_.find(kind);
    return it == drawers_.end() ? nullptr : &it->second.draw;
}

// The commands keep the returned pointer until they are drawn, so the drawers must not change
// between gathering and drawing.
const SceneRenderer::Drawer* SceneRenderer::drawerFor(const Node& node) const {
    auto it = drawers_.find(node.kind());
    if (it == drawers_.end()) it = drawers_.find(std::string_view("*"));
    return it == drawers_.end() ? nullptr : &it->second;
}

// With a single band the commands are drawn straight onto the canvas and need no rectangles;
// otherwise each band picks its commands by theirs.
void SceneRenderer::render(const Node& root, PixelImage& canvas, Color4B clear, float scale) {
    RasterSurface surface(canvas, &resampled_);
    std::vector<Gathered> passes;
    gather(root, surface, scale, passes);
    const IRect whole{0, 0, canvas.width, canvas.height};
    if (bandsOf(canvas.width, canvas.height).size() == 1) {
        drawGathered(passes, surface, clear, whole, nullptr, nullptr);
        return;
    }
    drawBanded(passes, canvas, clear, {whole}, commandRects(passes, whole), true);
}

// Any other surface is drawn whole, in this thread and without bands.
void SceneRenderer::render(const Node& root, DrawSurface& canvas, Color4B clear, float scale) {
    std::vector<Gathered> passes;
    gather(root, canvas, scale, passes);
    drawGathered(passes, canvas, clear, {0, 0, canvas.width(), canvas.height()}, nullptr, nullptr);
}

// Brings the render textures up to date, then adds one sorted command list per camera, the lowest
// first. Nothing is drawn on the canvas itself here; it gives its size and may make targets.
void SceneRenderer::gather(const Node& root, DrawSurface& canvas, float scale,
                           std::vector<Gathered>& passes) {
    std::vector<const Camera*> cameras;
    collectCamerasAndTargets(root, true, cameras);
    // Targets made with the context are drawn wherever they stand: in another tree, or in none.
    if (services_.ui && services_.ui->render)
        for (const auto& rt : services_.ui->render->renderTargets()) trackRenderTexture(rt);
    // Done before the tree is walked, so this frame's pictures show the targets' new pixels.
    for (auto& t : tracked_)
        if (auto rt = t.rt.lock()) updateRenderTexture(*rt, &canvas);
    std::erase_if(tracked_, [](const Tracked& t) { return t.rt.expired(); });

    // The root may be part of a larger tree, and is drawn where it stands in it.
    Mat4 parentWorld = root.getParent() ? root.getParent()->getNodeToWorldTransform() : Mat4::identity();
    // Stable, so cameras of equal depth keep the tree's order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->getDepth() < b->getDepth(); });
    bool sceneDefault = std::any_of(cameras.begin(), cameras.end(), [](const Camera* c) {
        return c->getCameraFlag() == CameraFlag::Default;
    });
    // Every camera's commands are gathered first: a command that paints the whole canvas opaquely hides
    // all drawn before it, in its own pass and in those beneath, which are then not drawn at all.
    auto drawWith = [&](const Mat4& worldToCanvas, uint16_t flag) {
        Gathered& g = passes.emplace_back(Gathered{flag, {}});
        Pass pass{.surface = &canvas, .cameraFlag = flag, .stencilThreshold = -1, .out = &g.commands};
        visit(root, worldToCanvas * parentWorld, nullptr, pass, false);
        // Sorted within its pass, so a high global Z does not lift a node over a later camera's;
        // equal values keep the tree's order.
        std::stable_sort(g.commands.begin(), g.commands.end(),
                         [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    };
    // Without a camera of its own the default pass stands at depth 0: cameras of negative depth draw
    // beneath it (a world layer under the interface), the others over it.
    bool defaultDrawn = sceneDefault;
    auto drawDefault = [&] {
        if (defaultDrawn) return;
        defaultDrawn = true;
        drawWith(flatCanvasMatrix(static_cast<float>(canvas.height()), scale),
                 cameraMask(CameraFlag::Default));
    };
    // Cameras of depth -1 and 2 without a default one give three passes: -1, the default, then 2.
    for (const Camera* cam : cameras) {
        if (cam->getDepth() >= 0) drawDefault();
        drawWith(cameraCanvasMatrix(*cam, scale), static_cast<uint16_t>(cam->getCameraFlag()));
    }
    // Reached undrawn when there is no camera or all have negative depth; otherwise this does
    // nothing.
    drawDefault();
}

// Draws the passes over one area. Without areaClip the whole surface is drawn and every command
// runs; with it every clip is cut to the area and the commands whose rectangles miss it are left
// out.
void SceneRenderer::drawGathered(const std::vector<Gathered>& passes, DrawSurface& canvas, Color4B clear,
                                 IRect area, const ClipPtr& areaClip,
                                 const std::vector<std::vector<IRect>>* rects) {
    auto reaches = [&](size_t pi, size_t ci) { return !rects || !(*rects)[pi][ci].intersect(area).empty(); };
    size_t firstPass = 0, firstCommand = 0;
    bool covered = false;
    // Searched from the last command backwards, so the first cover found is the topmost and hides
    // the most. The index is tested before it is lowered, which lets an unsigned count stop at
    // zero.
    for (size_t pi = passes.size(); pi-- > 0 && !covered;)
        for (size_t ci = passes[pi].commands.size(); ci-- > 0 && !covered;)
            if (reaches(pi, ci) && coversOpaquely(passes[pi].commands[ci], area))
                firstPass = pi, firstCommand = ci, covered = true;
    // On the raster, what an opaque cover draws does not depend on the pixels beneath: clearing them first
    // would only be overwritten.
    const bool rectangle = !areaClip || areaClip->coverage.empty();
    // The clearing is left out only when all three hold: a cover was found, the area is a plain
    // rectangle and the surface is the raster.
    if (!(covered && rectangle && dynamic_cast<RasterSurface*>(&canvas))) {
        // The cast holds because drawBanded, which passes an areaClip, draws on a RasterSurface.
        if (areaClip)
            clearArea(static_cast<RasterSurface&>(canvas).canvas(), area, clear);
        else
            canvas.clear(clear);
    }
    // Clips met are cut to the area once each.
    std::vector<std::pair<const ClipRegion*, ClipPtr>> cut;
    // Many commands share one clip, so the cut clip is remembered by the address of the old one. A
    // command without a clip takes the area's.
    auto clipped = [&](const ClipPtr& clip) -> ClipPtr {
        if (!clip) return areaClip;
        for (const auto& [from, to] : cut)
            if (from == clip.get()) return to;
        cut.emplace_back(clip.get(), intersectClips(clip, areaClip));
        return cut.back().second;
    };
    for (size_t pi = firstPass; pi < passes.size(); ++pi) {
        Pass pass{.surface = &canvas, .cameraFlag = passes[pi].flag, .stencilThreshold = -1, .out = nullptr};
        const std::vector<Command>& commands = passes[pi].commands;
        // Starts at the cover itself in its own pass and at the first command in the passes after
        // it.
        for (size_t ci = pi == firstPass ? firstCommand : 0; ci < commands.size(); ++ci) {
            if (!areaClip) {
                drawCommand(commands[ci], pass);
                continue;
            }
            if (!reaches(pi, ci)) continue;
            // Changed on a copy, as the bands read the same lists, perhaps at the same time.
            Command c = commands[ci];
            c.clip = clipped(c.clip);
            drawCommand(c, pass);
        }
        canvas.finish();  // a layer pending under a clip of these commands ends with them
    }
}

// The pixels a command may touch, rather too many than too few: where the bounds are unknown or a
// corner lies behind the eye, it is all that the clip leaves. Both the choice of commands for a
// band and the dirty rectangles rest on this.
IRect SceneRenderer::commandRect(const Command& c, IRect canvas) const {
    IRect limit = c.clip ? c.clip->bounds.intersect(canvas) : canvas;
    if (limit.empty()) return {};
    const std::optional<Rect> b = c.drawer && c.drawer->bounds ? c.drawer->bounds(*c.node) : std::nullopt;
    if (!b) return limit;
    const Rect local = *b;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : {Vec2{local.minX(), local.minY()}, Vec2{local.maxX(), local.minY()},
                   Vec2{local.minX(), local.maxY()}, Vec2{local.maxX(), local.maxY()}}) {
        const Vec4 q = c.toCanvas * Vec4{p.x, p.y, 0, 1};
        if (!(q.w > 1e-6f)) return limit;
        const float x = q.x / q.w, y = q.y / q.w;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // Two pixels to spare, as the culling keeps: rounding never leaves a touched pixel outside.
    constexpr float kFar = 1 << 24;
    // Converting a float outside int's range is undefined, so far corners are held to 2^24 first.
    auto col = [&](float v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
    // The far edges are exclusive, hence 3 there against 2 at the near ones: x from 10.3 to 20.2
    // gives 8 to 24.
    const IRect r{col(std::floor(x0)) - 2, col(std::floor(y0)) - 2, col(std::ceil(x1)) + 3,
                  col(std::ceil(y1)) + 3};
    const IRect out = r.intersect(limit);
    // Every empty result is made the same one, so two commands off the canvas compare equal in
    // renderChanged.
    return out.empty() ? IRect{} : out;
}

// Laid out like the passes, so the same pair of indices finds a command and its rectangle.
std::vector<std::vector<IRect>> SceneRenderer::commandRects(const std::vector<Gathered>& passes,
                                                            IRect canvas) const {
    std::vector<std::vector<IRect>> out(passes.size());
    for (size_t pi = 0; pi < passes.size(); ++pi) {
        out[pi].reserve(passes[pi].commands.size());
        for (const Command& c : passes[pi].commands) out[pi].push_back(commandRect(c, canvas));
    }
    return out;
}

std::vector<IRect> SceneRenderer::bandsOf(int width, int height) const {
    // Two bands a thread, so a thread done early takes another while one heavy band is still drawn; none
    // under 64 rows, where the work done again per band (setting up each drawing) outweighs the rows.
    constexpr int kMinRows = 64;
    const int threads = workers_->threads();
    // With 4 threads, 720 rows allow 11 bands and are held to 8 of 90 rows; 200 rows give 3 of 67,
    // 67 and 66; fewer than 128 stay one band.
    const int n = threads == 1 ? 1 : std::clamp(height / kMinRows, 1, 2 * threads);
    std::vector<IRect> bands;
    const int rows = (height + n - 1) / std::max(1, n);
    for (int y = 0; y < height; y += rows) bands.push_back({0, y, width, std::min(height, y + rows)});
    // An image without rows still gives one, empty band, so callers can count on at least one.
    if (bands.empty()) bands.push_back({0, 0, width, height});
    return bands;
}

// Draws the given areas band by band. The bands share no rows, so threads do not write the same
// pixels; the commands and rectangles are only read. The flag whole permits the shortcut of
// drawing one band without clip or rectangles.
void SceneRenderer::drawBanded(const std::vector<Gathered>& passes, PixelImage& image, Color4B clear,
                               const std::vector<IRect>& areas, const std::vector<std::vector<IRect>>& rects,
                               bool whole) {
    const std::vector<IRect> bands = bandsOf(image.width, image.height);
    if (bands.size() == 1 && whole) {
        RasterSurface surface(image, &resampled_);
        drawGathered(passes, surface, clear, {0, 0, image.width, image.height}, nullptr, nullptr);
        return;
    }
    // The bands share out about what one cache would hold for the whole canvas.
    while (bandCaches_.size() + 1 < bands.size())
        bandCaches_.push_back(std::make_unique<ResampleCache>((size_t{32} << 20) / bands.size()));
    size_t pixels = 0;
    for (const IRect& a : areas) pixels += static_cast<size_t>(a.width()) * a.height();
    auto band = [&](int b) {
        RasterSurface surface(image, &bandCache(static_cast<size_t>(b)));
        for (const IRect& a : areas) {
            const IRect r = a.intersect(bands[static_cast<size_t>(b)]);
            if (r.empty()) continue;
            // A clip with bounds and no coverage is a plain rectangle, which lets drawGathered
            // leave out the clearing under an opaque cover.
            auto clip = std::make_shared<ClipRegion>();
            clip->bounds = r;
            drawGathered(passes, surface, clear, r, clip, &rects);
        }
    };
    // A small change (a ticking label) costs less drawn at once than the threads' waking.
    constexpr size_t kSharedPixels = 32768;
    // A label of 200 by 100 is 20000 pixels and is drawn in this thread; 256 by 128 is just enough
    // for the workers.
    if (pixels < kSharedPixels) {
        for (size_t b = 0; b < bands.size(); ++b) band(static_cast<int>(b));
        return;
    }
    // The bands refer to this call's own variables, so run must not return before the last one is
    // drawn.
    workers_->run(static_cast<int>(bands.size()), band);
}

namespace {

// A 64-bit digest step.
inline uint64_t mixDigest(uint64_t h, uint64_t v) {
    // For the same h two different v cannot meet: adding, xor and multiplying by an odd number can
    // all be undone. The order of the steps counts, so swapped values give another digest.
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

// Made from the clip's contents because clips are built anew at every gathering, where the address
// says nothing about whether the shape is the same.
uint64_t clipDigest(const ClipRegion& clip) {
    // Through uint32_t first, or a negative coordinate would spread its sign over the other half
    // of the word.
    uint64_t h = mixDigest(0, static_cast<uint64_t>(static_cast<uint32_t>(clip.bounds.x0)) << 32 |
                                  static_cast<uint32_t>(clip.bounds.y0));
    h = mixDigest(h, static_cast<uint64_t>(static_cast<uint32_t>(clip.bounds.x1)) << 32 |
                         static_cast<uint32_t>(clip.bounds.y1));
    const uint8_t* p = clip.coverage.data();
    const size_t n = clip.coverage.size();
    size_t i = 0;
    // Two running values take 8 bytes each a step, so 16 bytes of coverage are read at a time; the
    // odd bytes at the end go into a, and the length is mixed in last.
    uint64_t a = h, b = ~h;
    for (; i + 16 <= n; i += 16) {
        uint64_t u, v;
        std::memcpy(&u, p + i, 8);
        std::memcpy(&v, p + i + 8, 8);
        a = (a ^ u) * 0x9ddfea08eb382d69ull;
        b = (b ^ v) * 0xc2b2ae3d27d4eb4full;
    }
    for (; i < n; ++i) a = (a ^ p[i]) * 0x100000001b3ull;
    return mixDigest(mixDigest(h, a), b ^ n);
}

// Rectangles that overlap or nearly touch become one; more than a few are merged where merging adds
// the least area.
void mergeRects(std::vector<IRect>& rects) {
    auto unite = [](const IRect& a, const IRect& b) {
        return IRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    // In 64 bits, as the product of two ints may not fit one.
    auto area = [](const IRect& r) { return static_cast<int64_t>(r.width()) * r.height(); };
    constexpr int kNear = 8;
    constexpr size_t kMost = 8;
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const IRect& a = rects[i];
                const IRect& b = rects[j];
                // Joined when the gap is under 8 pixels both ways: with a ending at 100, a b
                // starting at 107 is joined and one starting at 108 is not.
                if (a.x0 - kNear < b.x1 && b.x0 - kNear < a.x1 && a.y0 - kNear < b.y1 &&
                    b.y0 - kNear < a.y1) {
                    // a and b refer into the vector and must not be used once it is erased from.
                    // The search then starts over, as the grown rectangle may reach ones already
                    // passed.
                    rects[i] = unite(a, b);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
    }
    while (rects.size() > kMost) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // The pixels redrawn for nothing: two squares of 10 by 10 with a gap of 10 between
                // them unite to 300 pixels, 100 more than their own.
                const int64_t grow = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (grow < best) best = grow, bi = i, bj = j;
            }
        rects[bi] = unite(rects[bi], rects[bj]);
        // bj is above bi, so erasing it leaves bi in place. Each round removes a rectangle, which
        // ends both the loop and the call to itself.
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        // A merge can make an overlap: merged again until none is left.
        mergeRects(rects);
    }
}

}  // namespace

// Redraws what differs from the last call and returns the rectangles it touched. The image must
// still hold what that call left, as the rest of its pixels are kept.
Redrawn SceneRenderer::renderChanged(const Node& root, PixelImage& image, Color4B clear, float scale) {
    RasterSurface canvas(image, &resampled_);
    std::vector<Gathered> passes;
    // gather may draw render textures; a changed count afterwards means that pictures may look
    // different though their nodes did not change, and the whole canvas is redrawn.
    const uint64_t targetsBefore = targetsDrawn_;
    gather(root, canvas, scale, passes);
    const IRect whole{0, 0, image.width, image.height};

    // What each command is drawn from, and where.
    const std::vector<std::vector<IRect>> rects = commandRects(passes, whole);
    std::vector<Drawn> drawn;
    std::vector<std::pair<const ClipRegion*, uint64_t>> clipKeys;
    const ShaderCache* shaders =
        services_.ui && services_.ui->shaders && services_.ui->shaders->assignedNodeCount()
            ? services_.ui->shaders.get()
            : nullptr;
    std::vector<uint16_t> flags;
    for (size_t pi = 0; pi < passes.size(); ++pi) {
        flags.push_back(passes[pi].flag);
        for (size_t ci = 0; ci < passes[pi].commands.size(); ++ci) {
            const Command& c = passes[pi].commands[ci];
            const IRect r = rects[pi][ci];
            const Node& n = *c.node;
            // The digest begins with the node's change stamp and the drawer; the parts added below
            // are what else the drawing depends on.
            uint64_t look = mixDigest(n.changeStamp(), reinterpret_cast<uintptr_t>(c.drawer));
            // A progress timer and a render texture draw a sprite of theirs that changes apart from them.
            const std::string_view kind = n.kind();
            if (kind == "ProgressTimer" || kind == "RenderTexture") {
                const SpritePtr* s = nullptr;
                if (auto* t = dynamic_cast<const ProgressTimer*>(&n)) s = &t->getSprite();
                if (auto* t = dynamic_cast<const RenderTexture*>(&n)) s = &t->getSprite();
                if (s && *s) look = mixDigest(look, (*s)->changeStamp());
            }
            // The matrix goes in by its bits, two floats a step, so the smallest move shows. A
            // zero that merely changes sign counts as a change, which costs a redraw and nothing
            // else.
            const float* m = c.toCanvas.m.data();
            for (int k = 0; k < 16; k += 2) {
                uint32_t u, v;
                std::memcpy(&u, m + k, 4);
                std::memcpy(&v, m + k + 1, 4);
                look = mixDigest(look, uint64_t{u} << 32 | v);
            }
            const Color3B col = n.getDisplayedColor();
            // Packed without overlap: red, green and blue in bits 0 to 23, the opacity in 24 to 31
            // and grey in bit 32.
            look = mixDigest(look, uint64_t{col.r} | uint64_t{col.g} << 8 | uint64_t{col.b} << 16 |
                                       uint64_t{n.getDisplayedOpacity()} << 24 | uint64_t{n.isGrey()} << 32);
            // Both the state's address and its version go in, so another program shows as well as
            // a changed value in the same one.
            if (shaders)
                if (ProgramStatePtr st = shaders->programStateOf(n))
                    look = mixDigest(mixDigest(look, reinterpret_cast<uintptr_t>(st.get())), st->version());
            if (c.clip) {
                uint64_t ck = 0;
                bool found = false;
                for (const auto& [clip, key] : clipKeys)
                    if (clip == c.clip.get()) ck = key, found = true;
                // Digested once per clip, however many commands share it; the assignment in the
                // argument sets ck for the line below.
                if (!found) clipKeys.emplace_back(c.clip.get(), ck = clipDigest(*c.clip));
                look = mixDigest(look, ck);
            }
            // The key is the node and its pass, as a node seen by two cameras has a command in
            // each.
            drawn.push_back({mixDigest(reinterpret_cast<uintptr_t>(&n), pi), look, r});
        }
    }

    // The kept rectangles mean something only for the same pixels drawn the same way. The address
    // of the pixel data is compared besides the image's own, because an image can be given a new
    // buffer.
    const bool full = !kept_.valid || kept_.canvas != &image || kept_.pixels != image.rgba.data() ||
                      kept_.width != image.width || kept_.height != image.height || kept_.scale != scale ||
                      !(kept_.clear == clear) || kept_.root != &root || kept_.flags != flags ||
                      kept_.picturesVersion != pictures_.version() || targetsDrawn_ != targetsBefore;
    std::vector<IRect> dirty;
    if (!full) {
        auto add = [&](const IRect& r) {
            if (!r.empty()) dirty.push_back(r);
        };
        std::vector<uint8_t> seen(kept_.drawn.size(), 0);
        // The highest old position met so far. If A, B, C become B, A, C, then B sets it to 1 and
        // A, at 0, lies below it: A is redrawn, and C is left alone.
        size_t latest = 0;
        bool any = false;
        for (const Drawn& d : drawn) {
            auto it = kept_.byKey.find(d.key);
            if (it == kept_.byKey.end()) {
                add(d.rect);
                continue;
            }
            const Drawn& o = kept_.drawn[it->second];
            seen[it->second] = 1;
            // Both rectangles are needed: the old one to uncover what lay beneath, the new one to
            // draw the command where it is now.
            if (o.look != d.look || !(o.rect == d.rect)) {
                add(o.rect);
                add(d.rect);
            } else if (any && it->second < latest) {
                add(d.rect);  // drawn in another order among the others than before
            }
            latest = std::max(latest, it->second);
            any = true;
        }
        // What was drawn last time and is gone now has to be uncovered as well.
        for (size_t i = 0; i < kept_.drawn.size(); ++i)
            if (!seen[i]) add(kept_.drawn[i].rect);
        mergeRects(dirty);
    }
    Redrawn out;
    size_t area = 0;
    for (const IRect& r : dirty) area += static_cast<size_t>(r.width()) * r.height();
    // Past about half the canvas, clipping to the rectangles saves less than it costs.
    if (full || area * 2 > static_cast<size_t>(image.width) * image.height) {
        drawBanded(passes, image, clear, {whole}, rects, true);
        out.full = true;
        out.rects = {whole};
    } else {
        drawBanded(passes, image, clear, dirty, rects, false);
        // Moved only after the drawing has read it. With nothing changed the list is empty and no
        // pixel was touched.
        out.rects = std::move(dirty);
    }

    kept_.valid = true;
    kept_.canvas = &image;
    kept_.pixels = image.rgba.data();
    kept_.width = image.width, kept_.height = image.height;
    kept_.scale = scale;
    kept_.clear = clear;
    kept_.root = &root;
    kept_.flags = std::move(flags);
    // Read after the gathering, so targets redrawn in this call do not count as a change in the
    // next.
    kept_.picturesVersion = pictures_.version();
    kept_.byKey.clear();
    // Built before the list is moved away on the next line; the values are positions in that list.
    for (size_t i = 0; i < drawn.size(); ++i) kept_.byKey.emplace(drawn[i].key, i);
    kept_.drawn = std::move(drawn);
    return out;
}

// Scans a picture's alpha once and remembers the answer, so its pixels must not change afterwards.
// Locked because bands on worker threads ask through coversOpaquely.
bool SceneRenderer::opaquePicture(const PixelImagePtr& image) {
    std::lock_guard lock(opaqueMutex_);
    auto it = opaquePictures_.find(image.get());
    // The entry counts only while its weak pointer still leads to this very image: a new image may
    // have taken the address of a gone one.
    if (it != opaquePictures_.end() && it->second.first.lock() == image) return it->second.second;
    if (opaquePictures_.size() >= 256)
        std::erase_if(opaquePictures_, [](const auto& e) { return e.second.first.expired(); });
    // An empty picture covers nothing, so it does not count as opaque.
    bool opaque = !image->empty();
    for (size_t i = 3; i < image->rgba.size() && opaque; i += 4) opaque = image->rgba[i] == 255;
    opaquePictures_[image.get()] = {image, opaque};
    return opaque;
}

// A wrong no costs only drawing that is hidden later; a wrong yes would leave stale pixels, so
// every doubtful case is answered with no.
bool SceneRenderer::coversOpaquely(const Command& c, IRect area) {
    const std::string_view kind = c.node->kind();
    const bool picture = kind == "ImageView";
    if (!picture && kind != "Layout" && kind != "Panel" && kind != "ScrollView" && kind != "ListView")
        return false;
    if (c.node->getDisplayedOpacity() != 255) return false;
    // Where it lies first (the cheap test, which most commands fail), then what it draws.
    if (c.clip && (!c.clip->coverage.empty() || c.clip->bounds.intersect(area) != area)) return false;
    // A turned or slanted box is turned down, as its edges would not cover the area's pixels
    // whole.
    const auto p = Projection::fromMatrix(c.toCanvas);
    if (!p || !p->isAxisAligned()) return false;
    const Size s = c.node->getContentSize();
    // Its edges on or beyond the area's, not only past the pixel centres next to them.
    const auto a = p->apply({0, 0}), b = p->apply({s.width, s.height});
    if (!a || !b) return false;
    // The edges are compared as floats and the pixel bounds as the fill would take them; both must
    // hold the whole area.
    if (!(std::min(a->x, b->x) <= area.x0 && std::min(a->y, b->y) <= area.y0 &&
          std::max(a->x, b->x) >= area.x1 && std::max(a->y, b->y) >= area.y1 &&
          p->pixelBounds({0, 0, s.width, s.height}).intersect(area) == area))
        return false;
    if (!picture) {
        // A panel's solid background, at full opacity and unturned, over all of the area: the fill its
        // drawer makes replaces every pixel there.
        const auto* l = dynamic_cast<const Layout*>(c.node);
        return l && l->getBackGroundColorType() == BackGroundColorType::Solid &&
               l->getBackGroundColorOpacity() == 255;
    }
    // A whole picture of opaque pixels, unstretched by scale-9, untouched by a program or grey: each pixel
    // it draws is a blend of opaque texels, which replaces what lies below.
    const auto* v = dynamic_cast<const ImageView*>(c.node);
    if (!v || v->isScale9Enabled() || c.node->isGrey()) return false;
    const Picture& pic = v->getPicture();
    // A frame can be trimmed and then covers just a part of its box, as pictureQuad shows.
    if (pic.frame || pic.empty()) return false;
    const std::string_view name = pic.texture                         ? std::string_view(pic.texture->name)
                                  : pic.type == TextureResType::Local ? std::string_view(pic.name)
                                                                      : std::string_view();
    // A target is turned down before image() is asked, which would have to read it back.
    if (name.empty() || pictures_.target(name)) return false;
    if (services_.ui && services_.ui->shaders && services_.ui->shaders->programStateOf(*c.node)) return false;
    // Comes last because it may read and decode the picture.
    const PixelImagePtr image = pictures_.image(name);
    return image && opaquePicture(image);
}

// Draws the tree over opaque black on a new image: 1280 by 720 at a scale of 0.25 gives 320 by
// 180. Each side is at least one pixel.
PixelImagePtr SceneRenderer::snapshot(const Node& root, Size designSize, float scale) {
    int w = std::max(1, static_cast<int>(std::lround(designSize.width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(designSize.height * scale)));
    auto img = std::make_shared<PixelImage>(w, h);
    render(root, *img, {0, 0, 0, 255}, scale);
    return img;
}

// Walks children of negative local Z, the node itself, then the others, which is the order from
// back to front. forceVisible and ownTransform hold for this node and are not passed on to its
// children.
void SceneRenderer::visit(const Node& node, const Mat4& parentToCanvas, const ClipPtr& clip, Pass& pass,
                          bool forceVisible, const Mat4* ownTransform) {
    // A hidden node takes its whole subtree with it.
    if (!forceVisible && !node.isVisible()) return;
    const Mat4 m = parentToCanvas * (ownTransform ? *ownTransform : node.getNodeToParentTransform());
    const Drawer* drawer = drawerFor(node);
    bool drawChildren = true;
    // The inner clip is for the children; the node's own drawing keeps the one it was given.
    ClipPtr inner = childClip(node, m, clip, pass, drawChildren);
    if (inner && inner->bounds.empty()) drawChildren = false;
    const auto& kids = node.getChildren();
    size_t i = 0;
    // Stops at the first child whose local Z is not negative, so it relies on the children being
    // sorted by it.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        if (drawChildren) visit(*kids[i], m, inner, pass, false);
    // The camera mask and the culling decide about this node alone; its children are visited
    // either way.
    if ((node.getCameraMask() & pass.cameraFlag) != 0 && !(clip && clip->bounds.empty()) &&
        !culled(node, drawer, m,
                clip ? clip->bounds : IRect{0, 0, pass.surface->width(), pass.surface->height()})) {
        Command c{
            .globalZ = node.getGlobalZOrder(), .node = &node, .drawer = drawer, .toCanvas = m, .clip = clip};
        // Without a list the node is drawn at once in tree order, as for stencil marks, where
        // global Z plays no part.
        if (pass.out)
            pass.out->push_back(std::move(c));
        else
            drawCommand(c, pass);
    }
    for (; i < kids.size(); ++i)
        if (drawChildren) visit(*kids[i], m, inner, pass, false);
}

// Without a drawer there is nothing to draw. A drawer that reports no bounds is not culled, since
// its drawing could reach anywhere, while empty bounds mean that it draws nothing.
bool SceneRenderer::culled(const Node& node, const Drawer* drawer, const Mat4& toCanvas,
                           IRect visible) const {
    if (!drawer) return true;  // nothing to draw it with
    if (!drawer->bounds) return false;
    const std::optional<Rect> b = drawer->bounds(node);
    if (!b) return false;
    if (!(b->size.width > 0 && b->size.height > 0)) return true;
    return outsideVisible(*b, toCanvas, visible);
}

// Gives the clip for the node's children, where null means the whole canvas. drawChildren is
// switched off only when the children fall away altogether.
ClipPtr SceneRenderer::childClip(const Node& node, const Mat4& m, const ClipPtr& clip, Pass& pass,
                                 bool& drawChildren) {
    const IRect canvasRect{0, 0, pass.surface->width(), pass.surface->height()};
    const IRect within = clip ? clip->bounds : canvasRect;
    if (auto* cn = node.kind() == "ClippingNode" ? dynamic_cast<const ClippingNode*>(&node) : nullptr) {
        const NodePtr& stencil = cn->getStencil();
        if (!stencil || !stencil->isVisible()) {
            // Nothing marks the stencil: everything is outside it.
            drawChildren = cn->isInverted();
            return clip;
        }
        // Stencils are marked on the CPU whatever the surface: the clip they make is a coverage mask.
        PixelImage marks(pass.surface->width(), pass.surface->height());
        RasterSurface markSurface(marks);
        Pass sp{.surface = &markSurface,
                .cameraFlag = kAllCameras,
                .stencilThreshold = cn->getAlphaThreshold(),
                .out = nullptr};
        // The stencil is visited without a clip and drawn at once into marks of the canvas's size,
        // under the clipping node's own matrix so that it lines up with the children.
        visit(*stencil, m, nullptr, sp, false);
        return intersectClips(clip, clipFromStencil(marks, cn->isInverted(), within));
    }
    auto* w = dynamic_cast<const ChildClipper*>(&node);
    if (!w || !w->clipsChildren()) return clip;
    Rect box{0, 0, node.getContentSize().width, node.getContentSize().height};
    auto proj = Projection::fromMatrix(m);
    // A box that projects to nothing gives an empty region, on which visit leaves out the
    // children.
    if (!proj) return std::make_shared<ClipRegion>();
    // An upright box stays a plain rectangle without a coverage mask, which is cheaper to draw
    // under and lets coversOpaquely still say yes.
    if (proj->isAxisAligned()) {
        auto r = std::make_shared<ClipRegion>();
        r->bounds = proj->pixelBounds(box).intersect(within);
        if (r->bounds.empty()) r->bounds = {};
        return intersectClips(clip, r);
    }
    // A turned or slanted box needs a coverage mask.
    return intersectClips(clip, clipFromQuad(*proj, box, within));
}

// The painter lives for this one call and takes the clip as a plain pointer, which the command
// keeps alive meanwhile.
void SceneRenderer::drawCommand(const Command& c, Pass& pass) {
    if (c.clip && c.clip->bounds.empty()) return;
    if (!c.drawer) return;
    NodePainter painter(*this, *pass.surface, *c.node, c.toCanvas, c.clip.get(), pass.stencilThreshold);
    c.drawer->draw(*c.node, painter);
}

// Gathers, sorts and draws one subtree at once, for every camera flag and without clearing the
// target. Unlike gather it leaves the parent's transform to the caller, within rootToCanvas.
void SceneRenderer::renderInto(const Node& node, DrawSurface& target, const Mat4& rootToCanvas,
                               bool forceVisible, const Mat4* ownTransform) {
    std::vector<Command> commands;
    Pass pass{.surface = &target, .cameraFlag = kAllCameras, .stencilThreshold = -1, .out = &commands};
    visit(node, rootToCanvas, nullptr, pass, forceVisible, ownTransform);
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    for (const Command& c : commands) drawCommand(c, pass);
    target.finish();
}

// One walk for both: cameras under visible parents only, render textures anywhere (a hidden target still
// records its passes).
void SceneRenderer::collectCamerasAndTargets(const Node& node, bool visible,
                                             std::vector<const Camera*>& cameras) {
    visible = visible && node.isVisible();
    // The kind names first: the casts are dear on trees of thousands of nodes.
    const std::string_view kind = node.kind();
    if (auto* rt = kind == "RenderTexture" ? dynamic_cast<const RenderTexture*>(&node) : nullptr) {
        // shared_from_this on a const node gives a pointer to const, while bringing a target up to
        // date needs it without.
        auto self = std::const_pointer_cast<RenderTexture>(
            std::static_pointer_cast<const RenderTexture>(rt->shared_from_this()));
        trackRenderTexture(self);
    }
    if (visible && kind == "Camera")
        if (auto* c = dynamic_cast<const Camera*>(&node)) cameras.push_back(c);
    // Goes on under hidden nodes with visible false instead of stopping, or the render textures
    // there would be missed.
    for (const auto& child : node.getChildren()) collectCamerasAndTargets(*child, visible, cameras);
}

// Held weakly, so tracking does not keep a target alive. It starts with no passes done, so that
// all those recorded so far are drawn; a target already known keeps its count.
void SceneRenderer::trackRenderTexture(const std::shared_ptr<RenderTexture>& rt) {
    if (!rt) return;
    for (const auto& t : tracked_)
        if (t.rt.lock() == rt) return;
    tracked_.push_back({rt, 0});
}

// Draws the passes recorded since the last time and stores the result under the texture's name. It
// prefers a target of the given surface and falls back to the CPU when there is none.
void SceneRenderer::updateRenderTexture(RenderTexture& rt, DrawSurface* like) {
    if (!rt.getTexture() || depth_ >= kMaxTargetDepth) return;
    auto it = std::find_if(tracked_.begin(), tracked_.end(),
                           [&](const Tracked& t) { return t.rt.lock().get() == &rt; });
    if (it == tracked_.end()) {
        auto self = std::static_pointer_cast<RenderTexture>(rt.shared_from_this());
        tracked_.push_back({self, 0});
        // Found again, because adding to the vector may have moved its elements.
        it = std::prev(tracked_.end());
    }
    const auto& passes = rt.getPasses();
    // Passes done are counted from the front of the list, so with 3 done of 5 the last two are
    // drawn; with none new the stored pixels stand.
    if (it->passesDone >= passes.size()) return;
    const size_t first = it->passesDone;
    it->passesDone = passes.size();  // before drawing: a target that shows itself must not recurse
    ++targetsDrawn_;

    const std::string& key = rt.getTexture()->name;
    Size px = rt.getPixelSize();
    int w = std::max(0, static_cast<int>(px.width)), h = std::max(0, static_cast<int>(px.height));
    // On a surface that makes targets the passes go into one of its own, drawn bottom row first as the
    // CPU stores them (no flip from local y up to rows down); pixels the CPU drew before are carried over.
    std::shared_ptr<PixelTarget> gpu = like ? pictures_.target(key) : nullptr;
    // The stored target is drawn into again when this surface can use it and the size is the same;
    // otherwise a new one is made.
    if (like && w > 0 && h > 0 &&
        !(gpu && like->drawsTarget(*gpu) && gpu->width() == w && gpu->height() == h)) {
        // Read before the new target replaces the old one in the store.
        PixelImagePtr before = pictures_.image(key);
        gpu = like->makeTarget(w, h, false);
        if (gpu && before && before->width == w && before->height == h) gpu->upload(*before);
    }
    // gpu can be set only when like is, so like is not null here. A target that this surface
    // cannot draw is dropped for the CPU path.
    if (gpu && !like->drawsTarget(*gpu)) gpu = nullptr;
    PixelImagePtr stored = gpu ? nullptr : pictures_.image(key);
    // Starts from the earlier pixels, turned upright, since a pass that does not clear draws over
    // them. At another size it starts from a new image.
    PixelImage upright = gpu                                                   ? PixelImage()
                         : stored && stored->width == w && stored->height == h ? *flippedRows(*stored)
                                                                               : PixelImage(w, h);
    RasterSurface cpu(upright);
    DrawSurface& into = gpu ? gpu->surface() : static_cast<DrawSurface&>(cpu);
    Mat4 toTarget = gpu ? Mat4::identity() : flatCanvasMatrix(static_cast<float>(h), 1);
    ++depth_;
    for (size_t i = first; i < passes.size(); ++i) {
        const RenderTexture::Pass& pass = passes[i];
        if (pass.cleared) into.clear(pass.clearColor);
        for (const auto& cap : pass.captures) {
            NodePtr node = cap.node.lock();
            // A node that has gone since it was captured is left out.
            if (!node) continue;
            // Drawn as the node stood when it was visited: its position and scale then, the rest now.
            Vec2 pos = node->getPosition();
            float sx = node->getScaleX(), sy = node->getScaleY();
            // Changed just long enough to read the matrix, then put back.
            node->setPosition(cap.position);
            node->setScale(cap.scaleX, cap.scaleY);
            Mat4 own = node->getNodeToParentTransform();
            node->setPosition(pos);
            node->setScale(sx, sy);
            // Drawn even if the node is hidden by now; it is the capture that counts.
            renderInto(*node, into, toTarget, true, &own);
        }
    }
    --depth_;
    // Pending layers must be on the target before it is stored and shown.
    into.finish();
    if (gpu)
        pictures_.setTarget(key, std::move(gpu));
    else
        pictures_.setPixels(key, flippedRows(upright));
}

// An upright copy of the pixels stored last, or null if there are none. It does not draw passes
// still waiting.
PixelImagePtr SceneRenderer::renderTexturePixels(const RenderTexture& rt) {
    if (!rt.getTexture()) return nullptr;
    PixelImagePtr stored = pictures_.image(rt.getTexture()->name);
    return stored ? flippedRows(*stored) : nullptr;
}

// Call once a frame after all drawing: the caches judge by it what was in use.
void SceneRenderer::endFrame() {
    if (services_.fonts) services_.fonts->trimLineImages();
    resampled_.endFrame();
    for (const auto& c : bandCaches_) c->endFrame();
    // Copies of gone pictures go at once; the rest when not drawn in the last frame and many are kept.
    constexpr size_t kKeepPrepared = 64;
    const bool many = prepared_.size() > kKeepPrepared;
    // Copies used in this frame carry the current number and stay; the number moves on only after
    // the sweep. With 64 copies or fewer, unused ones are kept as long as their source lives.
    std::erase_if(prepared_, [&](const auto& e) {
        return e.second.source.expired() || (many && e.second.used < frame_);
    });
    ++frame_;
}

void SceneRenderer::notePlainProgram(const std::string& name) {
    // Each program is reported once, however many nodes use it.
    if (name.empty() || std::find(plainPrograms_.begin(), plainPrograms_.end(), name) != plainPrograms_.end())
        return;
    plainPrograms_.push_back(name);
    if (log_) log_("renderer: the program " + name + " is drawn plainly by SDL's renderer");
}

// Makes, or finds, an upright image of the region with the tint, the program and the grey worked
// in. The caller draws it as a plain picture and adds the opacity.
PixelImagePtr SceneRenderer::preparedCopy(const PixelImagePtr& image, Rect source, bool rotated,
                                          const FragmentProgram* program, std::string_view programKey,
                                          bool grey, Color3B tint) {
    // Written as a negation so that a NaN size is refused along with an empty one.
    if (!image || image->empty() || !(source.size.width > 0 && source.size.height > 0)) return nullptr;
    char key[256];
    // The key must name everything the pixels depend on. drawRegion passes white as the tint
    // unless grey is baked in, so a mere change of colour finds the same copy.
    std::snprintf(key, sizeof key, "%p %g %g %g %g %d %d %02x%02x%02x ",
                  static_cast<const void*>(image.get()), source.minX(), source.minY(), source.size.width,
                  source.size.height, rotated ? 1 : 0, grey ? 1 : 0, tint.r, tint.g, tint.b);
    std::string fullKey = std::string(key) + std::string(program ? programKey : std::string_view());
    auto it = prepared_.find(fullKey);
    // An entry whose image is gone never matches, even if a new image took its address.
    if (it != prepared_.end() && it->second.source.lock() == image) {
        // Marks the copy as used, which keeps it through endFrame's sweep.
        it->second.used = frame_;
        return it->second.image;
    }
    const int w = std::max(1, static_cast<int>(std::lround(source.size.width)));
    const int h = std::max(1, static_cast<int>(std::lround(source.size.height)));
    // The region as it lies in the image: a rotated one occupies its height across and its width down.
    const Sampler s{.image = image.get(),
                    .x0 = source.minX(),
                    .y0 = source.minY(),
                    .x1 = source.minX() + (rotated ? source.size.height : source.size.width),
                    .y1 = source.minY() + (rotated ? source.size.width : source.size.height),
                    .sampling = {}};
    const float iw = static_cast<float>(image->width), ih = static_cast<float>(image->height);
    // The tint goes in fully opaque, so the copy keeps the picture's own alpha.
    const Rgbaf vc = Rgbaf::fromStraight(tint, 1);
    // A program that filters the whole picture at once is read bilinearly from its result instead.
    PixelImage filtered;
    const bool wholeImage = program && program->filterImage(s, filtered);
    // The same region and coordinates, read from the filtered picture instead of the image.
    Sampler fs = s;
    fs.image = &filtered;
    auto out = std::make_shared<PixelImage>(w, h);
    // Clamped first, as a program may go outside 0 to 1, then rounded to nearest: 0.5 gives 128.
    auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Pixel centres, so a region of whole pixels is read exactly on its texels' centres
            // and copied without blur.
            const float fx = (i + 0.5f) / static_cast<float>(w), fy = (j + 0.5f) / static_cast<float>(h);
            // For a rotated 20 by 40 region at (100, 50), the copy's first pixel reads (139.5,
            // 50.5), the region's upper right in the image.
            const float tx = rotated ? s.x0 + (1 - fy) * source.size.height : s.x0 + fx * source.size.width;
            const float ty = rotated ? s.y0 + fx * source.size.width : s.y0 + fy * source.size.height;
            Rgbaf c = wholeImage ? fs.sample(tx, ty) * vc
                      : program  ? program->shade(s, tx / iw, ty / ih, vc)
                                 : s.sample(tx, ty) * vc;
            // After the tint and the program, as drawRegion counts on; alpha is left alone.
            if (grey) c.r = c.g = c.b = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            uint8_t* px = out->at(i, j);
            px[0] = to8(c.r), px[1] = to8(c.g), px[2] = to8(c.b), px[3] = to8(c.a);
        }
    // Also replaces an entry under the same key whose image has gone.
    prepared_[std::move(fullKey)] = Prepared{.source = image, .image = out, .used = frame_};
    return out;
}

}  // namespace eng
