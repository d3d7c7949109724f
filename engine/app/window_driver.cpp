/*
 * Shows a world in an SDL window through OpenGL ES 3.0. Open starts SDL video, creates the window
 * and context, and hands a GLES backend to the world's RenderSystem. Run then measures real time
 * and calls Frame, which handles events, steps the world and swaps buffers, until a quit event or
 * the frame limit. Close takes it all down again, and Open also uses it when the backend is not
 * ready.
 */
#include "engine/app/window_driver.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <string_view>

#include "engine/io/log.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/render/render_system.h"

namespace qr {

// The world must still be alive here, because Close reaches into its render system.
WindowDriver::~WindowDriver() {
    Close();
}

bool WindowDriver::Open(const WindowSettings& settings) {
    settings_ = settings;
    // Resetting the hint in the other case keeps an earlier offscreen Open in the same process
    // from deciding the driver for this one.
    if (settings.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("cannot start video: ", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to a driver that draws nowhere: a window nobody could see. One that
    // SDL_VIDEODRIVER names was asked for (the launch benchmark, the window tests), and is used.
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no driver is active, and a string_view cannot be built from a null
    // pointer.
    const std::string_view used = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool chosen = asked != nullptr && used == asked;
    if (!settings.offscreen && !chosen && (used == "offscreen" || used == "dummy")) {
        Log::Error("no display was found (nothing to show a window on)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // SDL uses these attributes when it creates the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!window) {
        Log::Error("cannot open a window: ", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error("cannot create an OpenGL ES 3.0 context: ", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    // Stored before the backend is tried, so that Close can release both if it is not ready.
    window_ = window;
    context_ = context;
    // This size is in pixels, which on a high-DPI display can exceed the requested window size.
    SDL_GL_GetDrawableSize(window, &drawableWidth_, &drawableHeight_);
    Log::Info(settings.offscreen ? "offscreen " : "window ", drawableWidth_, "x", drawableHeight_, ", ",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), ", ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    auto backend = std::make_unique<GlesBackend>();
    if (!backend->ready()) {
        // Destroyed before Close deletes the context, so its destructor still runs with the
        // context current.
        backend.reset();
        Close();
        return false;
    }
    RenderSystem& render = world_.System<RenderSystem>();
    render.SetBackend(std::move(backend));
    render.SetSurfaceSize(drawableWidth_, drawableHeight_);
    return true;
}

std::uint64_t WindowDriver::Run() {
    if (!window_) return 0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Taken just before the loop, so the first frame's dt is close to 0 and leaves out the time
    // spent before Run.
    Uint64 last = SDL_GetPerformanceCounter();
    std::uint64_t frames = 0;
    quit_ = false;
    // Where the swap does not wait for the display (vsync off or not honoured), frames are paced to
    // maxFramesPerSecond so the game does not spin a core at hundreds of frames a second.
    const double minFrameSeconds =
        settings_.maxFramesPerSecond > 0 ? 1.0 / settings_.maxFramesPerSecond : 0.0;
    while (!quit_ && (settings_.maxFrames == 0 || frames < settings_.maxFrames)) {
        Uint64 now = SDL_GetPerformanceCounter();
        // Measured from one frame's start to the next, so it includes the previous frame's swap
        // and delay.
        float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        Frame(dt);
        ++frames;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        // The cast drops the fraction: at 60 frames a second with 5 ms spent, the remaining 11.67
        // ms become a delay of 11.
        if (spent < minFrameSeconds) SDL_Delay(static_cast<Uint32>((minFrameSeconds - spent) * 1000.0));
    }
    return frames;
}

void WindowDriver::PollEvents() {
    auto* window = static_cast<SDL_Window*>(window_);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The callback sees each event before the driver acts on it.
        if (onEvent) onEvent(&event);
        if (event.type == SDL_QUIT) quit_ = true;
        // The event carries the size in window units, so the drawable is asked for its pixels
        // instead.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            SDL_GL_GetDrawableSize(window, &drawableWidth_, &drawableHeight_);
    }
    // The renderer letterboxes the portrait layout into whatever the drawable is now.
    world_.System<RenderSystem>().SetSurfaceSize(drawableWidth_, drawableHeight_);
}

// A quit event does not cut the frame short: the world is still stepped and shown once more, and
// the false result tells the caller to stop.
bool WindowDriver::Frame(float frameSeconds) {
    if (!window_) return false;
    PollEvents();
    world_.Step(frameSeconds);
    if (onFrameDrawn) onFrameDrawn();
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    return !quit_;
}

// The handles are nulled at the end, so a second call does nothing. The context goes before the
// window it was made for, and the video subsystem last.
void WindowDriver::Close() {
    // GPU objects are freed while the context still exists; the world keeps counting with the null backend.
    if (context_)
        if (auto* render = world_.FindSystem<RenderSystem>()) render->SetBackend(nullptr);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    context_ = nullptr;
    window_ = nullptr;
}

}  // namespace qr
