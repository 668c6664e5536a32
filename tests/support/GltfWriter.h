#pragma once
// Writes small glTF models for the tests: one binary buffer that accessors are appended to, and
// the JSON of every other part as text the test gives (or edits, to make a model hostile).
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class GltfWriter {
  public:
    // Appends the floats as one accessor of `type` ("SCALAR", "VEC3", "MAT4", ...); its index.
    int AddFloats(const std::vector<float>& values, const std::string& type);
    // Appends unsigned shorts (component type 5123) or unsigned bytes (5121) as one accessor.
    int AddShorts(const std::vector<uint16_t>& values, const std::string& type);
    int AddBytes(const std::vector<uint8_t>& values, const std::string& type);

    // The .gltf text: the buffer as a data URI, or as `bufferUri` (then write Buffer() there).
    std::string Gltf(const std::string& bufferUri = "") const;
    // The .glb file: the same JSON with the buffer in its binary chunk.
    std::string Glb() const;
    const std::string& Buffer() const { return buffer_; }

    // JSON objects of each part, written into the arrays of the same names.
    std::vector<std::string> accessors;
    std::vector<std::string> bufferViews;
    std::vector<std::string> meshes;
    std::vector<std::string> materials;
    std::vector<std::string> textures;
    std::vector<std::string> images;
    std::vector<std::string> nodes;
    std::vector<std::string> skins;
    std::vector<std::string> animations;

  private:
    int Add(const void* data, size_t bytes, size_t count, int componentType, const std::string& type);
    std::string Json(const std::string& buffer) const;

    std::string buffer_;
};

// `bytes` as a data URI of the media type ("image/png", ...).
std::string DataUri(const std::string& mediaType, const std::string& bytes);

// The writer's three small models: one triangle; a cube of two primitives (its two materials, one
// with a texture); a skinned strip of two bones with one animation "bend".
GltfWriter Triangle();
GltfWriter Cube(const std::string& textureDataUri);
GltfWriter SkinnedStrip();

}  // namespace testing_support
