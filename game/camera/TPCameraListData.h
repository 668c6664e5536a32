#pragma once
// The camera states of one character, a data asset shipped with the app's content: a text
// resource ("HeroCameraStates" is content/resources/HeroCameraStates.json) read once per field
// that names it. A new list holds one state, "Default", with the defaults of a state made by name.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/camera/TPCameraState.h"

namespace game {

struct TPCameraListData {
    std::string Name;
    std::vector<TPCameraState> tpCameraStates{TPCameraState("Default")};

    // The list in `text` (a JSON object with "Name" and "tpCameraStates"), or why it is refused:
    // a list must hold at least one state, as every request falls back to the first.
    static std::variant<TPCameraListData, std::string> Parse(std::string_view text);
};

}  // namespace game

namespace engine {

// A list by its resource name; null leaves the field empty.
template <>
struct FieldTraits<std::shared_ptr<const game::TPCameraListData>> {
    static constexpr std::string_view kKind = "camera state list";
    static std::optional<std::string> Read(const FieldSource& s,
                                           std::shared_ptr<const game::TPCameraListData>& out);
};

}  // namespace engine
