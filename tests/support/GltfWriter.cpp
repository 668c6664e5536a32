/*
 * Builds small glTF 2.0 models in memory for tests. The Add functions append raw values to one
 * shared buffer, describe them with a buffer view and an accessor, and return the accessor's
 * index, which the caller writes into the JSON text of meshes, skins or animations. Those texts
 * are joined as they stand, so indices and quoting are the caller's task. Gltf() and Glb() wrap
 * the same JSON around the buffer, as a URI or as a binary chunk. The functions at the end build
 * ready-made models this way.
 */
#include "GltfWriter.h"

#include <cstring>

namespace testing_support {
namespace {

// Turns three bytes at a time into four digits and fills a short last group with '='. The single
// byte "a" (0x61) becomes the chunk 0x610000, whose first two digits are 24 and 16, giving "YQ==".
std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The casts keep bytes from 0x80 up from being sign-extended where char is signed, which
        // would spoil the other bits of the chunk.
        uint32_t chunk = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= static_cast<uint8_t>(bytes[i + 2]);
        out += digits[(chunk >> 18) & 63];
        out += digits[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[chunk & 63] : '=';
    }
    return out;
}

// Starts with a comma because Json() puts it after the "asset" member. An empty list gives no text
// at all, as glTF does not allow empty arrays. One item "{}" under "nodes" gives ,"nodes":[{}].
std::string Array(const char* name, const std::vector<std::string>& items) {
    if (items.empty()) return "";
    std::string out = ",\"" + std::string(name) + "\":[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i];
    return out + "]";
}

// Copies the word in the machine's own byte order, which is the order GLB asks for on a
// little-endian machine.
void AppendWord(std::string& out, uint32_t word) {
    char bytes[4];
    std::memcpy(bytes, &word, 4);
    out.append(bytes, 4);
}

}  // namespace

// Pads before appending, so each block starts at a multiple of four, as floats require. In
// Triangle() the positions fill bytes 0 to 35 and the indices 36 to 41; a further block would
// start at 44. The recorded length leaves the padding out. `count` is in elements, not in numbers
// or bytes.
int GltfWriter::Add(const void* data, size_t bytes, size_t count, int componentType,
                    const std::string& type) {
    while (buffer_.size() % 4 != 0)
        buffer_ += '\0';
    const size_t offset = buffer_.size();
    buffer_.append(static_cast<const char*>(data), bytes);
    bufferViews.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                          ",\"byteLength\":" + std::to_string(bytes) + "}");
    // With this flag a colour byte of 255 is read as 1.0. Scalar indices must stay whole numbers,
    // and floats need no scaling.
    const bool normalized = componentType != 5126 && type != "SCALAR";
    accessors.push_back("{\"bufferView\":" + std::to_string(bufferViews.size() - 1) + ",\"componentType\":" +
                        std::to_string(componentType) + ",\"count\":" + std::to_string(count) +
                        ",\"type\":\"" + type + "\"" + (normalized ? ",\"normalized\":true" : "") + "}");
    return static_cast<int>(accessors.size() - 1);
}

namespace {
// Numbers per element, used to turn a value count into an accessor count: 32 floats of "MAT4" are
// 2 elements. Any name not listed counts as a 16-number matrix, so a misspelt type gives a wrong
// count, not an error.
size_t Components(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    return 16;
}
}  // namespace

int GltfWriter::AddFloats(const std::vector<float>& values, const std::string& type) {
    return Add(values.data(), values.size() * 4, values.size() / Components(type), 5126, type);
}
int GltfWriter::AddShorts(const std::vector<uint16_t>& values, const std::string& type) {
    return Add(values.data(), values.size() * 2, values.size() / Components(type), 5123, type);
}
int GltfWriter::AddBytes(const std::vector<uint8_t>& values, const std::string& type) {
    return Add(values.data(), values.size(), values.size() / Components(type), 5121, type);
}

// `buffer` is the finished JSON object for the one buffer. It is dropped when no data was added,
// so a model made of nodes alone has no "buffers" member.
std::string GltfWriter::Json(const std::string& buffer) const {
    std::string json = "{\"asset\":{\"version\":\"2.0\"}";
    if (!buffer_.empty()) json += ",\"buffers\":[" + buffer + "]";
    json += Array("bufferViews", bufferViews) + Array("accessors", accessors) + Array("meshes", meshes) +
            Array("materials", materials) + Array("textures", textures) + Array("images", images) +
            Array("nodes", nodes) + Array("skins", skins) + Array("animations", animations);
    return json + "}";
}

// An empty `bufferUri` embeds the data in the text itself. Any other value is written unescaped,
// and the caller has to put the buffer's bytes where it points.
std::string GltfWriter::Gltf(const std::string& bufferUri) const {
    const std::string uri = bufferUri.empty() ? DataUri("application/octet-stream", buffer_) : bufferUri;
    return Json("{\"byteLength\":" + std::to_string(buffer_.size()) + ",\"uri\":\"" + uri + "\"}");
}

// Both chunks are padded to a multiple of four, the JSON with spaces so that it still parses and
// the data with zeros. "byteLength" keeps the unpadded size: for Triangle() it says 42 while the
// chunk holds 44 bytes.
std::string GltfWriter::Glb() const {
    std::string json = Json("{\"byteLength\":" + std::to_string(buffer_.size()) + "}");
    while (json.size() % 4 != 0)
        json += ' ';
    std::string bin = buffer_;
    while (bin.size() % 4 != 0)
        bin += '\0';
    std::string out = "glTF";
    AppendWord(out, 2);
    // The total covers the 12-byte file header and an 8-byte header per chunk. For Triangle() that
    // is 20 plus the padded JSON plus 52.
    AppendWord(out, static_cast<uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    AppendWord(out, static_cast<uint32_t>(json.size()));
    out += "JSON" + json;
    if (!bin.empty()) {
        AppendWord(out, static_cast<uint32_t>(bin.size()));
        // The explicit length keeps the zero byte that belongs to the chunk's name; a plain
        // literal would end before it.
        out += std::string("BIN\0", 4) + bin;
    }
    return out;
}

std::string DataUri(const std::string& mediaType, const std::string& bytes) {
    return "data:" + mediaType + ";base64," + Base64(bytes);
}

// The smallest indexed mesh: one unnormalled, untextured triangle, 1 wide and 2 high, on a node
// moved by (1,2,3), so a test can tell whether node transforms are applied.
GltfWriter Triangle() {
    GltfWriter writer;
    const int positions = writer.AddFloats({0, 0, 0, 1, 0, 0, 0, 2, 0}, "VEC3");
    const int indices = writer.AddShorts({0, 1, 2}, "SCALAR");
    writer.meshes.push_back("{\"name\":\"tri\",\"primitives\":[{\"attributes\":{\"POSITION\":" +
                            std::to_string(positions) + "},\"indices\":" + std::to_string(indices) + "}]}");
    writer.nodes.push_back("{\"name\":\"root\",\"mesh\":0,\"translation\":[1,2,3]}");
    return writer;
}

// A unit cube around the origin with 24 corners instead of 8, because each face needs its own
// normals. The two primitives differ on purpose: the first has texture coordinates and the
// textured material, the second has white byte colours and the plain one. `textureDataUri` goes
// into the JSON unescaped.
GltfWriter Cube(const std::string& textureDataUri) {
    GltfWriter writer;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> uvs;
    std::vector<uint16_t> indices;
    // Six faces of four corners each; the first three faces are one primitive, the rest the other.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = -1; side <= 1; side += 2) {
            const uint16_t first = static_cast<uint16_t>(positions.size() / 3);
            for (int corner = 0; corner < 4; ++corner) {
                float p[3];
                p[axis] = 0.5f * side;
                // Bit 0 of the corner moves along the next axis and bit 1 along the one after. For
                // axis 0, side -1, corner 1 this gives (-0.5, 0.5, -0.5), with texture coordinates
                // (1, 0).
                p[(axis + 1) % 3] = (corner & 1) ? 0.5f : -0.5f;
                p[(axis + 2) % 3] = (corner & 2) ? 0.5f : -0.5f;
                float n[3] = {0, 0, 0};
                n[axis] = static_cast<float>(side);
                positions.insert(positions.end(), p, p + 3);
                normals.insert(normals.end(), n, n + 3);
                uvs.push_back(static_cast<float>(corner & 1));
                uvs.push_back(static_cast<float>((corner & 2) >> 1));
            }
            for (uint16_t i : {0, 1, 2, 2, 1, 3})
                indices.push_back(static_cast<uint16_t>(first + i));
        }
    }
    // Three faces of four corners are 12 corners: 36 floats of positions or normals, 24 of texture
    // coordinates, and 18 indices.
    const std::vector<float> halfPositions(positions.begin(), positions.begin() + 36);
    const int positionsA = writer.AddFloats(halfPositions, "VEC3");
    const int positionsB = writer.AddFloats({positions.begin() + 36, positions.end()}, "VEC3");
    const int normalsA = writer.AddFloats({normals.begin(), normals.begin() + 36}, "VEC3");
    const int normalsB = writer.AddFloats({normals.begin() + 36, normals.end()}, "VEC3");
    const int uvsA = writer.AddFloats({uvs.begin(), uvs.begin() + 24}, "VEC2");
    const int indicesA = writer.AddShorts({indices.begin(), indices.begin() + 18}, "SCALAR");
    // Each primitive counts its corners from zero.
    std::vector<uint16_t> second(indices.begin() + 18, indices.end());
    // The second half's indices run from 12 to 23 and become 0 to 11, matching its own 12
    // positions.
    for (uint16_t& index : second)
        index = static_cast<uint16_t>(index - 12);
    const int indicesB = writer.AddShorts(second, "SCALAR");
    const int colorsB = writer.AddBytes(std::vector<uint8_t>(12 * 4, 255), "VEC4");
    const auto n = [](int i) { return std::to_string(i); };
    writer.meshes.push_back(
        "{\"name\":\"cube\",\"primitives\":["
        "{\"attributes\":{\"POSITION\":" +
        n(positionsA) + ",\"NORMAL\":" + n(normalsA) + ",\"TEXCOORD_0\":" + n(uvsA) +
        "},\"indices\":" + n(indicesA) +
        ",\"material\":0},"
        "{\"attributes\":{\"POSITION\":" +
        n(positionsB) + ",\"NORMAL\":" + n(normalsB) + ",\"COLOR_0\":" + n(colorsB) +
        "},\"indices\":" + n(indicesB) + ",\"material\":1}]}");
    // The order fixes the numbers used in the mesh: this is material 0 and the plain one is 1.
    // Colour and normal map share texture 0, so one image serves both.
    writer.materials.push_back(
        "{\"name\":\"painted\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[1,0.5,0.25,1],"
        "\"baseColorTexture\":{\"index\":0}},\"normalTexture\":{\"index\":0}}");
    writer.materials.push_back("{\"name\":\"plain\"}");
    writer.textures.push_back("{\"source\":0}");
    writer.images.push_back("{\"uri\":\"" + textureDataUri + "\"}");
    writer.nodes.push_back("{\"name\":\"cube\",\"mesh\":0}");
    return writer;
}

GltfWriter SkinnedStrip() {
    GltfWriter writer;
    // Two quads up the y axis: the lower pair of rows on bone 0, the top row on bone 1.
    const int positions = writer.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0, 1, 2, 0}, "VEC3");
    // Four joint slots per corner, paired with the weights below. The middle row names joints 0
    // and 1 at half weight each, so it bends between the two bones. The numbers are positions in
    // the skin's "joints" list, not node numbers: joint 0 is node 1 and joint 1 is node 2.
    const int joints =
        writer.AddBytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int weights = writer.AddFloats(
        {1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int indices = writer.AddShorts({0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}, "SCALAR");
    // Stored column by column, so the -1 is a move along y. It undoes the knee's resting height of
    // 1, which leaves the strip undeformed in its rest pose.
    const int inverseBind = writer.AddFloats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,  //
                                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                                             "MAT4");
    const int times = writer.AddFloats({0, 1, 2}, "SCALAR");
    const float s = 0.70710678f;
    // Quaternions as x, y, z, w: no turn at time 0, 90 degrees about z at 1 and 180 degrees at 2.
    const int rotations = writer.AddFloats({0, 0, 0, 1, 0, 0, s, s, 0, 0, 1, 0}, "VEC4");
    const int stepTimes = writer.AddFloats({0, 0.5f}, "SCALAR");
    // Played with "STEP", so the hip stays at height 1 until time 0.5 and then jumps to 3 without
    // values in between.
    const int translations = writer.AddFloats({0, 1, 0, 0, 3, 0}, "VEC3");
    const auto n = [](int i) { return std::to_string(i); };
    writer.meshes.push_back("{\"name\":\"strip\",\"primitives\":[{\"attributes\":{\"POSITION\":" +
                            n(positions) + ",\"JOINTS_0\":" + n(joints) + ",\"WEIGHTS_0\":" + n(weights) +
                            "},\"indices\":" + n(indices) + "}]}");
    writer.nodes.push_back("{\"name\":\"strip\",\"mesh\":0,\"skin\":0}");
    writer.nodes.push_back("{\"name\":\"hip\",\"children\":[2]}");
    writer.nodes.push_back("{\"name\":\"knee\",\"translation\":[0,1,0]}");
    writer.skins.push_back("{\"name\":\"legs\",\"joints\":[1,2],\"inverseBindMatrices\":" + n(inverseBind) +
                           "}");
    writer.animations.push_back("{\"name\":\"bend\",\"samplers\":[{\"input\":" + n(times) +
                                ",\"output\":" + n(rotations) + "},{\"input\":" + n(stepTimes) +
                                ",\"output\":" + n(translations) +
                                ",\"interpolation\":\"STEP\"}],\"channels\":[{\"sampler\":0,\"target\":{"
                                "\"node\":2,\"path\":\"rotation\"}},"
                                "{\"sampler\":1,\"target\":{\"node\":1,\"path\":\"translation\"}}]}");
    return writer;
}

}  // namespace testing_support
