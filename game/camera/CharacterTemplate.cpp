/*
 * Turns JSON text into a character template, or into a message that says why it was refused. The
 * first failure ends the work: text that is not JSON, a member that ReadRecord rejects, or an
 * unknown template type.
 */
#include "game/camera/CharacterTemplate.h"

#include "platform/engine/FieldValue.h"

namespace game {
std::variant<CharacterTemplate, std::string> CharacterTemplate::Parse(std::string_view text) {
    const auto document = services::JsonValue::Parse(text);
    if (!document) return std::string("is not JSON");
    const engine::NoObjects objects;
    CharacterTemplate result;
    if (auto error = engine::ReadRecord<CharacterTemplate>(
            engine::FieldSource{*document, objects}, result,
            {engine::Member("templateType", &CharacterTemplate::templateType),
             engine::Member("animatorController", &CharacterTemplate::animatorController),
             engine::Member("cameraStateList", &CharacterTemplate::cameraStateList),
             engine::Member("hud", &CharacterTemplate::hud)}))
        return *error;
    // An enum over int32_t can hold numbers without an enumerator, such as 2, so the value is
    // checked after reading.
    if (result.templateType != TemplateType::ThirdPerson && result.templateType != TemplateType::TopDown)
        return std::string("'templateType': expected 0 (ThirdPerson) or 1 (TopDown)");
    return result;
}

}  // namespace game
