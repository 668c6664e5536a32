/*
 * Turns the text of a camera state list into a shared, read-only TPCameraListData. The field
 * reader resolves an authored name to a text resource, passes the text to Parse and stores the
 * result. Parse returns either a list or a reason for refusing it. When a read fails, the field
 * keeps the value it had, because `out` is assigned only on null or after a full parse.
 */
#include "game/camera/TPCameraListData.h"

#include "platform/services/Resources.h"
#include "platform/services/Services.h"

namespace game {
std::variant<TPCameraListData, std::string> TPCameraListData::Parse(std::string_view text) {
    const auto document = services::JsonValue::Parse(text);
    if (!document) return std::string("is not JSON");
    const engine::NoObjects objects;
    TPCameraListData list;
    if (auto error = engine::ReadRecord<TPCameraListData>(
            engine::FieldSource{*document, objects}, list,
            {engine::Member("Name", &TPCameraListData::Name),
             engine::Member("tpCameraStates", &TPCameraListData::tpCameraStates)}))
        return *error;
    if (list.tpCameraStates.empty()) return std::string("holds no camera state");
    return list;
}

}  // namespace game

namespace engine {

std::optional<std::string> FieldTraits<std::shared_ptr<const game::TPCameraListData>>::Read(
    const FieldSource& s, std::shared_ptr<const game::TPCameraListData>& out) {
    if (s.value.IsNull()) {
        out = nullptr;
        return std::nullopt;
    }
    const auto name = s.value.AsString();
    if (!name) return "expected the name of a camera state list";
    const auto text = services::GetResources().LoadText(*name);
    if (!text) return "the camera state list '" + *name + "' does not exist";
    auto parsed = game::TPCameraListData::Parse(*text);
    // Parse words its reasons without a subject, so the name goes in front: "the camera state list
    // 'X' holds no camera state".
    if (auto* error = std::get_if<std::string>(&parsed))
        return "the camera state list '" + *name + "' " + *error;
    out = std::make_shared<const game::TPCameraListData>(std::move(std::get<game::TPCameraListData>(parsed)));
    return std::nullopt;
}

}  // namespace engine
