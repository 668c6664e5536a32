/*
 * Both zoom operations funnel into one helper that flips the minimap's size and exchanges the two
 * buttons; they differ only in which button ends up visible.
 */
#include "game/play/MapInOut.h"

#include "platform/engine/GameObject.h"
#include "platform/kits/minimap/MiniMap.h"

namespace game {

const engine::ComponentType& MapInOut::StaticType() {
    static const auto type = engine::TypeBuilder<MapInOut>("MapInOut")
                                 .Field("ZoomInButton", &MapInOut::ZoomInButton)
                                 .Field("ZoomOutButton", &MapInOut::ZoomOutButton)
                                 .Field("MiniMap", &MapInOut::MiniMap)
                                 .Operation("ZoomIn", &MapInOut::ZoomIn)
                                 .Operation("ZoomOut", &MapInOut::ZoomOut)
                                 .Build();
    return type;
}

void MapInOut::ZoomIn() {
    // The button just pressed is hidden and its opposite takes over, so presses alternate between
    // the two operations.
    ToggleAndShow(ZoomOutButton, ZoomInButton);
}

void MapInOut::ZoomOut() {
    ToggleAndShow(ZoomInButton, ZoomOutButton);
}

void MapInOut::ToggleAndShow(const engine::Ref<engine::GameObject>& shown,
                             const engine::Ref<engine::GameObject>& hidden) {
    if (const engine::GameObject* map = MiniMap.Get()) {
        // This flips the size instead of setting it, so the visible button has to match the map's
        // state at the start: two ZoomIn calls in a row would return the map to its first size.
        if (auto* minimap = map->GetComponent<minimap::MiniMap>()) minimap->ToggleSize();
    }
    if (engine::GameObject* button = shown.Get()) button->SetActive(true);
    if (engine::GameObject* button = hidden.Get()) button->SetActive(false);
}

}  // namespace game
