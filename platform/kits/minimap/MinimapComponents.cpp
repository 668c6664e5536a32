/*
 * Hands the descriptions of the map and its markers to the registry it is given.
 */
#include "platform/kits/minimap/MinimapComponents.h"

#include "platform/kits/minimap/MapMarker.h"
#include "platform/kits/minimap/MiniMap.h"

namespace minimap {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(MiniMap::StaticType());
    registry.Add(MapMarker::StaticType());
}

}  // namespace minimap
