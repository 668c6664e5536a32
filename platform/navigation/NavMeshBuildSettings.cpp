/*
 * Checks each build setting against its range on a copy, with the struct's own member initialisers
 * as the fallback values.
 */
#include "platform/navigation/NavMeshBuildSettings.h"

#include "platform/navigation/SaneValue.h"

namespace navigation {

NavMeshBuildSettings NavMeshBuildSettings::Sanitized(std::string_view owner) const {
    constexpr NavMeshBuildSettings kDefaults;
    constexpr float kHuge = 1.0e4f;
    NavMeshBuildSettings sane = *this;
    KeepInRange(owner, "agentRadius", sane.agentRadius, kDefaults.agentRadius, kHuge);
    KeepInRange(owner, "agentHeight", sane.agentHeight, kDefaults.agentHeight, kHuge);
    // A climb of zero is a valid setting, whereas zero for any of the others falls back to the
    // default.
    KeepInRange(owner, "maxClimb", sane.maxClimb, kDefaults.maxClimb, kHuge, Zero::Allowed);
    KeepInRange(owner, "maxSlope", sane.maxSlope, kDefaults.maxSlope, 90.0f);
    KeepInRange(owner, "cellSize", sane.cellSize, kDefaults.cellSize, kHuge);
    KeepInRange(owner, "cellHeight", sane.cellHeight, kDefaults.cellHeight, kHuge);
    return sane;
}

}  // namespace navigation
