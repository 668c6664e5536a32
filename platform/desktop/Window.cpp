/*
 * Opens the SDL window with its GL context, turns SDL events into game input and brackets each
 * ImGui frame. Window::Open does the steps that can fail and undoes the earlier ones when one
 * does, so the constructor gets a live window and context to set ImGui up on. PollEvents gives
 * every event to ImGui, then through HandleInput to the InputState, and reports focus changes and
 * quitting to its caller. A frame runs BeginFrame, drawing, RenderFrame, ReadPixels if wanted,
 * then Present. Pointer positions pass through CanvasOfWindow, and fingers keep their slot in
 * fingers_ from landing to lifting.
 */
#include "platform/desktop/Window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstring>

#include "platform/desktop/UiRenderer.h"

namespace desktop {
namespace {

// SDL keeps just its latest error text, so this has to run before any cleanup call that might
// replace it.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// SDL reads these attributes while creating the window and the context, so they must be set after
// SDL_Init and before SDL_CreateWindow.
void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene draws straight into the window when it is not multisampled.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// SDL falls back to its offscreen driver when no display answers; a window nobody can see is no
// display unless it was asked for (tests and screenshots ask through SDL_VIDEODRIVER).
bool OnAVisibleDisplayOrAskedFor() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A null driver leaves `invisible` false, so the comparison never sees a null pointer. With
    // SDL_VIDEODRIVER=dummy the dummy driver passes; with the variable unset, the same driver is
    // refused.
    return !invisible || (asked != nullptr && SDL_strcasecmp(asked, driver) == 0);
}

// Keys by their place on the keyboard, so WASD stays where it is on any layout.
std::optional<input::Key> KeyOf(SDL_Scancode code) {
    using input::Key;
    // The offset carries over because both enums list the letters in order: SDL_SCANCODE_D is 3
    // past SDL_SCANCODE_A, giving Key::A + 3.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL numbers the digit row as it lies on the keyboard, with 0 after 9, so 0 falls outside
    // this range and needs its own case below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        default:
            return std::nullopt;
    }
}

// Further buttons, such as the side ones, give nothing, and HandleInput drops them.
std::optional<int> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return input::kLeftButton;
        case SDL_BUTTON_RIGHT:
            return input::kRightButton;
        case SDL_BUTTON_MIDDLE:
            return input::kMiddleButton;
        default:
            return std::nullopt;
    }
}

// Window points to reference-canvas units, as the UI renderer lays the canvas out: the whole
// 1280x720 canvas fits, centred, y up.
struct CanvasOfWindow {
    float width;
    float height;
    float scale;

    explicit CanvasOfWindow(SDL_Window* window) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        width = static_cast<float>(w);
        height = static_cast<float>(h);
        // The tighter side decides the scale: a 1600x720 window gives min(1.25, 1) = 1 and leaves
        // margins left and right. The lower bound keeps Point and Motion from dividing by zero
        // when the window has no size.
        scale = std::max(std::min(width / UiRenderer::kReferenceWidth, height / UiRenderer::kReferenceHeight),
                         1e-3f);
    }
    // The window's centre becomes (0, 0). In a 1920x1080 window the scale is 1.5, so the top right
    // corner (1920, 0) becomes (640, 360).
    engine::Vec2 Point(float x, float y) const {
        return {(x - width * 0.5f) / scale, (height * 0.5f - y) / scale};
    }
    // A motion is a difference of two points, so the centre drops out and just the scale and the
    // flipped y remain.
    engine::Vec2 Motion(float dx, float dy) const { return {dx / scale, -dy / scale}; }
};

// A variable set to the empty string counts as not set.
bool Set(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, std::string& error) {
    // Without these SDL still probes Wayland, which complains on stderr before giving up.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SdlError("SDL_Init");
        return nullptr;
    }
    if (!OnAVisibleDisplayOrAskedFor()) {
        // The driver's name has to be copied before SDL_Quit, after which SDL has no current
        // driver to name.
        error = std::string("only SDL's ") + SDL_GetCurrentVideoDriver() +
                " video driver, and it was not asked for";
        SDL_Quit();
        return nullptr;
    }
    RequestCoreContext();
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                         kDefaultHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = SdlError("SDL_CreateWindow");
        SDL_Quit();
        return nullptr;
    }
    // From here a failure has two things to undo, the window and then SDL itself; `error` is
    // filled before either.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = SdlError("SDL_GL_CreateContext");
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // Frames follow the display's refresh where the driver allows; the front end measures them anyway.
    SDL_GL_SetSwapInterval(1);
    // The constructor is private, so std::make_unique could not call it. From here on ~Window
    // releases the context, the window and SDL.
    return std::unique_ptr<Window>(new Window(window, context));
}

Window::Window(SDL_Window* window, void* glContext) : window_(window), glContext_(glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // No imgui.ini beside wherever the game was started from.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, glContext_);
    // The GLSL version has to be one the context accepts; 330 core matches the 3.3 core profile
    // set in RequestCoreContext.
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// Teardown runs opposite to setup. The OpenGL backend deletes its GL objects, so it needs the GL
// context still alive, and both backends keep their data in the ImGui context.
Window::~Window() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(glContext_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void Window::PollEvents(const std::function<void(FrontEndEvent)>& handle, input::InputState& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        HandleInput(event, input);
        if (event.type == SDL_QUIT) handle(FrontEndEvent::Quit);
        // Focus and close events of another window, should there be one, are not the game's.
        // Closing the only window normally makes SDL send SDL_QUIT as well, so `handle` has to
        // cope with Quit arriving twice.
        if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) continue;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) handle(FrontEndEvent::FocusLost);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) handle(FrontEndEvent::FocusGained);
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) handle(FrontEndEvent::Quit);
    }
}

// SDL also turns touches into mouse events; those are left out, the fingers count on their own.
void Window::HandleInput(const SDL_Event& event, input::InputState& input) {
    // Built anew for each event, so positions follow a resize at once.
    const CanvasOfWindow canvas(window_);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes SDL repeat SDL_KEYDOWN, so SetKey can be told true several times
            // before the release.
            if (const auto key = KeyOf(event.key.keysym.scancode))
                input.SetKey(*key, event.type == SDL_KEYDOWN);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            if (const auto button = ButtonOf(event.button.button))
                input.SetMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            // Locked, the cursor stays put and only its motion counts.
            if (input.lockState() == input::CursorLockMode::Locked) {
                input.MoveMouseBy(canvas.Motion(static_cast<float>(event.motion.xrel),
                                                static_cast<float>(event.motion.yrel)));
            } else {
                input.MoveMouseTo(
                    canvas.Point(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            }
            return;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // Wheel steps are passed on as SDL counts them, not scaled to canvas units.
            input.Scroll({static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (!slot) return;
            // SDL gives finger positions as fractions of the window, so they are first turned into
            // points: in a 1280x720 window, (0.75, 0.5) is point (960, 360) and canvas position
            // (320, 0).
            input.SetFinger(*slot,
                            canvas.Point(event.tfinger.x * canvas.width, event.tfinger.y * canvas.height),
                            event.type != SDL_FINGERUP);
            // The slot is freed after SetFinger has been told of the release, so the next finger
            // to land can take it.
            if (event.type == SDL_FINGERUP) fingers_[*slot].reset();
            return;
        }
        default:
            return;
    }
}

// All slots are searched for the finger before a free one is taken, since an earlier slot may have
// emptied: when the first of two fingers lifts, the second still finds its own slot. The mouse's
// slot is never handed out.
std::optional<int> Window::FingerSlot(int64_t finger, bool landing) {
    std::optional<int> free;
    for (int slot = input::InputState::kMousePointer + 1; slot < input::InputState::kMaxPointers; ++slot) {
        if (fingers_[slot] == finger) return slot;
        if (!fingers_[slot] && !free) free = slot;
    }
    // A finger that landed with every slot taken stays ignored while it moves, even if a slot
    // frees up meanwhile; it has to land again.
    if (!landing || !free) return std::nullopt;
    fingers_[*free] = finger;
    return free;
}

void Window::ApplyCursor(input::CursorLockMode mode, bool visible) {
    SDL_SetRelativeMouseMode(mode == input::CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window_, mode == input::CursorLockMode::None ? SDL_FALSE : SDL_TRUE);
    // A locked cursor is hidden whatever `visible` says, while a confined one follows it.
    SDL_ShowCursor(visible && mode != input::CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}

// The backends go first because they supply what ImGui::NewFrame reads, such as the display size,
// the elapsed time and the mouse.
void Window::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

// Over the scene, which cleared the frame.
void Window::RenderFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

services::DecodedImage Window::ReadPixels() const {
    int width = 0;
    int height = 0;
    // Pixels, not window points: on a high-density display a picture of size() would cover just
    // part of the frame.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    services::DecodedImage image;
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(height);
    // The cast comes first so that the whole product is computed in std::size_t rather than int.
    std::vector<uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The frame is in the back buffer until Present swaps it; after the swap its contents are
    // undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; pictures are stored from the top.
    image.rgba.resize(bottomUp.size());
    // One row in bytes. With a height of 720, picture row 0 is copied from GL row 719 and row 719
    // from GL row 0.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.rgba.data() + y * row, bottomUp.data() + (height - 1 - y) * row, row);
    // The window is opaque whatever alpha the default framebuffer keeps.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

WindowSize Window::drawableSize() const {
    WindowSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

WindowSize Window::size() const {
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

}  // namespace desktop
