/*
 * Keeps one process-wide list of enabled markers: OnEnable appends to it, OnDisable takes out
 * again, and Enabled lends it by reference. The list mixes markers of different engines, so a
 * reader has to pick out its own. Its pointers own nothing, which is why a marker must leave it
 * when disabled.
 */
#include "platform/kits/minimap/MapMarker.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/PictureSet.h"

namespace minimap {
namespace {

std::vector<MapMarker*>& Markers() {
    static std::vector<MapMarker*> markers;
    return markers;
}

}  // namespace

const engine::ComponentType& MapMarker::StaticType() {
    static const auto type = engine::TypeBuilder<MapMarker>("MapMarker")
                                 .Field("size", &MapMarker::size)
                                 .Field("color", &MapMarker::color)
                                 .Field("clampToBorder", &MapMarker::clampToBorder)
                                 .Field("icon", &MapMarker::icon)
                                 .Build();
    return type;
}

const std::vector<MapMarker*>& MapMarker::Enabled() {
    return Markers();
}

void MapMarker::OnEnable() {
    Markers().push_back(this);
}

// The icon stays, hidden, for when the marker comes back.
void MapMarker::OnDisable() {
    auto& markers = Markers();
    markers.erase(std::remove(markers.begin(), markers.end(), this), markers.end());
    shown_ = false;
    if (engine::GameObject* icon = iconObject_.Get()) icon->SetActive(false);
}

void MapMarker::OnDestroy() {
    // The icon hangs under the map, not under the marker, so it has to be destroyed separately.
    if (engine::GameObject* icon = iconObject_.Get()) gameObject().engine().Destroy(*icon);
}

}  // namespace minimap
