/*
 * Draws the ground around a centre object as a flat panel. Each LateUpdate first settles the
 * centre and heading, then turns every marker of the same engine into a panel position, writes
 * that back to the marker and moves its icon to match. The centre and heading are kept between
 * frames, and MapPointOf reads them, so its answers are as of the last LateUpdate. Markers come
 * from the shared list in MapMarker; their icons are built on demand under this object.
 */
#include "platform/kits/minimap/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kits/minimap/MapMarker.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace minimap {
namespace {

engine::GameObject* FirstTagged(const engine::Scene* scene, const std::string& tag) {
    if (scene == nullptr) return nullptr;
    for (const auto& object : scene->objects()) {
        if (object->activeInHierarchy() && object->CompareTag(tag)) return object.get();
    }
    return nullptr;
}

}  // namespace

const engine::ComponentType& MiniMap::StaticType() {
    static const auto type = engine::TypeBuilder<MiniMap>("MiniMap")
                                 .Field("target", &MiniMap::target)
                                 .Field("targetTag", &MiniMap::targetTag)
                                 .Field("worldSize", &MiniMap::worldSize)
                                 .Field("size", &MiniMap::size)
                                 .Field("expandedSize", &MiniMap::expandedSize)
                                 .Field("rotateWithTarget", &MiniMap::rotateWithTarget)
                                 .Field("expanded", &MiniMap::expanded)
                                 .Operation("ToggleSize", &MiniMap::ToggleSize)
                                 .Build();
    return type;
}

void MiniMap::ToggleSize() {
    expanded = !expanded;
    ApplySize();
}

void MiniMap::OnEnable() {
    ApplySize();
}

void MiniMap::ApplySize() {
    if (auto* rect = gameObject().GetComponent<ui::RectTransform>()) rect->sizeDelta = currentSize();
}

// Height is ignored. The offset is turned by the heading so that the target's forward ends up on
// +y: facing +x the yaw is 90 degrees, and a point 10 m along +x comes out as (0, 10) before
// scaling.
engine::Vec2 MiniMap::MapPointOf(const engine::Vec3& world) const {
    const float dx = world.x - centre_.x;
    const float dz = world.z - centre_.z;
    const float yaw = glm::radians(yaw_);
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    // The width alone sets the scale for both axes. With 80 m across 220 units it is 2.75 units a
    // metre, so 40 m lies 110 units out, on the border. A worldSize of zero or less puts
    // everything at the centre instead of dividing by it.
    const float scale = worldSize > 0.0f ? currentSize().x / worldSize : 0.0f;
    return engine::Vec2(dx * c - dz * s, dx * s + dz * c) * scale;
}

// A live target wins; otherwise the tag is looked up in the persistent scene, then in the active
// one. What is found is stored in `target`, so the scenes are not searched again while it stays
// active.
engine::GameObject* MiniMap::Centre() {
    engine::GameObject* centre = target.Get();
    if (centre != nullptr && centre->activeInHierarchy()) return centre;
    const engine::Engine& engine = gameObject().engine();
    centre = FirstTagged(&engine.persistentScene(), targetTag);
    if (centre == nullptr) centre = FirstTagged(engine.activeScene(), targetTag);
    if (centre != nullptr) target = centre;
    return centre;
}

void MiniMap::LateUpdate() {
    // Without a hero the map stays on the last place it showed.
    if (const engine::GameObject* centre = Centre()) {
        centre_ = centre->transform().position();
        const engine::Vec3 forward = centre->transform().forward();
        yaw_ = rotateWithTarget ? glm::degrees(std::atan2(forward.x, forward.z)) : 0.0f;
    }
    const engine::Engine& engine = gameObject().engine();
    for (MapMarker* marker : MapMarker::Enabled()) {
        // The list is shared between engines, and another engine's markers must not get icons
        // here.
        if (&marker->gameObject().engine() == &engine) Place(*marker);
    }
}

void MiniMap::Place(MapMarker& marker) {
    engine::Vec2 at = MapPointOf(marker.transform().position());
    const engine::Vec2 half = currentSize() * 0.5f;
    const bool inside = std::abs(at.x) <= half.x && std::abs(at.y) <= half.y;
    if (!inside && marker.clampToBorder) {
        // Along the line from the centre, to where it leaves the panel.
        const float reach = std::min(at.x != 0.0f ? half.x / std::abs(at.x) : 1.0f,
                                     at.y != 0.0f ? half.y / std::abs(at.y) : 1.0f);
        at *= reach;
    }
    marker.mapPosition_ = at;
    marker.shown_ = (inside || marker.clampToBorder) && marker.size > 0.0f;
    engine::GameObject& icon = IconFor(marker);
    if (icon.activeSelf() != marker.shown_) icon.SetActive(marker.shown_);
    // A hidden icon keeps its old place and look; both are written again once it shows.
    if (!marker.shown_) return;
    auto* rect = icon.GetComponent<ui::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = engine::Vec2(marker.size);
    auto* image = icon.GetComponent<ui::Image>();
    image->color = marker.color;
    if (image->sprite != marker.icon) image->sprite = marker.icon;
}

engine::GameObject& MiniMap::IconFor(MapMarker& marker) {
    engine::GameObject* icon = marker.iconObject_.Get();
    // An icon is reused only while it hangs directly under this map.
    if (icon != nullptr && icon->transform().parent() == &transform()) return *icon;
    if (icon != nullptr) gameObject().engine().Destroy(*icon);  // under another map before
    icon = &gameObject().engine().CreateGameObject("Marker " + marker.gameObject().name(), &transform());
    icon->AddComponent<ui::RectTransform>();
    icon->AddComponent<ui::Image>();
    marker.iconObject_ = icon;
    return *icon;
}

}  // namespace minimap
