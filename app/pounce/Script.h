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
//   5    key down W                                           # W is held ...
//   6    key up W                                             # ... and let go
//   6    mouse move 40 -10 0.5                                # the mouse moves by (40, -10), over 0.5 s
//   7    mouse down left                                      # a button: left, right or middle
//   7.1  mouse up left
//   7.5  drag HUD/MoveStick 60 0 0.25                         # press on a control, move, let go
//   8    wheel -2                                             # two wheel steps towards the player
//   8    print Player                                         # its path, activity and position
//   8    print HUD/MoveStick RectTransform sizeDelta          # a field through the type table
//   8    print store best_level                               # a stored integer, or "absent"
//   8    print gui                                            # the last OnGUI pass's labels and buttons
//   8    gui press Start game                                 # its button of that text, next pass
//   9    quit                                                 # the app quits
//
// Input lands in the front end's state between frames, so the next frame reads it. Mouse deltas are
// in reference-canvas units (1280x720, y up); a motion over SECONDS is spread over the frames that
// take that long, and a drag lets go in the frame after its motion ends.
//
// A word that starts with '#' starts a comment to the end of the line. Words are split on white
// space, so an object path holds a '#' only after its first character ("Canvas/#2" is a path); a
// word in double quotes keeps its spaces:  8 print "GamePlayObjects/bullet_normal 1(Clone)"
// Times run from 0 to kMaxRunSeconds.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/input/Key.h"

namespace pounce {

struct ScriptAction {
    enum class Kind {
        Press,
        Call,
        Pause,
        Resume,
        Quit,
        Key,
        MouseMove,
        MouseButton,
        Drag,
        Wheel,
        Print,
        PrintField,
        PrintStore,
        PrintGui,
        GuiPress,
    };
    int line = 0;
    double time = 0.0;
    Kind kind = Kind::Quit;
    std::string objectPath;
    std::string componentType;
    std::string operation;
    std::optional<int> argument;
    std::string field;  // print's field; print store's key
    std::string text;   // gui press's button text
    bool down = false;  // key and mouse button: held, or let go
    input::Key key = input::Key::A;
    int button = input::kLeftButton;
    engine::Vec2 delta{0.0f};  // mouse move and drag; the wheel's steps in y
    double seconds = 0.0;      // how long a motion takes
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
