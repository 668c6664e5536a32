#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context and a Dear ImGui context on
// it. Only one exists at a time (ImGui and SDL's video subsystem are process-wide).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/FrontEnd.h"
#include "platform/input/InputState.h"
#include "platform/services/ImageDecoder.h"

struct SDL_Window;
union SDL_Event;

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

    // Hands every pending event to ImGui, the ones the game cares about to `handle`, and keys,
    // mouse and fingers to `input`, in reference-canvas units.
    void PollEvents(const std::function<void(FrontEndEvent)>& handle, input::InputState& input);
    // Locked: relative mouse mode (pointer lock); confined: the mouse grabbed inside the window.
    void ApplyCursor(input::CursorLockMode mode, bool visible);
    // Between these two, ImGui calls build the frame.
    void BeginFrame();
    void RenderFrame();
    // The frame just rendered, rows top to bottom; only valid before Present.
    services::DecodedImage ReadPixels() const;
    void Present();
    WindowSize size() const;
    // The size in pixels of what GL draws into, larger than size() on a high-density display.
    WindowSize drawableSize() const;

  private:
    Window(SDL_Window* window, void* glContext);
    // The pointer slot of a finger, taking a free one as it lands; nothing when all are taken.
    std::optional<int> FingerSlot(int64_t finger, bool landing);
    void HandleInput(const SDL_Event& event, input::InputState& input);

    SDL_Window* window_;
    void* glContext_;
    std::array<std::optional<int64_t>, input::InputState::kMaxPointers> fingers_{};
};

}  // namespace desktop
