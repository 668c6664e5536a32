/*
 * Turns an authored reference into a shared mesh or material. The text is split into model path
 * and name, the installed model source is looked up, and the request is passed on to it. A failure
 * at any step gives null, with this code's own errors quoting the reference.
 */
#include "platform/render/RenderAssets.h"

namespace render {
namespace {

// A "path#name" reference split at its last '#'.
struct AssetReference {
    // Both views point into the parsed text, which must outlive them.
    std::string_view model;
    std::string_view name;
};

std::optional<AssetReference> Parse(std::string_view text) {
    const size_t hash = text.rfind('#');
    // Refuses a missing '#' and an empty part on either side, such as "#Body" or "hero.glb#".
    if (hash == std::string_view::npos || hash == 0 || hash + 1 == text.size()) return std::nullopt;
    return AssetReference{text.substr(0, hash), text.substr(hash + 1)};
}

// The installed models, or null with the reason in `error`; and the reference split.
ModelAssets* Models(std::string_view text, std::optional<AssetReference>& reference, std::string& error) {
    reference = Parse(text);
    if (!reference) {
        error = "'" + std::string(text) + "' is not \"model.glb#name\"";
        return nullptr;
    }
    ModelAssets* models = ScopedRenderAssets::Find(&RenderAssets::models);
    if (models == nullptr) error = "'" + std::string(text) + "': no models are wired";
    return models;
}

}  // namespace

std::shared_ptr<const Mesh> FindMesh(std::string_view reference, std::string& error) {
    std::optional<AssetReference> parts;
    ModelAssets* models = Models(reference, parts, error);
    // `parts` is set whenever `models` is not null, because a failed split returns null first.
    return models ? models->FindMesh(parts->model, parts->name, error) : nullptr;
}

std::shared_ptr<Material> FindMaterial(std::string_view reference, std::string& error) {
    std::optional<AssetReference> parts;
    ModelAssets* models = Models(reference, parts, error);
    return models ? models->FindMaterial(parts->model, parts->name, error) : nullptr;
}

}  // namespace render
