#pragma once
// The animator controllers of the running app, wired by the composition root (or a test) like
// the sound: an Animator's controller field is authored by the controller's name and loaded
// through the installed cache.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/FieldValue.h"
#include "platform/media/AnimatorController.h"
#include "platform/media/AnimatorControllerCache.h"
#include "platform/services/ScopedRegistry.h"

namespace media {

struct AnimatorSet {
    static constexpr const char* kRegistry = "animation";
    AnimatorControllerCache* controllers = nullptr;
};

// Installs a set for its lifetime and restores the previous one after.
using ScopedAnimators = services::ScopedRegistry<AnimatorSet>;

// Requires that the cache was wired.
AnimatorControllerCache& Controllers();

}  // namespace media

namespace engine {

// A controller by name ("hero"); null leaves the field empty. One that does not load is a problem
// of the scene too, so --check-content counts it; the field keeps the empty stand-in.
template <>
struct FieldTraits<std::shared_ptr<const media::AnimatorController>> {
    static constexpr std::string_view kKind = "animator controller name";
    static std::optional<std::string> Read(const FieldSource& s,
                                           std::shared_ptr<const media::AnimatorController>& out) {
        if (s.value.IsNull()) {
            out = nullptr;
            return std::nullopt;
        }
        const auto name = s.value.AsString();
        if (!name) return "expected the name of an animator controller";
        out = media::Controllers().Get(*name);
        if (out->states().empty()) return "the animator controller '" + *name + "' has no state";
        return std::nullopt;
    }
};

}  // namespace engine
