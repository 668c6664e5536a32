#pragma once
// The models of the running app, wired by the composition root (or a test) like the sound. A
// component's model field is authored by the model's path under content/models/
// ("enemy/enemy.glb") and loaded through the installed cache.
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/Model.h"
#include "platform/assets/ModelCache.h"
#include "platform/engine/FieldValue.h"
#include "platform/services/ScopedRegistry.h"

namespace assets {

struct AssetSet {
    static constexpr const char* kRegistry = "assets";
    ModelCache* models = nullptr;
};

// Installs a set for its lifetime and restores the previous one after.
using ScopedAssets = services::ScopedRegistry<AssetSet>;

// The installed cache, or null when none is.
ModelCache* Models();

}  // namespace assets

namespace engine {

// A model by path; null leaves the field empty. One that does not load is a problem of the
// scene, so --check-content counts it, and the field stays empty.
template <>
struct FieldTraits<std::shared_ptr<const assets::Model>> {
    static constexpr std::string_view kKind = "model path";
    static std::optional<std::string> Read(const FieldSource& s, std::shared_ptr<const assets::Model>& out) {
        out = nullptr;
        if (s.value.IsNull()) return std::nullopt;
        const auto path = s.value.AsString();
        if (!path) return "expected the path of a model";
        assets::ModelCache* models = assets::Models();
        if (models == nullptr) return "'" + *path + "': no models are wired";
        std::string error;
        auto model = models->Get(*path, error);
        if (!error.empty()) return error;
        out = std::move(model);
        return std::nullopt;
    }
    static std::string Describe(const std::shared_ptr<const assets::Model>& value) {
        return value ? detail::Quoted(value->name) : "none";
    }
};

}  // namespace engine
