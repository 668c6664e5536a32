#pragma once
// Runs the game in a window, in real time: each frame steps the engine by the measured time since
// the one before (clamped), draws the UI, the ads and the alert boxes, and hands clicks to the game
// between frames. Transfers are never waited for: their outcomes come through the engine's
// completion pump in whichever frame they arrive.
#include <atomic>
#include <map>
#include <optional>
#include <string>

#include "app/pounce/Script.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/vendors/AlertBoxes.h"
#include "platform/vendors/SimulatedNetwork.h"

namespace pounce {

struct WindowConfig {
    // A long stall (a dragged window, a debugger) must not turn into one giant step.
    double maxFrameStep = 0.1;
    std::map<std::string, double> adSecondsByNetwork;  // how long each network's full-screen ad stays up
    std::string screenshotPath;                        // a PNG of one frame, none when empty
    int screenshotFrame = 120;                         // the frame it is taken after
    const std::atomic<bool>* quitSignal = nullptr;     // when it turns true, the app quits
};

class WindowRunner {
  public:
    WindowRunner(engine::Engine& engine, desktop::Window& window, const vendors::AdDisplay& ads,
                 vendors::android::AlertBoxes& alerts, WindowConfig config);

    // Runs until the window is closed or the app quits, or for `seconds` of frame clock when given.
    // A script's actions run after the first frame that reaches their time, as headless. The app
    // is told that it quits at the end either way.
    void Run(std::optional<double> seconds, const Script* script);

  private:
    void HandleEvent(desktop::WindowEvent event);
    void DrawUi();
    std::optional<double> AdSecondsLeft();
    void FinishFrame(int frame);
    void ApplyInput();

    engine::Engine& engine_;
    desktop::Window& window_;
    const vendors::AdDisplay& ads_;
    vendors::android::AlertBoxes& alerts_;
    WindowConfig config_;
    desktop::UiRenderer renderer_;
    desktop::UiInput input_;
    bool frameBegun_ = false;
    bool closed_ = false;
    bool paused_ = false;
    std::size_t adsSeen_ = 0;
    double adStart_ = 0.0;
};

}  // namespace pounce
