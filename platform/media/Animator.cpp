/*
 * Runs a state machine on one layer and poses a model's nodes from it. Callers set parameters by
 * name; in each routine pass Evaluate moves the state times, ends a fade or fires at most one
 * transition, then poses the nodes. `current_` is the state playing and `next_` the one being
 * faded to, empty outside a fade. `started_` is the controller that `values_`, the states and
 * `modelClips_` were built from: their indexes mean nothing for another, so code that writes them
 * restarts first when `controller` has changed.
 */
#include "platform/media/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AssetSet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/media/AnimatorSet.h"
#include "platform/services/Services.h"

namespace media {
namespace {

using Transition = AnimatorController::Transition;

// Indexed by the enum's value, so the order must follow AnimatorParameterType's.
constexpr std::string_view kTypeNames[] = {"float", "int", "bool", "trigger"};

std::string_view NameOf(AnimatorParameterType type) {
    return kTypeNames[static_cast<std::size_t>(type)];
}

}  // namespace

const engine::ComponentType& Animator::StaticType() {
    static const auto type = engine::TypeBuilder<Animator>("Animator")
                                 .Field("controller", &Animator::controller)
                                 .Field("model", &Animator::model)
                                 .Field("speed", &Animator::speed)
                                 .Build();
    return type;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Parameters

void Animator::SetFloat(std::string_view name, float value) {
    Set(Parameter(name, AnimatorParameterType::Float), value);
}
float Animator::GetFloat(std::string_view name) const {
    return static_cast<float>(ValueOf(Parameter(name, AnimatorParameterType::Float)));
}
void Animator::SetInteger(std::string_view name, int value) {
    Set(Parameter(name, AnimatorParameterType::Int), value);
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(ValueOf(Parameter(name, AnimatorParameterType::Int)));
}
void Animator::SetBool(std::string_view name, bool value) {
    Set(Parameter(name, AnimatorParameterType::Bool), value ? 1.0 : 0.0);
}
bool Animator::GetBool(std::string_view name) const {
    return ValueOf(Parameter(name, AnimatorParameterType::Bool)) != 0.0;
}
// Stays set until a transition that tests it fires, ResetTrigger clears it or a restart brings
// back the default.
void Animator::SetTrigger(std::string_view name) {
    Set(Parameter(name, AnimatorParameterType::Trigger), 1.0);
}
void Animator::ResetTrigger(std::string_view name) {
    Set(Parameter(name, AnimatorParameterType::Trigger), 0.0);
}

// Values set before the controller's first evaluation count: its parameters are made here.
void Animator::Set(int parameter, double value) {
    if (parameter == AnimatorController::kNone) return;
    // Restarted before the write: a later restart would wipe the value, and the index could lie
    // outside the old controller's list.
    if (started_ != controller) Restart();
    values_[static_cast<std::size_t>(parameter)] = value;
}

double Animator::ValueOf(int parameter) const {
    if (parameter == AnimatorController::kNone) return 0.0;
    // A const read cannot restart, so for a controller not started yet it gives the default that
    // the restart would set.
    if (started_ != controller)
        return controller->parameters()[static_cast<std::size_t>(parameter)].defaultValue;
    return values_[static_cast<std::size_t>(parameter)];
}

// Gives an index only when name and type both match, so a bool call on a trigger is refused.
// Either failure, or no controller, gives kNone, which Set ignores and ValueOf reads as 0.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    const int index = controller ? controller->FindParameter(name) : AnimatorController::kNone;
    if (index == AnimatorController::kNone) {
        ReportOnce(name,
                   "the controller '" + ControllerName() + "' has no parameter '" + std::string(name) + "'");
        return AnimatorController::kNone;
    }
    const AnimatorParameterType actual = controller->parameters()[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        ReportOnce(name, "the parameter '" + std::string(name) + "' of '" + ControllerName() + "' is a " +
                             std::string(NameOf(actual)) + ", not a " + std::string(NameOf(type)));
        return AnimatorController::kNone;
    }
    return index;
}

std::string Animator::ControllerName() const {
    return controller ? controller->name() : std::string();
}

// One line per name for the life of the component: a call repeated in every frame does not flood
// the log, and a restart does not clear the list.
void Animator::ReportOnce(std::string_view name, const std::string& line) const {
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.emplace_back(name);
    services::LogError("animator: " + gameObject().name() + ": " + line);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] States

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return CheckLayer(layer) ? InfoOf(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return CheckLayer(layer) ? InfoOf(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return CheckLayer(layer) && next_.state != AnimatorController::kNone;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    // `fadeDuration_` is above 0 whenever `next_` is filled, because StartTransition switches at
    // once for a duration of 0 or less. 0.1 s into a 0.25 s fade gives 0.4.
    return {std::min(1.0, fadeElapsed_ / fadeDuration_), fadeDuration_};
}

bool Animator::CheckLayer(int layer) const {
    if (layer == 0) return true;
    ReportOnce("layer " + std::to_string(layer),
               "there is no layer " + std::to_string(layer) + ", only the base layer 0");
    return false;
}

AnimatorStateInfo Animator::InfoOf(const Playing& playing) const {
    // After a change of controller the state index belongs to the old one, so the info stays empty
    // until the restart.
    if (playing.state == AnimatorController::kNone || started_ != controller) return {};
    const AnimatorController::State& state = controller->states()[static_cast<std::size_t>(playing.state)];
    const bool loop = state.clip != AnimatorController::kNone &&
                      controller->clips()[static_cast<std::size_t>(state.clip)].loop;
    return {state.name, NormalizedTime(playing), LengthOf(playing.state), loop, state.speed};
}

void Animator::Play(std::string_view stateName) {
    CrossFade(stateName, 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float duration) {
    const int state = controller ? controller->FindState(stateName) : AnimatorController::kNone;
    if (state == AnimatorController::kNone) {
        ReportOnce(stateName,
                   "the controller '" + ControllerName() + "' has no state '" + std::string(stateName) + "'");
        return;
    }
    // Without this the next Step would restart and lose the state chosen here.
    if (started_ != controller) Restart();
    StartTransition(state, duration);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Evaluation

void Animator::OnEnable() {
    // Each enable starts from the default values and state; OnDisable leaves the last ones
    // readable.
    Restart();
    routine_ = StartCoroutine(Run());
}

void Animator::OnDisable() {
    StopCoroutine(routine_);
}

// The routine pass comes after Update and before LateUpdate, where an animator evaluates.
engine::Routine Animator::Run() {
    for (;;) {
        co_await engine::NextFrame{};
        Evaluate(engine::Time().deltaTime);
    }
}

void Animator::Restart() {
    started_ = controller;
    values_.clear();
    current_ = {};
    next_ = {};
    if (!controller) return;
    for (const AnimatorController::Parameter& parameter : controller->parameters())
        values_.push_back(parameter.defaultValue);
    if (controller->defaultState() != AnimatorController::kNone) Begin(current_, controller->defaultState());
    BindModel();
}

void Animator::BindModel() {
    modelClips_.clear();
    const std::shared_ptr<const assets::Model> used = ModelPoser::ModelFor(gameObject(), model);
    poser_.Bind(used, gameObject().transform());
    if (!used || used->empty()) return;
    // Runs parallel to the controller's clips, null where the model lacks one; an empty list tells
    // PoseNodes there is nothing to pose.
    modelClips_.assign(controller->clips().size(), nullptr);
    for (size_t c = 0; c < modelClips_.size(); ++c)
        modelClips_[c] = poser_.FindClip(controller->clips()[c].name);
    for (const AnimatorController::State& state : controller->states()) {
        if (state.clip == AnimatorController::kNone || modelClips_[static_cast<size_t>(state.clip)]) continue;
        const std::string& clip = controller->clips()[static_cast<size_t>(state.clip)].name;
        ReportOnce("clip " + clip, "animators/" + ControllerName() + ".json state '" + state.name +
                                       "': the model '" + used->name + "' has no animation '" + clip + "'");
    }
}

void Animator::Evaluate(double deltaTime) {
    // Stepped first, so the nodes show the states this pass has reached.
    Step(deltaTime);
    PoseNodes();
}

void Animator::PoseNodes() {
    if (current_.state == AnimatorController::kNone || modelClips_.empty()) return;
    const auto clipOf = [&](const Playing& playing) -> const assets::AnimationClip* {
        if (playing.state == AnimatorController::kNone) return nullptr;
        const int clip = controller->states()[static_cast<size_t>(playing.state)].clip;
        return clip == AnimatorController::kNone ? nullptr : modelClips_[static_cast<size_t>(clip)];
    };
    const assets::AnimationClip* from = clipOf(current_);
    const assets::AnimationClip* to = clipOf(next_);
    const float weight = next_.state == AnimatorController::kNone
                             ? 0.0f
                             : static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_));
    // A state without a model clip of its own is held in the pose of the other.
    if (!from && !to) return;
    if (!from) return poser_.Pose(*to, ClipTime(next_));
    if (!to) return poser_.Pose(*from, ClipTime(current_));
    poser_.Pose(*from, ClipTime(current_), to, ClipTime(next_), weight);
}

// Seconds into the state's clip: wrapped for a loop, held at the end for a clip played once.
float Animator::ClipTime(const Playing& playing) const {
    const double length = LengthOf(playing.state);
    const int clip = controller->states()[static_cast<size_t>(playing.state)].clip;
    const bool loop =
        clip != AnimatorController::kNone && controller->clips()[static_cast<size_t>(clip)].loop;
    if (!loop || !(length > 0.0)) return static_cast<float>(playing.time);
    // A time of 5 s in a 2 s loop gives 1 s.
    return static_cast<float>(std::fmod(playing.time, length));
}

void Animator::Step(double deltaTime) {
    if (started_ != controller) Restart();
    const double step = deltaTime * speed;
    // A zero or negative step, as with time stopped, leaves states, fades and triggers untouched.
    if (current_.state == AnimatorController::kNone || !(step > 0.0)) return;
    // Moved before the transitions are looked at, so an exit time reached in this step counts now.
    Advance(current_, step);
    if (next_.state != AnimatorController::kNone) {
        // A cross-fade runs to its end: no transition interrupts it.
        Advance(next_, step);
        fadeElapsed_ += step;
        // Ten steps of 0.1 add up to slightly less than 1.0; the small margin ends such a fade on
        // the tenth step, not the eleventh. The new current state keeps the time it gathered while
        // fading in. Transitions are tried again from the next step on.
        if (fadeElapsed_ + 1e-9 >= fadeDuration_) {
            current_ = next_;
            next_ = {};
        }
        return;
    }
    // Any transitions first, then the current state's, each group in the file's order.
    const auto& transitions = controller->transitions();
    // The first match ends the step, so a transition from any state beats one from the current
    // state, wherever the two stand in the list.
    for (const bool fromAny : {true, false}) {
        for (const Transition& transition : transitions) {
            if (fromAny != (transition.from == AnimatorController::kAnyState)) continue;
            if (!fromAny && transition.from != current_.state) continue;
            // Otherwise a condition that stays true would restart the state again and again.
            if (fromAny && transition.to == current_.state && !transition.canTransitionToSelf) continue;
            if (transition.hasExitTime && !ExitTimeReached(current_, transition.exitTime)) continue;
            if (!ConditionsHold(transition)) continue;
            Fire(transition);
            return;
        }
    }
}

void Animator::Begin(Playing& playing, int state) const {
    playing = {state, 0.0, 0.0};
}

void Animator::Advance(Playing& playing, double deltaTime) const {
    // Taken before the time moves: ExitTimeReached needs both ends of the step.
    playing.lastNormalized = NormalizedTime(playing);
    // For a step of 0.1 s a state of speed 2 moves 0.2 s, while the fade counts 0.1.
    playing.time += deltaTime * controller->states()[static_cast<std::size_t>(playing.state)].speed;
}

// The model's clip decides the length where it has one above 0, else the controller's figure does.
// A state without a clip counts as 1 s long, so its normalized time equals its seconds.
double Animator::LengthOf(int state) const {
    const int clip = controller->states()[static_cast<std::size_t>(state)].clip;
    if (clip == AnimatorController::kNone) return 1.0;
    const auto index = static_cast<std::size_t>(clip);
    if (index < modelClips_.size() && modelClips_[index] && modelClips_[index]->length > 0.0f)
        return modelClips_[index]->length;
    return controller->clips()[index].length;
}

// Whole loops are counted: 3 s into a 2 s clip is 1.5.
double Animator::NormalizedTime(const Playing& playing) const {
    return playing.time / LengthOf(playing.state);
}

// A clip that does not loop reaches its exit time once and stays past it. A looping one with an
// exit time below 1 reaches it in each loop: the step must cross it, as the first step from the
// state's beginning does when it gets there.
bool Animator::ExitTimeReached(const Playing& playing, double exitTime) const {
    const double now = NormalizedTime(playing);
    const AnimatorStateInfo info = InfoOf(playing);
    // Exit times from 1 up count loops in total: 2.0 holds from the end of the second loop on.
    if (!info.loop || exitTime >= 1.0 || playing.lastNormalized <= 0.0) return now >= exitTime;
    // The floors differ when the step reaches `exitTime` plus a whole number. For 0.75, going from
    // 1.7 to 1.8 compares floor(1.05) = 1 with floor(0.95) = 0 and holds; from 1.8 to 1.9 both are
    // 1 and it does not.
    return std::floor(now - exitTime) > std::floor(playing.lastNormalized - exitTime);
}

// All conditions must hold, and an empty list passes, which leaves the exit time, if there is one,
// to decide.
bool Animator::ConditionsHold(const Transition& transition) const {
    for (const AnimatorController::Condition& condition : transition.conditions) {
        const double value = values_[static_cast<std::size_t>(condition.parameter)];
        // As a float, 0.1 is about 0.1000000015, so against a double 0.1 a parameter set to 0.1f
        // would count as greater, not equal.
        const bool isFloat = controller->parameters()[static_cast<std::size_t>(condition.parameter)].type ==
                             AnimatorParameterType::Float;
        // A float parameter holds what a float can: its threshold is compared as one too.
        const double threshold = isFloat ? static_cast<float>(condition.threshold) : condition.threshold;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::Greater:
                holds = value > threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = value == threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value != threshold;
                break;
            case AnimatorConditionMode::If:
                holds = value != 0.0;
                break;
            case AnimatorConditionMode::IfNot:
                holds = value == 0.0;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Fire(const Transition& transition) {
    // Uses up just the triggers this transition tests; others stay set for later transitions. It
    // runs after all conditions have passed, so a refused transition consumes none.
    for (const AnimatorController::Condition& condition : transition.conditions) {
        if (controller->parameters()[static_cast<std::size_t>(condition.parameter)].type ==
            AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(condition.parameter)] = 0.0;
        }
    }
    StartTransition(transition.to, transition.duration);
}

// A duration of 0 or less replaces `current_` and drops a running fade. Otherwise `current_` plays
// on as the source and `next_` starts from 0, taking the place of a state already being faded to.
void Animator::StartTransition(int state, double duration) {
    if (duration <= 0.0) {
        Begin(current_, state);
        next_ = {};
        return;
    }
    Begin(next_, state);
    fadeDuration_ = duration;
    fadeElapsed_ = 0.0;
}

}  // namespace media
