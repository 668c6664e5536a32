#pragma once
// What one frame draws of the scene, worked out from the engine's renderers without GL, so the
// window's renderer only replays it: every submesh of every active renderer that is in view and
// within the draw distance, sorted by shader (static, then skinned), mesh and material, with the
// copies of one static mesh and material gathered into one instanced batch; and for the shadow
// map, every caster in the light's box, gathered by mesh alone (depth needs no material).
//
// A mirrored placing (a negative scale, or a model's tree mirrored into the engine's frame) turns
// its triangles' winding over, so such copies batch apart and are drawn with the other winding.
//
// A skinned renderer with bones draws its joint palette (world matrices: the bones place the
// mesh, not its object); one without bones, or with more than kMaxJoints, draws its bind pose at
// its object as a static mesh (the second with one error line naming it).
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace desktop {

struct SceneView {
    engine::Mat4 viewProjection{1.0f};
    engine::Vec3 cameraPosition{0.0f};
    float drawDistance = 0.0f;  // metres from the camera to a mesh's box
    // The light's world-to-clip matrix; none when nothing casts a shadow this frame.
    std::optional<engine::Mat4> shadowViewProjection;
};

class SceneDrawList {
  public:
    static constexpr std::size_t kMaxJoints = 64;

    struct Batch {
        const render::Renderer* renderer = nullptr;  // the first of the batch: its mesh is drawn
        uint32_t submesh = 0;
        const render::Material* material = nullptr;  // none draws plain white
        bool skinned = false;
        bool mirrored = false;       // fronts wind the other way
        uint32_t firstInstance = 0;  // into instances()
        uint32_t instanceCount = 0;
        uint32_t firstJoint = 0;  // into joints(), for a skinned batch
        uint32_t jointCount = 0;
    };

    void Build(const engine::Engine& engine, const SceneView& view);

    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<Batch>& shadowBatches() const { return shadowBatches_; }
    // Model matrices of both passes' batches, one per instance.
    const std::vector<engine::Mat4>& instances() const { return instances_; }
    const std::vector<engine::Mat4>& joints() const { return joints_; }
    // Renderers drawn in the colour pass, and those left out by the view or the distance.
    std::size_t renderersDrawn() const { return renderersDrawn_; }
    std::size_t renderersCulled() const { return renderersCulled_; }

  private:
    struct Item {
        const render::Renderer* renderer;
        uint32_t submesh;
        const render::Material* material;
        bool skinned;
        bool mirrored;
        uint32_t firstJoint;
        uint32_t jointCount;
        engine::Mat4 model;
    };

    // The palette of a posed skinned renderer into joints_, with its world box; nothing when it
    // draws at its object instead.
    bool AddPalette(const render::Renderer& renderer, uint32_t& firstJoint, engine::Vec3& boxMin,
                    engine::Vec3& boxMax);
    void Gather(std::vector<Item>& items, std::vector<Batch>& batches, bool byMaterial);

    std::vector<Item> items_;
    std::vector<Item> shadowItems_;
    std::vector<Batch> batches_;
    std::vector<Batch> shadowBatches_;
    std::vector<engine::Mat4> instances_;
    std::vector<engine::Mat4> joints_;
    std::vector<engine::Mat4> scratch_;
    std::unordered_set<const render::Renderer*> reported_;
    std::size_t renderersDrawn_ = 0;
    std::size_t renderersCulled_ = 0;
};

}  // namespace desktop
