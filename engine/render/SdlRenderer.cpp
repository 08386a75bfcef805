/*
 * Draws the director's running scene into a window or an offscreen picture and passes the window's
 * mouse and key events on as touches and keys. Opening the window settles how frames reach it:
 * through a GPU target, as CPU pixels copied into the window's own surface, or as CPU pixels
 * uploaded to a texture. gpu_ and onSurface_ hold that choice, and presenting branches on them. On
 * the CPU paths a kept canvas lets only the changed rectangles be drawn and sent. Frames are paced
 * by the display's wait or, failing that, by the clock.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace eng {

namespace {

// Where the design picture lies in a window of this size: scaled to fit, centred.
struct Letterbox {
    float scale = 1;
    float x = 0, y = 0;
};

// The smaller of the two ratios wins, so the whole picture fits, and the space left over is
// halved. A canvas of 800 x 400 in a window of 1000 x 800 has ratios 1.25 and 2: scale 1.25, x 0,
// y (800 - 500) / 2 = 150.
Letterbox fit(int windowW, int windowH, int canvasW, int canvasH) {
    Letterbox b;
    // A size of zero or less leaves the default box with scale 1, so windowToWorld can divide by
    // the scale.
    if (windowW <= 0 || windowH <= 0 || canvasW <= 0 || canvasH <= 0) return b;
    b.scale = std::min(static_cast<float>(windowW) / canvasW, static_cast<float>(windowH) / canvasH);
    b.x = (windowW - canvasW * b.scale) / 2;
    b.y = (windowH - canvasH * b.scale) / 2;
    return b;
}

// A key outside this table gives nothing, and handle() then passes no event on.
std::optional<KeyCode> keyFor(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F2:
            return KeyCode::F2;
        case SDLK_F3:
            return KeyCode::F3;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        default:
            return std::nullopt;
    }
}

// The GL implementation drawing for a renderer SDL just made, when it draws through OpenGL (its context
// is current then); empty otherwise.
std::string glImplementation(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return {};
    // The prefix test takes in both "opengl" and "opengles2". Without a current context
    // glGetString has nothing to answer for, so it is not called.
    if (std::string_view(info.name).rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    // The function is looked up at run time, so no GL header is needed here; when it is not found
    // the name stays empty.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

}  // namespace

// Copies rectangle r of the canvas to the position x, y of the surface. Nothing is clipped here: r
// must lie inside the canvas and must fit the surface at x, y. presentOnSurface() cuts its
// rectangles to that and locks the surface first where it needs locking.
void copyToSurface(const PixelImage& from, const IRect& r, SDL_Surface& to, int x, int y) {
    const uint8_t* src = from.at(r.x0, r.y0);
    const size_t srcPitch = static_cast<size_t>(from.width) * 4;
    auto* dst = static_cast<uint8_t*>(to.pixels) + static_cast<size_t>(y) * to.pitch +
                static_cast<size_t>(x) * to.format->BytesPerPixel;
    const int w = r.width(), h = r.height();
    // Four bytes a pixel in the canvas's order (the fourth unused or alpha), or red and blue swapped.
    const Uint32 format = to.format->format;
    const bool same = format == SDL_PIXELFORMAT_RGBA32 ||
                      (SDL_BYTEORDER == SDL_LIL_ENDIAN && format == SDL_PIXELFORMAT_XBGR8888);
    const bool swapped = SDL_BYTEORDER == SDL_LIL_ENDIAN &&
                         (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888);
    if (same) {
        // Each side steps by its own row length, since a surface's rows may be padded beyond their
        // pixels.
        for (int row = 0; row < h; ++row, src += srcPitch, dst += to.pitch)
            std::memcpy(dst, src, static_cast<size_t>(w) * 4);
    } else if (swapped) {
        // What X11 gives: red and blue trade places, in a loop the compiler vectorises.
        for (int row = 0; row < h; ++row, src += srcPitch, dst += to.pitch)
            for (int i = 0; i < w; ++i) {
                uint32_t p;
                // Going through memcpy reads four bytes as one number without asking for alignment
                // or breaking the aliasing rules.
                std::memcpy(&p, src + 4 * i, 4);
                // Green and the fourth byte stay, the two others cross over. The bytes 11 22 33 ff
                // load as 0xff332211; the mask keeps 0xff002200, 0x11 moves up to 0x00110000 and
                // 0x33 comes down, which gives 0xff112233.
                p = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
                std::memcpy(dst + 4 * i, &p, 4);
            }
    } else {
        // The remaining formats, also those with fewer bytes a pixel, go through SDL's general
        // conversion.
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, src, static_cast<int>(srcPitch), format, dst,
                          to.pitch);
    }
}

// Looks for the known names anywhere in the text and in any case, because drivers put versions and
// other details around them. A name that matches none of them counts as real hardware.
bool isCpuGl(std::string_view implementation) {
    std::string lower(implementation);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view cpu :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer", "gdi generic"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

namespace {

// Rounded to whole units, so the casts to int elsewhere lose nothing (719.6 becomes 720, not 719),
// and at least 1 each way, so the scales computed from it never divide by zero.
Size designSize(const Director& d) {
    Size s = d.getWinSize();
    return {std::max(1.f, std::round(s.width)), std::max(1.f, std::round(s.height))};
}

}  // namespace

// Builds the renderer without a window; openWindow() adds that later. On failure the half-built
// object is destroyed on return, and its destructor gives back the video subsystem if it was
// started.
std::unique_ptr<SdlRenderer> SdlRenderer::create(Director& director, RenderServices services,
                                                 RendererSettings settings, RenderMode mode,
                                                 std::string* error) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(director, std::move(settings), mode));
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // A driver named in the environment is respected. Otherwise SDL is asked for drivers that need
    // no display, tried in this order.
    if (mode == RenderMode::Offscreen && !driverChosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen,dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        // Remembered so that the destructor quits only what was started, and pumpEvents() polls
        // only when there is a queue.
        r->videoUp_ = true;
    } else if (mode == RenderMode::Window) {
        if (error) *error = std::string("no video driver: ") + SDL_GetError();
        return nullptr;
    }
    // Offscreen drawing is done on the CPU: without any video driver it still works.

    if (!services.fonts) {
        std::string why;
        services.fonts = FontLibrary::open(r->settings_.font, &why);
        if (!services.fonts) {
            if (error) *error = why;
            return nullptr;
        }
    }
    // Taken before services is moved into the scene renderer below. Measuring and drawing
    // therefore share one font library.
    r->fonts_ = services.fonts;
    r->metrics_ = std::make_shared<FontTextMetrics>(r->fonts_);
    r->scene_ = std::make_unique<SceneRenderer>(std::move(services));
    // The UI context gets a bare pointer to this renderer, which the destructor has to take back.
    if (const UiContextPtr& ui = r->scene_->services().ui; ui && ui->render) ui->render->setBackend(r.get());
    return r;
}

SdlRenderer::~SdlRenderer() {
    // The scene is missing when create() gave up over the fonts.
    if (scene_)
        if (const UiContextPtr& ui = scene_->services().ui; ui && ui->render) ui->render->removeBackend(this);
    // Targets the scene holds go before the device that made them, and the device before SDL's renderer.
    frameTarget_.reset();
    scene_.reset();
    gpu_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    scene_.reset();
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Text the director measures then uses the same fonts the scene is drawn with.
void SdlRenderer::installTextMetrics() {
    director_.setTextMetrics(metrics_);
}

// ---- Window ---------------------------------------------------------------------------------------------

bool SdlRenderer::openWindow(std::string* error) {
    if (mode_ != RenderMode::Window) {
        if (error) *error = "the renderer was created offscreen";
        return false;
    }
    // A second call succeeds and leaves the open window as it is.
    if (window_) return true;
    Size design = designSize(director_);
    SDL_Rect usable{0, 0, static_cast<int>(design.width), static_cast<int>(design.height)};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = {0, 0, static_cast<int>(design.width), static_cast<int>(design.height)};
    // Leave room for the window's frame; never larger than the design size itself.
    float k = std::min({1.f, usable.w * 0.95f / design.width, usable.h * 0.9f / design.height});
    int w = std::max(1, static_cast<int>(design.width * k)),
        h = std::max(1, static_cast<int>(design.height * k));
    window_ = SDL_CreateWindow(settings_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // A driver chosen by name is drawn through whatever it is; otherwise only an accelerated one is worth it
    // over the CPU raster. Drawing needs render targets (frames, layers, snapshots).
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // A named driver skips the checks for acceleration and for GL on the CPU, and also the surface
    // path further down. If it cannot serve as a GPU device, it still shows the raster's frames as
    // a texture.
    const bool chosen = hint && *hint;
    if (!settings_.software) {
        // SDL queues drawing calls only unasked when no driver was named; this path never draws behind
        // SDL's back, so it always may.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        sdlRenderer_ = SDL_CreateRenderer(
            window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
        // Zeroed first, so that after a failed query the name is null, which the messages below
        // test for.
        SDL_RendererInfo info{};
        if (sdlRenderer_ && SDL_GetRendererInfo(sdlRenderer_, &info) == 0 &&
            (info.flags & SDL_RENDERER_TARGETTEXTURE) &&
            (chosen || (info.flags & SDL_RENDERER_ACCELERATED))) {
            // An OpenGL emulated on the CPU calls itself accelerated, yet draws every frame whole, slower
            // than the CPU raster, which redraws only what changed: the window takes the raster there.
            const std::string gl =
                chosen || settings_.sdlOnCpuGl ? std::string() : glImplementation(sdlRenderer_);
            if (isCpuGl(gl)) {
                // Kept for describeDrawing(), which explains why the CPU raster was taken.
                why_ = std::string("SDL's ") + info.name + " renderer runs on " + gl +
                       ", a GPU emulated on the CPU, which draws every frame whole";
            } else {
                // From here on a set gpu_ is what sends frames and snapshots down the accelerated
                // path.
                gpu_ = std::make_unique<GpuDevice>(sdlRenderer_);
            }
        } else if (sdlRenderer_) {
            why_ = std::string("SDL's ") + (info.name ? info.name : "accelerated") +
                   " renderer draws into no render targets";
        } else {
            why_ = "SDL offers no accelerated renderer, only its software one";
        }
        // The rejected renderer has to go before the window's surface is asked for: SDL does not
        // allow both on one window.
        if (!gpu_ && sdlRenderer_ && !chosen) {
            SDL_DestroyRenderer(sdlRenderer_);
            sdlRenderer_ = nullptr;
        }
    }
    // The CPU raster's frame goes straight into the window's own pixels, and only its changed rectangles
    // to the display: no renderer, no texture. SDL would otherwise back the window's surface with a texture
    // of an accelerated renderer (through llvmpipe that costs more than drawing the frame).
    if (!gpu_ && !chosen) {
        // The hint has to be set before the surface is first requested, as SDL decides then what
        // stands behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(window_)) {
            onSurface_ = true;
            // Putting up surface rectangles does not wait for the display here, so waitNextFrame()
            // keeps time by the clock.
            vsync_ = false;
            return true;
        }
        why_ += std::string(why_.empty() ? "" : "; ") + "the window has no surface of its own (" +
                SDL_GetError() + ")";
    }
    // Each attempt runs only if there is no renderer yet: accelerated first, then software with
    // vsync, then software without it. One kept from above, for the GPU path or because it was
    // chosen, passes through untouched.
    if (!sdlRenderer_)
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_)
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        if (error) *error = SDL_GetError();
        // The window goes as well; left in place, it would make the next openWindow() report
        // success with nothing to draw through.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_RendererInfo shown{};
    // The renderer's own report counts, not what was asked for. waitNextFrame() still checks that
    // the waiting really happens.
    vsync_ = SDL_GetRendererInfo(sdlRenderer_, &shown) == 0 && (shown.flags & SDL_RENDERER_PRESENTVSYNC);
    // SDL reads this when a texture is created, so it has to be set before present() makes the
    // first one. It smooths frames stretched to the window.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    return true;
}

std::string SdlRenderer::describeDrawing() const {
    // The software setting comes before any reason recorded while opening the window.
    const std::string because = settings_.software ? " (--software)"
                                : !why_.empty()    ? " (" + why_ + ")"
                                                : " (SDL offers no accelerated renderer with render targets)";
    const std::string raster =
        "drawing with the CPU raster in " + std::to_string(scene_->rasterThreads()) + " threads, ";
    if (onSurface_) {
        // Fetched anew, because SDL replaces the surface when the window changes size, and there
        // may be none at the moment.
        const SDL_Surface* s = window_ ? SDL_GetWindowSurface(window_) : nullptr;
        const std::string format = s ? SDL_GetPixelFormatName(s->format->format) : "no surface now";
        return raster + "straight into the window's surface (" + format +
               "), only the changed rectangles shown" + because;
    }
    // Before a window is open there is nothing to describe, and the text is empty.
    if (!sdlRenderer_) return {};
    SDL_RendererInfo info{};
    std::string name = SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && info.name ? info.name : "unknown";
    const bool hardware = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    if (gpu_)
        return "drawing through SDL's " + name + " renderer (" +
               (hardware ? "accelerated" : "not accelerated") + ")";
    return raster + "shown through SDL's " + name + " renderer" + because;
}

void SdlRenderer::setLog(std::function<void(std::string_view)> log) {
    scene_->setLog(std::move(log));
}

// Turns a window position into world units, with y pointing up. The half aims at the pixel's
// centre, and positions in the bands around the picture are clamped to its edge. With a design of
// 800 x 400 in a window of 1000 x 800, the point 500, 400 gives 500.5 / 1.25 = 400.4 across and
// (400.5 - 150) / 1.25 = 200.4 down, so the world position 400.4, 199.6.
Vec2 SdlRenderer::windowToWorld(int x, int y) const {
    Size design = designSize(director_);
    int ww = static_cast<int>(design.width), wh = static_cast<int>(design.height);
    // Mouse events come in window units, which differ from pixels on high-density displays, so the
    // window's size is used and not the renderer's output size. Without a window the design size
    // stands in.
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    Letterbox b = fit(ww, wh, static_cast<int>(design.width), static_cast<int>(design.height));
    float vx = std::clamp((x + 0.5f - b.x) / b.scale, 0.f, design.width);
    float vy = std::clamp((y + 0.5f - b.y) / b.scale, 0.f, design.height);
    return {vx, design.height - vy};
}

// The left mouse button plays the part of touch 0. mouseDown_ pairs each beginning with one end or
// cancellation: moves and releases without a press are ignored.
void SdlRenderer::handle(const SDL_Event& e) {
    EventDispatcher& d = director_.getEventDispatcher();
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            director_.end();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                // The release may go to another window, so the touch is cancelled now. With the
                // flag cleared, a release that does arrive later is ignored.
                mouseDown_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                d.cancelAllTouches();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       e.window.event == SDL_WINDOWEVENT_SHOWN ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED) {
                // The window's own pixels only go up where they changed: what the display lost or
                // resized goes up whole.
                surfaceShown_ = {};
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                closed_ = true;
                director_.end();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Other buttons are ignored, and so is a second press while the touch is running.
            if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            mouseDown_ = true;
            SDL_CaptureMouse(SDL_TRUE);  // a drag that leaves the window still ends
            d.injectTouchBegan(0, windowToWorld(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) d.injectTouchMoved(0, windowToWorld(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            SDL_CaptureMouse(SDL_FALSE);
            d.injectTouchEnded(0, windowToWorld(e.button.x, e.button.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats from a held key are dropped, so a key gives one press and one release.
            if (e.key.repeat) break;
            if (auto k = keyFor(e.key.keysym.sym)) d.injectKey(*k, e.type == SDL_KEYDOWN);
            break;
        default:
            break;
    }
}

// Empties the event queue and returns false once the user has closed the window or quit.
bool SdlRenderer::pumpEvents() {
    // Without a video driver there is no queue to poll.
    if (!videoUp_) return !closed_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    return !closed_;
}

void SdlRenderer::drawAccelerated(const Node& root, float scale) {
    Size design = designSize(director_);
    // The frame has whole pixels and at least one each way: a design width of 1280 at scale 0.333
    // gives 426.24, so 426.
    const int w = std::max(1, static_cast<int>(std::lround(design.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(design.height * scale)));
    if (!frameTarget_ || frameTarget_->width() != w || frameTarget_->height() != h)
        frameTarget_ = gpu_->makeTarget(w, h, true);
    // No target could be made. The callers test frameTarget_ again before they use it.
    if (!frameTarget_) return;
    scene_->render(root, frameTarget_->surface(), settings_.clearColor, scale);
    scene_->endFrame();
    gpu_->endFrame();
    dropReleasedSnapshots();
}

// Draws a frame by the window's path at the design size without showing it. With readBack the
// result is a picture, empty when there is no scene or no target; without it the result is null.
PixelImagePtr SdlRenderer::drawWindowFrame(bool readBack) {
    Scene* s = director_.getRunningScene();
    if (!gpu_) {
        if (!s) return readBack ? std::make_shared<PixelImage>() : nullptr;
        Redrawn redrawn;
        PixelImagePtr frame = drawKept(*s, 1, redrawn);
        // A copy, because the kept canvas is drawn over by later frames.
        return readBack ? std::make_shared<PixelImage>(*frame) : nullptr;
    }
    if (!s) return readBack ? std::make_shared<PixelImage>() : nullptr;
    drawAccelerated(*s, 1);
    if (!frameTarget_) return readBack ? std::make_shared<PixelImage>() : nullptr;
    if (readBack) return frameTarget_->readBack();
    frameTarget_->sync();
    return nullptr;
}

// Collects times and pixel counts and reports them about once a second. Both times are performance
// counter ticks, and drawEnd is taken before the frame is presented, so the wait for the display
// shows in the gap between frames and not in the drawing time.
void SdlRenderer::recordFrame(uint64_t drawStart, uint64_t drawEnd, double redrawn, double drawable) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    FrameStats& st = stats_;
    st.redrawn += redrawn;
    st.drawable += drawable;
    // Zero means that no frame has been recorded yet; the first one starts the period.
    if (st.windowStart == 0) st.windowStart = drawStart;
    st.drawMs.push_back((drawEnd - drawStart) * 1000.0 / freq);
    // The first frame has no predecessor and so adds no interval, which is why that list can be
    // empty.
    if (st.lastPresent) st.intervalMs.push_back((drawEnd - st.lastPresent) * 1000.0 / freq);
    st.lastPresent = drawEnd;
    // freq ticks make one second.
    if (drawEnd - st.windowStart < static_cast<uint64_t>(freq)) return;
    if (frameStatsLog_ && !st.drawMs.empty()) {
        auto medianAndWorst = [](std::vector<double>& v, double& median, double& worst) {
            median = worst = 0;
            if (v.empty()) return;
            // Puts just the middle element in its sorted place, which is cheaper than sorting. For
            // an even count it is the upper of the two middle ones: 4, 1, 3, 2 gives 3.
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            median = v[v.size() / 2];
            worst = *std::max_element(v.begin(), v.end());
        };
        double drawMedian, drawWorst, gapMedian, gapWorst;
        const size_t frames = st.drawMs.size();
        medianAndWorst(st.drawMs, drawMedian, drawWorst);
        medianAndWorst(st.intervalMs, gapMedian, gapWorst);
        char line[256];
        // Two frames of 1000 pixels, one redrawn whole and one by 50 pixels, give 100 * 1050 /
        // 2000 = 52.5. With nothing drawable the share reads 100 instead of dividing by zero.
        const double share = st.drawable > 0 ? 100 * st.redrawn / st.drawable : 100;
        std::snprintf(
            line, sizeof line,
            "frames: %zu in the last second, drawn in %.2f ms median, %.2f ms worst; one every %.2f ms "
            "median, %.2f ms worst; redrawn %.1f%% of the window; %s",
            frames, drawMedian, drawWorst, gapMedian, gapWorst, share,
            vsync_ ? "vsync" : "paced at the interval");
        frameStatsLog_(line);
    }
    // Cleared even when no log is set, so the lists do not grow past one period.
    st.drawMs.clear();
    st.intervalMs.clear();
    st.redrawn = st.drawable = 0;
    st.windowStart = drawEnd;
}

void SdlRenderer::presentOnSurface() {
    const uint64_t drawStart = SDL_GetPerformanceCounter();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made anew after a resize
    // With no surface or an empty one the frame is skipped, and it is not counted in the
    // statistics either.
    if (!surface || surface->w <= 0 || surface->h <= 0) return;
    Scene* sceneNode = director_.getRunningScene();
    // Drawn at the size it is shown, so the frame is copied, never scaled.
    const Size design = designSize(director_);
    // The limits keep the canvas from becoming vanishingly small or huge. Beyond 4 the frame stays
    // smaller than the window, and the bands fill the rest.
    const float scale = std::clamp(
        fit(surface->w, surface->h, static_cast<int>(design.width), static_cast<int>(design.height)).scale,
        0.05f, 4.f);
    Redrawn redrawn;
    PixelImagePtr frame = sceneNode ? drawKept(*sceneNode, scale, redrawn) : nullptr;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    // At the lower limit the frame can be larger than the surface: a design width of 1000 on a
    // surface 30 wide is drawn 50 wide, and 30 of it are copied. Without a scene both sizes are 0.
    const int fw = frame ? std::min(frame->width, surface->w) : 0;
    const int fh = frame ? std::min(frame->height, surface->h) : 0;
    const IRect area{0, 0, fw, fh};
    const int x = (surface->w - fw) / 2, y = (surface->h - fh) / 2;
    // The pixel address is part of the comparison: a surface made anew holds nothing of the last
    // frame, even at the same size.
    const SurfaceShown now{surface->pixels, surface->w, surface->h, fw, fh};
    const bool whole = !(surfaceShown_ == now);
    std::vector<SDL_Rect> changed;
    if (whole) {
        // Everything goes up: the bands around the frame in the clear colour, the frame itself.
        const Uint32 clear = SDL_MapRGB(surface->format, settings_.clearColor.r, settings_.clearColor.g,
                                        settings_.clearColor.b);
        // Above, below, left and right of the frame. A frame of 1000 x 500 on a surface of 1000 x
        // 800 gives bands 150 high at y 0 and y 650, and side bands of width 0, which are skipped.
        // Without a frame the first two cover the whole surface.
        const SDL_Rect bands[] = {{0, 0, surface->w, y},
                                  {0, y + fh, surface->w, surface->h - y - fh},
                                  {0, y, x, fh},
                                  {x + fw, y, surface->w - x - fw, fh}};
        for (const SDL_Rect& band : bands)
            if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, clear);
        if (!area.empty()) copyToSurface(*frame, area, *surface, x, y);
        changed.push_back({0, 0, surface->w, surface->h});
    } else if (redrawn.full) {
        if (!area.empty()) copyToSurface(*frame, area, *surface, x, y);
        changed.push_back({x, y, fw, fh});
    } else {
        for (const IRect& r : redrawn.rects) {
            // Rectangles are in frame coordinates and may reach into the part that was cut off, so
            // they are clipped before x and y move them onto the surface.
            const IRect in = r.intersect(area);
            if (in.empty()) continue;
            copyToSurface(*frame, in, *surface, x + in.x0, y + in.y0);
            changed.push_back({x + in.x0, y + in.y0, in.width(), in.height()});
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // Noted once the pixels are in place; the next frame may then send only its changes.
    surfaceShown_ = now;
    const double shown = double(fw) * fh;
    // The minimum keeps the redrawn share from passing 100 percent.
    recordFrame(drawStart, SDL_GetPerformanceCounter(), std::min(shown, double(redrawn.pixels())), shown);
    // Nothing changed: nothing goes to the display.
    if (!changed.empty())
        SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
}

void SdlRenderer::present() {
    if (!window_) return;
    if (onSurface_) {
        presentOnSurface();
        return;
    }
    if (!sdlRenderer_) return;
    // Drawing ends where presenting (and, with vsync, the wait for the display) begins.
    const uint64_t drawStart = SDL_GetPerformanceCounter();
    Scene* sceneNode = director_.getRunningScene();
    // Drawn at the size it is shown (never above the design size): a window smaller than the design area
    // costs fewer pixels, and texts are rendered for that size.
    int ow = 0, oh = 0;
    // Output size is in real pixels, which can be more than the window's size on high-density
    // displays.
    SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
    Size design = designSize(director_);
    float scale = std::clamp(
        fit(ow, oh, static_cast<int>(design.width), static_cast<int>(design.height)).scale, 0.05f, 1.f);
    if (gpu_) {
        if (sceneNode) drawAccelerated(*sceneNode, scale);
        // The calls that follow go straight to SDL's renderer and are meant for the window, so the
        // target and clip used for the scene are reset first.
        gpu_->bind(nullptr);
        gpu_->setClip(nullptr);
        SDL_SetRenderDrawColor(sdlRenderer_, settings_.clearColor.r, settings_.clearColor.g,
                               settings_.clearColor.b, 255);
        SDL_RenderClear(sdlRenderer_);
        bool premultiplied = false;
        // frameTarget_ can outlive the scene it was drawn from, so without a running scene only
        // the clear colour is shown.
        SDL_Texture* frame = sceneNode && frameTarget_ ? frameTarget_->drawable(premultiplied) : nullptr;
        if (frame) {
            // Fitted by the target's own size, which the cap at 1 and the rounding can make differ
            // from the output. A target of 800 x 400 on an output of 1000 x 800 lands at 0, 150
            // with 1000 x 500.
            Letterbox b = fit(ow, oh, frameTarget_->width(), frameTarget_->height());
            SDL_Rect dst{static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y)),
                         static_cast<int>(std::lround(frameTarget_->width() * b.scale)),
                         static_cast<int>(std::lround(frameTarget_->height() * b.scale))};
            // SDL keeps colour and alpha modulation with the texture, so they are set to neutral
            // before the copy.
            SDL_SetTextureColorMod(frame, 255, 255, 255);
            SDL_SetTextureAlphaMod(frame, 255);
            SDL_RenderCopy(sdlRenderer_, frame, nullptr, &dst);
        }
        // This path draws the frame whole, so both counts are the same.
        const double shown = frameTarget_ ? double(frameTarget_->width()) * frameTarget_->height() : 0;
        recordFrame(drawStart, SDL_GetPerformanceCounter(), shown, shown);
        SDL_RenderPresent(sdlRenderer_);
        return;
    }
    Redrawn redrawn;
    PixelImagePtr frame = sceneNode ? drawKept(*sceneNode, scale, redrawn) : nullptr;
    SDL_SetRenderDrawColor(sdlRenderer_, settings_.clearColor.r, settings_.clearColor.g,
                           settings_.clearColor.b, 255);
    SDL_RenderClear(sdlRenderer_);
    if (frame && !frame->empty()) {
        bool fresh = false;
        // A texture has a fixed size, so a frame of another size needs a new one, and that one has
        // to be filled whole.
        if (!texture_ || textureW_ != frame->width || textureH_ != frame->height) {
            fresh = true;
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                         frame->width, frame->height);
            textureW_ = frame->width;
            textureH_ = frame->height;
        }
        // If the texture could not be made, only the clear colour shows, and the null pointer
        // makes the next call try again.
        if (texture_) {
            // The frame is opaque (drawn over an opaque clear colour), so premultiplied pixels show as they
            // are.
            // Only the rectangles drawn anew go up, unless the texture is new.
            if (fresh || redrawn.full) {
                SDL_UpdateTexture(texture_, nullptr, frame->rgba.data(), frame->width * 4);
            } else {
                for (const IRect& r : redrawn.rects) {
                    const SDL_Rect area{r.x0, r.y0, r.width(), r.height()};
                    // The source starts at the rectangle's first pixel, but the row length is
                    // still that of the whole frame.
                    SDL_UpdateTexture(texture_, &area, frame->at(r.x0, r.y0), frame->width * 4);
                }
            }
            Letterbox b = fit(ow, oh, frame->width, frame->height);
            SDL_Rect dst{static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y)),
                         static_cast<int>(std::lround(frame->width * b.scale)),
                         static_cast<int>(std::lround(frame->height * b.scale))};
            SDL_RenderCopy(sdlRenderer_, texture_, nullptr, &dst);
        }
    }
    const double shown = frame ? double(frame->width) * frame->height : 0;
    recordFrame(drawStart, SDL_GetPerformanceCounter(), std::min(shown, double(redrawn.pixels())), shown);
    SDL_RenderPresent(sdlRenderer_);
}

// Waits until the next frame is due and returns the seconds since the previous call, for the
// caller to advance time by.
double SdlRenderer::waitNextFrame() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double interval = director_.getAnimationInterval();
    const auto step = static_cast<uint64_t>(interval * freq);
    uint64_t now = SDL_GetPerformanceCounter();
    // The first call has nothing to measure from, so it starts the clock and reports one nominal
    // interval.
    if (lastTick_ == 0) {
        lastTick_ = now;
        nextTick_ = now + step;
        return interval;
    }
    if (vsync_) {
        // Presenting waited for the display; a renderer that only claims to wait shows by its pace.
        const double dt = (now - lastTick_) / freq;
        // At an interval of 1/60 s a frame under 8.3 ms counts as quick. Thirty in a row show that
        // presenting does not wait, while a single slower one resets the count. The clock below
        // then takes over, starting with this very frame.
        quickFrames_ = dt < interval / 2 ? quickFrames_ + 1 : 0;
        if (quickFrames_ < 30) {
            lastTick_ = now;
            nextTick_ = now + step;
            return dt;
        }
        vsync_ = false;
    }
    // With a step of 16 ms and a frame due at 100, arriving at 130 is past 116: the schedule
    // restarts at 130 and the next frame is due at 146. Arriving at 110 keeps the schedule, so the
    // next is due at 116 and the delay is caught up.
    if (now > nextTick_ + step) nextTick_ = now;  // fell behind: start afresh rather than rush
    while (now < nextTick_) {
        double ms = (nextTick_ - now) * 1000.0 / freq;
        // A sleep can last longer than asked, so it stops about a millisecond early and the loop
        // spins through the rest: 10.5 ms left means a sleep of 9.
        if (ms > 2) SDL_Delay(static_cast<uint32_t>(ms - 1));
        now = SDL_GetPerformanceCounter();
    }
    // Counted from the time the frame was due, not from now, so small overruns do not add up.
    nextTick_ += step;
    double dt = (now - lastTick_) / freq;
    lastTick_ = now;
    return dt;
}

// ---- Offscreen ------------------------------------------------------------------------------------------

PixelImagePtr SdlRenderer::draw(const Node& root, float scale) {
    Size design = designSize(director_);
    const int w = std::max(1, static_cast<int>(std::lround(design.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(design.height * scale)));
    // The previous frame's pixels are drawn over again unless someone still holds them: a fresh canvas
    // costs a page-faulting allocation of the whole frame.
    if (!canvas_ || canvas_.use_count() > 1 || canvas_->width != w || canvas_->height != h)
        canvas_ = std::make_shared<PixelImage>(w, h);
    // Draws the whole scene, unlike drawKept(), so it does not matter what the reused canvas held.
    scene_->render(root, *canvas_, settings_.clearColor, scale);
    scene_->endFrame();
    dropReleasedSnapshots();
    return canvas_;
}

// Keeps one canvas from frame to frame, because renderChanged() draws only what differs from the
// picture already in it, and reports those places in redrawn. The result is that same canvas, not
// a copy: a caller who wants to keep the picture must copy it, as drawWindowFrame() does.
PixelImagePtr SdlRenderer::drawKept(const Node& root, float scale, Redrawn& redrawn) {
    Size design = designSize(director_);
    const int w = std::max(1, static_cast<int>(std::lround(design.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(design.height * scale)));
    if (!windowCanvas_ || windowCanvas_->width != w || windowCanvas_->height != h) {
        windowCanvas_ = std::make_shared<PixelImage>(w, h);
        // A new canvas holds nothing of the last frame, so the scene must not count on it and
        // draws everything.
        scene_->forgetKeptFrame();
    }
    redrawn = scene_->renderChanged(root, *windowCanvas_, settings_.clearColor, scale);
    scene_->endFrame();
    dropReleasedSnapshots();
    return windowCanvas_;
}

PixelImagePtr SdlRenderer::renderFrame() {
    Scene* s = director_.getRunningScene();
    // An empty picture rather than null, so callers can look at the result without a test.
    if (!s) return std::make_shared<PixelImage>();
    return draw(*s);
}

bool SdlRenderer::renderOffscreen(const std::string& path, std::string* error) {
    Scene* s = director_.getRunningScene();
    if (!s) {
        if (error) *error = "no running scene";
        return false;
    }
    return renderOffscreen(*s, path, error);
}

bool SdlRenderer::renderOffscreen(const Node& root, const std::string& path, std::string* error) {
    PixelImagePtr frame = draw(root);
    return savePng(*frame, path, error);
}

// ---- Render host ----------------------------------------------------------------------------------------

Snapshot SdlRenderer::snapshot(float scale) {
    Snapshot out{.texture = nullptr, .scale = scale};
    Scene* s = director_.getRunningScene();
    // Written as a negation so that a scale that is not a number is refused too. The caller then
    // gets a snapshot without a texture.
    if (!s || !(scale > 0)) return out;
    // Pictures nobody uses any more are let go before another one is made.
    dropReleasedSnapshots();
    // A key per snapshot: one still waiting to be drawn into a target must not be overwritten by the next.
    std::string key = "snapshot:" + std::to_string(++snapshotCount_);
    // On the accelerated path the snapshot is a render target of its own, read back only if a program that
    // needs its pixels (the blur) or a screenshot draws it.
    const Size design = designSize(director_);
    // Stays null without a GPU device or when no target could be made; the CPU picture takes its
    // place then. Half scale of a 1280 x 720 design gives 640 x 360.
    std::shared_ptr<GpuTarget> target =
        gpu_ ? gpu_->makeTarget(std::max(1, static_cast<int>(std::lround(design.width * scale))),
                                std::max(1, static_cast<int>(std::lround(design.height * scale))), true)
             : nullptr;
    PixelImagePtr img;
    if (target)
        scene_->render(*s, target->surface(), {0, 0, 0, 255}, scale);
    else
        img = scene_->snapshot(*s, design, scale);
    // Read now, because the target or the picture is moved away below.
    const Size px = target ? Size(static_cast<float>(target->width()), static_cast<float>(target->height()))
                           : Size(static_cast<float>(img->width), static_cast<float>(img->height));
    const UiContextPtr& ui = scene_->services().ui;
    // With a texture registry the snapshot is entered there; otherwise it gets a texture of its
    // own. Both are given the key under which the pixels are stored below.
    if (ui && ui->textures)
        out.texture = ui->textures->addTexture(key, px);
    else
        out.texture = std::make_shared<Texture>(
            Texture{.name = key, .pixelSize = px, .fromFile = false, .sampling = {}});
    if (target)
        scene_->pictures().setTarget(key, std::move(target));
    else
        scene_->pictures().setPixels(key, std::move(img));
    // The entry does not keep the texture alive; it lets dropReleasedSnapshots() notice when the
    // last user is gone.
    snapshots_.push_back({key, out.texture});
    return out;
}

// Removes the stored pixels of snapshots whose texture no longer exists. It runs after a scene has
// been drawn and before a new snapshot, so released pictures do not pile up.
void SdlRenderer::dropReleasedSnapshots() {
    std::erase_if(snapshots_, [this](const Snapped& s) {
        if (!s.texture.expired()) return false;
        scene_->pictures().removePixels(s.key);
        return true;
    });
}

}  // namespace eng
