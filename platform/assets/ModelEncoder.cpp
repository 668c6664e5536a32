/*
 * Translates a Model into a tinygltf document and serialises it as one .glb string, which
 * WriteModel can put on disk. One BufferWriter serves the meshes, textures, skins and animations:
 * each step appends raw bytes to buffer 0 and stores the view or accessor index it gets back in
 * the glTF object it is building. Meshes, textures, materials, nodes and skins are pushed in the
 * model's own order, so the model's indices between them are valid glTF indices unchanged.
 * Positions, rotations and winding go out as the model holds them, without mirroring.
 */
#include "platform/assets/ModelEncoder.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <glm/gtc/type_ptr.hpp>

#include "platform/services/ImageDecoder.h"

namespace assets {
namespace {

// Builds the one binary buffer of the file: every accessor gets a view of its own, 4-byte aligned.
class BufferWriter {
  public:
    explicit BufferWriter(tinygltf::Model& gltf) : gltf_(gltf) {}

    // Copies the bytes in and returns the new view's index. The zeros that pad to a multiple of 4
    // belong to no view: after a first view of 10 bytes, two are added and the next view starts at
    // 12. A target of 0 leaves the view unmarked, as for pictures, matrices and animation keys.
    int View(const void* data, size_t bytes, int target = 0) {
        // Made with the first view: a file with an empty binary chunk is not a valid one.
        if (gltf_.buffers.empty()) gltf_.buffers.emplace_back();
        auto& buffer = gltf_.buffers.front().data;
        while (buffer.size() % 4 != 0)
            buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Read after the padding and before the insert, as the buffer's size is the new view's
        // start only in between.
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* bytesIn = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), bytesIn, bytesIn + bytes);
        gltf_.bufferViews.push_back(view);
        return static_cast<int>(gltf_.bufferViews.size() - 1);
    }

    // An accessor over `count` elements of `type` (TINYGLTF_TYPE_*) made of `componentType`.
    template <class T>
    int Accessor(const std::vector<T>& elements, int componentType, int type, int target = 0) {
        tinygltf::Accessor accessor;
        // The elements are copied as raw memory, tightly packed, so T must have exactly the layout
        // that componentType and type describe: three Vec3 of floats make a view of 36 bytes and a
        // count of 3.
        accessor.bufferView = View(elements.data(), elements.size() * sizeof(T), target);
        accessor.componentType = componentType;
        accessor.type = type;
        accessor.count = elements.size();
        gltf_.accessors.push_back(accessor);
        return static_cast<int>(gltf_.accessors.size() - 1);
    }

  private:
    // Must outlive the writer. Callers are given indices rather than references because each
    // push_back may move the vectors' elements.
    tinygltf::Model& gltf_;
};

// Widens floats to the doubles tinygltf keeps its JSON numbers in; `values` must point to at least
// `count` of them.
std::vector<double> Doubles(const float* values, int count) {
    return std::vector<double>(values, values + count);
}

// A stream restricted to the vertices [first, first + count).
template <class T>
std::vector<T> Range(const std::vector<T>& values, uint32_t first, uint32_t count) {
    // An absent stream stays absent; one that is present must reach first + count, which is not
    // checked here.
    if (values.empty()) return {};
    return std::vector<T>(values.begin() + first, values.begin() + first + count);
}

// One primitive per submesh, each with the vertices its triangles use (from its lowest index to
// its highest), as the decoder gives every primitive vertices of its own: a mesh whose submeshes
// use separate vertices reads back exactly.
void WriteMesh(const render::Mesh& mesh, const std::vector<int>& materials, BufferWriter& writer,
               tinygltf::Model& gltf) {
    tinygltf::Mesh out;
    out.name = mesh.name;
    std::vector<render::Submesh> submeshes = mesh.submeshes;
    if (submeshes.empty()) submeshes.push_back({0, static_cast<uint32_t>(mesh.indices.size())});
    for (size_t s = 0; s < submeshes.size(); ++s) {
        const auto begin = mesh.indices.begin() + submeshes[s].firstIndex;
        std::vector<uint32_t> indices(begin, begin + submeshes[s].indexCount);
        // Starts above every valid index, as `last` starts at the bottom, so the first index read
        // sets both.
        uint32_t first = static_cast<uint32_t>(mesh.positions.size());
        uint32_t last = 0;
        for (uint32_t index : indices) {
            first = std::min(first, index);
            last = std::max(last, index);
        }
        if (indices.empty()) first = last = 0;
        // Indices 7, 5, 9 give first 5, last 9 and count 5, and become 2, 0, 4 below. Vertices 6
        // and 8 are written too, though this submesh does not use them.
        const uint32_t count = indices.empty() ? 0 : last - first + 1;
        for (uint32_t& index : indices)
            index -= first;

        tinygltf::Primitive primitive;
        const std::vector<engine::Vec3> positions = Range(mesh.positions, first, count);
        const int position = writer.Accessor(positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                             TINYGLTF_TARGET_ARRAY_BUFFER);
        // The position accessor carries its bounds, as readers rely on them.
        engine::Vec3 low(0.0f);
        engine::Vec3 high(0.0f);
        // Seeded from a real vertex, since starting at zero would stretch the box to the origin: x
        // values from 2 to 5 would get a minimum of 0. Without vertices both bounds stay zero.
        if (!positions.empty()) low = high = positions.front();
        for (const auto& p : positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        gltf.accessors[static_cast<size_t>(position)].minValues = Doubles(glm::value_ptr(low), 3);
        gltf.accessors[static_cast<size_t>(position)].maxValues = Doubles(glm::value_ptr(high), 3);
        primitive.attributes["POSITION"] = position;
        // Cuts each optional stream to the same vertex range as the positions, since glTF wants
        // all attributes of a primitive to have equal counts. An empty stream leaves its attribute
        // out.
        const auto stream = [&](const char* name, const auto& values, int componentType, int type) {
            if (!values.empty())
                primitive.attributes[name] = writer.Accessor(Range(values, first, count), componentType, type,
                                                             TINYGLTF_TARGET_ARRAY_BUFFER);
        };
        stream("NORMAL", mesh.normals, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
        stream("TEXCOORD_0", mesh.uvs, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
        stream("COLOR_0", mesh.colors, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
        // Written as four 16-bit numbers per vertex, so an element of mesh.joints must be exactly
        // eight bytes.
        stream("JOINTS_0", mesh.joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4);
        stream("WEIGHTS_0", mesh.weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
        primitive.indices = writer.Accessor(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                            TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        // Materials run parallel to the submeshes; a submesh past the end of the list gets -1,
        // tinygltf's mark for none.
        primitive.material = s < materials.size() ? materials[s] : -1;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        out.primitives.push_back(std::move(primitive));
    }
    gltf.meshes.push_back(std::move(out));
}

// Each picture becomes an image and a texture at the same index, all using sampler 0, so the
// texture indices in the materials can be copied without translation.
void WriteMaterialsAndTextures(const Model& model, BufferWriter& writer, tinygltf::Model& gltf) {
    if (!model.textures.empty()) {
        tinygltf::Sampler sampler;
        sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        gltf.samplers.push_back(sampler);
    }
    for (size_t t = 0; t < model.textures.size(); ++t) {
        const std::string png = services::EncodePng(model.textures[t]);
        tinygltf::Image image;
        image.name = "texture" + std::to_string(t);
        // glTF requires the type whenever a picture lies in a buffer view instead of a file of its
        // own.
        image.mimeType = "image/png";
        image.bufferView = writer.View(png.data(), png.size());
        gltf.images.push_back(std::move(image));
        tinygltf::Texture texture;
        texture.sampler = 0;
        texture.source = static_cast<int>(t);
        gltf.textures.push_back(texture);
    }
    for (const MaterialData& material : model.materials) {
        tinygltf::Material out;
        out.name = material.name;
        out.pbrMetallicRoughness.baseColorFactor = Doubles(glm::value_ptr(material.baseColorFactor), 4);
        out.pbrMetallicRoughness.baseColorTexture.index = material.baseColorTexture;
        // Both factors default to 1 in glTF, so leaving the metallic one out would make every
        // surface fully metal.
        out.pbrMetallicRoughness.metallicFactor = 0.0;
        out.pbrMetallicRoughness.roughnessFactor = 1.0;
        out.normalTexture.index = material.normalTexture;
        gltf.materials.push_back(std::move(out));
    }
}

// glTF stores only child lists, so a node's parent is not written; it just decides which nodes the
// scene lists as roots. Parent and children must therefore agree in the model.
void WriteNodes(const Model& model, tinygltf::Model& gltf) {
    tinygltf::Scene scene;
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const ModelNode& node = model.nodes[n];
        tinygltf::Node out;
        out.name = node.name;
        out.children = node.children;
        out.mesh = node.mesh;
        out.skin = node.skin;
        out.translation = Doubles(glm::value_ptr(node.pose.translation), 3);
        const engine::Quat& q = node.pose.rotation;
        // glTF wants x, y, z, w; naming the members gives that order however the quaternion is
        // laid out in memory.
        out.rotation = {q.x, q.y, q.z, q.w};
        out.scale = Doubles(glm::value_ptr(node.pose.scale), 3);
        gltf.nodes.push_back(std::move(out));
        if (node.parent < 0) scene.nodes.push_back(static_cast<int>(n));
    }
    // tinygltf writes a scene without nodes as no object at all, which no reader takes.
    if (scene.nodes.empty()) return;
    gltf.scenes.push_back(std::move(scene));
    gltf.defaultScene = 0;
}

void WriteSkins(const Model& model, BufferWriter& writer, tinygltf::Model& gltf) {
    for (const Skin& skin : model.skins) {
        tinygltf::Skin out;
        out.name = skin.name;
        out.joints = skin.joints;
        // Left out when there are none, which glTF takes as identity for every joint. Otherwise
        // the matrices are copied raw and must be column-major, one per joint in the order of
        // `joints`.
        if (!skin.inverseBindMatrices.empty())
            out.inverseBindMatrices =
                writer.Accessor(skin.inverseBindMatrices, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4);
        gltf.skins.push_back(std::move(out));
    }
}

// Every channel gets a sampler of its own, with its own time and value accessors, so a channel and
// its sampler have the same index within the clip.
void WriteAnimations(const Model& model, BufferWriter& writer, tinygltf::Model& gltf) {
    for (const AnimationClip& clip : model.animations) {
        tinygltf::Animation out;
        out.name = clip.name;
        for (const AnimationChannel& channel : clip.channels) {
            tinygltf::AnimationSampler sampler;
            sampler.input =
                writer.Accessor(channel.times, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR);
            // This reference is good only until the next Accessor call, which may reallocate the
            // accessors, so the bounds are set before the output is written.
            auto& times = gltf.accessors[static_cast<size_t>(sampler.input)];
            if (!channel.times.empty()) {
                // Takes the first and last key as the bounds, which holds because times ascend: 0,
                // 0.5, 2 gives 0 and 2. glTF requires bounds on a sampler's input.
                times.minValues = {channel.times.front()};
                times.maxValues = {channel.times.back()};
            }
            const bool rotation = channel.path == AnimationPath::Rotation;
            if (rotation) {
                sampler.output =
                    writer.Accessor(channel.values, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
            } else {
                // Channels hold four floats per key whatever they animate, but glTF takes
                // translation and scale as VEC3, so the fourth is dropped. Rotations use all four
                // and are written directly.
                std::vector<engine::Vec3> values;
                values.reserve(channel.values.size());
                for (const auto& v : channel.values)
                    values.emplace_back(v);
                sampler.output = writer.Accessor(values, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
            }
            sampler.interpolation = channel.interpolation == Interpolation::Step ? "STEP" : "LINEAR";
            out.samplers.push_back(std::move(sampler));
            tinygltf::AnimationChannel target;
            target.sampler = static_cast<int>(out.samplers.size() - 1);
            target.target_node = channel.node;
            target.target_path = rotation                               ? "rotation"
                                 : channel.path == AnimationPath::Scale ? "scale"
                                                                        : "translation";
            out.channels.push_back(std::move(target));
        }
        gltf.animations.push_back(std::move(out));
    }
}

}  // namespace

std::string EncodeModel(const Model& model) {
    tinygltf::Model gltf;
    gltf.asset.version = "2.0";
    gltf.asset.generator = "pounce";
    BufferWriter writer(gltf);
    // meshMaterials may be shorter than meshes; a mesh beyond its end is written with no material
    // on any submesh.
    for (size_t m = 0; m < model.meshes.size(); ++m)
        WriteMesh(model.meshes[m],
                  m < model.meshMaterials.size() ? model.meshMaterials[m] : std::vector<int>{}, writer, gltf);
    WriteMaterialsAndTextures(model, writer, gltf);
    WriteNodes(model, gltf);
    WriteSkins(model, writer, gltf);
    WriteAnimations(model, writer, gltf);

    std::ostringstream out;
    tinygltf::TinyGLTF writerOfFiles;
    // The flags are pretty printing, off, and binary output, on: the JSON and the buffer go into
    // one .glb stream.
    writerOfFiles.WriteGltfSceneToStream(&gltf, out, false, true);
    return out.str();
}

// Encodes before opening the file, so an exception while encoding leaves an existing file as it
// was; opening then truncates it.
bool WriteModel(const Model& model, const std::filesystem::path& path) {
    const std::string bytes = EncodeModel(model);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the state is read, so that errors in writing buffered bytes count. A failed
    // open also ends up here as false, since writing to a failed stream does nothing.
    return static_cast<bool>(file.flush());
}

}  // namespace assets
