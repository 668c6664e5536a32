#pragma once
// Writing a Model as a binary glTF (.glb): the counterpart of DecodeModel, for the generators that
// make the game's art and for test fixtures. What DecodeModel reads back from the bytes is the
// model that was written: meshes with their streams and submeshes, materials, textures (stored as
// PNG), nodes, skins and animation clips.
#include <filesystem>
#include <string>

#include "platform/assets/Model.h"

namespace assets {

// The .glb bytes of `model`. Indices between its parts must be in range, as DecodeModel leaves
// them; a mesh's submeshes cover its indices (none means one over all of them).
std::string EncodeModel(const Model& model);

// Writes EncodeModel's bytes to `path`; false when the file cannot be written.
bool WriteModel(const Model& model, const std::filesystem::path& path);

}  // namespace assets
