#pragma once
// The program's window and renderer: a real desktop window, or an offscreen one for
// headless runs (no display server; OpenGL through EGL, or SDL's software renderer).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vexel/display/Painter.h"
#include "vexel/native/StageWindowState.h"
#include "vexel/render/FrameStats.h"
#include "vexel/render/ViewPort.h"

// The SDL types the window holds, by pointer only.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;
struct SDL_Texture;

namespace vexel {

class SdlPainter;

/// How the window is made.
struct WindowOptions {
    int width = 768;  // window size in points
    int height = 1024;
    int designWidth = 768;  // the stage's own size, fitted into the window
    int designHeight = 1024;
    std::string title = "Nestora";
    bool headless = false;  // offscreen video driver, nothing shown
    std::string renderer;   // "opengl" or "software" only; empty: OpenGL, else software
    /// Shrinks the window (keeping its shape) until it fits the display's usable area.
    bool fitToScreen = false;
};

/// One window with its renderer and painter. Frames are drawn only when the caller asks
/// (renderFrame), so headless runs can skip drawing until a picture is needed.
class Window {
public:
    /// Opens the window; nullptr with `error` set when neither renderer can be made.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// "opengl", "software", ... : the renderer in use.
    const std::string& rendererName() const { return rendererName_; }
    bool headless() const { return headless_; }

    /// Draws one frame: clears to the letterbox colour, calls `paint` with the stage
    /// transform set, sends everything and presents. When `capture` is given it receives
    /// the whole output as drawn, before presenting.
    void renderFrame(const std::function<void(Painter&)>& paint, PixelBuffer* capture = nullptr);
    /// Renders a frame and writes all of the output as a PNG file; false with `error` set
    /// when the pixels cannot be read or written.
    bool screenshot(const std::function<void(Painter&)>& paint, const std::string& path,
                    std::string* error = nullptr);
    /// The statistics of the last rendered frame.
    const FrameStats& lastFrameStats() const;

    /// Stage fitted into the window's points (for pointer coordinates).
    ViewPort pointerViewPort() const;
    /// Stage fitted into the output's pixels (for drawing; differs on high-density screens).
    ViewPort outputViewPort() const;
    /// Window size in points.
    int width() const;
    int height() const;
    void resize(int width, int height);
    /// The stage's size from now on (the window shows it at this size).
    void setDesignSize(int width, int height);
    int designWidth() const { return designWidth_; }
    int designHeight() const { return designHeight_; }
    /// The diagonal density of the window's display in dots per inch; 0 when the system tells none.
    double displayDpi() const;

    void setPointerShape(PointerShape shape);
    PointerShape pointerShape() const { return pointerShape_; }
    /// Full screen on the desktop's own resolution, or back to a window.
    void setFullScreen(bool on);
    bool fullScreen() const;
    /// The picture the desktop shows for the window (RGBA pixels).
    void setIcon(const PixelBuffer& pixels);
    /// Colour of the bars around the stage (0xRRGGBB).
    void setLetterboxColour(uint32_t rgb) { letterbox_ = rgb; }

    /// The device lost its GPU resources: every source uploads again on next use.
    void handleRenderReset();

    SdlPainter& painter() { return *painter_; }
    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    Window() = default;
    bool open(const WindowOptions& options, std::string* error);
    bool makeRenderer(const char* driver, uint32_t windowFlags, const WindowOptions& options);
    void destroyWindow();
    void fitIntoUsableArea(WindowOptions& options);
    /// Headless frames are drawn into a texture of the window's current size: the offscreen
    /// driver's drawing surface keeps the size the window was created with, so a window grown
    /// past it would draw and read back rows that do not exist.
    SDL_Texture* headlessFrame();
    void dropHeadlessFrame();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* headlessFrame_ = nullptr;
    int headlessFrameWidth_ = 0, headlessFrameHeight_ = 0;
    std::unique_ptr<SdlPainter> painter_;
    std::string rendererName_;
    bool headless_ = false;
    bool videoStarted_ = false;
    int designWidth_ = 0, designHeight_ = 0;
    uint32_t letterbox_ = 0x000000;
    PointerShape pointerShape_ = PointerShape::Arrow;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
};

}  // namespace vexel
