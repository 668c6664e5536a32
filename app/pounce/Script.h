#pragma once
// A scripted run: one action per line, at a time in seconds of the run's frame clock (unscaled,
// so a paused game still reaches its next action).
//
//   # comments and blank lines are skipped
//   1.5  press  CrossPromoCanvas/CrossPromoPanel/IconButton   # the button on the object at that path
//   2    call   AdsManager MarloAdsManager showBanner         # a named operation of a component
//   2    call   SdkDemo MarloSdkDemo ShowInterstitial 3       # ... with one integer argument
//   3    pause                                                # the app goes to the background
//   4    resume                                               # and comes back
//   9    quit                                                 # the app quits
//
// A word that starts with '#' starts a comment to the end of the line. Words are split on white
// space, so an object path holds a '#' only after its first character ("Canvas/#2" is a path).
// Times run from 0 to kMaxRunSeconds.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {

struct ScriptAction {
    enum class Kind { Press, Call, Pause, Resume, Quit };
    int line = 0;
    double time = 0.0;
    Kind kind = Kind::Quit;
    std::string objectPath;
    std::string componentType;
    std::string operation;
    std::optional<int> argument;
};

struct Script {
    // A script is a list of actions a person or a tool writes: a few thousand lines at the most.
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
    static constexpr std::size_t kMaxLineBytes = 4096;

    std::vector<ScriptAction> actions;  // in time order; equal times keep their line order

    // Nothing, with `error` set to the first bad line's reason, when the text does not parse.
    static std::optional<Script> Parse(std::string_view text, std::string& error);
    // The same for a file, which must be a regular file of at most kMaxFileBytes.
    static std::optional<Script> Load(const std::string& path, std::string& error);
};

}  // namespace pounce
