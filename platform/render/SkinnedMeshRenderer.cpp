/*
 * Describes the skinned renderer's fields, including bones authored as object paths, and computes
 * the joint matrices that pose the mesh. The bone reader has to be declared before StaticType,
 * whose field list uses it.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/RenderAssets.h"

namespace engine {

// A bone by the path of its object; null leaves the slot empty.
template <>
struct FieldTraits<Transform*> {
    static constexpr std::string_view kKind = "object path";
    static std::optional<std::string> Read(const FieldSource& s, Transform*& out) {
        Ref<GameObject> object;
        // On an error `out` is left as it was.
        if (auto error = FieldTraits<Ref<GameObject>>::Read(s, object)) return error;
        out = object ? &object->transform() : nullptr;
        return std::nullopt;
    }
    static std::string Describe(const Transform* value) {
        return value ? value->gameObject().Path() : "none";
    }
};

}  // namespace engine

namespace render {

const engine::ComponentType& SkinnedMeshRenderer::StaticType() {
    // The inverse bind matrices are not listed, so a scene cannot author them; code has to fill
    // them in.
    static const auto type = engine::TypeBuilder<SkinnedMeshRenderer>("SkinnedMeshRenderer")
                                 .Field("mesh", &SkinnedMeshRenderer::mesh)
                                 .Field("materials", &SkinnedMeshRenderer::materials)
                                 .Field("bones", &SkinnedMeshRenderer::bones)
                                 .Field("rootBone", &SkinnedMeshRenderer::rootBone)
                                 .Field("castShadows", &SkinnedMeshRenderer::castShadows)
                                 .Build();
    return type;
}

void SkinnedMeshRenderer::JointMatrices(std::vector<engine::Mat4>& out) const {
    out.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const engine::Mat4 world = bones[i] ? bones[i]->LocalToWorld() : engine::Mat4(1.0f);
        // The bind matrix applies first, taking a vertex into the bone's space, then `world`
        // places it. With three bones and two bind matrices, the third joint gets its world matrix
        // alone.
        out[i] = i < inverseBindMatrices.size() ? world * inverseBindMatrices[i] : world;
    }
}

}  // namespace render
