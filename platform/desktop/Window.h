#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context and a Dear ImGui context on
// it. Only one exists at a time (ImGui and SDL's video subsystem are process-wide).
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/FrontEnd.h"
#include "platform/services/ImageDecoder.h"

struct SDL_Window;

namespace desktop {

struct WindowSize {
    int width = 0;
    int height = 0;
};

class Window {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // The window, or nothing when there is no display to put it on or no GL 3.3 core context
    // there; `error` then says why.
    static std::unique_ptr<Window> Open(const std::string& title, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands every pending event to ImGui and the ones the game cares about to `handle`.
    void PollEvents(const std::function<void(FrontEndEvent)>& handle);
    // Between these two, ImGui calls build the frame.
    void BeginFrame();
    void RenderFrame();
    // The frame just rendered, rows top to bottom; only valid before Present.
    services::DecodedImage ReadPixels() const;
    void Present();
    WindowSize size() const;

  private:
    Window(SDL_Window* window, void* glContext);

    SDL_Window* window_;
    void* glContext_;
};

}  // namespace desktop
