#pragma once
// SdlRenderer: the SDL2 backend of the client. It draws the director's running scene with the scene
// renderer, either into a portrait window or offscreen into PNG files, and feeds the window's mouse and
// keys to the director's event dispatcher.
//
// Two drawing paths. The window draws through SDL's 2D renderer (GpuSurface.h) when SDL gives it an
// accelerated one that supports render targets, or when a render driver was chosen by name
// (SDL_HINT_RENDER_DRIVER, "software" included: how tests and benchmarks run that path without a GPU);
// otherwise, or with the `software` setting, frames are drawn by the CPU raster, copied into the window's
// own pixels (its surface, converted in the same pass where its layout differs) where they changed, and
// only those rectangles shown: no renderer, no texture, and the 60 Hz pacer sets the pace. An accelerated
// renderer whose OpenGL is emulated on the CPU (llvmpipe, with no GPU) counts as none: the CPU raster
// redrawing what changed beats it. Where the window has no surface of its own, the raster's frame is shown
// as a texture of an SDL renderer instead. describeDrawing says which path draws and why.
// Screenshots (renderFrame, renderOffscreen) are always the CPU raster's, so their pictures never depend
// on the machine.
//
// Index
// - RendererSettings   font, clear colour, window title, the CPU raster in the window
// - Creating           create(director, services, settings, mode): SDL video up, fonts open
// - Text metrics       the font-backed measure; installTextMetrics puts it in the director
// - Window             openWindow / pumpEvents / present / waitNextFrame
// - Offscreen          renderFrame / renderOffscreen (PNG at design size)
// - Render host        the backend of the UI context's render host: snapshots of the running scene
//
// A frame in window mode, from the main loop:
//     while (renderer->pumpEvents()) {          // touches and keys reach the dispatcher here
//         director.step(renderer->waitNextFrame());
//         renderer->present();
//     }
// Offscreen: step the director as headless, then renderer->renderOffscreen("out.png").
//
// Input. The left mouse button is finger 0: press, drag and release become touch began, moved and ended
// at the design point under the cursor (the letterbox bands map to the nearest edge). Escape and Backspace
// are the back key, pressed and released; F1 to F3, Return and Space pass as themselves. Losing the window's
// focus cancels a touch that is down; closing the window requests the director's end.
//
// Render host. Created with a UI context that has a render host, the renderer installs itself as its
// backend and takes itself out when destroyed; the host's render targets are drawn with every frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/FontText.h"
#include "engine/render/GpuSurface.h"
#include "engine/render/SceneRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
union SDL_Event;

namespace eng {

struct RendererSettings {
    FontSettings font;                 // the font path is a setting; Noto CJK by default
    Color4B clearColor{0, 0, 0, 255};  // behind everything the scene draws
    std::string windowTitle = "client";
    bool software = false;  // the window draws with the CPU raster even where SDL accelerates
    // The window draws through SDL's renderer even where its OpenGL runs on the CPU (llvmpipe and the
    // like), which otherwise sends it to the CPU raster; for measuring that path.
    bool sdlOnCpuGl = false;
};

// True when an OpenGL implementation's name (GL_RENDERER) is one of the rasterisers that run on the CPU.
bool isCpuGl(std::string_view implementation);

// Copies the rectangle `r` of the canvas into the surface with its top-left corner at (x, y), converted to
// the surface's pixel layout; the rectangle lies within both.
void copyToSurface(const PixelImage& from, const IRect& r, SDL_Surface& to, int x, int y);

enum class RenderMode {
    Offscreen,  // SDL's offscreen video driver (the dummy one when that is missing): no display needed
    Window,     // the platform's video driver and a real window
};

class SdlRenderer : public RenderBackend {
public:
    // ---- Creating --------------------------------------------------------------------------------------
    // Starts SDL video for the mode (SDL_VIDEODRIVER, when set, wins) and opens the font. Null with a
    // reason when the font cannot be opened, or when a window mode finds no video driver. services.fonts
    // is filled in from the settings when empty.
    static std::unique_ptr<SdlRenderer> create(Director& director, RenderServices services,
                                               RendererSettings settings, RenderMode mode,
                                               std::string* error = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    RenderMode mode() const { return mode_; }
    SceneRenderer& scene() { return *scene_; }
    const std::shared_ptr<FontLibrary>& fonts() const { return fonts_; }

    // ---- Text metrics ----------------------------------------------------------------------------------
    // The font-backed measure. Widgets measure through their UiContext's metrics: give the context this
    // too (UiContext::metrics) so that what is laid out is what is drawn.
    std::shared_ptr<TextMetrics> textMetrics() const { return metrics_; }
    // Director::setTextMetrics with the font-backed measure.
    void installTextMetrics();

    // ---- Window ----------------------------------------------------------------------------------------
    // A portrait window with the design area's proportions, as large as fits the display's usable area (at
    // most the design size), resizable; the picture is scaled to fit and letterboxed. Window mode only.
    bool openWindow(std::string* error = nullptr);
    bool hasWindow() const { return window_ != nullptr; }
    // True when the window draws through SDL's renderer, false when through the CPU raster.
    bool accelerated() const { return gpu_ != nullptr; }
    // The accelerated path's textures and targets; null on the CPU raster.
    const GpuDevice* gpuDevice() const { return gpu_.get(); }
    // Which renderer SDL gave the window and which path draws, for the log; empty without a window.
    std::string describeDrawing() const;
    // The window's drawing path at design size, as present() draws a frame but not shown: the pixels
    // read back, or null with `readBack` false (then only waits until the renderer has drawn it).
    PixelImagePtr drawWindowFrame(bool readBack = true);
    // Where the renderer's info lines go (programs SDL's renderer draws plainly); none by default.
    void setLog(std::function<void(std::string_view)> log);
    // Once a second of window frames, a line on how long frames took to draw (median and worst), how often
    // they came and how much of the window was drawn anew; none by default.
    void setFrameStatsLog(std::function<void(std::string_view)> log) { frameStatsLog_ = std::move(log); }
    // True when presenting waits for the display's refresh (then waitNextFrame does not sleep).
    bool vsync() const { return vsync_; }
    // Delivers pending window events; false once the window was closed (the director's end was requested).
    bool pumpEvents();
    // Draws the running scene and shows it in the window (does nothing without a window).
    void present();
    // Sleeps until the next frame at the director's animation interval; returns the seconds of real time
    // since the previous call (the interval on the first call). A loop that fell behind by more than a
    // frame starts counting afresh instead of rushing to catch up. With vsync the display's refresh paces
    // the loop and this only measures; should presenting turn out not to wait (frames keep coming at under
    // half the interval), the pacer takes over.
    double waitNextFrame();
    // The design point (origin lower-left) under a window pixel.
    Vec2 windowToWorld(int x, int y) const;

    // ---- Offscreen -------------------------------------------------------------------------------------
    // The running scene at design size (720 x the adapted height), one pixel per design unit; an empty image
    // without a running scene.
    PixelImagePtr renderFrame();
    // renderFrame written as a PNG. False with a reason when there is no scene or the file cannot be written.
    bool renderOffscreen(const std::string& path, std::string* error = nullptr);
    // Any node tree drawn at design size into a PNG.
    bool renderOffscreen(const Node& root, const std::string& path, std::string* error = nullptr);

    // ---- Render host -----------------------------------------------------------------------------------
    // The running scene at the scale, drawn now. The texture is added to the context's texture cache (when
    // it has one) under a key of its own, the pixels under the same name; they are let go once nobody holds
    // the texture. Empty without a running scene.
    Snapshot snapshot(float scale) override;

private:
    SdlRenderer(Director& d, RendererSettings s, RenderMode m)
        : director_(d), settings_(std::move(s)), mode_(m) {}
    void handle(const SDL_Event& e);
    PixelImagePtr draw(const Node& root, float scale = 1);
    // The window's frame on the CPU raster: drawn into the kept canvas where it changed.
    PixelImagePtr drawKept(const Node& root, float scale, Redrawn& redrawn);

    Director& director_;
    RendererSettings settings_;
    RenderMode mode_;
    bool videoUp_ = false;
    std::shared_ptr<FontLibrary> fonts_;
    std::shared_ptr<FontTextMetrics> metrics_;
    std::unique_ptr<SceneRenderer> scene_;
    PixelImagePtr canvas_;        // the last frame drawn, reused while nobody else holds it
    PixelImagePtr windowCanvas_;  // the window's last frame on the CPU raster, drawn again where it changed
    struct Snapped {
        std::string key;
        std::weak_ptr<const Texture> texture;
    };
    std::vector<Snapped> snapshots_;  // pixels kept while their texture is held
    uint64_t snapshotCount_ = 0;
    void dropReleasedSnapshots();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<GpuDevice> gpu_;          // the accelerated path; null: the CPU raster
    std::shared_ptr<GpuTarget> frameTarget_;  // the frame drawn by it, copied into the window
    void drawAccelerated(const Node& root, float scale);
    // Without a GPU the CPU raster's frame is copied into the window's own pixels where it changed, and
    // only those rectangles are shown.
    bool onSurface_ = false;
    struct SurfaceShown {
        void* pixels = nullptr;
        int width = 0, height = 0;            // the surface's
        int frameWidth = 0, frameHeight = 0;  // the frame copied into it
        bool operator==(const SurfaceShown&) const = default;
    } surfaceShown_;  // what the window's pixels hold; reset when the display needs all of them again
    void presentOnSurface();
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    bool mouseDown_ = false;
    bool closed_ = false;
    uint64_t lastTick_ = 0;
    uint64_t nextTick_ = 0;
    bool vsync_ = false;
    int quickFrames_ = 0;
    std::string why_;  // why the window draws on the CPU raster though SDL offered an accelerated renderer //
                       // frames in a row that came at under half the interval under vsync
    std::function<void(std::string_view)> frameStatsLog_;
    struct FrameStats {
        std::vector<double> drawMs, intervalMs;
        double redrawn = 0, drawable = 0;  // pixels drawn anew and pixels shown, over the frames
        uint64_t windowStart = 0, lastPresent = 0;
    } stats_;
    // `redrawn` of `drawable` pixels were drawn anew for the frame.
    void recordFrame(uint64_t drawStart, uint64_t drawEnd, double redrawn, double drawable);
};

}  // namespace eng
