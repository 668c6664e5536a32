#pragma once
// A model's meshes as the triangles MeshColliders name: "<model path>#<mesh name>" (the mesh's
// index where it has no name), so a scene's collider can use the same model the renderer draws.
#include <cstddef>
#include <string>

#include "platform/assets/Model.h"
#include "platform/physics/MeshLibrary.h"

namespace physics {

void AddModelMeshes(const assets::Model& model, MeshLibrary& library);
std::string ModelMeshName(const assets::Model& model, std::size_t mesh);

}  // namespace physics
