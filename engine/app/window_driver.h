// Runs a world in a desktop window (SDL2 with an OpenGL ES 3 context): real frame times, window events,
// and a buffer swap per frame. Opening attaches the GLES renderer to the world's RenderSystem. With
// `offscreen` the same context is made without a display (SDL's offscreen video driver over EGL), for
// tests and tools that take screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/world.h"

namespace qr {

struct WindowSettings {
    std::string title;  // the window's caption (the app passes its name)
    int width = 480;    // the portrait reference layout
    int height = 800;
    bool resizable = true;
    bool vsync = true;
    int maxFramesPerSecond = 60;  // pacing when the swap does not wait for the display; 0: no limit
    std::uint64_t maxFrames = 0;  // 0: until the window closes
    bool offscreen = false;       // no display: SDL's offscreen driver (EGL pbuffer on Mesa)
};

class WindowDriver {
  public:
    explicit WindowDriver(World& world) : world_(world) {}
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // Opens the window; false (with a logged reason) when no display or GL context is available.
    bool Open(const WindowSettings& settings);
    // Runs frames until the window is closed, Quit() is called or the frame limit is reached.
    // Returns the number of frames run.
    std::uint64_t Run();
    void Quit() { quit_ = true; }
    // One frame with a given frame time: events, world step (which draws), onFrameDrawn, buffer swap.
    // Returns false once the window has been asked to close.
    bool Frame(float frameSeconds);
    bool isOpen() const { return window_ != nullptr; }

    // Drawable size in pixels (differs from the window size on high-density screens).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // Called for every SDL event before the driver's own handling (the input module hooks in here).
    std::function<void(const void* sdlEvent)> onEvent;
    // Called after the world has drawn and before the swap: the moment a screenshot can read the frame.
    std::function<void()> onFrameDrawn;

  private:
    void Close();
    void PollEvents();

    World& world_;
    WindowSettings settings_;
    void* window_ = nullptr;   // SDL_Window*, kept opaque so callers need no SDL headers
    void* context_ = nullptr;  // SDL_GLContext
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool quit_ = false;
};

}  // namespace qr
