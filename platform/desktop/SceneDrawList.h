#pragma once
// What one frame draws of the scene, worked out from the engine's renderers without GL, so the
// window's renderer only replays it: every submesh of every active renderer that is in view and
// within the draw distance, with the copies of one static mesh and material gathered into one
// instanced batch, the static batches before the skinned ones and each nearest first; and for the
// shadow map, every caster in the light's box, gathered by mesh alone (depth needs no material).
//
// The casters come in two sets, so the window can keep the still ones' depth from frame to frame:
// still casters are static meshes standing where they stood in the frame before (or new this
// frame), moving ones are the rest, every skinned mesh among them. Whether the still set or the
// light's box differs from the last Build's is worked out here too.
//
// A see-through submesh (its material's alpha below one, its texture's or its vertices') is drawn after the
// rest, one batch each, farthest first by the middle of its world box, so what lies behind it is
// there to blend with; it casts no shadow.
//
// A mirrored placing (a negative scale, or a model's tree mirrored into the engine's frame) turns
// its triangles' winding over, so such copies batch apart and are drawn with the other winding.
//
// A skinned renderer with bones draws its joint palette (world matrices: the bones place the
// mesh, not its object); one without bones, or with more than kMaxJoints, draws its bind pose at
// its object as a static mesh (the second with one error line naming it).
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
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
    // The see-through submeshes, one instance each, farthest from the camera first.
    const std::vector<Batch>& seeThroughBatches() const { return seeThroughBatches_; }
    const std::vector<Batch>& stillShadowBatches() const { return stillShadowBatches_; }
    const std::vector<Batch>& movingShadowBatches() const { return movingShadowBatches_; }
    bool HasShadowCasters() const { return !stillShadowBatches_.empty() || !movingShadowBatches_.empty(); }
    // Where the moving casters fall on the shadow map: the square around their world boxes in
    // the light's clip space (-1..1 across and up, clamped to it); none without moving casters.
    struct Area {
        engine::Vec2 min{0.0f};
        engine::Vec2 max{0.0f};
    };
    const std::optional<Area>& movingShadowArea() const { return movingShadowArea_; }
    // Whether the still casters' depth differs from that of the last Build: another light box, or
    // another set of still casters, or one placed elsewhere.
    bool stillShadowsChanged() const { return stillShadowsChanged_; }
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
        float distance;  // from the camera to the middle of its world box, for the see-through
    };

    // The palette of a posed skinned renderer into joints_, with its world box; nothing when it
    // draws at its object instead.
    bool AddPalette(const render::Renderer& renderer, uint32_t& firstJoint, engine::Vec3& boxMin,
                    engine::Vec3& boxMax);
    // One still batch as the light's depth sees it; the mesh is watched, as a new mesh may take a
    // freed one's address.
    struct StillCaster {
        std::weak_ptr<const render::Mesh> mesh;
        const render::Mesh* address;
        uint32_t submesh;
        bool mirrored;
        uint32_t instanceCount;
    };

    // Whether a submesh lets what lies behind it show through: its material's alpha, its
    // texture's or its mesh's vertex colours' below one. A picture's or a mesh's alpha is looked
    // at once (both are kept as they were loaded).
    bool SeeThrough(const std::shared_ptr<const render::Mesh>& mesh, const render::Material* material);
    void Gather(std::vector<Item>& items, std::vector<Batch>& batches, bool byMaterial);
    // Widens movingShadowArea_ to hold a moving caster's world box.
    void AddMovingArea(const engine::Mat4& shadowViewProjection, const engine::Vec3& boxMin,
                       const engine::Vec3& boxMax);
    // Compares the still casters with the last Build's and keeps them for the next.
    void CompareStillShadows(const std::optional<engine::Mat4>& shadowViewProjection);

    std::vector<Item> items_;
    std::vector<Item> seeThroughItems_;
    std::vector<Item> stillShadowItems_;
    std::vector<Item> movingShadowItems_;
    std::vector<Batch> batches_;
    std::vector<Batch> seeThroughBatches_;
    std::vector<Batch> stillShadowBatches_;
    std::vector<Batch> movingShadowBatches_;
    // Static casters' model matrices, this Build's and the last one's (sorted by renderer).
    struct CasterModel {
        const render::Renderer* renderer;
        engine::Mat4 model;
    };
    std::vector<CasterModel> casterModels_;
    std::vector<CasterModel> lastCasterModels_;
    // The last Build's still casters and light box.
    std::optional<engine::Mat4> stillViewProjection_;
    std::vector<StillCaster> stillCasters_;
    std::vector<engine::Mat4> stillInstances_;
    bool stillShadowsChanged_ = true;
    std::optional<Area> movingShadowArea_;
    std::vector<engine::Mat4> instances_;
    std::vector<engine::Mat4> joints_;
    std::vector<engine::Mat4> scratch_;
    std::unordered_set<const render::Renderer*> reported_;
    // Whether a picture or a mesh has alpha below one, by address; the address alone could be a
    // new one at a freed one's place.
    struct Alpha {
        std::weak_ptr<const void> source;
        bool below = false;
    };
    std::unordered_map<const void*, Alpha> alpha_;
    std::size_t renderersDrawn_ = 0;
    std::size_t renderersCulled_ = 0;
};

}  // namespace desktop
