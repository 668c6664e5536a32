#pragma once
// What makes up a character for the scene editor: its kind, animator controller, camera state
// list and HUD, by name. Shipped as a text resource (content/resources/HeroTemplate.json); the
// running game reads the parts directly, never the template.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace game {

enum class TemplateType : int32_t { ThirdPerson = 0, TopDown = 1 };

struct CharacterTemplate {
    TemplateType templateType = TemplateType::ThirdPerson;
    std::string animatorController;  // a controller in content/animators
    std::string cameraStateList;     // a TPCameraListData resource
    std::string hud;                 // the HUD prefab

    static std::variant<CharacterTemplate, std::string> Parse(std::string_view text);
};

}  // namespace game
