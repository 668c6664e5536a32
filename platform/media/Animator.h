#pragma once
// Plays an AnimatorController's state machine on an object: parameters set by the game's code,
// transitions taken on their conditions and exit times, cross-fades of `duration` seconds.
//
// An Animator evaluates once a frame in the routine pass, after every Update and before
// LateUpdate, on the scaled frame time times `speed`: parameters set in Update take effect in the
// same frame, LateUpdate reads the frame's states, and a time scale of 0 holds everything. Being
// enabled on an active object starts it afresh: the default state at its beginning, every
// parameter at its default. Only the base layer (0) exists.
//
// With a model (the `model` field, else the model its object's data placed), each controller clip
// is the model's animation of that name and takes its length; each evaluation then poses the
// node objects under the Animator's object: the current state's clip at its time, in a
// cross-fade blended towards the next state's by the fade's progress. Looping clips wrap. A clip
// the model lacks is one error line naming the controller's file and the state, and runs on its
// authored length with no pose.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Model.h"
#include "platform/engine/Component.h"
#include "platform/media/AnimatorController.h"
#include "platform/media/AnimatorStateInfo.h"
#include "platform/media/AnimatorTransitionInfo.h"
#include "platform/media/ModelPoser.h"

namespace media {

class Animator : public engine::Component {
    POUNCE_COMPONENT(Animator)

  public:
    std::shared_ptr<const AnimatorController> controller;  // authored by the controller's name
    std::shared_ptr<const assets::Model> model;            // authored by the model's path
    float speed = 1.0f;

    // By parameter name; an unknown name, or one of another type, is one error line per name
    // and has no effect (a getter gives 0 or false).
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Stays set until a transition that it lets fire takes it, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded to; an empty record when no cross-fade runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;

    // Jumps to the state's beginning, ending any cross-fade.
    void Play(std::string_view stateName);
    // Fades to the state's beginning over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration);

    // One evaluation of `deltaTime` seconds (before `speed`); the engine's routine pass calls it.
    void Evaluate(double deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Playing {
        int state = AnimatorController::kNone;
        double time = 0.0;            // seconds into the state, after its speed
        double lastNormalized = 0.0;  // before the latest step, for exit times of loops
    };

    engine::Routine Run();
    void Restart();
    void Step(double deltaTime);
    // Binds the model's animations to the controller's clips and its nodes to the objects.
    void BindModel();
    void PoseNodes();
    float ClipTime(const Playing& playing) const;
    void Begin(Playing& playing, int state) const;
    void Advance(Playing& playing, double deltaTime) const;
    double LengthOf(int state) const;
    double NormalizedTime(const Playing& playing) const;
    bool ExitTimeReached(const Playing& playing, double exitTime) const;
    bool ConditionsHold(const AnimatorController::Transition& transition) const;
    void Fire(const AnimatorController::Transition& transition);
    void StartTransition(int state, double duration);
    AnimatorStateInfo InfoOf(const Playing& playing) const;
    bool CheckLayer(int layer) const;
    // The parameter's index if it exists with that type; else one error line for the name.
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    void Set(int parameter, double value);
    double ValueOf(int parameter) const;
    std::string ControllerName() const;
    void ReportOnce(std::string_view name, const std::string& line) const;

    std::vector<double> values_;  // one per parameter of the controller
    // The controller values_ and the states were made for, held so that no other can take its place.
    std::shared_ptr<const AnimatorController> started_;
    Playing current_;
    Playing next_;
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;
    engine::RoutineId routine_;
    ModelPoser poser_;
    std::vector<const assets::AnimationClip*> modelClips_;  // per controller clip, or null
    mutable std::vector<std::string> reported_;             // names already complained about
};

}  // namespace media
