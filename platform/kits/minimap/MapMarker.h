#pragma once
// An object tracked on the corner map: the map shows it as a square icon (`icon`, tinted by
// `color`; a plain square without one) of `size` canvas units where it stands relative to the
// map's centre. A size of 0 hides the icon (what a dead enemy's marker is set to). Outside the
// map's area the icon is hidden, or held on the map's border when `clampToBorder`. The map keeps
// the icon's place here too, so headless runs read the same state the window draws.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Sprite.h"

namespace minimap {

class MapMarker final : public engine::Component {
    POUNCE_COMPONENT(MapMarker)

  public:
    // Authored.
    float size = 14.0f;
    engine::Vec4 color{1.0f};
    bool clampToBorder = false;
    std::shared_ptr<const ui::Sprite> icon;  // a UI picture by name ("ui/joystick_knob")

    void SetSize(float newSize) { size = newSize; }

    // As of the map's last LateUpdate: the icon's place in canvas units from the map's centre (y
    // up), and whether it shows.
    engine::Vec2 mapPosition() const { return mapPosition_; }
    bool shown() const { return shown_; }
    // The icon's object under the map; null before a map has placed it.
    engine::GameObject* iconObject() const { return iconObject_.Get(); }

    // The enabled markers of every engine, for the maps to place.
    static const std::vector<MapMarker*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class MiniMap;

    engine::Ref<engine::GameObject> iconObject_;
    engine::Vec2 mapPosition_{0.0f};
    bool shown_ = false;
};

}  // namespace minimap
