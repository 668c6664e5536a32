#pragma once
// How a navigation mesh is voxelised and which agents it is cut for: in metres and degrees.
#include <string_view>

namespace navigation {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // walls and ledges keep this far from the mesh's edge
    float agentHeight = 2.0f;  // the clearance a walkable surface needs above it
    float maxClimb = 0.4f;     // the highest step an agent walks up
    float maxSlope = 45.0f;    // the steepest walkable surface, in degrees
    float cellSize = 0.25f;    // the voxel's side on the ground: finer follows walls closer, builds slower
    // The voxel's height. The mesh lies up to one voxel above the surface it covers (Recast
    // rounds a surface up to the next voxel), and agents stand on the mesh.
    float cellHeight = 0.1f;

    // These settings with every value out of its range replaced by its default, one error line
    // naming `owner` and the value for each.
    NavMeshBuildSettings Sanitized(std::string_view owner) const;
};

}  // namespace navigation
