#pragma once
// What the scene renderer draws onto, so one tree walk serves two backends: the CPU raster into a pixel
// image (screenshots, tests, the window where nothing is accelerated), and SDL's 2D renderer (GpuSurface.h).
//
// Index
// - DrawSurface     the drawing calls of a frame: clear, flat fills, gradients, pictures, finish
// - PixelTarget     a render target whose pixels live with the surface that drew them, read back on demand
// - RasterSurface   the CPU raster over a pixel image
//
// Every call takes a node's projection and clip as the CPU raster does; a surface that cannot draw a
// coverage clip directly is free to draw the calls sharing one clip into a layer of its own and mask it
// when the next call leaves that clip, or at finish().

#include <memory>

#include "engine/render/Raster.h"

namespace eng {

class PixelTarget;

class DrawSurface {
public:
    virtual ~DrawSurface() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Every pixel set to the colour (straight alpha), whatever the clip.
    virtual void clear(Color4B straight) = 0;
    virtual void fill(const Projection& p, Rect local, const Paint& paint, const ClipRegion* clip) = 0;
    virtual void gradient(const Projection& p, Rect local, Rgbaf from, Rgbaf to, Vec2 direction,
                          const Paint& paint, const ClipRegion* clip) = 0;
    virtual void image(const Projection& p, Rect local, const ImageRegion& region, const Paint& paint,
                       const ClipRegion* clip) = 0;
    // Triangles of a picture with their vertices on the canvas already (see drawMesh).
    virtual void mesh(const Mesh& mesh, const ImageRegion& region, const Paint& paint,
                      const ClipRegion* clip) {
        if (auto* self = canvasForMeshes()) drawMesh(*self, mesh, region, paint, clip);
    }
    // Draws what is still pending (a masked layer); the surface's pixels are complete afterwards.
    virtual void finish() {}

    // True when pictures with the grey flag or a program are to be drawn as prepared copies (filtered on
    // the CPU) instead of per pixel: the surface draws plain pictures only.
    virtual bool drawsPlainPicturesOnly() const { return false; }
    // True when the target is one of this surface's kind and is drawn as it stands (ImageRegion::target).
    virtual bool drawsTarget(const PixelTarget&) const { return false; }
    // A new render target of this surface's kind, transparent; `opaque` when everything drawn into it will
    // be opaque (snapshots), which some surfaces draw faster. Null: render targets are drawn on the CPU.
    virtual std::shared_ptr<PixelTarget> makeTarget(int /*width*/, int /*height*/, bool /*opaque*/) {
        return nullptr;
    }

protected:
    // The pixel image the default mesh drawing rasterises into; null: meshes are not drawn.
    virtual PixelImage* canvasForMeshes() { return nullptr; }
};

// A render target (a render texture, a snapshot) drawn by a surface that keeps its pixels itself.
class PixelTarget {
public:
    virtual ~PixelTarget() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The surface that draws into the target.
    virtual DrawSurface& surface() = 0;
    // The pixels as they are now, read back (premultiplied, rows top first as drawn).
    virtual PixelImagePtr readBack() = 0;
    // Replaces the pixels with an image of the target's size.
    virtual void upload(const PixelImage& pixels) = 0;
};

class RasterSurface final : public DrawSurface {
public:
    // `resampled`, when given, keeps scaled placements of pictures between frames.
    explicit RasterSurface(PixelImage& canvas, ResampleCache* resampled = nullptr)
        : canvas_(canvas), resampled_(resampled) {}
    int width() const override { return canvas_.width; }
    int height() const override { return canvas_.height; }
    void clear(Color4B straight) override { canvas_.fill(straight); }
    void fill(const Projection& p, Rect local, const Paint& paint, const ClipRegion* clip) override {
        fillQuad(canvas_, p, local, paint, clip);
    }
    void gradient(const Projection& p, Rect local, Rgbaf from, Rgbaf to, Vec2 direction, const Paint& paint,
                  const ClipRegion* clip) override {
        fillGradient(canvas_, p, local, from, to, direction, paint, clip);
    }
    void image(const Projection& p, Rect local, const ImageRegion& region, const Paint& paint,
               const ClipRegion* clip) override {
        drawImage(canvas_, p, local, region, paint, clip, resampled_);
    }
    PixelImage& canvas() { return canvas_; }

protected:
    PixelImage* canvasForMeshes() override { return &canvas_; }

private:
    PixelImage& canvas_;
    ResampleCache* resampled_;
};

}  // namespace eng
