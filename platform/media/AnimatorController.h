#pragma once
// An animator's state machine as data (content/animators/<name>.json), read once and shared by
// every Animator that names it. Parameters, clips, the base layer's states and the transitions
// between them. A bad part of a file (a state naming a clip that is not there, a condition on an
// unknown parameter or of the wrong mode for its type, a transition to an unknown state) is an
// error line naming the file and the state or transition; that part is left out and the rest
// works. A file that is missing or does not parse gives an empty controller, which has no state.
//
// The clip table is where a model's animations come in later: a clip is only a name, a length and
// a loop flag here, so the same entries can be filled from a model's animation of that name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace media {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

enum class AnimatorConditionMode : uint8_t { Greater, Less, Equals, NotEqual, If, IfNot };

class AnimatorController {
  public:
    static constexpr int kAnyState = -1;
    static constexpr int kNone = -1;

    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        double defaultValue = 0.0;  // a bool's or trigger's is 0 or 1
    };
    struct Clip {
        std::string name;
        double length = 0.0;  // seconds
        bool loop = false;
    };
    struct State {
        std::string name;
        int clip = kNone;  // index in clips(); a state without clip runs as a clip of one second
        double speed = 1.0;
    };
    struct Condition {
        int parameter = 0;  // index in parameters()
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        double threshold = 0.0;
    };
    struct Transition {
        int from = kAnyState;  // index in states(), or kAnyState
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        double exitTime = 1.0;             // in the source state's normalised time
        double duration = 0.0;             // cross-fade, seconds
        bool canTransitionToSelf = false;  // only for Any transitions
    };

    // `source` names the file in the error lines.
    static std::shared_ptr<const AnimatorController> Parse(std::string name, std::string_view text,
                                                           const std::string& source);
    static std::shared_ptr<const AnimatorController> Empty(std::string name);

    const std::string& name() const { return name_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Clip>& clips() const { return clips_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }  // kNone when there is no state

    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;
    int FindClip(std::string_view clipName) const;

  private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<Clip> clips_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = kNone;
};

}  // namespace media
