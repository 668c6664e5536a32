#pragma once
// Plays a script's actions on the engine as their times come, between frames, as input would
// arrive. Both runners use it, so a script does the same in a window as headless.
#include <cstddef>

#include "app/pounce/Script.h"
#include "platform/engine/Engine.h"

namespace pounce {

class ScriptPlayer {
  public:
    ScriptPlayer(engine::Engine& engine, const Script* script) : engine_(engine), script_(script) {}

    // Every action not yet played whose time is at or before the frame clock's, unless the app quits.
    void PlayDue();

  private:
    void Perform(const ScriptAction& action);
    void Press(const ScriptAction& action);
    void Call(const ScriptAction& action);

    engine::Engine& engine_;
    const Script* script_;
    std::size_t next_ = 0;
};

}  // namespace pounce
