/*
 * Turns the JSON text of an animator controller into an immutable AnimatorController whose
 * cross-references are vector indices instead of names. Parse fills a fresh object in dependency
 * order: parameters and clips, then states and the default state, then transitions, because each
 * later part looks its names up in what is already stored. The reader turns single items into
 * optional values and logs what it refuses, while Parse decides what a refusal drops. Bad input
 * ends in error lines and a smaller or empty controller, not in a null pointer.
 */
#include "platform/media/AnimatorController.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/services/Json.h"
#include "platform/services/Services.h"

namespace media {
namespace {

using services::JsonValue;

// Pairs the spelling used in the file with its enum value. Matching is exact, so "Float" is not
// the type "float".
struct TypeName {
    std::string_view name;
    AnimatorParameterType type;
};
constexpr TypeName kTypes[] = {{"float", AnimatorParameterType::Float},
                               {"int", AnimatorParameterType::Int},
                               {"bool", AnimatorParameterType::Bool},
                               {"trigger", AnimatorParameterType::Trigger}};

// Same scheme for condition modes, whose spellings start with a capital: "Greater" matches,
// "greater" does not.
struct ModeName {
    std::string_view name;
    AnimatorConditionMode mode;
};
constexpr ModeName kModes[] = {
    {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
    {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot}};

// Equals and NotEqual count as number modes too, so a bool or trigger can only be tested with If
// and IfNot.
bool IsNumberMode(AnimatorConditionMode mode) {
    return mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
}
// The counterpart of IsNumberMode; ReadCondition accepts a pair only when both give the same
// answer.
bool IsNumberType(AnimatorParameterType type) {
    return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
}

// In this and the next two helpers a value of the wrong JSON kind is treated like a missing key:
// the fallback is used and nothing is logged.
std::string StringOr(const JsonValue& object, std::string_view key, std::string fallback) {
    auto value = object.Find(key);
    auto text = value ? value->AsString() : std::nullopt;
    return text ? *text : std::move(fallback);
}
double NumberOr(const JsonValue& object, std::string_view key, double fallback) {
    auto value = object.Find(key);
    auto number = value ? value->AsNumber() : std::nullopt;
    return number ? *number : fallback;
}
bool BoolOr(const JsonValue& object, std::string_view key, bool fallback) {
    auto value = object.Find(key);
    auto flag = value ? value->AsBool() : std::nullopt;
    return flag ? *flag : fallback;
}
// A missing key gives an empty list, so a file may leave out a whole section without an error.
std::vector<JsonValue> ItemsOf(const JsonValue& object, std::string_view key) {
    auto value = object.Find(key);
    return value ? value->Items() : std::vector<JsonValue>{};
}

// The parts of one file, read in the order they depend on each other: parameters and clips
// first, then the states that name clips, then the transitions that name both.
class ControllerReader {
  public:
    explicit ControllerReader(const std::string& source) : source_(source) {}

    void Error(const std::string& what) const { services::LogError("animator: " + source_ + ": " + what); }

    // Returns nothing after logging when the name is missing or the type is not in kTypes; the
    // caller then stores no entry, so later indices count only the kept parameters.
    std::optional<AnimatorController::Parameter> ReadParameter(const JsonValue& item) const {
        AnimatorController::Parameter parameter;
        parameter.name = StringOr(item, "name", "");
        const std::string type = StringOr(item, "type", "");
        const TypeName* found = nullptr;
        for (const TypeName& entry : kTypes)
            if (entry.name == type) found = &entry;
        if (parameter.name.empty() || found == nullptr) {
            Error("parameter '" + parameter.name + "' needs a name and a type (float, int, bool or trigger)");
            return std::nullopt;
        }
        parameter.type = found->type;
        // Defaults are stored as doubles whatever the type: true becomes 1.0, false 0.0, and a
        // number is taken as it is. With no default, or one of another kind, the value stays 0.0.
        if (auto value = item.Find("default")) {
            if (auto flag = value->AsBool()) parameter.defaultValue = *flag ? 1.0 : 0.0;
            if (auto number = value->AsNumber()) parameter.defaultValue = *number;
        }
        return parameter;
    }

    std::optional<AnimatorController::Clip> ReadClip(const JsonValue& item) const {
        AnimatorController::Clip clip{StringOr(item, "name", ""), NumberOr(item, "length", 0.0),
                                      BoolOr(item, "loop", false)};
        // A missing length reads as 0.0 and is refused here with zero and negative ones. The
        // negated comparison also refuses NaN, which "length <= 0.0" would let through.
        if (clip.name.empty() || !(clip.length > 0.0)) {
            Error("clip '" + clip.name + "' needs a name and a length above 0");
            return std::nullopt;
        }
        return clip;
    }

    // Needs the controller's parameters to be stored already, since the condition keeps an index
    // into them. The where text names the transition in the error lines.
    std::optional<AnimatorController::Condition> ReadCondition(const AnimatorController& controller,
                                                               const JsonValue& item,
                                                               const std::string& where) const {
        const std::string parameterName = StringOr(item, "parameter", "");
        const int parameter = controller.FindParameter(parameterName);
        if (parameter == AnimatorController::kNone) {
            Error(where + ": unknown parameter '" + parameterName + "'");
            return std::nullopt;
        }
        const std::string modeName = StringOr(item, "mode", "");
        const ModeName* found = nullptr;
        for (const ModeName& entry : kModes)
            if (entry.name == modeName) found = &entry;
        const AnimatorParameterType type = controller.parameters()[static_cast<std::size_t>(parameter)].type;
        // The mode is refused when exactly one side is numeric: "Greater" on a bool gives true !=
        // false, while "If" on a trigger gives false != false and passes. The null test must stay
        // first because the second half dereferences found.
        if (found == nullptr || IsNumberMode(found->mode) != IsNumberType(type)) {
            Error(where + ": mode '" + modeName + "' does not fit the parameter '" + parameterName + "'");
            return std::nullopt;
        }
        return AnimatorController::Condition{parameter, found->mode, NumberOr(item, "threshold", 0.0)};
    }

  private:
    // A reference, not a copy: the string must outlive the reader, as Parse's own argument does.
    const std::string& source_;
};

}  // namespace

// Has no states, so defaultState() stays kNone; callers get a valid object to query instead of
// null.
std::shared_ptr<const AnimatorController> AnimatorController::Empty(std::string name) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = std::move(name);
    return controller;
}

// The object is changed only in here and handed out as const, so its indices stay valid for
// everyone who shares it.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string name, std::string_view text,
                                                                    const std::string& source) {
    const ControllerReader reader(source);
    const auto root = JsonValue::Parse(text);
    if (!root || !root->IsObject()) {
        reader.Error("is not a JSON object");
        return Empty(std::move(name));
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = std::move(name);
    for (const JsonValue& item : ItemsOf(*root, "parameters"))
        if (auto parameter = reader.ReadParameter(item))
            controller->parameters_.push_back(std::move(*parameter));
    for (const JsonValue& item : ItemsOf(*root, "clips"))
        if (auto clip = reader.ReadClip(item)) controller->clips_.push_back(std::move(*clip));

    for (const JsonValue& item : ItemsOf(*root, "states")) {
        // The clip starts as kNone and is resolved below; a missing speed means 1.0.
        State state{StringOr(item, "name", ""), kNone, NumberOr(item, "speed", 1.0)};
        if (state.name.empty()) {
            reader.Error("a state has no name");
            continue;
        }
        const std::string clipName = StringOr(item, "clip", "");
        if (!clipName.empty()) {
            // An unknown clip costs the state only its clip: the state itself is kept, so
            // transitions that name it still resolve.
            state.clip = controller->FindClip(clipName);
            if (state.clip == kNone)
                reader.Error("state '" + state.name + "' names the clip '" + clipName +
                             "' that is not there");
        }
        controller->states_.push_back(std::move(state));
    }
    if (!controller->states_.empty()) {
        // Without a "defaultState" key the first kept state's name is looked up, which gives index
        // 0. The empty check around this is what allows front().
        const std::string defaultName = StringOr(*root, "defaultState", controller->states_.front().name);
        controller->defaultState_ = controller->FindState(defaultName);
        if (controller->defaultState_ == kNone) {
            reader.Error("the default state '" + defaultName +
                         "' is not there; the first state is the default");
            controller->defaultState_ = 0;
        }
    }

    const auto transitions = ItemsOf(*root, "transitions");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const JsonValue& item = transitions[i];
        const std::string fromName = StringOr(item, "from", "Any");
        const std::string toName = StringOr(item, "to", "");
        // The number is the position in the file's list, counted from 0 and including dropped
        // entries, for example "transition 2 (Idle -> Run)".
        const std::string where = "transition " + std::to_string(i) + " (" + fromName + " -> " + toName + ")";
        Transition transition;
        // A missing "from" means "Any", and that word is taken before the states are searched.
        transition.from = fromName == "Any" ? kAnyState : controller->FindState(fromName);
        transition.to = controller->FindState(toName);
        // kAnyState and kNone are both -1, so the index alone cannot tell an Any transition from
        // an unknown state; the name has to be checked as well.
        if (transition.from == kNone && fromName != "Any") {
            reader.Error(where + ": unknown state '" + fromName + "'");
            continue;
        }
        // An absent "to" reads as an empty name, which no stored state has, so it is reported here
        // too.
        if (transition.to == kNone) {
            reader.Error(where + ": unknown state '" + toName + "'");
            continue;
        }
        // The loop goes on after a bad condition so that each one gets its own error line.
        bool conditionsRead = true;
        for (const JsonValue& conditionItem : ItemsOf(item, "conditions")) {
            auto condition = reader.ReadCondition(*controller, conditionItem, where);
            conditionsRead = conditionsRead && condition.has_value();
            if (condition) transition.conditions.push_back(*condition);
        }
        // Without one of its conditions a transition would fire when it should not: it goes whole.
        if (!conditionsRead) continue;
        transition.hasExitTime = BoolOr(item, "hasExitTime", false);
        transition.exitTime = NumberOr(item, "exitTime", 1.0);
        // A negative duration is raised to 0, so -0.5 becomes a fade of no length.
        transition.duration = std::max(0.0, NumberOr(item, "duration", 0.0));
        transition.canTransitionToSelf = BoolOr(item, "canTransitionToSelf", false);
        // With neither of the two, nothing would say when the transition may fire, so it is
        // dropped.
        if (transition.conditions.empty() && !transition.hasExitTime) {
            reader.Error(where + ": has neither a condition nor an exit time");
            continue;
        }
        // Kept transitions stay in file order.
        controller->transitions_.push_back(std::move(transition));
    }
    return controller;
}

// The three lookups scan from the front and compare exactly, so of entries with the same name the
// first is found and later ones cannot be reached by name. The result is an index, or kNone.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    return kNone;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return kNone;
}

int AnimatorController::FindClip(std::string_view clipName) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == clipName) return static_cast<int>(i);
    return kNone;
}

}  // namespace media
