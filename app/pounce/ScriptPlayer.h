#pragma once
// Plays a script's actions on the engine as their times come, between frames, as input would
// arrive: keys, buttons and mouse motion go into the front end's input state, which the next
// frame reads. Both runners use it, so a script does the same in a window as headless.
#include <cstddef>
#include <vector>

#include "app/pounce/Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/input/InputState.h"

namespace pounce {

class ScriptPlayer {
  public:
    ScriptPlayer(engine::Engine& engine, input::InputState& input, const Script* script)
        : engine_(engine), input_(input), script_(script) {}

    // Goes on with the motions under way, then plays every action not yet played whose time is
    // at or before the frame clock's, unless the app quits.
    void PlayDue();

  private:
    // A mouse move or a drag, spread over the frames its seconds take.
    struct Motion {
        double start = 0.0;
        double seconds = 0.0;
        engine::Vec2 delta{0.0f};
        engine::Vec2 applied{0.0f};
        bool drag = false;  // lets the left button go in the frame after it ends
        bool ended = false;
    };

    void Perform(const ScriptAction& action);
    void Press(const ScriptAction& action);
    void Call(const ScriptAction& action);
    void Drag(const ScriptAction& action);
    void Print(const ScriptAction& action);
    void PrintField(const ScriptAction& action);
    void PrintStore(const ScriptAction& action);
    void GuiPress(const ScriptAction& action);
    Motion MotionOf(const ScriptAction& action) const;
    void MoveOn(double now);
    // False once the motion is over.
    bool Advance(Motion& motion, double now);

    engine::Engine& engine_;
    input::InputState& input_;
    const Script* script_;
    std::size_t next_ = 0;
    std::vector<Motion> motions_;
};

}  // namespace pounce
