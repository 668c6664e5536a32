/*
 * Sorts the scene's renderers into draw batches for the colour pass and the shadow map. Build
 * walks the renderers once, placing each one's world box, testing it against the camera and the
 * light, and putting its submeshes on the opaque, see-through, still-shadow or moving-shadow
 * lists; the lists then become batches. Batches refer to model matrices and joints by index into
 * two arrays shared by both passes, so these are filled in step with the batches. Some state
 * outlives a Build: the last casters' placings, the last still shadow set and the remembered alpha
 * answers. Batches hold raw pointers to renderers and materials, which must outlive their use.
 */
#include "platform/desktop/SceneDrawList.h"

#include <algorithm>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <string>
#include <tuple>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Frustum.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/Services.h"

namespace desktop {
namespace {

using engine::Mat4;
using engine::Vec3;

struct Box {
    Vec3 min;
    Vec3 max;
};

// The world box around a local box placed by `m`.
Box WorldBox(const Vec3& boundsMin, const Vec3& boundsMax, const Mat4& m) {
    const Vec3 centre(m * engine::Vec4((boundsMin + boundsMax) * 0.5f, 1.0f));
    const Vec3 localHalf = (boundsMax - boundsMin) * 0.5f;
    Vec3 half(0.0f);
    // Each local axis adds the absolute value of its column times the half size, so turns and
    // negative scales still give a box that holds the mesh. Half sizes (1, 2, 3) turned a quarter
    // about z become (2, 1, 3).
    for (int axis = 0; axis < 3; ++axis)
        half += glm::abs(Vec3(m[axis])) * localHalf[axis];
    return {centre - half, centre + half};
}

// Clamping gives the box's nearest point, so a point inside is at distance 0 and one at x = 5 is 4
// from a box ending at x = 1.
float DistanceTo(const Box& box, const Vec3& point) {
    return glm::length(point - glm::clamp(point, box.min, box.max));
}

// Without submeshes the whole mesh counts as one, matching the single submesh MeshCache makes for
// it.
uint32_t SubmeshCount(const render::Mesh& mesh) {
    return mesh.submeshes.empty() ? 1u : static_cast<uint32_t>(mesh.submeshes.size());
}

}  // namespace

bool SceneDrawList::SeeThrough(const std::shared_ptr<const render::Mesh>& mesh,
                               const render::Material* material) {
    // The material's alpha is read afresh on each call, so a fade takes effect at once; the scans
    // of colours and pixels below are remembered.
    if (material != nullptr && material->color.a < 1.0f) return true;
    const auto below = [this](const std::shared_ptr<const void>& source, const auto& findsAlpha) {
        auto found = alpha_.find(source.get());
        // The address must match and its owner must still be the same, or the answer could belong
        // to a freed object.
        if (found != alpha_.end() && found->second.source.lock() == source) return found->second.below;
        // Forget the freed ones now and then, so the table holds about what is alive.
        if (alpha_.size() >= 1024)
            std::erase_if(alpha_, [](const auto& entry) { return entry.second.source.expired(); });
        const bool alpha = findsAlpha();
        // Stored by key and not through `found`, which the sweep above may have made invalid.
        alpha_[source.get()] = {source, alpha};
        return alpha;
    };
    if (!mesh->colors.empty() && below(mesh, [&mesh] {
            return std::any_of(mesh->colors.begin(), mesh->colors.end(),
                               [](const engine::Vec4& colour) { return colour.a < 1.0f; });
        }))
        return true;
    if (material == nullptr || material->mainTexture == nullptr) return false;
    const ui::Texture2D& texture = *material->mainTexture;
    return below(material->mainTexture, [&texture] {
        const std::vector<uint8_t>& pixels = texture.pixels();
        // Pixels are read as four bytes each with alpha last, so alpha stands at 3, 7, 11 and so
        // on.
        for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4)
            if (pixels[alpha] < 255) return true;
        return false;
    });
}

// On true the three outputs are set and the palette is in joints_; on false they are untouched,
// and Build places the mesh by its object.
bool SceneDrawList::AddPalette(const render::Renderer& renderer, uint32_t& firstJoint, Vec3& boxMin,
                               Vec3& boxMax) {
    const auto* skinned = dynamic_cast<const render::SkinnedMeshRenderer*>(&renderer);
    if (skinned == nullptr || !skinned->posed()) return false;
    if (skinned->bones.size() > kMaxJoints) {
        // insert succeeds the first time a renderer is seen, which keeps the error from repeating
        // every frame.
        if (reported_.insert(&renderer).second)
            services::LogError("render: '" + renderer.gameObject().name() + "' has " +
                               std::to_string(skinned->bones.size()) + " bones, more than " +
                               std::to_string(kMaxJoints) + "; drawn in its bind pose");
        return false;
    }
    skinned->JointMatrices(scratch_);
    // Taken before the palette is appended: after a first renderer with 20 joints, the second
    // one's begin at 20.
    firstJoint = static_cast<uint32_t>(joints_.size());
    joints_.insert(joints_.end(), scratch_.begin(), scratch_.end());
    // Every skinned vertex lies between its joints' placings of it, so inside the box around the
    // mesh's bounds placed by each joint.
    const render::Mesh& mesh = *renderer.mesh;
    // Starts inside out, so the first joint's box replaces both corners.
    boxMin = Vec3(std::numeric_limits<float>::max());
    boxMax = Vec3(std::numeric_limits<float>::lowest());
    for (const Mat4& joint : scratch_) {
        const Box box = WorldBox(mesh.boundsMin, mesh.boundsMax, joint);
        boxMin = glm::min(boxMin, box.min);
        boxMax = glm::max(boxMax, box.max);
    }
    return true;
}

void SceneDrawList::Build(const engine::Engine& engine, const SceneView& view) {
    items_.clear();
    seeThroughItems_.clear();
    stillShadowItems_.clear();
    movingShadowItems_.clear();
    // Swapped before clearing: last Build's placings become the reference for spotting movement,
    // and the older list is reused for this one.
    std::swap(casterModels_, lastCasterModels_);
    casterModels_.clear();
    instances_.clear();
    joints_.clear();
    renderersDrawn_ = renderersCulled_ = 0;
    movingShadowArea_.reset();
    const render::Frustum frustum = render::Frustum::FromMatrix(view.viewProjection);
    std::optional<render::Frustum> shadowFrustum;
    if (view.shadowViewProjection) shadowFrustum = render::Frustum::FromMatrix(*view.shadowViewProjection);
    for (const render::Renderer* renderer : engine.FindObjectsOfType<render::Renderer>()) {
        if (!renderer->enabled() || !renderer->mesh || renderer->mesh->indices.empty()) continue;
        const render::Mesh& mesh = *renderer->mesh;
        uint32_t firstJoint = 0;
        Box box;
        const bool skinned = AddPalette(*renderer, firstJoint, box.min, box.max);
        // The joints already place a skinned mesh in the world, so its model matrix is the
        // identity; the object's own would place it twice.
        const Mat4 model = skinned ? Mat4(1.0f) : renderer->transform().LocalToWorld();
        if (!skinned) box = WorldBox(mesh.boundsMin, mesh.boundsMax, model);
        const uint32_t jointCount = skinned ? static_cast<uint32_t>(joints_.size()) - firstJoint : 0;
        // A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) is
        // mirrored, (-1, -1, 1) is only turned. The first joint stands for the whole palette.
        const bool mirrored = glm::determinant(glm::mat3(skinned ? joints_[firstJoint] : model)) < 0.0f;
        // The box is in world space already, hence the identity matrix.
        const bool seen = frustum.Intersects(box.min, box.max, Mat4(1.0f)) &&
                          DistanceTo(box, view.cameraPosition) <= view.drawDistance;
        // Tested apart from `seen`, as a caster outside the camera's view can still throw its
        // shadow into it.
        const bool casts =
            renderer->castShadows && shadowFrustum && shadowFrustum->Intersects(box.min, box.max, Mat4(1.0f));
        ++(seen ? renderersDrawn_ : renderersCulled_);
        bool still = false;
        if (casts && !skinned) {
            // Needs the list in the order that the end of the last Build gave it, by std::less,
            // which orders unrelated pointers reliably.
            const auto last = std::lower_bound(lastCasterModels_.begin(), lastCasterModels_.end(), renderer,
                                               [](const CasterModel& caster, const render::Renderer* r) {
                                                   return std::less<>()(caster.renderer, r);
                                               });
            // A caster absent from the last list counts as still. One placed at A, B and B in
            // three Builds is still, moving, then still again.
            still = last == lastCasterModels_.end() || last->renderer != renderer || last->model == model;
            casterModels_.push_back({renderer, model});
        }
        std::vector<Item>& shadowItems = still ? stillShadowItems_ : movingShadowItems_;
        if (casts && !still) AddMovingArea(*view.shadowViewProjection, box.min, box.max);
        const float distance = glm::length((box.min + box.max) * 0.5f - view.cameraPosition);
        for (uint32_t submesh = 0; submesh < SubmeshCount(mesh); ++submesh) {
            // A submesh past the end of the material list has no material and draws plain white.
            const render::Material* material =
                submesh < renderer->materials.size() ? renderer->materials[submesh].get() : nullptr;
            const bool seeThrough = SeeThrough(renderer->mesh, material);
            if (seen)
                (seeThrough ? seeThroughItems_ : items_)
                    .push_back({renderer, submesh, material, skinned, mirrored, firstJoint, jointCount, model,
                                distance});
            // The material is left null, so copies that differ in material alone share a shadow
            // batch.
            if (casts && !seeThrough)
                shadowItems.push_back(
                    {renderer, submesh, nullptr, skinned, mirrored, firstJoint, jointCount, model, distance});
        }
    }
    // Fills the first part of instances_; the see-through, still and moving batches append theirs
    // after it, each recording where it starts.
    Gather(items_, batches_, true);
    // Farthest first; a tie (one mesh's submeshes) keeps the submeshes' order.
    std::stable_sort(seeThroughItems_.begin(), seeThroughItems_.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    // These are not gathered, since joining copies could break the back-to-front order that
    // blending needs.
    seeThroughBatches_.clear();
    for (const Item& item : seeThroughItems_) {
        seeThroughBatches_.push_back({item.renderer, item.submesh, item.material, item.skinned, item.mirrored,
                                      static_cast<uint32_t>(instances_.size()), 1, item.firstJoint,
                                      item.jointCount});
        instances_.push_back(item.model);
    }
    // Sorted for the next Build's binary search, and after the loop because renderers come in no
    // promised order.
    std::sort(casterModels_.begin(), casterModels_.end(), [](const CasterModel& a, const CasterModel& b) {
        return std::less<>()(a.renderer, b.renderer);
    });
    Gather(stillShadowItems_, stillShadowBatches_, false);
    Gather(movingShadowItems_, movingShadowBatches_, false);
    // Runs once the still batches and their matrices are in place, as it compares both.
    CompareStillShadows(view.shadowViewProjection);
}

void SceneDrawList::AddMovingArea(const Mat4& shadowViewProjection, const Vec3& boxMin, const Vec3& boxMax) {
    // Starts inside out, with min at 1 and max at -1, so the first caster's corners set it.
    Area area{engine::Vec2(1.0f), engine::Vec2(-1.0f)};
    if (movingShadowArea_) area = *movingShadowArea_;
    // The three bits of `corner` choose max or min for x, y and z: 5 takes max x, min y and max z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 at((corner & 1) ? boxMax.x : boxMin.x, (corner & 2) ? boxMax.y : boxMin.y,
                      (corner & 4) ? boxMax.z : boxMin.z);
        // The light's box is orthographic: no division by w.
        const engine::Vec2 clip(shadowViewProjection * engine::Vec4(at, 1.0f));
        // Corners beyond the map are pulled to its edge: a box from 0.5 to 1.5 across covers 0.5
        // to 1.
        area.min = glm::min(area.min, glm::max(clip, engine::Vec2(-1.0f)));
        area.max = glm::max(area.max, glm::min(clip, engine::Vec2(1.0f)));
    }
    movingShadowArea_ = area;
}

// Batches are compared pairwise in order, then all their matrices, so a caster that moved, came or
// went counts as a change. Two Builds without a light box or casters are the same.
void SceneDrawList::CompareStillShadows(const std::optional<Mat4>& shadowViewProjection) {
    bool same =
        stillViewProjection_ == shadowViewProjection && stillCasters_.size() == stillShadowBatches_.size();
    for (std::size_t i = 0; same && i < stillShadowBatches_.size(); ++i) {
        const Batch& batch = stillShadowBatches_[i];
        const StillCaster& last = stillCasters_[i];
        // An expired mesh counts as different even at an equal address, because a new mesh may
        // have taken its place.
        same = last.address == batch.renderer->mesh.get() && !last.mesh.expired() &&
               last.submesh == batch.submesh && last.mirrored == batch.mirrored &&
               last.instanceCount == batch.instanceCount;
    }
    // The still batches' instances follow one another from the first one's.
    const Mat4* instances =
        stillShadowBatches_.empty() ? nullptr : instances_.data() + stillShadowBatches_.front().firstInstance;
    const std::size_t instanceCount = stillShadowItems_.size();
    // The sizes are compared first, so std::equal does not read past the still matrices; with no
    // still batch the range is empty and the null pointer is not read.
    same = same && stillInstances_.size() == instanceCount &&
           std::equal(stillInstances_.begin(), stillInstances_.end(), instances);
    stillShadowsChanged_ = !same;
    if (same) return;
    stillViewProjection_ = shadowViewProjection;
    stillCasters_.clear();
    for (const Batch& batch : stillShadowBatches_)
        stillCasters_.push_back({batch.renderer->mesh, batch.renderer->mesh.get(), batch.submesh,
                                 batch.mirrored, batch.instanceCount});
    // Copied, since instances_ is cleared at the start of the next Build.
    stillInstances_.assign(instances, instances + instanceCount);
}

// Sorted so that a shader, a mesh and a material are each bound once per run of them; a run of
// one static mesh, submesh and material becomes one instanced batch.
void SceneDrawList::Gather(std::vector<Item>& items, std::vector<Batch>& batches, bool byMaterial) {
    // Equal keys end up side by side, which the joining below depends on, as it looks at
    // neighbours alone.
    const auto key = [](const Item& item) {
        return std::make_tuple(item.skinned, item.renderer->mesh.get(), item.submesh, item.material,
                               item.mirrored);
    };
    std::sort(items.begin(), items.end(), [&key](const Item& a, const Item& b) { return key(a) < key(b); });
    // A skinned item joins nothing, because each has its own joints.
    const auto joins = [byMaterial](const Item& last, const Item& item) {
        return !item.skinned && !last.skinned && last.renderer->mesh == item.renderer->mesh &&
               last.submesh == item.submesh && (!byMaterial || last.material == item.material) &&
               last.mirrored == item.mirrored;
    };
    if (byMaterial) {
        // Nearest batch first (the static ones, then the skinned), so what stands in front hides
        // the pixels behind it before they are shaded: each run of one batch takes its nearest
        // copy's distance, and a stable sort by it keeps the runs whole.
        for (std::size_t first = 0, end = 0; first < items.size(); first = end) {
            // With copies of one mesh at 9 and 2 and another mesh at 5, both copies take 2, so the
            // order is the pair and then the other, in two batches.
            float nearest = items[first].distance;
            for (end = first + 1; end < items.size() && joins(items[end - 1], items[end]); ++end)
                nearest = std::min(nearest, items[end].distance);
            for (std::size_t i = first; i < end; ++i)
                items[i].distance = nearest;
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return std::make_pair(a.skinned, a.distance) < std::make_pair(b.skinned, b.distance);
        });
    }
    batches.clear();
    for (const Item& item : items) {
        Batch* last = batches.empty() ? nullptr : &batches.back();
        // The item's offset in the list finds its predecessor, the last member of the current
        // batch; the empty check keeps the first item from looking before the start.
        const bool joinsLast = !batches.empty() && joins(items[&item - items.data() - 1], item);
        if (joinsLast) {
            ++last->instanceCount;
        } else {
            // firstInstance is read before this item's matrix is pushed below, so it points at
            // that matrix, and those of joining items follow without a gap.
            batches.push_back({item.renderer, item.submesh, item.material, item.skinned, item.mirrored,
                               static_cast<uint32_t>(instances_.size()), 1, item.firstJoint,
                               item.jointCount});
        }
        instances_.push_back(item.model);
    }
}

}  // namespace desktop
