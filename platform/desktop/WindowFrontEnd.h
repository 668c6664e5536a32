#pragma once
// The front end with a player at it: the game's window, drawn by the UI renderer, in real time.
// Each frame steps by the measured time since the one before (clamped), at most 250 times a
// second for displays that ignore vsync. Transfers are never waited for: their outcomes come
// through the engine's completion pumps in whichever frame they arrive. Links open in the browser.
// Sounds play on the sound device; without one they are tracked as headless, and not heard.
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "platform/desktop/FrontEnd.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/desktop/Window.h"
#include "platform/services/UrlOpener.h"

namespace desktop {

struct WindowConfig {
    // A long stall (a dragged window, a debugger) must not turn into one giant step.
    double maxFrameStep = 0.1;
    std::string screenshotPath;  // a PNG of one frame, none when empty
    int screenshotFrame = 120;   // the frame it is taken after
    // When above 0, the first frame drawn at or after this much of the run's frame clock instead:
    // a moment of a script, however fast the window draws.
    double screenshotSeconds = 0.0;
    bool debugLines = false;   // render::DebugLines drawn over the scene
    bool renderStats = false;  // the renderer's draw calls and frame time logged once a second
    // When set, every frame's wall time (from the frame before it, in milliseconds) is written to
    // this file, one a line, for measuring frame rates over a run, followed by the CPU time the
    // whole process (the GL driver's threads too) spent in it: the frame's work, which unlike its
    // wall time does not grow when other programs share the machine.
    std::string frameTimesPath;
};

class WindowFrontEnd final : public FrontEnd {
  public:
    // The front end on a new window, or nothing with `error` saying why there is none.
    static std::unique_ptr<WindowFrontEnd> Open(const std::string& title, WindowConfig config,
                                                std::string& error);

    void Start() override;
    void PollEvents(const std::function<void(FrontEndEvent)>& handle) override;
    std::optional<double> NextFrameStep() override;
    void DrawFrame(const engine::Engine& engine, const Overlays& overlays) override;
    void PresentFrame() override;
    UiInput TakeInput() override;
    services::UrlOpener& links() override { return links_; }
    media::AudioMixer& audio() override { return *audio_; }
    input::InputState& input() override { return inputState_; }
    // What the scene renderer did in the frame last drawn.
    const RenderStats& renderStats() const { return scene_.stats(); }

  private:
    WindowFrontEnd(std::unique_ptr<Window> window, std::unique_ptr<media::AudioMixer> audio,
                   WindowConfig config);
    void LogStats();

    std::unique_ptr<Window> window_;
    std::unique_ptr<media::AudioMixer> audio_;  // after the window: the device closes before SDL quits
    UiRenderer renderer_;                       // after the window: its textures go before the GL context
    SceneRenderer scene_;                       // after the window, as the UI renderer
    WindowConfig config_;
    services::SystemUrlOpener links_;
    std::chrono::steady_clock::time_point lastFrame_;
    UiInput input_;
    input::InputState inputState_;
    // The cursor as last applied to the window: SDL is told only of changes.
    input::CursorLockMode appliedLock_ = input::CursorLockMode::None;
    bool appliedVisible_ = true;
    bool frameBegun_ = false;
    int framesDrawn_ = 0;
    double frameTime_ = 0.0;  // the frame clock of the frame being drawn
    bool screenshotTaken_ = false;
    // What render.stats logs: frames and their wall time since the last line.
    std::chrono::steady_clock::time_point statsSince_;
    int statsFrames_ = 0;
    std::ofstream frameTimes_;  // open when the config names a file
    double lastCpu_ = 0.0;
};

}  // namespace desktop
