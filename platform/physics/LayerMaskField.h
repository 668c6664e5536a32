#pragma once
// A layer mask authored in a scene: the list of its layers ([0, 8, 9]), or its bits as one
// integer (769), as a scene editor stores it.
#include <optional>
#include <string>

#include "platform/engine/FieldValue.h"
#include "platform/physics/LayerMask.h"

namespace engine {

template <>
struct FieldTraits<physics::LayerMask> {
    static constexpr std::string_view kKind = "layer list";
    static std::optional<std::string> Read(const FieldSource& s, physics::LayerMask& out);
    static std::string Describe(const physics::LayerMask& value);
};

}  // namespace engine
