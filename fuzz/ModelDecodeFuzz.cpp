// Model files (.gltf text and .glb binary) through the decoder with its default limits and no
// folder, so no input can name a file to read. What it gives back must be consistent: every index
// in range and every stream as long as the positions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "fuzz/FuzzFixture.h"
#include "platform/assets/ModelDecoder.h"

namespace {

// Aborting makes the fuzzer keep the input as a crash, and unlike assert this check also stays in
// builds that define NDEBUG.
void Require(bool condition) {
    if (!condition) std::abort();
}

// An optional stream is either absent, which shows as empty, or has one entry per position; a
// length in between would make a reader that indexes by vertex run past its end.
void CheckMesh(const render::Mesh& mesh) {
    const size_t vertices = mesh.positions.size();
    Require(mesh.normals.empty() || mesh.normals.size() == vertices);
    Require(mesh.uvs.empty() || mesh.uvs.size() == vertices);
    Require(mesh.colors.empty() || mesh.colors.size() == vertices);
    // Joints and weights are used as a pair, so their lengths are compared first and the next
    // check then bounds both.
    Require(mesh.joints.size() == mesh.weights.size());
    Require(mesh.joints.empty() || mesh.joints.size() == vertices);
    for (uint32_t index : mesh.indices)
        Require(index < vertices);
    // The submeshes must tile the index list in order, in whole triangles and without gaps or
    // overlap: with counts 6 and 3 they start at 0 and 6, and the list holds 9 indices.
    size_t covered = 0;
    for (const render::Submesh& submesh : mesh.submeshes) {
        Require(submesh.firstIndex == covered && submesh.indexCount % 3 == 0);
        covered += submesh.indexCount;
    }
    Require(covered == mesh.indices.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto decoded = assets::DecodeModel(fuzz::AsText(data, size), {});
    if (const auto* reason = std::get_if<std::string>(&decoded)) {
        Require(!reason->empty());
        return 0;
    }
    const assets::Model& model = std::get<assets::Model>(decoded);
    Require(model.meshMaterials.size() == model.meshes.size());
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        CheckMesh(model.meshes[m]);
        Require(model.meshMaterials[m].size() == model.meshes[m].submeshes.size());
        // The size is cast to int because -1 compared with a size_t would turn into a huge number;
        // as written, negative values pass this upper bound.
        for (int material : model.meshMaterials[m])
            Require(material < static_cast<int>(model.materials.size()));
    }
    for (const assets::MaterialData& material : model.materials) {
        Require(material.baseColorTexture < static_cast<int>(model.textures.size()));
        Require(material.normalTexture < static_cast<int>(model.textures.size()));
    }
    for (const services::DecodedImage& texture : model.textures)
        Require(texture.rgba.size() == size_t{texture.width} * texture.height * 4);
    for (const assets::ModelNode& node : model.nodes) {
        Require(node.parent < static_cast<int>(model.nodes.size()));
        Require(node.mesh < static_cast<int>(model.meshes.size()));
        Require(node.skin < static_cast<int>(model.skins.size()));
    }
    // Unlike a node's links above, a joint has to name an existing node, so negative values are
    // refused too.
    for (const assets::Skin& skin : model.skins) {
        Require(skin.inverseBindMatrices.size() == skin.joints.size());
        for (int joint : skin.joints)
            Require(joint >= 0 && joint < static_cast<int>(model.nodes.size()));
    }
    for (const assets::AnimationClip& clip : model.animations) {
        for (const assets::AnimationChannel& channel : clip.channels) {
            Require(channel.node >= 0 && channel.node < static_cast<int>(model.nodes.size()));
            // The check for empty times comes first because back() on an empty vector is
            // undefined.
            Require(!channel.times.empty() && channel.times.size() == channel.values.size());
            Require(channel.times.back() <= clip.length);
            // The sampled pose is dropped: the call is there to run the interpolation halfway
            // through the clip.
            clip.Sample(channel.node, clip.length * 0.5f, {});
        }
    }
    return 0;
}
