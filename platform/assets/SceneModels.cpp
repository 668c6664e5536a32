/*
 * Keeps one entry per model name, built on first request, from which scenes are populated and
 * meshes and materials are looked up. Every public call but DropUnused goes through Get, which
 * loads through the cache and lets Make build the shared parts, so all callers receive the same
 * objects. A failed load is kept as an entry as well, and its error is given again while the entry
 * stays. Place makes all node objects first and the renderers after; what those hold is what later
 * tells DropUnused to keep the entry.
 */
#include "platform/assets/SceneModels.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Texture2D.h"

namespace assets {
namespace {

// `made` has one slot per texture of the model, filled at first use, so materials naming the same
// picture share one texture. A negative index means none; any other must be in range.
std::shared_ptr<ui::Texture2D> TextureOf(const Model& model, int index,
                                         std::vector<std::shared_ptr<ui::Texture2D>>& made) {
    if (index < 0) return nullptr;
    auto& texture = made[static_cast<size_t>(index)];
    if (!texture) {
        const services::DecodedImage& image = model.textures[static_cast<size_t>(index)];
        texture = std::make_shared<ui::Texture2D>(image.width, image.height, image.rgba);
    }
    return texture;
}

// The levels of nodes at and below `node`, walked without recursion: a model's nodes may chain
// deeper than the stack would like.
int LevelsBelow(const Model& model, int node) {
    // The node itself counts as level 1, so a root with a child and a grandchild gives 3. The
    // links must be free of cycles, or the walk would not end.
    int deepest = 0;
    std::vector<std::pair<int, int>> open{{node, 1}};
    while (!open.empty()) {
        // Copied out, since pop_back destroys the entry.
        const auto [at, level] = open.back();
        open.pop_back();
        deepest = std::max(deepest, level);
        for (int child : model.nodes[static_cast<size_t>(at)].children)
            open.emplace_back(child, level + 1);
    }
    return deepest;
}

}  // namespace

// `model` must not be null even when there is an error, as its parts are read either way.
// Materials and meshes keep the model's order, so its indices work on the shared lists.
SceneModels::Shared SceneModels::Make(std::shared_ptr<const Model> model, std::string error) {
    Shared shared;
    shared.error = std::move(error);
    // The meshes stay in the model; each pointer keeps the whole model alive.
    for (const render::Mesh& mesh : model->meshes)
        shared.meshes.emplace_back(model, &mesh);
    std::vector<std::shared_ptr<ui::Texture2D>> textures(model->textures.size());
    for (const MaterialData& data : model->materials) {
        auto material = std::make_shared<render::Material>();
        material->name = data.name;
        material->color = data.baseColorFactor;
        material->mainTexture = TextureOf(*model, data.baseColorTexture, textures);
        material->normalMap = TextureOf(*model, data.normalTexture, textures);
        shared.materials.push_back(std::move(material));
    }
    // What glTF draws a primitive without a material with: plain white.
    shared.plain = std::make_shared<render::Material>();
    shared.shape.objects = model->nodes.size();
    for (size_t n = 0; n < model->nodes.size(); ++n) {
        if (model->nodes[n].parent < 0)
            shared.shape.depth = std::max(shared.shape.depth, LevelsBelow(*model, static_cast<int>(n)));
    }
    // Moved last, because everything above still reads through `model`.
    shared.model = std::move(model);
    return shared;
}

// The reference outlives later additions, as a std::map never moves its entries, but not a
// DropUnused that erases the entry.
const SceneModels::Shared& SceneModels::Get(std::string_view model) {
    if (auto found = models_.find(model); found != models_.end()) return found->second;
    std::string error;
    auto loaded = cache_.Get(model, error);
    return models_.emplace(std::string(model), Make(std::move(loaded), std::move(error))).first->second;
}

void SceneModels::DropUnused() {
    std::erase_if(models_, [](const auto& item) {
        // With three meshes the count at rest is 4; a renderer holding one of them makes it 5 and
        // keeps the entry. Materials do not hold the model, so their own counts are looked at
        // separately.
        const Shared& shared = item.second;
        // Inside, the model is held once by the entry and once by each of its mesh pointers.
        if (shared.model.use_count() > 1 + static_cast<long>(shared.meshes.size())) return false;
        const auto held = [](const auto& material) { return material.use_count() > 1; };
        return std::none_of(shared.materials.begin(), shared.materials.end(), held) && !held(shared.plain);
    });
}

// May load the model; the entry it leaves is the one Place then uses.
engine::ModelPlacer::Shape SceneModels::Measure(std::string_view model) {
    return Get(model).shape;
}

std::optional<std::string> SceneModels::Place(engine::Engine& engine, engine::GameObject& object,
                                              std::string_view model) {
    const Shared& shared = Get(model);
    // Returned before any object is made, so a model that failed to load leaves the placing object
    // untouched.
    if (!shared.error.empty()) return shared.error;
    const Model& data = *shared.model;
    // Parents before children, so every node's parent object exists when it is made.
    std::vector<engine::GameObject*> objects(data.nodes.size(), nullptr);
    std::vector<int> open;
    // Roots are pushed from last to first because the stack pops the newest: with roots 0 and 4, 0
    // is made first. Children are pushed in reverse below for the same reason, so siblings are
    // created in the model's order.
    for (size_t n = data.nodes.size(); n-- > 0;) {
        if (data.nodes[n].parent < 0) open.push_back(static_cast<int>(n));
    }
    while (!open.empty()) {
        const int n = open.back();
        open.pop_back();
        const ModelNode& node = data.nodes[static_cast<size_t>(n)];
        engine::Transform& parent =
            node.parent < 0 ? object.transform() : objects[static_cast<size_t>(node.parent)]->transform();
        engine::GameObject& made =
            engine.CreateGameObject(node.name.empty() ? "Node " + std::to_string(n) : node.name, &parent);
        made.transform().localPosition = node.pose.translation;
        made.transform().localRotation = node.pose.rotation;
        made.transform().localScale = node.pose.scale;
        // Recorded before the children are popped, since they look up their parent's object here.
        objects[static_cast<size_t>(n)] = &made;
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            open.push_back(*child);
    }
    // A second pass, because a skin's joints may be nodes created after the one that carries the
    // mesh; by now every node has its object.
    for (size_t n = 0; n < data.nodes.size(); ++n) {
        const ModelNode& node = data.nodes[n];
        if (node.mesh < 0) continue;
        const auto mesh = static_cast<size_t>(node.mesh);
        render::Renderer* renderer = nullptr;
        // Needs both a skin on the node and skinning data in the mesh; with only one of them the
        // mesh is drawn rigid.
        if (node.skin >= 0 && data.meshes[mesh].skinned()) {
            auto& skinned = objects[n]->AddComponent<render::SkinnedMeshRenderer>();
            const Skin& skin = data.skins[static_cast<size_t>(node.skin)];
            for (int joint : skin.joints) {
                engine::Transform& bone = objects[static_cast<size_t>(joint)]->transform();
                skinned.bones.push_back(&bone);
                // The joint nearest the top: the first whose parent is no joint of the skin.
                const int parent = data.nodes[static_cast<size_t>(joint)].parent;
                // For joints 5 and 6, where 6 hangs under 5 and 5 under node 2, joint 5 is chosen,
                // as 2 is not in the list. A joint that is a root node has a negative parent and
                // qualifies too.
                if (!skinned.rootBone &&
                    std::find(skin.joints.begin(), skin.joints.end(), parent) == skin.joints.end())
                    skinned.rootBone = &bone;
            }
            // Runs parallel to `bones`, which was filled in the skin's joint order, so neither may
            // be reordered alone.
            skinned.inverseBindMatrices = skin.inverseBindMatrices;
            renderer = &skinned;
        } else {
            renderer = &objects[n]->AddComponent<render::MeshRenderer>();
        }
        renderer->mesh = shared.meshes[mesh];
        // One material per submesh, in order. These are the shared objects themselves, so a change
        // to one shows on every renderer using it.
        for (int material : data.meshMaterials[mesh])
            renderer->materials.push_back(material < 0 ? shared.plain
                                                       : shared.materials[static_cast<size_t>(material)]);
    }
    return std::nullopt;
}

// The part of that name among a model's meshes or materials.
template <class T>
std::shared_ptr<T> SceneModels::Named(std::string_view model, std::string_view name, const char* kind,
                                      const std::vector<std::shared_ptr<T>> Shared::*parts,
                                      std::string& error) {
    // `parts` selects which list of the entry to search. With duplicate names the first match
    // wins, and `error` is written only when nothing is returned.
    const Shared& shared = Get(model);
    if (!shared.error.empty()) {
        error = shared.error;
        return nullptr;
    }
    for (const auto& part : shared.*parts) {
        if (part->name == name) return part;
    }
    error = "the model '" + std::string(model) + "' has no " + kind + " '" + std::string(name) + "'";
    return nullptr;
}

std::shared_ptr<const render::Mesh> SceneModels::FindMesh(std::string_view model, std::string_view name,
                                                          std::string& error) {
    return Named(model, name, "mesh", &Shared::meshes, error);
}

std::shared_ptr<render::Material> SceneModels::FindMaterial(std::string_view model, std::string_view name,
                                                            std::string& error) {
    return Named(model, name, "material", &Shared::materials, error);
}

}  // namespace assets
