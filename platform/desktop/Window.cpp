#include "platform/desktop/Window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstring>

namespace desktop {
namespace {

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// SDL falls back to its offscreen driver when no display answers; a window nobody can see is no
// display unless it was asked for (tests and screenshots ask through SDL_VIDEODRIVER).
bool OnAVisibleDisplayOrAskedFor() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !invisible || (asked != nullptr && SDL_strcasecmp(asked, driver) == 0);
}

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
    return std::unique_ptr<Window>(new Window(window, context));
}

Window::Window(SDL_Window* window, void* glContext) : window_(window), glContext_(glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // No imgui.ini beside wherever the game was started from.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, glContext_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

Window::~Window() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(glContext_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void Window::PollEvents(const std::function<void(FrontEndEvent)>& handle) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT) handle(FrontEndEvent::Quit);
        if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) continue;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) handle(FrontEndEvent::FocusLost);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) handle(FrontEndEvent::FocusGained);
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) handle(FrontEndEvent::Quit);
    }
}

void Window::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Window::RenderFrame() {
    ImGui::Render();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.08f, 0.09f, 0.11f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

services::DecodedImage Window::ReadPixels() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    services::DecodedImage image;
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(height);
    std::vector<uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; pictures are stored from the top.
    image.rgba.resize(bottomUp.size());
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

WindowSize Window::size() const {
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

}  // namespace desktop
