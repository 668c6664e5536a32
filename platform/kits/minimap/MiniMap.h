#pragma once
// The corner map: a UI panel (the object's RectTransform, with an Image as its background if the
// scene gives one) that shows the enabled MapMarkers of its engine around `target` (the hero: the
// field, or the first active object tagged `targetTag`). `worldSize` metres of the ground span
// the panel's width; with `rotateWithTarget` the map turns so the hero's forward points up,
// otherwise +z does. ToggleSize switches the panel between `size` and `expandedSize`: the same
// ground drawn larger. Each marker gets an icon object (RectTransform and Image) under the panel,
// made once when the map first meets it; LateUpdate places them all, after everything has moved.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace minimap {

class MapMarker;

class MiniMap final : public engine::Component {
    POUNCE_COMPONENT(MiniMap)

  public:
    // Authored.
    engine::Ref<engine::GameObject> target;
    std::string targetTag = "Player";
    float worldSize = 80.0f;  // metres across at either size
    engine::Vec2 size{220.0f, 220.0f};
    engine::Vec2 expandedSize{440.0f, 440.0f};
    bool rotateWithTarget = true;
    bool expanded = false;

    void ToggleSize();
    // The panel's size now, in canvas units.
    engine::Vec2 currentSize() const { return expanded ? expandedSize : size; }
    // Where a world point lies on the map, in canvas units from its centre, y up.
    engine::Vec2 MapPointOf(const engine::Vec3& world) const;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void ApplySize();
    engine::GameObject* Centre();
    void Place(MapMarker& marker);
    engine::GameObject& IconFor(MapMarker& marker);

    engine::Vec3 centre_{0.0f};
    float yaw_ = 0.0f;  // degrees
};

}  // namespace minimap
