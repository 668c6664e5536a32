#pragma once
// Runs the game's frames on a front end, a window or its headless twin, in one order:
//   the front end's events (window closed, focus lost or back; keys, mouse and touches into its
//   input state), the frame's step (measured in a window, fixed headless, where it may wait for
//   transfers), the input state turned into the frame's and the on-screen controls and the
//   sliders' drags worked out from it, Engine::Step with the front end
//   drawing in its render pass, the frame presented, then between frames, as input arrives on a
//   device, the player's clicks, the script's actions that are due and the autoplay player's.
#include <atomic>
#include <optional>

#include "app/pounce/Autoplay.h"
#include "app/pounce/Script.h"
#include "app/pounce/SliderDrags.h"
#include "platform/desktop/FrontEnd.h"
#include "platform/engine/Engine.h"
#include "platform/vendors/Android.h"
#include "platform/vendors/SimulatedNetwork.h"

namespace pounce {

class FrameDriver {
  public:
    enum class Outcome { Finished, Quit, TransferTimedOut };

    // `quitSignal`, when given, quits the app once it turns true.
    FrameDriver(engine::Engine& engine, desktop::FrontEnd& frontEnd, const vendors::AdDisplay& ads,
                vendors::android::AlertBoxes& alerts, const std::atomic<bool>* quitSignal);

    // Runs for `seconds` of frame clock when given (unscaled time: a paused game clock does not
    // stop the run), until the app quits, the window is closed, a quit signal comes or the front
    // end cannot go on. A script action runs after the first frame that reaches its time. The app
    // is told that it quits at the end either way.
    // An autoplay player, when given, acts between frames after the script.
    Outcome Run(std::optional<double> seconds, const Script* script, Autoplay* autoplay = nullptr);

  private:
    bool Stopping() const;
    void HandleEvent(desktop::FrontEndEvent event);
    void ApplyInput();

    engine::Engine& engine_;
    desktop::FrontEnd& frontEnd_;
    const vendors::AdDisplay& ads_;
    vendors::android::AlertBoxes& alerts_;
    const std::atomic<bool>* quitSignal_;
    SliderDrags sliders_;
    bool closed_ = false;
    bool paused_ = false;
};

}  // namespace pounce
