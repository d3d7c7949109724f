// Runs a world in a desktop window (SDL2 with an OpenGL ES 3 context): real frame times, window events,
// and a buffer swap per frame. The renderer draws into the context; until it is attached the window shows
// a plain clear colour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/world.h"

namespace qr {

struct WindowSettings {
    std::string title = "Quillrun";
    int width = 480;   // the portrait reference layout
    int height = 800;
    bool resizable = true;
    bool vsync = true;
    std::uint64_t maxFrames = 0;  // 0: until the window closes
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
    bool isOpen() const { return window_ != nullptr; }

    // Drawable size in pixels (differs from the window size on high-density screens).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // Called for every SDL event before the driver's own handling (the input module hooks in here).
    std::function<void(const void* sdlEvent)> onEvent;

private:
    void Close();

    World& world_;
    WindowSettings settings_;
    void* window_ = nullptr;   // SDL_Window*, kept opaque so callers need no SDL headers
    void* context_ = nullptr;  // SDL_GLContext
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool quit_ = false;
};

}  // namespace qr
