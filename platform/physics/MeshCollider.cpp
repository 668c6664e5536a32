/*
 * Supplies a mesh collider's shape description, taking triangles set in code before those named in
 * the library. Describe is asked again and again, so it remembers by pointer which triangles
 * passed the check and which were reported, and does the costly index scan only for others.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/MeshLibrary.h"

namespace physics {
namespace {

bool IsWellFormed(const TriangleMesh& mesh) {
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) return false;
    for (uint32_t index : mesh.indices) {
        if (index >= mesh.vertices.size()) return false;
    }
    return true;
}

}  // namespace

const engine::ComponentType& MeshCollider::StaticType() {
    static const auto type =
        ColliderTypeBuilder<MeshCollider>("MeshCollider").Field("mesh", &MeshCollider::mesh).Build();
    return type;
}

// Each call makes a new pointer, which is what gets the new triangles checked, since Describe
// compares pointers and not contents. Even empty vectors take precedence over `mesh`.
void MeshCollider::SetMesh(std::vector<engine::Vec3> vertices, std::vector<uint32_t> indices) {
    own_ = std::make_shared<const TriangleMesh>(TriangleMesh{std::move(vertices), std::move(indices)});
}

ShapeDesc MeshCollider::Describe(const engine::Vec3& scale, const MeshLibrary& meshes) {
    ShapeDesc desc;
    std::shared_ptr<const TriangleMesh> triangles = own_;
    if (!triangles) {
        if (mesh.empty()) return desc;
        triangles = meshes.Find(mesh);
        if (!triangles) {
            if (missing_ != mesh) {
                missing_ = mesh;
                engine::LogEngineError("MeshCollider on '" + gameObject().Path() + "': no mesh named '" +
                                       mesh + "'");
            }
            return desc;
        }
    }
    // Forgetting the name once triangles are at hand lets the same name be reported again if it
    // later goes missing.
    missing_.clear();
    if (triangles != checked_ && !IsWellFormed(*triangles)) {
        if (rejected_ != triangles) {
            // Keeping a shared pointer, not a bare address, means no later mesh can reuse the
            // address and go unreported.
            rejected_ = triangles;
            const std::string which = own_ ? std::string("the mesh given in code") : "mesh '" + mesh + "'";
            engine::LogEngineError("MeshCollider on '" + gameObject().Path() + "': " + which +
                                   " has no triangles or indexes past its vertices");
        }
        return desc;
    }
    checked_ = triangles;
    desc = ScaledDesc(ShapeDesc::Kind::Mesh, scale);
    // The description shares ownership, so the triangles outlive their removal or replacement in
    // the library.
    desc.mesh = std::move(triangles);
    desc.meshScale = scale;
    return desc;
}

}  // namespace physics
