#pragma once
// The models renderers' fields name, wired by the composition root (or a test) like the sound. A
// mesh field is authored as "hero/hero.glb#Body" and a material as "hero/hero.glb#TigerOrange":
// the model's path, '#', and the name of the mesh or material in it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/FieldValue.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ModelAssets.h"
#include "platform/services/ScopedRegistry.h"

namespace render {

struct RenderAssets {
    static constexpr const char* kRegistry = "render assets";
    ModelAssets* models = nullptr;
};

// Installs a set for its lifetime and restores the previous one after.
using ScopedRenderAssets = services::ScopedRegistry<RenderAssets>;

// A field's mesh or material from its reference; the reason it cannot be had in `error`.
std::shared_ptr<const Mesh> FindMesh(std::string_view reference, std::string& error);
std::shared_ptr<Material> FindMaterial(std::string_view reference, std::string& error);

}  // namespace render

namespace engine {

namespace detail {
// A "path#name" field: null leaves it empty; one that cannot be had is a problem of the scene, so
// --check-content counts it, and the field stays empty.
template <class T>
std::optional<std::string> ReadModelPart(const FieldSource& s, std::shared_ptr<T>& out, const char* expected,
                                         std::shared_ptr<T> (*find)(std::string_view, std::string&)) {
    out = nullptr;
    if (s.value.IsNull()) return std::nullopt;
    const auto text = s.value.AsString();
    if (!text) return std::string(expected);
    std::string error;
    out = find(*text, error);
    if (!out) return error;
    return std::nullopt;
}
}  // namespace detail

template <>
struct FieldTraits<std::shared_ptr<const render::Mesh>> {
    static constexpr std::string_view kKind = "model mesh";
    static std::optional<std::string> Read(const FieldSource& s, std::shared_ptr<const render::Mesh>& out) {
        return detail::ReadModelPart(s, out, "expected a mesh as \"model.glb#mesh\"", &render::FindMesh);
    }
    static std::string Describe(const std::shared_ptr<const render::Mesh>& value) {
        return value ? detail::Quoted(value->name) : "none";
    }
};

template <>
struct FieldTraits<std::shared_ptr<render::Material>> {
    static constexpr std::string_view kKind = "model material";
    static std::optional<std::string> Read(const FieldSource& s, std::shared_ptr<render::Material>& out) {
        return detail::ReadModelPart(s, out, "expected a material as \"model.glb#material\"",
                                     &render::FindMaterial);
    }
    static std::string Describe(const std::shared_ptr<render::Material>& value) {
        return value ? detail::Quoted(value->name) : "none";
    }
};

}  // namespace engine
