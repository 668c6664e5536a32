/*
 * Turns the bytes of a .gltf or .glb into a Model, or into text saying why not. DecodeModel
 * measures the JSON's nesting, lets tinygltf parse with callbacks that limit files and pictures,
 * then runs the Read functions in dependency order and mirrors the result. Vertex, index, matrix
 * and key data pass through Access, which checks the range once so that Elements can read without
 * checks. The Read functions and their helpers report a fault by throwing through Refuse, while
 * the tinygltf callbacks report through error strings and FileAccess.
 */
#include "platform/assets/ModelDecoder.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace assets {
namespace {

// Thrown while a model is read and caught once at the top: the first fault found refuses it.
struct Refusal {
    std::string reason;
};

[[noreturn]] void Refuse(std::string reason) {
    throw Refusal{std::move(reason)};
}

// What the file callbacks may read: files inside `folder` (empty: none), each at most `maxBytes`.
struct FileAccess {
    std::filesystem::path folder;
    uint64_t maxBytes = 0;
    std::string refused;  // why the last file was refused, to say instead of "not found"
};

// Resolves links and ".." before comparing, so the test is on where the path ends up and not on
// how it is spelled. With the folder /m/cat, /m/cat/a/../t.png gives t.png and passes, while
// /m/cat/../dog.bin gives ../dog.bin and is refused. An empty result means the two paths share no
// root.
bool Inside(FileAccess& access, const std::string& path) {
    if (access.folder.empty()) {
        access.refused = "names an external file '" + path + "', and this model may not have any";
        return false;
    }
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    const std::filesystem::path relative = resolved.lexically_relative(access.folder);
    if (error || relative.empty() || *relative.begin() == "..") {
        access.refused =
            "names '" + std::filesystem::path(path).lexically_normal().string() + "', outside its folder";
        return false;
    }
    return true;
}

bool FileExists(const std::string& path, void* user) {
    auto& access = *static_cast<FileAccess*>(user);
    std::error_code error;
    return Inside(access, path) && std::filesystem::is_regular_file(path, error);
}

// Leaves the path as written: no home folder or environment variable is filled in, so the path
// that is opened is the one Inside judged.
std::string ExpandFilePath(const std::string& path, void*) {
    return path;
}

// Applies Inside again, because nothing ties this call to an earlier FileExists. The size is asked
// for before any byte is read, and the limit holds for each file by itself, not for their sum.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto& access = *static_cast<FileAccess*>(user);
    if (!Inside(access, path)) {
        *err = access.refused;
        return false;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > access.maxBytes) {
        access.refused = "names '" + path + "', which is too large or unreadable";
        *err = access.refused;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    *err = "models are never written";
    return false;
}

// Pictures go through our decoder and its limits, never tinygltf's own.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
    const auto& limits = *static_cast<const services::ImageLimits*>(user);
    auto decoded = services::DecodeImage(
        std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(std::max(size, 0))),
        limits);
    if (auto* reason = std::get_if<std::string>(&decoded)) {
        *err = "picture " + std::to_string(index) + " " + *reason;
        return false;
    }
    auto& picture = std::get<services::DecodedImage>(decoded);
    image->width = static_cast<int>(picture.width);
    image->height = static_cast<int>(picture.height);
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(picture.rgba);
    return true;
}

// One accessor's elements, checked to lie inside its view and buffer.
struct Elements {
    // Points into a buffer of the tinygltf model, so an Elements is good only while that model
    // lives and its buffers stay unchanged.
    const uint8_t* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    int componentType = 0;
    int components = 0;

    // Does no range check of its own: element must be below count and component below components.
    // With three floats per element and a stride of 16, component 1 of element 2 is at 2 * 16 + 1
    // * 4 = 36.
    const uint8_t* At(size_t element, int component) const {
        return data + element * stride +
               static_cast<size_t>(component) * tinygltf::GetComponentSizeInBytes(componentType);
    }

    // Integer types read as normalised, as glTF has them for colours, uvs and weights.
    float Float(size_t element, int component) const {
        const uint8_t* p = At(element, component);
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float value;
                std::memcpy(&value, p, sizeof value);
                return value;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p / 255.0f;
            // What is left is the unsigned short, since callers of Float let Access accept only
            // floats, unsigned bytes and unsigned shorts. A further type in their lists needs a
            // case of its own here.
            default: {
                uint16_t value;
                std::memcpy(&value, p, sizeof value);
                return value / 65535.0f;
            }
        }
    }

    // Gives the stored integer unscaled, for joint numbers and vertex indices. The default branch
    // reads four bytes as an unsigned int, so other types must be kept out by the list given to
    // Access.
    uint32_t Unsigned(size_t element, int component) const {
        const uint8_t* p = At(element, component);
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t value;
                std::memcpy(&value, p, sizeof value);
                return value;
            }
            default: {
                uint32_t value;
                std::memcpy(&value, p, sizeof value);
                return value;
            }
        }
    }
};

constexpr int kFloat = TINYGLTF_COMPONENT_TYPE_FLOAT;
constexpr int kUByte = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
constexpr int kUShort = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
constexpr int kUInt = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;

// Follows the chain from accessor to view to buffer and refuses at the first link that is missing
// or too short. The two lists name what the caller's reader can handle, and maxCount is the room
// it has left, so a full mesh with room 0 refuses any further element. A negative index is refused
// too, so callers can pass Attribute's -1 for something required.
Elements Access(const tinygltf::Model& gltf, int index, const std::string& what,
                std::initializer_list<int> componentTypes, std::initializer_list<int> types,
                uint64_t maxCount) {
    if (index < 0 || static_cast<size_t>(index) >= gltf.accessors.size())
        Refuse(what + " names accessor " + std::to_string(index) + ", which does not exist");
    const tinygltf::Accessor& accessor = gltf.accessors[static_cast<size_t>(index)];
    const std::string name = what + " (accessor " + std::to_string(index) + ")";
    if (accessor.sparse.isSparse) Refuse(name + " is sparse, which models here may not be");
    if (std::find(componentTypes.begin(), componentTypes.end(), accessor.componentType) ==
        componentTypes.end())
        Refuse(name + " has the wrong component type " + std::to_string(accessor.componentType));
    if (std::find(types.begin(), types.end(), accessor.type) == types.end())
        Refuse(name + " has the wrong type " + std::to_string(accessor.type));
    // Refusing zero also keeps count - 1 below from wrapping round, and lets callers use the first
    // and last element without asking.
    if (accessor.count == 0 || accessor.count > maxCount)
        Refuse(name + " has " + std::to_string(accessor.count) + " elements, more than " +
               std::to_string(maxCount) + " or none");
    if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= gltf.bufferViews.size())
        Refuse(name + " names buffer view " + std::to_string(accessor.bufferView) + ", which does not exist");
    const tinygltf::BufferView& view = gltf.bufferViews[static_cast<size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf.buffers.size())
        Refuse(name + " is in buffer " + std::to_string(view.buffer) + ", which does not exist");
    const std::vector<unsigned char>& buffer = gltf.buffers[static_cast<size_t>(view.buffer)].data;
    // The length is compared first so that the subtraction cannot wrap; a sum of offset and length
    // could overflow and pass.
    if (view.byteLength > buffer.size() || view.byteOffset > buffer.size() - view.byteLength)
        Refuse(name + "'s buffer view runs past the end of its buffer");
    Elements elements;
    elements.componentType = accessor.componentType;
    elements.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
    elements.count = accessor.count;
    const uint64_t elementSize = static_cast<uint64_t>(elements.components) *
                                 tinygltf::GetComponentSizeInBytes(accessor.componentType);
    elements.stride = view.byteStride != 0 ? view.byteStride : elementSize;
    if (elements.stride < elementSize) Refuse(name + " has elements that overlap");
    // The last element needs only its own bytes, not a whole stride: three 12-byte elements at
    // stride 16 take 2 * 16 + 12 = 44 bytes, so a view of 44 is enough. The first test keeps the
    // subtraction from wrapping.
    if (accessor.byteOffset > view.byteLength ||
        (accessor.count - 1) * uint64_t{elements.stride} + elementSize >
            view.byteLength - accessor.byteOffset)
        Refuse(name + " runs past the end of its buffer view");
    elements.data = buffer.data() + view.byteOffset + accessor.byteOffset;
    return elements;
}

constexpr int kScalar = TINYGLTF_TYPE_SCALAR;
constexpr int kVec2 = TINYGLTF_TYPE_VEC2;
constexpr int kVec3 = TINYGLTF_TYPE_VEC3;
constexpr int kVec4 = TINYGLTF_TYPE_VEC4;
constexpr int kMat4 = TINYGLTF_TYPE_MAT4;

// Gives -1 for a missing attribute. Optional streams test for it, and POSITION passes it on to
// Access, which refuses it.
int Attribute(const tinygltf::Primitive& primitive, const char* name) {
    const auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? -1 : found->second;
}

// Appends one primitive's vertices and triangles to `mesh` as a submesh of its own. Streams one
// primitive has and an earlier one lacked are filled with neutral values for the earlier vertices.
void AddPrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& primitive, const std::string& what,
                  const ModelLimits& limits, render::Mesh& mesh) {
    if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES)
        Refuse(what + " is not made of triangles (mode " + std::to_string(primitive.mode) + ")");
    if (Attribute(primitive, "JOINTS_1") >= 0 || Attribute(primitive, "WEIGHTS_1") >= 0)
        Refuse(what + " has more than 4 joint influences per vertex");
    // The vertices earlier primitives put into this mesh. The new ones start here, so the
    // primitive's indices are shifted by base, and the vertex cap counts for the whole mesh.
    const size_t base = mesh.positions.size();
    const uint64_t room = limits.maxVertices - base;
    const Elements positions =
        Access(gltf, Attribute(primitive, "POSITION"), what + " POSITION", {kFloat}, {kVec3}, room);
    const size_t count = positions.count;
    // Reads an optional attribute: nullopt when absent, refused when its length differs from the
    // positions, because a vertex has the same element number in each stream.
    const auto sameCount = [&](const char* attribute, std::initializer_list<int> componentTypes,
                               std::initializer_list<int> types) -> std::optional<Elements> {
        const int index = Attribute(primitive, attribute);
        if (index < 0) return std::nullopt;
        Elements elements = Access(gltf, index, what + " " + attribute, componentTypes, types, room);
        if (elements.count != count)
            Refuse(what + " " + attribute + " has " + std::to_string(elements.count) + " elements for " +
                   std::to_string(count) + " positions");
        return elements;
    };
    const auto normals = sameCount("NORMAL", {kFloat}, {kVec3});
    const auto uvs = sameCount("TEXCOORD_0", {kFloat, kUByte, kUShort}, {kVec2});
    const auto colors = sameCount("COLOR_0", {kFloat, kUByte, kUShort}, {kVec3, kVec4});
    const auto joints = sameCount("JOINTS_0", {kUByte, kUShort}, {kVec4});
    const auto weights = sameCount("WEIGHTS_0", {kFloat, kUByte, kUShort}, {kVec4});
    if (joints.has_value() != weights.has_value())
        Refuse(what + " has joints without weights or weights without joints");

    for (size_t i = 0; i < count; ++i)
        mesh.positions.emplace_back(positions.Float(i, 0), positions.Float(i, 1), positions.Float(i, 2));
    // Keeps a stream either empty or as long as the positions. If it is missing here and was never
    // started, it stays empty; if it was started earlier, count neutral values are added. If
    // present, it is padded up to base and then read: after 3 vertices without uvs, 2 with them
    // make 3 zeros and then 2 real values.
    const auto fill = [&](auto& stream, bool present, auto neutral, auto read) {
        if (!present) {
            if (!stream.empty()) stream.resize(base + count, neutral);
            return;
        }
        stream.resize(base, neutral);
        for (size_t i = 0; i < count; ++i)
            stream.push_back(read(i));
    };
    fill(mesh.normals, normals.has_value(), engine::Vec3(0, 1, 0), [&](size_t i) {
        return engine::Vec3(normals->Float(i, 0), normals->Float(i, 1), normals->Float(i, 2));
    });
    fill(mesh.uvs, uvs.has_value(), engine::Vec2(0.0f),
         [&](size_t i) { return engine::Vec2(uvs->Float(i, 0), uvs->Float(i, 1)); });
    fill(mesh.colors, colors.has_value(), engine::Vec4(1.0f), [&](size_t i) {
        return engine::Vec4(colors->Float(i, 0), colors->Float(i, 1), colors->Float(i, 2),
                            colors->components == 4 ? colors->Float(i, 3) : 1.0f);
    });
    fill(mesh.joints, joints.has_value(), std::array<uint16_t, 4>{}, [&](size_t i) {
        std::array<uint16_t, 4> joint{};
        for (int c = 0; c < 4; ++c)
            joint[static_cast<size_t>(c)] = static_cast<uint16_t>(joints->Unsigned(i, c));
        return joint;
    });
    // The neutral weight goes wholly to joint 0, the neutral joint, so that filled vertices still
    // have weights that add up to 1.
    fill(mesh.weights, weights.has_value(), engine::Vec4(1, 0, 0, 0), [&](size_t i) {
        return engine::Vec4(weights->Float(i, 0), weights->Float(i, 1), weights->Float(i, 2),
                            weights->Float(i, 3));
    });

    render::Submesh submesh;
    submesh.firstIndex = static_cast<uint32_t>(mesh.indices.size());
    const uint64_t indexRoom = limits.maxIndices - mesh.indices.size();
    if (primitive.indices < 0) {
        if (count > indexRoom) Refuse(what + " has more vertices than the index cap");
        for (size_t i = 0; i < count; ++i)
            mesh.indices.push_back(static_cast<uint32_t>(base + i));
    } else {
        const Elements indices = Access(gltf, primitive.indices, what + " indices", {kUByte, kUShort, kUInt},
                                        {kScalar}, indexRoom);
        for (size_t i = 0; i < indices.count; ++i) {
            const uint32_t index = indices.Unsigned(i, 0);
            // File indices count from the primitive's own first vertex, so they are checked
            // against count before the shift. With base 24 and 8 vertices, index 3 becomes 27,
            // while 8 is refused because 32 would belong to a later primitive or to nothing.
            if (index >= count)
                Refuse(what + " index " + std::to_string(i) + " is " + std::to_string(index) + ", past its " +
                       std::to_string(count) + " vertices");
            mesh.indices.push_back(static_cast<uint32_t>(base + index));
        }
    }
    submesh.indexCount = static_cast<uint32_t>(mesh.indices.size()) - submesh.firstIndex;
    // Whole triangles per submesh also keep each firstIndex a multiple of 3, which
    // MirrorHandedness relies on when it steps through the mesh's indices in threes.
    if (submesh.indexCount % 3 != 0)
        Refuse(what + " has " + std::to_string(submesh.indexCount) + " indices, not whole triangles");
    mesh.submeshes.push_back(submesh);
}

// The largest joint index a mesh's vertices use, or -1.
int LargestJoint(const render::Mesh& mesh) {
    // Stays -1 when the mesh has no joint data, which ReadNodes takes as needing no skin. Weights
    // are not looked at, so a joint with weight 0 counts as well.
    int largest = -1;
    for (const auto& joint : mesh.joints)
        for (uint16_t j : joint)
            largest = std::max(largest, int{j});
    return largest;
}

std::string Named(const char* kind, size_t index, const std::string& name) {
    std::string text = std::string(kind) + " " + std::to_string(index);
    if (!name.empty()) text += " '" + name + "'";
    return text;
}

// Lets -1 through as "none" and refuses anything lower or past the end. Callers that need a real
// index test the result for below zero themselves.
int CheckedIndex(int index, size_t size, const std::string& what, const char* kind) {
    if (index < -1 || index >= static_cast<int>(size))
        Refuse(what + " names " + kind + " " + std::to_string(index) + ", which does not exist");
    return index;
}

void ReadMeshes(const tinygltf::Model& gltf, const ModelLimits& limits, Model& model) {
    for (size_t m = 0; m < gltf.meshes.size(); ++m) {
        const tinygltf::Mesh& source = gltf.meshes[m];
        const std::string what = Named("mesh", m, source.name);
        render::Mesh mesh;
        mesh.name = source.name;
        std::vector<int> materials;
        for (size_t p = 0; p < source.primitives.size(); ++p) {
            const std::string primitive = what + " primitive " + std::to_string(p);
            AddPrimitive(gltf, source.primitives[p], primitive, limits, mesh);
            // AddPrimitive has just added exactly one submesh, so pushing one material here keeps
            // entry i of the list with submesh i.
            materials.push_back(
                CheckedIndex(source.primitives[p].material, gltf.materials.size(), primitive, "material"));
        }
        mesh.RecalculateBounds();
        model.meshes.push_back(std::move(mesh));
        model.meshMaterials.push_back(std::move(materials));
    }
}

// Textures come first because the materials are checked against model.textures. A picture used by
// two textures is copied into each.
void ReadMaterialsAndTextures(const tinygltf::Model& gltf, Model& model) {
    for (size_t t = 0; t < gltf.textures.size(); ++t) {
        const std::string what = Named("texture", t, gltf.textures[t].name);
        const int source = CheckedIndex(gltf.textures[t].source, gltf.images.size(), what, "picture");
        if (source < 0) Refuse(what + " has no picture");
        const tinygltf::Image& image = gltf.images[static_cast<size_t>(source)];
        // The byte count must match the size exactly, so 2 by 2 pixels need 16 bytes. This is what
        // lets readers of the textures index pixels by width and height alone.
        if (image.width <= 0 || image.height <= 0 || image.component != 4 || image.bits != 8 ||
            image.image.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
            Refuse(what + "'s picture " + std::to_string(source) + " did not load");
        model.textures.push_back(services::DecodedImage{static_cast<uint32_t>(image.width),
                                                        static_cast<uint32_t>(image.height), image.image});
    }
    for (size_t m = 0; m < gltf.materials.size(); ++m) {
        const tinygltf::Material& source = gltf.materials[m];
        const std::string what = Named("material", m, source.name);
        MaterialData material;
        material.name = source.name;
        const std::vector<double>& factor = source.pbrMetallicRoughness.baseColorFactor;
        if (factor.size() != 4)
            Refuse(what + " has a base colour of " + std::to_string(factor.size()) + " values");
        material.baseColorFactor = engine::Vec4(factor[0], factor[1], factor[2], factor[3]);
        material.baseColorTexture = CheckedIndex(source.pbrMetallicRoughness.baseColorTexture.index,
                                                 model.textures.size(), what, "texture");
        material.normalTexture =
            CheckedIndex(source.normalTexture.index, model.textures.size(), what, "texture");
        model.materials.push_back(std::move(material));
    }
}

// Builds the local pose from either form glTF allows. A full matrix wins and returns at once;
// otherwise translation, rotation and scale are each taken when given, and a missing one keeps
// NodePose's starting value.
NodePose PoseOf(const tinygltf::Node& node, const std::string& what) {
    NodePose pose;
    if (node.matrix.size() == 16) {
        engine::Mat4 matrix;
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(matrix)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        engine::Vec3 skew;
        engine::Vec4 perspective;
        if (!glm::decompose(matrix, pose.scale, pose.rotation, pose.translation, skew, perspective))
            Refuse(what + " has a matrix that is no translation, rotation and scale");
        return pose;
    }
    if (!node.matrix.empty())
        Refuse(what + " has a matrix of " + std::to_string(node.matrix.size()) + " values");
    const auto sized = [&](const std::vector<double>& values, size_t size, const char* field) {
        if (!values.empty() && values.size() != size)
            Refuse(what + " has a " + field + " of " + std::to_string(values.size()) + " values");
        return !values.empty();
    };
    if (sized(node.translation, 3, "translation"))
        pose.translation = engine::Vec3(node.translation[0], node.translation[1], node.translation[2]);
    // glTF writes a rotation as x, y, z, w while the Quat constructor here takes w first, so 0, 0,
    // 0, 1 in the file becomes Quat(1, 0, 0, 0), no turn.
    if (sized(node.rotation, 4, "rotation"))
        pose.rotation = glm::normalize(
            engine::Quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                         static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (sized(node.scale, 3, "scale")) pose.scale = engine::Vec3(node.scale[0], node.scale[1], node.scale[2]);
    return pose;
}

void ReadSkins(const tinygltf::Model& gltf, Model& model) {
    for (size_t s = 0; s < gltf.skins.size(); ++s) {
        const tinygltf::Skin& source = gltf.skins[s];
        const std::string what = Named("skin", s, source.name);
        Skin skin;
        skin.name = source.name;
        // Vertices name joints in 16 bits, so 65535 is the highest joint they could reach and a
        // larger skin would have joints no vertex can use.
        if (source.joints.empty() || source.joints.size() > 65536)
            Refuse(what + " has no joints or too many");
        for (int joint : source.joints) {
            if (CheckedIndex(joint, gltf.nodes.size(), what, "joint node") < 0)
                Refuse(what + " has a joint -1");
            skin.joints.push_back(joint);
        }
        // Sized and set to identity first, so there is one matrix per joint even when the file
        // gives none. If it gives more than there are joints, the extra ones are left unread.
        skin.inverseBindMatrices.assign(skin.joints.size(), engine::Mat4(1.0f));
        if (source.inverseBindMatrices >= 0) {
            const Elements matrices = Access(gltf, source.inverseBindMatrices,
                                             what + " inverse bind matrices", {kFloat}, {kMat4}, 65536);
            if (matrices.count < skin.joints.size())
                Refuse(what + " has " + std::to_string(matrices.count) + " inverse bind matrices for " +
                       std::to_string(skin.joints.size()) + " joints");
            for (size_t j = 0; j < skin.joints.size(); ++j)
                for (int c = 0; c < 16; ++c)
                    glm::value_ptr(skin.inverseBindMatrices[j])[c] = matrices.Float(j, c);
        }
        model.skins.push_back(std::move(skin));
    }
}

void ReadNodes(const tinygltf::Model& gltf, Model& model) {
    // Sized once up front: a child may come later in the list than its parent, and the references
    // taken below would dangle if the vector grew.
    model.nodes.resize(gltf.nodes.size());
    for (size_t n = 0; n < gltf.nodes.size(); ++n) {
        const tinygltf::Node& source = gltf.nodes[n];
        const std::string what = Named("node", n, source.name);
        ModelNode& node = model.nodes[n];
        node.name = source.name;
        node.pose = PoseOf(source, what);
        node.mesh = CheckedIndex(source.mesh, model.meshes.size(), what, "mesh");
        node.skin = CheckedIndex(source.skin, model.skins.size(), what, "skin");
        if (node.mesh >= 0) {
            const int largest = LargestJoint(model.meshes[static_cast<size_t>(node.mesh)]);
            // No skin counts as 0 joints, so a mesh with joint data on a node without a skin is
            // refused, while a mesh without joint data passes either way.
            const size_t joints =
                node.skin >= 0 ? model.skins[static_cast<size_t>(node.skin)].joints.size() : 0;
            if (largest >= 0 && static_cast<size_t>(largest) >= joints)
                Refuse(what + "'s mesh uses joint " + std::to_string(largest) + " of a skin with " +
                       std::to_string(joints) + " joints");
        }
        for (int child : source.children) {
            if (CheckedIndex(child, gltf.nodes.size(), what, "child node") < 0)
                Refuse(what + " has a child -1");
            ModelNode& childNode = model.nodes[static_cast<size_t>(child)];
            // The parent is set at the first claim, so a child listed twice under the same node is
            // refused too.
            if (childNode.parent >= 0 || child == static_cast<int>(n))
                Refuse(what + " makes node " + std::to_string(child) +
                       " a child of a second parent or of itself");
            childNode.parent = static_cast<int>(n);
            node.children.push_back(child);
        }
    }
    // With one parent each, a loop is a chain up that never reaches a root.
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        int at = static_cast<int>(n);
        for (size_t steps = 0; at >= 0; ++steps) {
            // A chain without a loop visits each node at most once, so more steps than nodes
            // proves a loop. With 2 nodes that are each other's parent, steps reaches 3 and the
            // model is refused. Starting from every node finds loops that no root leads to.
            if (steps > model.nodes.size()) Refuse("node " + std::to_string(n) + " is in a cycle of nodes");
            at = model.nodes[static_cast<size_t>(at)].parent;
        }
    }
}

// Copies the keys a channel's sampler names into the channel itself, so two channels sharing a
// sampler each get their own. A clip whose channels are all skipped is still kept, so animation
// numbers match the file's.
void ReadAnimations(const tinygltf::Model& gltf, const ModelLimits& limits, Model& model) {
    for (size_t a = 0; a < gltf.animations.size(); ++a) {
        const tinygltf::Animation& source = gltf.animations[a];
        const std::string what = Named("animation", a, source.name);
        AnimationClip clip;
        clip.name = source.name;
        for (size_t c = 0; c < source.channels.size(); ++c) {
            const tinygltf::AnimationChannel& channelSource = source.channels[c];
            const std::string channelName = what + " channel " + std::to_string(c);
            AnimationChannel channel;
            const std::string& path = channelSource.target_path;
            // Morph weights are not animated here; a channel without a node animates nothing.
            if (path == "weights" || channelSource.target_node < 0) continue;
            if (path == "translation")
                channel.path = AnimationPath::Translation;
            else if (path == "rotation")
                channel.path = AnimationPath::Rotation;
            else if (path == "scale")
                channel.path = AnimationPath::Scale;
            else
                Refuse(channelName + " animates '" + path + "'");
            channel.node = CheckedIndex(channelSource.target_node, model.nodes.size(), channelName, "node");
            if (channelSource.sampler < 0 ||
                static_cast<size_t>(channelSource.sampler) >= source.samplers.size())
                Refuse(channelName + " names sampler " + std::to_string(channelSource.sampler) +
                       ", which does not exist");
            const tinygltf::AnimationSampler& sampler =
                source.samplers[static_cast<size_t>(channelSource.sampler)];
            if (sampler.interpolation == "LINEAR" || sampler.interpolation.empty())
                channel.interpolation = Interpolation::Linear;
            else if (sampler.interpolation == "STEP")
                channel.interpolation = Interpolation::Step;
            else
                Refuse(channelName + " has '" + sampler.interpolation +
                       "' interpolation, only LINEAR and STEP are read");
            const Elements times =
                Access(gltf, sampler.input, channelName + " times", {kFloat}, {kScalar}, limits.maxKeys);
            const int type = channel.path == AnimationPath::Rotation ? kVec4 : kVec3;
            const Elements values =
                Access(gltf, sampler.output, channelName + " values", {kFloat}, {type}, limits.maxKeys);
            if (values.count != times.count)
                Refuse(channelName + " has " + std::to_string(values.count) + " values for " +
                       std::to_string(times.count) + " times");
            for (size_t k = 0; k < times.count; ++k) {
                const float time = times.Float(k, 0);
                // Equal neighbours are allowed: 0, 0.5, 0.5 passes and 0.5, 0.4 does not. The
                // finite test is needed besides the others because comparisons with NaN are false
                // and would let it through.
                if (!std::isfinite(time) || time < 0.0f || (k > 0 && time < channel.times.back()))
                    Refuse(channelName + " has times that are not finite, not positive or go back");
                channel.times.push_back(time);
                // Each key takes a Vec4 whatever its path: translations and scales leave w at 0,
                // and rotations fill it in the file's order, x, y, z, w.
                engine::Vec4 value(0.0f);
                for (int v = 0; v < values.components; ++v)
                    value[v] = values.Float(k, v);
                channel.values.push_back(value);
            }
            // There is a last time because Access refuses zero keys, and it is the channel's
            // latest because times never go back. A channel that ends later extends the clip.
            clip.length = std::max(clip.length, channel.times.back());
            clip.channels.push_back(std::move(channel));
        }
        model.animations.push_back(std::move(clip));
    }
}

// glTF is right-handed with a model's front towards +Z and its right towards -X; the engine is
// left-handed with the same up and front and its right towards +X. Mirroring X turns one into the
// other without turning the model round or swapping its sides, and is done once here so that
// nothing after the decoder knows about glTF's handedness. A mirror reverses the triangles'
// winding, so each triangle's last two corners swap to keep its front outside.
constexpr engine::Vec3 kMirror{-1.0f, 1.0f, 1.0f};

// Mirroring X keeps turns about X and reverses those about Y and Z. A quarter turn about Y, with w
// and y both 0.707, gets y -0.707: the same turn the other way.
engine::Quat Mirrored(const engine::Quat& q) {
    return {q.w, q.x, -q.y, -q.z};
}

// Undoes the mirror on the incoming point, applies m and mirrors the result, so m works between
// mirrored spaces. The first row and first column change sign except where they meet: a
// translation of 2 along X becomes -2.
engine::Mat4 Mirrored(const engine::Mat4& m) {
    const engine::Mat4 mirror = glm::scale(engine::Mat4(1.0f), kMirror);
    return mirror * m * mirror;
}

}  // namespace

// This is its own inverse: a second run would give the unmirrored model back, so it must run once
// per model. Meshes, poses, inverse bind matrices and keys have to change together, or skinned and
// animated parts would no longer fit each other.
void MirrorHandedness(Model& model) {
    for (render::Mesh& mesh : model.meshes) {
        for (engine::Vec3& position : mesh.positions)
            position *= kMirror;
        for (engine::Vec3& normal : mesh.normals)
            normal *= kMirror;
        // The corners 0, 1, 2 become 0, 2, 1. The test adds to i because size() - 2 would wrap
        // round for an empty list.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        // The bounds from ReadMeshes no longer fit: an X range of -1 to 3 is now -3 to 1.
        mesh.RecalculateBounds();
    }
    for (ModelNode& node : model.nodes) {
        // Scale is left alone here and in the clips below: it acts along each axis by itself, so
        // mirroring before and after it cancels out.
        node.pose.translation *= kMirror;
        node.pose.rotation = Mirrored(node.pose.rotation);
    }
    for (Skin& skin : model.skins)
        for (engine::Mat4& matrix : skin.inverseBindMatrices)
            matrix = Mirrored(matrix);
    for (AnimationClip& clip : model.animations) {
        for (AnimationChannel& channel : clip.channels) {
            if (channel.path == AnimationPath::Scale) continue;
            // Rotations are stored xyzw: the mirrored quaternion keeps x and w.
            const engine::Vec4 flip = channel.path == AnimationPath::Translation
                                          ? engine::Vec4(-1.0f, 1.0f, 1.0f, 1.0f)
                                          : engine::Vec4(1.0f, -1.0f, -1.0f, 1.0f);
            for (engine::Vec4& value : channel.values)
                value *= flip;
        }
    }
}

namespace {

// tinygltf turns the JSON into its values recursively: deep nesting would run out of stack
// there, so it is measured first. Brackets inside strings do not count.
constexpr int kMaxJsonDepth = 64;

// Counts open brackets in one pass without parsing: 64 open at once pass and the 65th refuses.
// Malformed JSON, such as a stray closing bracket, is not reported here but left to tinygltf.
bool NestsTooDeep(std::string_view json) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // and an escaped backslash does not hide the quote that follows it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The JSON of a .glb: its first chunk, as far as the bytes go.
std::string_view GlbJson(std::string_view bytes) {
    if (bytes.size() < 20) return {};
    uint32_t length;
    std::memcpy(&length, bytes.data() + 12, sizeof length);
    // The JSON starts after the 12-byte header and the chunk's own length and type, 4 bytes each.
    // substr stops at the end of the bytes, so a length larger than the file does not read past
    // it.
    return bytes.substr(20, length);
}

}  // namespace

// A caller that passes an empty folder gets only models that carry their buffers and pictures
// inside themselves. A Refusal does not leave this function, but other exceptions, such as running
// out of memory, are not caught here.
std::variant<Model, std::string> DecodeModel(std::string_view bytes, const std::filesystem::path& folder,
                                             const ModelLimits& limits) {
    if (bytes.size() > limits.maxFileBytes)
        return "is larger than " + std::to_string(limits.maxFileBytes) + " bytes";
    FileAccess access;
    std::error_code error;
    // If the folder cannot be resolved, the path stays empty and Inside refuses external files, so
    // the error code needs no test.
    if (!folder.empty()) access.folder = std::filesystem::weakly_canonical(folder, error);
    access.maxBytes = limits.maxFileBytes;
    tinygltf::TinyGLTF loader;
    // tinygltf hands access and the image limits back as void pointers, so both must outlive the
    // loader. The const_cast below only fits that type: LoadImage reads the limits as const again.
    loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &access});
    loader.SetImageLoader(&LoadImage, const_cast<services::ImageLimits*>(&limits.image));
    tinygltf::Model gltf;
    std::string err;
    std::string warn;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned int>(bytes.size());
    const bool binary = bytes.substr(0, 4) == "glTF";
    if (NestsTooDeep(binary ? GlbJson(bytes) : bytes))
        return "nests its JSON deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    const bool loaded =
        binary ? loader.LoadBinaryFromMemory(&gltf, &err, &warn, data, size, access.folder.string())
               : loader.LoadASCIIFromString(&gltf, &err, &warn, bytes.data(), size, access.folder.string());
    // Looked at before loaded, because tinygltf may carry on without a file it was not given, and
    // the model would then be built with that part absent.
    if (!access.refused.empty()) return access.refused;
    if (!loaded) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' '))
            err.pop_back();
        return "is not a readable glTF " + std::string(binary ? "binary" : "file") + ": " +
               (err.empty() ? std::string("no reason given") : err);
    }
    Model model;
    try {
        // Nodes look up meshes and skins, and animations look up nodes, so each comes after what
        // it is checked against. Mirroring waits until all parts are in, and the clips are
        // prepared last, on keys that have their mirrored values.
        ReadMaterialsAndTextures(gltf, model);
        ReadMeshes(gltf, limits, model);
        ReadSkins(gltf, model);
        ReadNodes(gltf, model);
        ReadAnimations(gltf, limits, model);
        MirrorHandedness(model);
        for (AnimationClip& clip : model.animations)
            clip.Prepare();
    } catch (const Refusal& refusal) {
        return refusal.reason;
    }
    return model;
}

}  // namespace assets
