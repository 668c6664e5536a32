#pragma once
// A level's navigation mesh comes from its static colliders: what stands still and is solid.
#include "platform/engine/Engine.h"
#include "platform/navigation/NavGeometry.h"

namespace navigation {

// Adds to `geometry` every box and mesh collider of the loaded scenes that is enabled, on an
// active object, not a trigger and on no body (a static collider), placed and scaled as the
// physics world places it. Which collider is on a body is known as of the last physics step, so
// gather after one. Spheres and capsules are props and creatures, not ground: left out. Returns
// how many colliders were added.
int AddStaticColliders(const engine::Engine& engine, NavGeometry& geometry);

}  // namespace navigation
