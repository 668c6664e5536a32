// pounce-preview-model: draws a model into a PNG from four sides, in software, so the art
// generators' output can be looked at without a window. The model is posed at its rest pose or at
// a clip's time; back faces are drawn in red, so a triangle wound the wrong way shows at once.
//
//   pounce-preview-model <model.glb> <out.png> [--clip NAME] [--time SECONDS] [--material NAME]
//                        [--size PIXELS]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/ModelDecoder.h"
#include "platform/services/ImageDecoder.h"

namespace {

struct Options {
    std::filesystem::path model;
    std::filesystem::path out;
    std::string clip;
    // Read only when a clip was found; the rest pose ignores it.
    float time = 0.0f;
    std::string material;
    // Side of one view in pixels. The picture is two views wide and two high, so 384 gives a 768
    // by 768 PNG.
    int size = 384;
};

struct Vertex {
    engine::Vec3 position;  // world
    engine::Vec3 normal;
    engine::Vec2 uv;
    engine::Vec4 color;
};

// One posed triangle, ready to draw in any view. The material is borrowed from the model, and null
// means plain light grey.
struct Triangle {
    std::array<Vertex, 3> corners;
    const assets::MaterialData* material = nullptr;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    if (argc < 3) return false;
    options.model = argv[1];
    options.out = argv[2];
    // Options are read as key and value pairs, so the index moves by two and a repeated key
    // overwrites the earlier value.
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        // An unknown key fails the whole parse, which makes main print the usage. The size is
        // clamped to 64..2048: 5000 becomes 2048, and text that is no number reads as 0 and
        // becomes 64.
        if (key == "--clip")
            options.clip = value;
        else if (key == "--time")
            options.time = std::strtof(value, nullptr);
        else if (key == "--material")
            options.material = value;
        else if (key == "--size")
            options.size = std::clamp(std::atoi(value), 64, 2048);
        else
            return false;
    }
    return true;
}

// Matrices apply right to left: scale first, then rotation, then translation. Another order would
// let the scale stretch the offset or the rotation swing the node around its parent's origin.
engine::Mat4 Compose(const assets::NodePose& pose) {
    return glm::translate(engine::Mat4(1.0f), pose.translation) * glm::mat4_cast(pose.rotation) *
           glm::scale(engine::Mat4(1.0f), pose.scale);
}

// World matrices of every node, posed by `clip` at `time` when one is given.
std::vector<engine::Mat4> NodeMatrices(const assets::Model& model, const assets::AnimationClip* clip,
                                       float time) {
    // Sized once and never grown, because resolve returns references into it while its callers are
    // still working.
    std::vector<engine::Mat4> world(model.nodes.size(), engine::Mat4(1.0f));
    std::vector<bool> done(model.nodes.size(), false);
    // Parents come first in no particular order, so resolve each node up its chain.
    const auto resolve = [&](auto&& self, int n) -> const engine::Mat4& {
        // The lambda receives itself as `self` so that it can recurse. The recursion ends at a
        // node with a negative parent, so parent links must not form a loop.
        const auto index = static_cast<size_t>(n);
        // A parent shared by several children is composed once and then reused.
        if (done[index]) return world[index];
        const assets::ModelNode& node = model.nodes[index];
        const assets::NodePose pose = clip ? clip->Sample(n, time, node.pose) : node.pose;
        world[index] = node.parent < 0 ? Compose(pose) : self(self, node.parent) * Compose(pose);
        done[index] = true;
        return world[index];
    };
    for (size_t n = 0; n < model.nodes.size(); ++n)
        resolve(resolve, static_cast<int>(n));
    return world;
}

std::vector<Triangle> PosedTriangles(const assets::Model& model, const Options& options) {
    const assets::AnimationClip* clip = nullptr;
    for (const auto& animation : model.animations)
        if (animation.name == options.clip) clip = &animation;
    // A wrong clip name is only a warning: clip stays null and every node keeps its rest pose.
    if (!options.clip.empty() && clip == nullptr)
        std::fprintf(stderr, "preview: the model has no clip '%s'; drawing the rest pose\n",
                     options.clip.c_str());
    const assets::MaterialData* chosen = nullptr;
    for (const auto& material : model.materials)
        if (material.name == options.material) chosen = &material;
    // Here too the run goes on, with the mesh's own materials.
    if (!options.material.empty() && chosen == nullptr)
        std::fprintf(stderr, "preview: the model has no material '%s'\n", options.material.c_str());

    const std::vector<engine::Mat4> world = NodeMatrices(model, clip, options.time);
    std::vector<Triangle> triangles;
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        const assets::ModelNode& node = model.nodes[n];
        if (node.mesh < 0) continue;
        const render::Mesh& mesh = model.meshes[static_cast<size_t>(node.mesh)];
        // Stays empty for a node without a skin, which is how `place` knows to use the node's own
        // matrix.
        std::vector<engine::Mat4> joints;
        if (node.skin >= 0) {
            const assets::Skin& skin = model.skins[static_cast<size_t>(node.skin)];
            // The inverse bind matrix takes a vertex from the mesh's bind pose into the joint's
            // space, and the joint's world matrix carries it on to where the joint is now.
            for (size_t j = 0; j < skin.joints.size(); ++j)
                joints.push_back(world[static_cast<size_t>(skin.joints[j])] * skin.inverseBindMatrices[j]);
        }
        // Turns one mesh vertex into a world-space corner. It runs per index, so a vertex shared
        // by several triangles is worked out again for each.
        const auto place = [&](uint32_t v) {
            engine::Mat4 matrix = world[n];
            if (!joints.empty() && mesh.skinned()) {
                // A skinned vertex drops the node's own matrix and starts from zero, since the
                // result is a weighted sum of joint matrices. Starting from identity would add an
                // unweighted extra influence.
                matrix = engine::Mat4(0.0f);
                for (int k = 0; k < 4; ++k) {
                    const uint16_t joint = mesh.joints[v][static_cast<size_t>(k)];
                    // An influence whose joint number lies outside the skin is left out instead of
                    // reading past the list.
                    if (joint < joints.size()) matrix += joints[joint] * mesh.weights[v][k];
                }
            }
            Vertex out;
            out.position = engine::Vec3(matrix * engine::Vec4(mesh.positions[v], 1.0f));
            const engine::Vec3 normal = mesh.normals.empty() ? engine::Vec3(0, 1, 0) : mesh.normals[v];
            // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2,
            // 1, 1) the normal (1, 1, 0) turns into (0.5, 1, 0) before normalising, where the
            // plain matrix would give (2, 1, 0).
            out.normal = glm::normalize(
                engine::Vec3(glm::transpose(glm::inverse(matrix)) * engine::Vec4(normal, 0.0f)));
            out.uv = mesh.uvs.empty() ? engine::Vec2(0.0f) : mesh.uvs[v];
            // White is neutral here, because the vertex colour is multiplied into the material's.
            out.color = mesh.colors.empty() ? engine::Vec4(1.0f) : mesh.colors[v];
            return out;
        };
        // A copy, so that a mesh without submeshes can be given a single one spanning all its
        // indices while the model stays untouched.
        std::vector<render::Submesh> submeshes = mesh.submeshes;
        if (submeshes.empty()) submeshes.push_back({0, static_cast<uint32_t>(mesh.indices.size())});
        const auto& materials = model.meshMaterials[static_cast<size_t>(node.mesh)];
        for (size_t s = 0; s < submeshes.size(); ++s) {
            // A submesh with no material slot gets -1, hence a null material.
            const int index = s < materials.size() ? materials[s] : -1;
            // With slots {2, 5, 2} and a chosen material, submeshes 0 and 2 are swapped and
            // submesh 1 keeps material 5.
            const assets::MaterialData* material =
                index >= 0 ? &model.materials[static_cast<size_t>(index)] : nullptr;
            // The chosen material stands in for the mesh's first one, as a skin swap does.
            if (chosen && s < materials.size() && materials[s] == materials.front()) material = chosen;
            // Testing i + 2 drops an incomplete last triangle: 7 indices from 0 give triangles at
            // 0 and 3, and index 6 is skipped.
            for (uint32_t i = submeshes[s].firstIndex;
                 i + 2 < submeshes[s].firstIndex + submeshes[s].indexCount; i += 3)
                triangles.push_back(
                    {{place(mesh.indices[i]), place(mesh.indices[i + 1]), place(mesh.indices[i + 2])},
                     material});
        }
    }
    return triangles;
}

// Base colour at a texture coordinate, taken from the nearest texel without filtering. The
// material's factor tints the texture, or stands alone when there is none.
engine::Vec4 Sample(const assets::Model& model, const assets::MaterialData* material, engine::Vec2 uv) {
    if (material == nullptr) return engine::Vec4(0.8f, 0.8f, 0.8f, 1.0f);
    engine::Vec4 color = material->baseColorFactor;
    if (material->baseColorTexture >= 0) {
        const auto& picture = model.textures[static_cast<size_t>(material->baseColorTexture)];
        // Subtracting the floor repeats the texture: -0.25 becomes 0.75, which is column 3 of a
        // texture 4 wide. A tiny negative coordinate can round up to exactly 1.0, so the column
        // and row are capped at the last one.
        const float u = uv.x - std::floor(uv.x);
        const float v = uv.y - std::floor(uv.y);
        const auto x =
            std::min(picture.width - 1, static_cast<uint32_t>(u * static_cast<float>(picture.width)));
        const auto y =
            std::min(picture.height - 1, static_cast<uint32_t>(v * static_cast<float>(picture.height)));
        const uint8_t* texel = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
        color *= engine::Vec4(texel[0], texel[1], texel[2], texel[3]) / 255.0f;
    }
    return color;
}

// One view into its square of `image`: orthographic, looking at the centre of the bounds from
// `yaw` degrees around the up axis (0 looks at the model's front) and `pitch` degrees above it.
void DrawView(const assets::Model& model, const std::vector<Triangle>& triangles, engine::Vec3 low,
              engine::Vec3 high, float yaw, float pitch, int size, int originX, int originY,
              services::DecodedImage& image) {
    const engine::Vec3 centre = (low + high) * 0.5f;
    // Half the diagonal of the bounds, so the model fits from any angle. The floor of 0.01 keeps
    // the scale finite and the eye apart from the centre when the bounds are a single point.
    const float radius = std::max(0.01f, glm::length(high - low) * 0.5f);
    const float y = glm::radians(yaw);
    const float p = glm::radians(pitch);
    // Three radii away puts the whole model in front of the eye. The distance does not alter its
    // drawn size, as nothing is divided by depth. A pitch of 90 would line the view up with
    // lookAt's up vector and break it.
    const engine::Vec3 eye =
        centre +
        radius * 3.0f * engine::Vec3(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p));
    const engine::Mat4 view = glm::lookAt(eye, centre, engine::Vec3(0, 1, 0));
    // Pixels per world unit, with a 5% margin. For size 384 and radius 2 it is 192 / 2.1, about
    // 91.4, so the model reaches at most 183 of the 192 pixels from the middle.
    const float scale = static_cast<float>(size) * 0.5f / (radius * 1.05f);
    const engine::Vec3 light = glm::normalize(engine::Vec3(0.4f, 0.8f, 0.45f));
    // The camera looks down negative z, so a larger z is nearer and the buffer starts at the
    // lowest float. It belongs to this view alone.
    std::vector<float> depth(static_cast<size_t>(size) * static_cast<size_t>(size),
                             std::numeric_limits<float>::lowest());

    for (const Triangle& triangle : triangles) {
        std::array<engine::Vec3, 3> screen;
        for (size_t k = 0; k < 3; ++k) {
            const engine::Vec3 v = engine::Vec3(view * engine::Vec4(triangle.corners[k].position, 1.0f));
            screen[k] = {static_cast<float>(size) * 0.5f + v.x * scale,
                         static_cast<float>(size) * 0.5f - v.y * scale, v.z};
        }
        // Counter-clockwise seen from the camera is a front face; on screen, with y down, it has
        // a negative signed area.
        const float area = (screen[1].x - screen[0].x) * (screen[2].y - screen[0].y) -
                           (screen[2].x - screen[0].x) * (screen[1].y - screen[0].y);
        // Triangles seen edge-on cover nothing, and their area is a divisor below.
        if (std::abs(area) < 1e-9f) continue;
        const bool front = area < 0.0f;
        // The pixel box is clamped to this view's square, which keeps writes inside the depth
        // buffer and out of the neighbouring views.
        const int x0 =
            std::max(0, static_cast<int>(std::floor(std::min({screen[0].x, screen[1].x, screen[2].x}))));
        const int x1 = std::min(
            size - 1, static_cast<int>(std::ceil(std::max({screen[0].x, screen[1].x, screen[2].x}))));
        const int y0 =
            std::max(0, static_cast<int>(std::floor(std::min({screen[0].y, screen[1].y, screen[2].y}))));
        const int y1 = std::min(
            size - 1, static_cast<int>(std::ceil(std::max({screen[0].y, screen[1].y, screen[2].y}))));
        for (int py = y0; py <= y1; ++py) {
            for (int px = x0; px <= x1; ++px) {
                const float sx = static_cast<float>(px) + 0.5f;
                const float sy = static_cast<float>(py) + 0.5f;
                // Dividing by the signed area makes all three weights positive inside the triangle
                // for either winding, so back faces are filled too. The weights sum to 1, and w0
                // is 1 at corner 0.
                const auto edge = [&](const engine::Vec3& a, const engine::Vec3& b) {
                    return ((b.x - a.x) * (sy - a.y) - (sx - a.x) * (b.y - a.y)) / area;
                };
                const float w0 = edge(screen[1], screen[2]);
                const float w1 = edge(screen[2], screen[0]);
                const float w2 = edge(screen[0], screen[1]);
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float z = w0 * screen[0].z + w1 * screen[1].z + w2 * screen[2].z;
                float& stored =
                    depth[static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)];
                // On equal depth the triangle drawn first keeps the pixel.
                if (z <= stored) continue;
                stored = z;
                const auto& c = triangle.corners;
                // Blending unit normals shortens them, so the result is normalised again before
                // lighting.
                const engine::Vec3 normal =
                    glm::normalize(w0 * c[0].normal + w1 * c[1].normal + w2 * c[2].normal);
                const engine::Vec2 uv = w0 * c[0].uv + w1 * c[1].uv + w2 * c[2].uv;
                const engine::Vec4 vertexColor = w0 * c[0].color + w1 * c[1].color + w2 * c[2].color;
                engine::Vec4 color = Sample(model, triangle.material, uv) * vertexColor;
                // Brightness runs from 0.35 facing away from the light to 1.0 facing it. Back
                // faces use the flipped normal, so their red is shaded by the side being looked
                // at.
                const float lit = 0.35f + 0.65f * std::max(0.0f, glm::dot(front ? normal : -normal, light));
                engine::Vec3 rgb = engine::Vec3(color) * lit;
                if (!front) rgb = engine::Vec3(0.9f, 0.1f, 0.1f) * lit;
                uint8_t* pixel = &image.rgba[(static_cast<size_t>(originY + py) * image.width +
                                              static_cast<size_t>(originX + px)) *
                                             4];
                for (int k = 0; k < 3; ++k)
                    pixel[k] = static_cast<uint8_t>(std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f + 0.5f);
                // There is no blending: the material's alpha is dropped and see-through surfaces
                // are drawn solid.
                pixel[3] = 255;
            }
        }
    }
}

}  // namespace

// Returns 2 for a bad command line, 1 when the model cannot be decoded or the picture cannot be
// written, and 0 otherwise.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: pounce-preview-model <model.glb> <out.png> [--clip NAME] [--time SECONDS] "
                     "[--material NAME] [--size PIXELS]\n");
        return 2;
    }
    std::ifstream in(options.model, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Made absolute first because a bare file name has no parent folder of its own.
    auto decoded = assets::DecodeModel(bytes, std::filesystem::absolute(options.model).parent_path());
    if (const auto* error = std::get_if<std::string>(&decoded)) {
        std::fprintf(stderr, "preview: %s: %s\n", options.model.c_str(), error->c_str());
        return 1;
    }
    const auto& model = std::get<assets::Model>(decoded);
    const std::vector<Triangle> triangles = PosedTriangles(model, options);
    // Starting with the bounds inside out lets the first corner set both ends.
    engine::Vec3 low(std::numeric_limits<float>::max());
    engine::Vec3 high(std::numeric_limits<float>::lowest());
    for (const auto& triangle : triangles)
        for (const auto& corner : triangle.corners) {
            low = glm::min(low, corner.position);
            high = glm::max(high, corner.position);
        }
    // Without triangles the inside-out limits would remain and their difference would overflow. A
    // zero box gives four views of bare background instead.
    if (triangles.empty()) low = high = engine::Vec3(0.0f);

    const int size = options.size;
    services::DecodedImage image{static_cast<uint32_t>(size * 2), static_cast<uint32_t>(size * 2), {}};
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x) {
            // The modulo restarts the gradient for each row of views, fading from 0.78 at the top
            // to about 0.53 at the bottom.
            const float shade = 0.78f - 0.25f * static_cast<float>(y % static_cast<uint32_t>(size)) /
                                            static_cast<float>(size);
            uint8_t* pixel = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            pixel[0] = pixel[1] = static_cast<uint8_t>(shade * 255.0f);
            pixel[2] = static_cast<uint8_t>(std::min(1.0f, shade + 0.08f) * 255.0f);
            pixel[3] = 255;
        }
    // Front three-quarter, side (its left), back three-quarter, and from above the front.
    const std::array<std::array<float, 2>, 4> views{
        {{30.0f, 15.0f}, {90.0f, 5.0f}, {210.0f, 20.0f}, {0.0f, 60.0f}}};
    // v % 2 picks the column and v / 2 the row, so view 2 lands at the bottom left.
    for (size_t v = 0; v < views.size(); ++v)
        DrawView(model, triangles, low, high, views[v][0], views[v][1], size, static_cast<int>(v % 2) * size,
                 static_cast<int>(v / 2) * size, image);

    std::ofstream file(options.out, std::ios::binary | std::ios::trunc);
    const std::string png = services::EncodePng(image);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Flushing before the test pushes out buffered bytes, so a full disk is noticed as well as a
    // file that never opened.
    if (!file.flush()) {
        std::fprintf(stderr, "preview: cannot write %s\n", options.out.c_str());
        return 1;
    }
    std::printf("%s: %zu triangles, bounds (%.2f %.2f %.2f) to (%.2f %.2f %.2f)\n", options.model.c_str(),
                triangles.size(), low.x, low.y, low.z, high.x, high.y, high.z);
    return 0;
}
