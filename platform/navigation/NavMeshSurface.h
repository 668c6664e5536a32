#pragma once
// Builds the engine's navigation mesh from the level as it stands: every static solid box and
// mesh collider of the loaded scenes that is active when it builds (a level's map part switched
// on, the others off). It builds once, in its first physics step, when the physics world has
// taken in the colliders woken with it and knows which of them ride a body (creatures, bullets)
// and so are left out; agents waiting for a mesh join it then.
#include <cstdint>

#include "platform/engine/Component.h"

namespace navigation {

class NavMeshSurface final : public engine::Component {
    POUNCE_COMPONENT(NavMeshSurface)

  public:
    // Authored, as NavMeshBuildSettings reads them; out-of-range values are reported and replaced.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;

    // Whether this surface has built its mesh (whether or not a mesh came of it).
    bool built() const { return built_; }

    void FixedUpdate() override;
    // The mesh goes with the surface (its level left), unless another build has replaced it.
    void OnDestroy() override;

  private:
    bool built_ = false;
    uint64_t build_ = 0;  // the world's build that made the mesh
};

}  // namespace navigation
