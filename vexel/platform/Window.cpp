/*
 * Opens an SDL window with a renderer and draws the stage into it, on screen or into a texture in
 * headless runs. create runs open, which starts video, keeps the GL driver loaded, fits the size
 * and tries OpenGL before software; the painter is then built on the renderer that worked.
 * renderFrame chooses the target, clears it, paints under a clip and copies the pixels when asked,
 * and screenshot goes through it. State shared by all windows counts those that started video, so
 * the last one to close releases the GL driver.
 */
#include "vexel/platform/Window.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "vexel/platform/sdl/PinnedLibraries.h"
#include "vexel/platform/sdl/PixelReadback.h"
#include "vexel/platform/sdl/SdlPainter.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/textures/ImageDecoder.h"

namespace vexel {

namespace {
// Loading the GL driver costs time: it is loaded once while video runs.
bool glKept = false;
// Raised once per successful video start and lowered by the same window's destructor.
int windowsWithVideo = 0;
std::vector<std::string> librariesBeforeGl;

void keepGlLoaded() {
    if (glKept) return;
    // Taken before the load, because releaseKeptGl passes this list on as the state without the
    // driver.
    librariesBeforeGl = loadedLibraries();
    // A failed load leaves glKept false, so the next window tries again and releaseKeptGl has
    // nothing to undo.
    glKept = SDL_GL_LoadLibrary(nullptr) == 0;
}

// SDL frees its data of a loaded GL driver only when the driver is unloaded, and forgets that
// data once video stops: without an unload before the last window stops video, every run
// ends with a leak report. The driver's libraries stay mapped (unloaded, their own
// allocations would lose the module name that leak checkers know them by).
void releaseKeptGl() {
    if (!glKept) return;
    pinLibrariesLoadedSince(librariesBeforeGl);
    SDL_GL_UnloadLibrary();
    glKept = false;
}
}  // namespace

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
    // The constructor is private, so std::make_unique cannot call it. When open fails half way,
    // the unique_ptr runs the destructor, which undoes only the steps that were done.
    std::unique_ptr<Window> window(new Window());
    if (!window->open(options, error)) return nullptr;
    return window;
}

bool Window::open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        logLine("window: " + why);
        return false;
    };
    // Checked before video starts; fitIntoUsableArea later divides by the width and height.
    if (options.width <= 0 || options.height <= 0 || options.designWidth <= 0 || options.designHeight <= 0)
        return fail("window and stage sizes must be positive");
    headless_ = options.headless;
    designWidth_ = options.designWidth;
    designHeight_ = options.designHeight;
    // Headless runs need no display server: SDL's offscreen driver renders through EGL.
    // They are short and should leave nothing behind, so Mesa keeps no shader cache for them
    // (its writer thread, still busy at exit, also trips leak checkers); the caller's
    // environment wins when it says otherwise.
    if (headless_) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    }
    // SDL turns batching off by default when a render driver is named by hint, as makeRenderer
    // does, so it is asked for here, before any renderer is made.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start video: ") + SDL_GetError());
    // Set only after a successful start, so the destructor lowers the count and quits the
    // subsystems exactly when they were started, also if a later step fails.
    videoStarted_ = true;
    ++windowsWithVideo;
    // Without a display SDL falls back to drivers that show nothing: a window nobody sees.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!headless_ && (driver.empty() || driver == "offscreen" || driver == "dummy" || driver == "evdev"))
        return fail(
            "no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set); "
            "--headless runs without one");
    keepGlLoaded();

    WindowOptions fitted = options;
    if (options.fitToScreen && !headless_) fitIntoUsableArea(fitted);
    const Uint32 flags =
        (headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const bool tryGl = options.renderer.empty() || options.renderer == "opengl";
    const bool trySoftware = options.renderer.empty() || options.renderer == "software";
    // Both are false only for a name that is neither empty nor one of the two known ones.
    if (!tryGl && !trySoftware) return fail("unknown renderer \"" + options.renderer + "\"");
    // Software is tried only when OpenGL was not asked for or failed. It gets a window without the
    // OpenGL flag.
    if (!(tryGl && makeRenderer("opengl", flags | SDL_WINDOW_OPENGL, fitted)) &&
        !(trySoftware && makeRenderer("software", flags, fitted)))
        return fail("no renderer works here (tried " +
                    (options.renderer.empty() ? "opengl and software" : options.renderer) + ")");
    painter_ = std::make_unique<SdlPainter>(renderer_);
    logLine("window: renderer " + rendererName_ + (headless_ ? " (headless)" : ""));
    return true;
}

// Scales window and stage by one factor, so the shape stays. With a usable area of 1366 x 720 and
// a window of 768 x 1024, the factor is min(1, 672 / 1024, 1366 / 768) = 0.65625, which gives 504
// x 672. The stage size shrinks too, and designWidth_ and designHeight_ are set again because open
// stored the unscaled values.
void Window::fitIntoUsableArea(WindowOptions& options) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Room for the title bar and the frame, which the usable area does not count.
    constexpr int kDecoration = 48;
    const double scale =
        std::min({1.0, double(usable.h - kDecoration) / options.height, double(usable.w) / options.width});
    // A factor of 1 means it already fits; zero or less means the usable height does not exceed
    // the decoration.
    if (scale >= 1 || scale <= 0) return;
    const auto fit = [scale](int size) { return std::max(1, static_cast<int>(size * scale)); };
    options.width = fit(options.width);
    options.height = fit(options.height);
    options.designWidth = fit(options.designWidth);
    options.designHeight = fit(options.designHeight);
    designWidth_ = options.designWidth;
    designHeight_ = options.designHeight;
}

const FrameStats& Window::lastFrameStats() const {
    return painter_->stats();
}

void Window::handleRenderReset() {
    painter_->dropGpuCopies();
}

// Makes the window and its renderer as a pair. Each try starts with a new window, since the OpenGL
// flag is given at creation, and a failed try leaves both pointers null for the next one.
bool Window::makeRenderer(const char* driver, uint32_t windowFlags, const WindowOptions& options) {
    destroyWindow();
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, windowFlags);
    if (!window_) {
        logLine(std::string("window: cannot open a window for ") + driver + ": " + SDL_GetError());
        return false;
    }
    // The hint must be set before SDL_CreateRenderer, which reads it when the index is -1.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    const bool software = std::string(driver) == "software";
    renderer_ = SDL_CreateRenderer(window_, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    // A renderer that cannot draw into textures counts as failed, because headless frames need a
    // target texture.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
        (info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        rendererName_ = info.name;
        return true;
    }
    logLine(std::string("window: the ") + driver + " renderer is not available: " + SDL_GetError());
    destroyWindow();
    return false;
}

// The texture belongs to the renderer and the renderer to the window, so they go in that order.
// The cleared pointers let a second call do nothing.
void Window::destroyWindow() {
    dropHeadlessFrame();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
}

Window::~Window() {
    // The painter was built on renderer_, so it goes first, while the renderer still exists.
    painter_.reset();
    if (arrow_) SDL_FreeCursor(arrow_);
    if (hand_) SDL_FreeCursor(hand_);
    destroyWindow();
    if (videoStarted_) {
        // The driver has to be unloaded while video still runs, so this comes before
        // SDL_QuitSubSystem.
        if (--windowsWithVideo == 0) releaseKeptGl();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

SDL_Texture* Window::headlessFrame() {
    const int w = width(), h = height();
    // The texture is kept between frames and made anew only when the window's size has changed.
    if (headlessFrame_ && w == headlessFrameWidth_ && h == headlessFrameHeight_) return headlessFrame_;
    dropHeadlessFrame();
    headlessFrame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!headlessFrame_) {
        logLine(std::string("window: cannot make the headless frame: ") + SDL_GetError());
        return nullptr;
    }
    headlessFrameWidth_ = w;
    headlessFrameHeight_ = h;
    return headlessFrame_;
}

void Window::dropHeadlessFrame() {
    if (headlessFrame_) SDL_DestroyTexture(headlessFrame_);
    headlessFrame_ = nullptr;
    headlessFrameWidth_ = headlessFrameHeight_ = 0;
}

void Window::renderFrame(const std::function<void(Painter&)>& paint, PixelBuffer* capture) {
    // The target comes first: headlessFrame may replace the texture, and outputViewPort below
    // reads that texture's size. If it cannot be made, the null target means the renderer's own
    // output.
    SDL_SetRenderTarget(renderer_, headless_ ? headlessFrame() : nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The casts keep the low byte of each shift: 0x336699 gives 0x33, 0x66 and 0x99.
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(letterbox_ >> 16),
                           static_cast<Uint8>(letterbox_ >> 8), static_cast<Uint8>(letterbox_), 255);
    SDL_RenderClear(renderer_);
    painter_->beginFrame(outputViewPort().toOutput());
    // Nothing the stage draws beyond its edges shows in the bars around it.
    painter_->pushClip({0, 0, double(designWidth_), double(designHeight_)});
    paint(*painter_);
    painter_->popClip();
    painter_->endFrame();
    // Read while the frame is still the current target; after SDL_RenderPresent the back buffer's
    // contents are not defined.
    if (capture) *capture = readRenderPixels(renderer_, nullptr);
    if (headless_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        return;
    }
    SDL_RenderPresent(renderer_);
}

bool Window::screenshot(const std::function<void(Painter&)>& paint, const std::string& path,
                        std::string* error) {
    PixelBuffer pixels;
    // This draws a complete new frame, so a visible window presents it as well.
    renderFrame(paint, &pixels);
    if (pixels.empty()) {
        if (error) *error = "cannot read the frame's pixels";
        return false;
    }
    return ImageDecoder::savePng(pixels, path, error);
}

ViewPort Window::pointerViewPort() const {
    return {double(designWidth_), double(designHeight_), double(width()), double(height())};
}

ViewPort Window::outputViewPort() const {
    int w = 0, h = 0;
    // Drawing goes to the texture in headless runs, so its size counts, not that of the renderer's
    // output.
    if (headless_ && headlessFrame_) {
        w = headlessFrameWidth_;
        h = headlessFrameHeight_;
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return {double(designWidth_), double(designHeight_), double(w), double(h)};
}

int Window::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

// Takes effect with the next frame or event, since both view ports are computed on each call.
// Sizes of zero or less are ignored.
void Window::setDesignSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    designWidth_ = width;
    designHeight_ = height;
}

void Window::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
}

void Window::setPointerShape(PointerShape shape) {
    pointerShape_ = shape;
    // A reference to the member, so a cursor made here is kept for later calls and freed by the
    // destructor.
    SDL_Cursor*& cursor = shape == PointerShape::Hand ? hand_ : arrow_;
    if (!cursor)
        cursor = SDL_CreateSystemCursor(shape == PointerShape::Hand ? SDL_SYSTEM_CURSOR_HAND
                                                                    : SDL_SYSTEM_CURSOR_ARROW);
    // Offscreen video has no cursors; the shape is still remembered.
    if (cursor) SDL_SetCursor(cursor);
}

void Window::setFullScreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logLine(std::string("window: cannot change full screen: ") + SDL_GetError());
}

bool Window::fullScreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test also sees
    // the mode setFullScreen chooses.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace vexel

namespace vexel {

void Window::setIcon(const PixelBuffer& pixels) {
    // The buffer must hold four bytes per pixel, 4096 for 32 x 32. The cast comes first so that
    // the product is computed in size_t and not in int.
    if (!window_ || pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4)
        return;
    // The surface borrows the pixels without copying them, so it must not outlive the buffer; it
    // is freed before returning.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()), pixels.width,
                                           pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

double Window::displayDpi() const {
    float diagonal = 0;
    if (!window_ || headless_) return 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0;
    return diagonal;
}

}  // namespace vexel
