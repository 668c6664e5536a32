#pragma once
// Decoding of glTF 2.0 models (.gltf text or .glb binary) into a Model. Everything the file says
// is checked before it is used: accessors against their views and buffers, indices against the
// vertex count, node links for cycles; pictures go through the hardened image decoder; external
// buffers and pictures are read only from inside the model's folder, within the size cap.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "platform/assets/Model.h"
#include "platform/services/ImageDecoder.h"

namespace assets {

struct ModelLimits {
    uint64_t maxFileBytes = 64u * 1024u * 1024u;  // the model file, and each external file it names
    uint32_t maxVertices = 1u << 20;              // per primitive
    uint32_t maxIndices = 3u << 20;               // per primitive
    uint32_t maxKeys = 1u << 16;                  // per animation sampler
    services::ImageLimits image{4096, 4096, 4096u * 4096u};
};

// Mirrors a model between glTF's right-handed frame and the engine's left-handed one (X
// negated, triangles' winding turned); its own inverse. DecodeModel does it to every model it
// reads, so what a generator writes in glTF's frame loads in the engine's.
void MirrorHandedness(Model& model);

// The model, or the reason it was refused. `folder` is where its external files are looked for.
std::variant<Model, std::string> DecodeModel(std::string_view bytes, const std::filesystem::path& folder,
                                             const ModelLimits& limits = {});

}  // namespace assets
