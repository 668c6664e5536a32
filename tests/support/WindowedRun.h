#pragma once
// Runs a program that opens the game's window, on whatever display this machine can give it: SDL's
// offscreen driver (EGL, no X server) first, a virtual X server (xvfb-run) where that has no GL
// 3.3 core context. SDL's video and ImGui are process-wide and the GL driver's leftovers need the
// leak check off in the child alone, so a window always opens in a process of its own.
#include <optional>
#include <string>
#include <vector>

#include "support/Process.h"

namespace testing_support {

// Sets one variable of this process's environment, which a child inherits, until scope end.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void Set(const std::optional<std::string>& value);
    const char* name_;
    std::optional<std::string> old_;
};

// The run that printed the window's line ("pounce: window WxH"), or nothing with
// `whyNot` saying what each display answered.
std::optional<ProcessResult> RunWindowed(const std::vector<std::string>& argv, std::string& whyNot);

}  // namespace testing_support
