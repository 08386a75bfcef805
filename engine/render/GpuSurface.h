#pragma once
// Drawing through SDL's 2D renderer (SDL_Renderer: OpenGL, OpenGL ES, Direct3D, or SDL's own software
// renderer), behind the same surface the CPU raster offers.
//
// Index
// - GpuDevice    the renderer's textures: pictures, prepared copies and text lines uploaded once and kept
//                while their image lives (and, for pictures of the texture cache, while the cache keeps
//                their texture); render targets; scratch textures for pixels drawn once
// - GpuSurface   a render target's drawing calls: quads, quad lists and polygons through SDL_RenderCopy
//                and SDL_RenderGeometry, the geometry of consecutive calls with one texture and blend mode
//                sent as one batch
// - GpuTarget    a render target (the window's frame, render textures, snapshots), read back on demand
//
// How the CPU raster's features are drawn here:
// - pictures: textures with straight alpha and linear filtering, tinted and faded by the vertex colour;
//   axis-aligned quads whose region lies on whole texels go through SDL_RenderCopy, everything else
//   (turned, skewed, atlas frames stored turned, pieces off the texel grid) through SDL_RenderGeometry,
//   perspective quads split into a grid so the affine triangles follow the projection;
// - crops (loading bars) as the clip rectangle where axis-aligned, else as the cut polygon; radial
//   timers as the polygon of their sweep;
// - clips: a clip without coverage is the renderer's clip rectangle; a coverage clip (clipping nodes,
//   turned clipping layouts) draws its calls into a layer target that is read back, masked and drawn;
// - grey and programs come as prepared copies (drawsPlainPicturesOnly); a keep function, which only the
//   CPU can test, is rasterised on the CPU over the quad's pixels and drawn as a picture;
// - two-colour tinting as a second pass: the picture as usual, then its inverse (a - rgb per texel) tinted
//   by the dark colour and added, which sums to the raster's formula (Paint::dark) with no CPU work per
//   frame; with grey or a program the quad is rasterised on the CPU instead;
// - sampler states: nearest filtering as the texture's scale mode; SDL's renderer has no wrap modes, so a
//   repeated texture is rasterised on the CPU (a mirrored one reads inside a quad as a clamped one does);
// - meshes as SDL_RenderGeometry triangles; a mesh program's fragment stage runs on the CPU.
//
// Targets hold premultiplied pixels (what blending straight-alpha pictures into a clear target gives).
// They are drawn as they stand where the renderer has a premultiplied blend mode or the target is opaque;
// elsewhere (SDL's software renderer) through a straight copy made from their read-back pixels.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawSurface.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class GpuTarget;

class GpuDevice {
public:
    // The renderer stays the caller's and must outlive the device; it must support render targets.
    explicit GpuDevice(SDL_Renderer* renderer);
    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    // SDL's name of the renderer ("opengl", "software" ...).
    const std::string& name() const { return name_; }
    bool premultipliedBlend() const { return premultiplied_; }

    // The texture of a picture's pixels, uploaded on first use; null when the renderer refuses it (too
    // large). `opaque` tells whether every pixel of it is.
    SDL_Texture* texture(const PixelImage& image, const std::weak_ptr<const PixelImage>& owner,
                         const std::weak_ptr<const void>& holder, bool* opaque = nullptr);
    // Flat fills and geometry blend, except opaque ones, which are copied (much cheaper on SDL's software
    // renderer, and no worse anywhere).
    void setDrawBlend(bool blend);
    std::shared_ptr<GpuTarget> makeTarget(int width, int height, bool opaque);
    // Frees the textures of pictures gone: their image, or the texture-cache entry that held them.
    void endFrame();
    size_t textureCount() const { return textures_.size(); }

    // Draws premultiplied pixels one to one at a pixel of the bound target.
    void drawPixels(const PixelImage& pixels, int x, int y);
    // Makes the target current (null: the window) and resets the clip; does nothing when it is already.
    void bind(SDL_Texture* target);
    // The clip rectangle of the bound target; null: none.
    void setClip(const IRect* rect);
    // Uploads premultiplied pixels as a straight-alpha texture of the same size.
    void uploadStraight(SDL_Texture* texture, const PixelImage& pixels);
    // The blend mode drawing premultiplied pixels (premultipliedBlend() only).
    int premultipliedMode() const { return premultipliedMode_; }
    // Triangles with one texture (null: flat colours) and blend mode, drawn into the bound target through
    // its clip. Consecutive ones sharing texture and blend mode go to SDL as one call; any other drawing,
    // a change of target or clip, or a texture's state changed, must flush() first.
    void queueGeometry(SDL_Texture* texture, int blendMode, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount);
    void flush();
    // Sets the texture's filtering for the drawing that follows (flushing geometry queued with the other).
    void setFiltering(SDL_Texture* texture, bool nearest);
    // The picture's inverse for the dark pass of two-colour tinting: each texel (a - r, a - g, a - b, a),
    // premultiplied, kept (with its texture) while the picture's owner lives.
    std::shared_ptr<const PixelImage> inverseOf(const PixelImage& image,
                                                const std::weak_ptr<const PixelImage>& owner);
    // SDL calls drawing geometry since the device was made, for tests of the batching.
    uint64_t geometryCalls() const { return geometryCalls_; }

private:
    friend class GpuTarget;
    struct Entry {
        std::weak_ptr<const PixelImage> owner;
        std::weak_ptr<const void> holder;
        bool held = false;
        bool opaque = false;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer_;
    std::string name_;
    bool premultiplied_ = false;
    int premultipliedMode_ = 0;
    std::map<const PixelImage*, Entry> textures_;
    struct Inverse {
        std::weak_ptr<const PixelImage> owner;
        std::shared_ptr<const PixelImage> image;
    };
    std::map<const PixelImage*, Inverse> inverses_;
    std::vector<GpuTarget*> targets_;
    SDL_Texture* scratch_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    SDL_Texture* bound_ = nullptr;
    bool clipOn_ = false;
    IRect clip_;
    bool drawBlend_ = true;
    struct Batch {
        SDL_Texture* texture = nullptr;
        int blendMode = 0;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    } batch_;
    uint64_t geometryCalls_ = 0;
};

class GpuSurface final : public DrawSurface {
public:
    GpuSurface(GpuDevice* device, SDL_Texture* target, int width, int height)
        : device_(device), target_(target), width_(width), height_(height) {}
    ~GpuSurface() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    void clear(Color4B straight) override;
    void fill(const Projection& p, Rect local, const Paint& paint, const ClipRegion* clip) override;
    void gradient(const Projection& p, Rect local, Rgbaf from, Rgbaf to, Vec2 direction, const Paint& paint,
                  const ClipRegion* clip) override;
    void image(const Projection& p, Rect local, const ImageRegion& region, const Paint& paint,
               const ClipRegion* clip) override;
    void mesh(const Mesh& mesh, const ImageRegion& region, const Paint& paint,
              const ClipRegion* clip) override;
    void finish() override { endLayer(); }
    bool drawsPlainPicturesOnly() const override { return true; }
    bool drawsTarget(const PixelTarget& t) const override;
    std::shared_ptr<PixelTarget> makeTarget(int width, int height, bool opaque) override;

private:
    friend class GpuTarget;
    // Binds what a call under the clip draws into and sets the clip rectangle; false when nothing shows.
    bool bindFor(const ClipRegion* clip, const Rect* crop, const Projection* p);
    // Notes the canvas pixels a call reaches, while it draws into a layer.
    void reach(const Projection& p, Rect local);
    void endLayer();
    // Draws the picture through the CPU raster over the quad's pixels (keep functions, refused textures).
    void imageOnCpu(const Projection& p, Rect local, const ImageRegion& region, const Paint& paint,
                    const ClipRegion* clip);
    // The mesh through the CPU raster over its pixels (mesh programs, repeated textures).
    void meshOnCpu(const Mesh& mesh, const ImageRegion& region, const Paint& paint, const ClipRegion* clip);

    GpuDevice* device_;
    SDL_Texture* target_;
    int width_, height_;
    // The layer of a coverage clip: its calls land here until a call leaves the clip, or finish().
    const ClipRegion* layerClip_ = nullptr;
    SDL_Texture* layer_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    IRect layerDrawn_;  // the layer's pixels drawn on so far, in its own pixels: only they are read back
    float offsetX_ = 0, offsetY_ = 0;  // the bound target's origin on this surface
};

class GpuTarget final : public PixelTarget {
public:
    GpuTarget(GpuDevice& device, SDL_Texture* texture, int width, int height, bool opaque);
    ~GpuTarget() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    DrawSurface& surface() override;
    PixelImagePtr readBack() override;
    void upload(const PixelImage& pixels) override;

    SDL_Texture* texture() const { return texture_; }
    // The texture to draw the target with, and whether it holds premultiplied pixels.
    SDL_Texture* drawable(bool& premultiplied);
    const GpuDevice* device() const { return device_; }
    // Reads one pixel: waits until the renderer has drawn everything queued for the target.
    void sync();

private:
    friend class GpuDevice;
    void detach();

    GpuDevice* device_;
    SDL_Texture* texture_;
    int width_, height_;
    bool opaque_;
    GpuSurface surface_;
    SDL_Texture* straight_ = nullptr;  // the straight copy, for renderers without a premultiplied blend
    bool straightStale_ = true;
};

}  // namespace eng
