#pragma once
// What the game runs on: a window with a player at it, or its headless twin. The frame driver
// takes every frame through the same calls, in this order, whichever it is:
//   PollEvents     what happened to the app since the last frame (closed, focus lost or back)
//   NextFrameStep  waits until the next frame may start and says how long it is
//   DrawFrame      from the engine's render pass: opens the frame and draws the UI and what is
//                  over it; the GUI pass that follows draws into the same frame
//   PresentFrame   after the step: shows the frame
//   TakeInput      what the player did on it, which the driver hands to the game between frames
// Keys, mouse and touches go into input() as they arrive (in PollEvents, or from the script between
// frames); the driver turns them into the frame's state before each step.
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"
#include "platform/media/AudioMixer.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/vendors/AlertBoxes.h"
#include "platform/vendors/SimulatedNetwork.h"

namespace desktop {

enum class FrontEndEvent { Quit, FocusLost, FocusGained };

// What the player did in one frame.
struct UiInput {
    std::vector<engine::Ref<ui::Button>> presses;
    bool alertDismissed = false;
};

// What is over the game.
struct Overlays {
    const vendors::AdDisplay* ads = nullptr;
    const vendors::android::AlertBoxes* alerts = nullptr;
};

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    // The run begins: frames are paced from here.
    virtual void Start() = 0;
    // Hands every event since the last call to `handle`.
    virtual void PollEvents(const std::function<void(FrontEndEvent)>& handle) = 0;
    // Seconds of frame clock for the next frame, once it may start; nothing when the run cannot
    // go on.
    virtual std::optional<double> NextFrameStep() = 0;
    virtual void DrawFrame(const engine::Engine& engine, const Overlays& overlays) = 0;
    virtual void PresentFrame() = 0;
    // The player's input on the frame last drawn, once.
    virtual UiInput TakeInput() = 0;
    // Where the game's links go.
    virtual services::UrlOpener& links() = 0;
    // Where the game's sounds play: the sound device, or a mixer that only tracks them.
    virtual media::AudioMixer& audio() = 0;
    // What the player does with keys, mouse and fingers, latched once a frame.
    virtual input::InputState& input() = 0;
};

}  // namespace desktop
