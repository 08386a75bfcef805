#pragma once
// SceneRenderer: draws a node tree onto a drawing surface (DrawSurface.h): a pixel image through the CPU
// raster, or SDL's 2D renderer.
//
// Index
// - RenderServices    what drawing reads: files, the UI caches (pictures, shader programs), the fonts
// - PictureStore      decoded pictures by texture name, and the pixels of render targets and snapshots
//                     (held by the surface that drew them, read back only when pixels are asked for)
// - NodePainter       what a kind's drawer draws with: fills, pictures (scale-9, frames, missing ones),
//                     text lines, all in the node's local space with its colour, opacity, grey and program
// - SceneRenderer     drawer registry by kind, tree drawing through the scene's cameras, render textures,
//                     snapshots, prepared copies of pictures for surfaces that draw plain pictures only
// - Redrawn           what a frame drawn with renderChanged drew anew
//
// Drawing what changed. renderChanged keeps, per command of the frame it drew, the node, a digest of
// everything the drawing is made from (the node's change stamp, its canvas transform, displayed colour,
// opacity and grey, its program's state, its clip) and the canvas rectangle its drawer's bounds cover. The
// next frame's commands are compared with those: a command new, gone, changed or drawn in another order
// than before marks its old and new rectangles, and only those (merged into a few) are cleared and drawn
// again, by every command reaching into them, clipped to them. The raster gives a pixel the same bytes
// however the drawing is clipped, so this is byte for byte the full frame.
//
// Drawing in bands. Into a pixel image a frame is drawn by a few threads at once (setRasterThreads), each
// drawing horizontal bands of the canvas: every command reaching a band is drawn clipped to it, as a partial
// redraw draws a changed rectangle, so the frame holds the same bytes however the rows were shared out.
// Pictures, line images and the opacity of pictures are looked up under locks; what a band resamples is kept
// in a cache of that band's own.
//
// Drawing order. Per camera (the default camera first, then the scene's cameras by depth), the tree is
// visited as the event dispatcher orders it: children below local z 0, the node, the other children; an
// invisible node hides its subtree. Each node drawn makes one command; commands are drawn sorted by global
// z, the tree order kept among equals. A node is drawn by a camera when its camera mask holds the camera's
// flag.
//
// Clipping. A widget that clips its children (a clipping layout) limits them to its box; a clipping node
// limits them to where its stencil draws (alpha above the threshold, or every covered pixel at threshold 1),
// or to the rest when inverted. Clips nest by intersection.
//
// The default camera maps design units one to one onto pixels, y up, without perspective: what a touch
// hits is exactly what is drawn. Scene cameras project through their own matrices.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/render/DrawSurface.h"
#include "engine/render/FontText.h"
#include "engine/render/Pixels.h"
#include "engine/render/Raster.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiContext.h"

namespace eng {

class BandWorkers;
class Camera;
class RenderTexture;
class SceneRenderer;

struct RenderServices {
    const FileUtils* files = nullptr;    // pictures by resource name; null: only render-target pixels
    UiContextPtr ui;                     // texture, frame and shader caches; may be null
    std::shared_ptr<FontLibrary> fonts;  // null: texts are not drawn
};

// ---- PictureStore ---------------------------------------------------------------------------------------

class PictureStore {
public:
    explicit PictureStore(const FileUtils* files) : files_(files) {}
    // The pixels behind a texture name: a render target's or snapshot's when set (read back from the
    // surface holding them the first time they are asked for after a change), else the file decoded once
    // (a missing or broken file is remembered as missing until clear()).
    PixelImagePtr image(std::string_view name);
    // The render target holding the pixels of a name, when a surface holds them; null otherwise.
    std::shared_ptr<PixelTarget> target(std::string_view name) const;
    void setPixels(std::string key, PixelImagePtr pixels);
    // Moves whenever pixels behind a name are set, replaced or dropped.
    uint64_t version() const { return version_; }
    // The pixels of the key are the target's from now on; a copy read back before is dropped.
    void setTarget(std::string key, std::shared_ptr<PixelTarget> target);
    void removePixels(std::string_view key);
    void clear() { files_cache_.clear(); }
    size_t decodedCount() const { return files_cache_.size(); }

private:
    struct Held {
        PixelImagePtr pixels;                 // null while the target's pixels were not read back
        std::shared_ptr<PixelTarget> target;  // null: the pixels are the CPU's own
    };
    const FileUtils* files_;
    // Bands of one frame are drawn on several threads, each asking for pictures.
    mutable std::mutex mutex_;
    uint64_t version_ = 0;
    std::map<std::string, PixelImagePtr, std::less<>> files_cache_;
    std::map<std::string, Held, std::less<>> targets_;
};

// ---- NodePainter ----------------------------------------------------------------------------------------

struct PictureOptions {
    bool scale9 = false;
    Rect capInsets;  // the stretchable centre in picture pixels; empty: the middle third
    bool flipX = false;
    bool flipY = false;
    const Rect* crop = nullptr;  // only this part of the local rectangle
    const std::function<bool(Vec2)>* keep = nullptr;
    const RadialSweep* sweep = nullptr;  // only this sweep of it (radial timers)
    Color3B color = Color3B::white();    // on top of the node's colour
    uint8_t opacity = 255;               // on top of the node's opacity
    bool additive = false;               // adds to what lies below (glows) instead of covering it
    std::optional<Color3B> dark;         // two-colour tinting: the colour the texels' dark parts take
};

struct TextStyle {
    float fontSize = 20;
    Color4B color{255, 255, 255, 255};
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    float lineHeight = 0;  // 0: the font's
    int outlineSize = 0;
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Size shadowOffset;
    bool underline = false;
};

class NodePainter {
public:
    NodePainter(SceneRenderer& r, DrawSurface& surface, const Node& node, const Mat4& toCanvas,
                const ClipRegion* clip, float stencilThreshold);

    const Node& node() const { return node_; }
    Size size() const { return node_.getContentSize(); }
    SceneRenderer& renderer() { return r_; }
    // Scales the drawing about a local point (a pressed button's zoom) from here on.
    void zoomAbout(Vec2 centre, float factor);
    // Draws from here on through `local` on top of the node's own transform (a skeleton's posed
    // attachment); the identity returns to the node's transform. It replaces a zoom.
    void setLocalTransform(const Mat4& local);

    // The paint of the node: its displayed colour and opacity times the extras, grey, program.
    Paint paint(Color3B color = Color3B::white(), uint8_t opacity = 255) const;

    void fill(Rect local, Color3B color, uint8_t opacity);
    void gradient(Rect local, Color3B from, Color3B to, Vec2 direction, uint8_t opacity);
    // The picture over the rectangle; a picture that cannot be shown draws as the labelled missing box.
    // An empty picture draws nothing. Returns whether real pixels were drawn.
    bool picture(const Picture& pic, Rect local, const PictureOptions& opt = {});
    // The picture as a grid mesh of columns x rows cells over the rectangle, run through the node's mesh
    // program where it has one (its vertex colours from `colors`, see Sprite::setMeshColors). Returns
    // whether real pixels were drawn.
    bool pictureMesh(const Picture& pic, Rect local, int columns, int rows,
                     const std::vector<Color4B>& colors, const PictureOptions& opt = {});
    // A picture by resource name (load type 0), for layout nodes that only know a name.
    bool pictureByName(std::string_view name, Rect local, const PictureOptions& opt = {});
    // The flat box of a missing picture: a colour made from the name, the name written small inside.
    void missingBox(std::string_view name, Rect local, uint8_t opacity = 255);
    // Lines stacked from the top of the box down (or centred / at the bottom), each aligned in the box.
    void textLines(const std::vector<std::string>& lines, Rect box, const TextStyle& style);
    // A text wrapped to the box's width with the font's metrics.
    void text(std::string_view text, Rect box, const TextStyle& style);

private:
    // A picture's pixels for drawing: decoded pixels, or a render target the surface draws as it stands.
    struct Source {
        PixelImagePtr image;
        PixelTarget* target = nullptr;
        std::weak_ptr<const void> holder;
        TextureSampling sampling;
    };
    // The pixels a picture names and the part it shows: a frame's rect on its texture, or the whole.
    struct Named {
        std::string_view name;
        Rect source;  // empty for a whole picture, whose size is known only once its pixels are found
        bool rotated = false;
        std::weak_ptr<const void> holder;
        TextureSampling sampling;
    };
    static Named named(const Picture& pic);
    const Projection* projection();
    void drawRegion(const Source& src, Rect source, bool rotated, Rect local, const PictureOptions& opt,
                    std::optional<Rect> part = std::nullopt);
    // True when the surface draws plain pictures only and this node's are grey or run a prepared program.
    bool wantsPreparedCopy() const;

    SceneRenderer& r_;
    DrawSurface& surface_;
    const Node& node_;
    Mat4 nodeToCanvas_;
    Mat4 toCanvas_;
    std::optional<Projection> proj_;
    bool projDone_ = false;
    const ClipRegion* clip_;
    float stencil_;
    mutable std::unique_ptr<FragmentProgram> program_;
    mutable std::string programName_, programKey_;
    mutable bool programPrefiltered_ = false, programTinted_ = true;
    mutable bool programGrey_ = false;
    mutable bool programDone_ = false;
    void resolveProgram() const;
};

// ---- Redrawn --------------------------------------------------------------------------------------------

struct Redrawn {
    bool full = false;         // the whole canvas was drawn
    std::vector<IRect> rects;  // the rectangles drawn anew, apart from one another; none: nothing changed
    size_t pixels() const {
        size_t n = 0;
        for (const IRect& r : rects) n += static_cast<size_t>(r.width()) * r.height();
        return n;
    }
};

// ---- SceneRenderer --------------------------------------------------------------------------------------

using NodeDrawer = std::function<void(const Node& node, NodePainter& painter)>;
// The local rectangle a drawer keeps to for a node (everything it paints lies inside), so that a node lying
// outside the visible area is skipped before its drawing is prepared; a rectangle of no area says it draws
// nothing at all. Nullopt when the drawer cannot tell: the node is then always drawn.
using NodeBounds = std::function<std::optional<Rect>(const Node& node)>;

class SceneRenderer {
public:
    // Registers the drawers of the engine's node and widget kinds.
    explicit SceneRenderer(RenderServices services);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Registering a kind again replaces its drawer. Kinds without a drawer draw nothing themselves (their
    // children still draw), except layout nodes of unknown kinds (a labelled box).
    void addDrawer(std::string kind, NodeDrawer drawer) {
        addDrawer(std::move(kind), std::move(drawer), nullptr);
    }
    // With the bounds of what the drawer paints (see NodeBounds).
    void addDrawer(std::string kind, NodeDrawer drawer, NodeBounds bounds) {
        drawers_[std::move(kind)] = {std::move(drawer), std::move(bounds)};
    }
    const NodeDrawer* findDrawer(std::string_view kind) const;

    const RenderServices& services() const { return services_; }
    PictureStore& pictures() { return pictures_; }
    FontLibrary* fonts() const { return services_.fonts.get(); }

    // Draws the tree onto the surface, first cleared to `clear`. The surface is the window: `scale` pixels
    // a design unit (1 for screenshots at design size, 0.25 for a quarter snapshot). Render textures found
    // in the tree, those of the UI context's render host, and those tracked, get their new passes drawn
    // first, as render targets of the surface's kind when it makes them.
    void render(const Node& root, DrawSurface& surface, Color4B clear, float scale = 1);
    // The same through the CPU raster into a pixel image.
    void render(const Node& root, PixelImage& canvas, Color4B clear, float scale = 1);
    // The same onto a canvas that still holds the frame the last call drew into it: only what changed since
    // is drawn again (see "Drawing what changed" above). The whole canvas is drawn on the first call, when
    // the canvas, its size, the scale, the clear colour, the root or the cameras changed, when a render
    // target or a snapshot got new pixels, and when the changed rectangles cover half the canvas.
    Redrawn renderChanged(const Node& root, PixelImage& canvas, Color4B clear, float scale = 1);
    // The next renderChanged draws the whole canvas (its pixels were changed by someone else).
    void forgetKeptFrame() { kept_.valid = false; }
    // A picture of the tree at a scale, drawn at once (the blurred panel backgrounds).
    PixelImagePtr snapshot(const Node& root, Size designSize, float scale);

    // How many threads draw a frame into a pixel image (render, renderChanged), the calling thread among
    // them. They share out horizontal bands of the canvas, each drawn clipped to its band, which gives every
    // pixel the bytes one thread drawing the whole canvas gives; frames that change little are drawn by the
    // calling thread alone. 1: the calling thread draws everything. By default defaultRasterThreads().
    void setRasterThreads(int threads);
    int rasterThreads() const;
    // The machine's hardware threads, at most 4 (past that, bands cost more in work done twice than they
    // save).
    static int defaultRasterThreads();

    // Render textures: passes recorded since the last update are drawn into the target's pixels, which
    // sprites showing its texture then show. A texture's pixels are stored bottom row first, as the
    // target's sprite is flipped to stand upright.
    void trackRenderTexture(const std::shared_ptr<RenderTexture>& rt);
    // New passes drawn into a target of the surface's kind when given and it makes them, else on the CPU.
    void updateRenderTexture(RenderTexture& rt, DrawSurface* like = nullptr);
    // The upright pixels of a target, for tests and tools; null before its first pass.
    PixelImagePtr renderTexturePixels(const RenderTexture& rt);

    // Drops per-frame caches that grew (line images, resampled pictures, prepared copies); call once per
    // presented frame.
    void endFrame();
    ResampleCache& resampled() { return resampled_; }

    // Where the renderer's info lines go (one per program a surface draws plainly); none by default.
    void setLog(std::function<void(std::string_view)> log) { log_ = std::move(log); }
    // The prepared copy of a picture region for surfaces that draw plain pictures only: upright, one pixel a
    // texel, run through the program (null: none) and turned grey, with `tint` multiplied in first. Kept
    // while it is drawn and its source image lives.
    PixelImagePtr preparedCopy(const PixelImagePtr& image, Rect source, bool rotated,
                               const FragmentProgram* program, std::string_view programKey, bool grey,
                               Color3B tint);
    size_t preparedCopies() const { return prepared_.size(); }

private:
    friend class NodePainter;
    struct Drawer {
        NodeDrawer draw;
        NodeBounds bounds;
    };
    struct Command {
        float globalZ;
        const Node* node;
        const Drawer* drawer;
        Mat4 toCanvas;
        ClipPtr clip;
    };
    struct Pass {
        DrawSurface* surface;
        uint16_t cameraFlag;
        float stencilThreshold;     // below 0: colour
        std::vector<Command>* out;  // null: draw at once (stencils)
    };
    struct Gathered {
        uint16_t flag;
        std::vector<Command> commands;
    };
    // Every camera's commands for a frame, render targets brought up to date first.
    void gather(const Node& root, DrawSurface& canvas, float scale, std::vector<Gathered>& passes);
    // Draws the gathered commands over `area` (cleared first); with `areaClip`, every drawing is clipped to
    // it and commands whose rectangle misses it are skipped.
    void drawGathered(const std::vector<Gathered>& passes, DrawSurface& canvas, Color4B clear, IRect area,
                      const ClipPtr& areaClip, const std::vector<std::vector<IRect>>* rects);
    // The canvas rectangle each gathered command may touch, pass by pass (commandRect).
    std::vector<std::vector<IRect>> commandRects(const std::vector<Gathered>& passes, IRect canvas) const;
    // Draws the gathered commands over the areas of a pixel image (the whole canvas when `whole`), band by
    // band on the raster threads.
    void drawBanded(const std::vector<Gathered>& passes, PixelImage& image, Color4B clear,
                    const std::vector<IRect>& areas, const std::vector<std::vector<IRect>>& rects,
                    bool whole);
    // The bands of a canvas: rows split evenly, the same from frame to frame for one canvas size.
    std::vector<IRect> bandsOf(int width, int height) const;
    // Band 0 draws with resampled_; the others keep their pictures' placements apart from it, each band
    // drawing the same rows frame after frame whichever thread takes it.
    ResampleCache& bandCache(size_t band) { return band == 0 ? resampled_ : *bandCaches_[band - 1]; }
    // What a command of a kept frame was drawn from and where.
    struct Drawn {
        uint64_t key;   // node and pass
        uint64_t look;  // digest of what the drawing is made from
        IRect rect;     // canvas pixels it may touch
    };
    struct Kept {
        bool valid = false;
        const PixelImage* canvas = nullptr;
        const uint8_t* pixels = nullptr;
        int width = 0, height = 0;
        float scale = 0;
        Color4B clear;
        const Node* root = nullptr;
        std::vector<uint16_t> flags;
        uint64_t picturesVersion = 0, targetsDrawn = 0;
        std::vector<Drawn> drawn;
        std::unordered_map<uint64_t, size_t> byKey;
    } kept_;
    uint64_t targetsDrawn_ = 0;  // render-target passes drawn so far
    IRect commandRect(const Command& c, IRect canvas) const;
    void visit(const Node& node, const Mat4& parentToCanvas, const ClipPtr& clip, Pass& pass,
               bool forceVisible, const Mat4* ownTransform = nullptr);
    void drawCommand(const Command& c, Pass& pass);
    // True when the node's drawer draws nothing of it inside the visible pixels.
    bool culled(const Node& node, const Drawer* drawer, const Mat4& toCanvas, IRect visible) const;
    // True when the command paints every pixel of the area with an opaque colour.
    bool coversOpaquely(const Command& c, IRect area);
    // Whether every pixel of a picture is opaque, worked out once per picture.
    bool opaquePicture(const PixelImagePtr& image);
    std::mutex opaqueMutex_;
    std::unordered_map<const PixelImage*, std::pair<std::weak_ptr<PixelImage>, bool>> opaquePictures_;
    ClipPtr childClip(const Node& node, const Mat4& toCanvas, const ClipPtr& clip, Pass& pass,
                      bool& drawChildren);
    void renderInto(const Node& node, DrawSurface& target, const Mat4& rootToCanvas, bool forceVisible,
                    const Mat4* ownTransform);
    // Logs once per program name that a surface draws it plainly.
    void notePlainProgram(const std::string& name);
    void collectCamerasAndTargets(const Node& node, bool visible, std::vector<const Camera*>& cameras);

    RenderServices services_;
    PictureStore pictures_;
    ResampleCache resampled_;
    std::unique_ptr<BandWorkers> workers_;
    std::vector<std::unique_ptr<ResampleCache>> bandCaches_;
    const Drawer* drawerFor(const Node& node) const;
    std::map<std::string, Drawer, std::less<>> drawers_;
    struct Tracked {
        std::weak_ptr<RenderTexture> rt;
        size_t passesDone = 0;
    };
    std::vector<Tracked> tracked_;
    int depth_ = 0;  // nested render-texture drawing
    struct Prepared {
        std::weak_ptr<const PixelImage> source;
        PixelImagePtr image;
        uint64_t used = 0;
    };
    std::map<std::string, Prepared, std::less<>> prepared_;
    uint64_t frame_ = 1;
    std::function<void(std::string_view)> log_;
    std::vector<std::string> plainPrograms_;
};

// Registers the drawers of the engine's kinds (Sprite, ImageView, Text, Layout, Button ...).
void registerStandardDrawers(SceneRenderer& r);

// The part of a local rectangle a picture covers: all of it, or a trimmed frame's piece at the frame's
// offset.
Rect pictureQuad(const Picture& pic, Rect local, bool flipX, bool flipY);

// The colour of the missing-picture box of a name: stable, mid-bright, different for near names.
Color3B missingPictureColor(std::string_view name);

}  // namespace eng
