/*
 * Uploads meshes to GL on first request and hands out the cached result afterwards. A lookup goes
 * by address, is confirmed through a weak pointer, and on a miss checks the mesh before any buffer
 * is made; a mesh that fails keeps an entry without buffers. Entries own their GL objects, which
 * are freed when another mesh turns up at the address, when unused entries are dropped, or with
 * the cache. All but the check itself need the GL context current.
 */
#define GL_GLEXT_PROTOTYPES
#include "platform/desktop/MeshCache.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>

#include "platform/services/Services.h"

namespace desktop {
namespace {

// One interleaved vertex; a stream the mesh lacks takes the neutral value.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
    uint16_t joints[4];
    float weights[4];
    float tangent[4];
};

// The vertex array and the vertex buffer must both be bound, since GL records the bound buffer
// with each pointer; `offset` counts bytes into that buffer.
void Attribute(GLuint location, GLint size, GLenum type, std::size_t offset) {
    glEnableVertexAttribArray(location);
    const void* at = reinterpret_cast<const void*>(offset);
    if (type == GL_FLOAT) {
        glVertexAttribPointer(location, size, type, GL_FALSE, sizeof(Vertex), at);
    } else {
        // The integer call hands the shader whole joint numbers; the other one would convert them
        // to floats.
        glVertexAttribIPointer(location, size, type, sizeof(Vertex), at);
    }
}

}  // namespace

std::optional<std::string> MeshCache::Problem(const render::Mesh& mesh) {
    const std::size_t count = mesh.positions.size();
    // An empty stream fits, because the upload fills in a neutral value for it. Joints and weights
    // must also match each other, so one cannot come without the other.
    const auto fits = [count](std::size_t size) { return size == 0 || size == count; };
    if (!fits(mesh.normals.size()) || !fits(mesh.uvs.size()) || !fits(mesh.colors.size()) ||
        !fits(mesh.joints.size()) || !fits(mesh.weights.size()) || mesh.joints.size() != mesh.weights.size())
        return "has a vertex stream of another length than its " + std::to_string(count) + " positions";
    if (mesh.indices.size() % 3 != 0) return "has indices that are not whole triangles";
    const auto past = std::find_if(mesh.indices.begin(), mesh.indices.end(),
                                   [count](uint32_t index) { return index >= count; });
    if (past != mesh.indices.end())
        return "has the index " + std::to_string(*past) + " past its " + std::to_string(count) + " vertices";
    for (const render::Submesh& submesh : mesh.submeshes) {
        if (submesh.indexCount % 3 != 0) return "has a submesh that is not whole triangles";
        // Added as size_t so a large firstIndex does not wrap in a narrower type. With 12 indices,
        // 3 from index 9 end at 12 and pass, while 6 from there end at 15 and fail.
        if (static_cast<std::size_t>(submesh.firstIndex) + submesh.indexCount > mesh.indices.size())
            return "has a submesh outside its " + std::to_string(mesh.indices.size()) + " indices";
    }
    return std::nullopt;
}

MeshCache::~MeshCache() {
    for (auto& [address, entry] : entries_)
        Free(entry);
}

const MeshCache::GpuMesh* MeshCache::Get(const std::shared_ptr<const render::Mesh>& mesh) {
    auto found = entries_.find(mesh.get());
    // An expired entry locks to null, which differs from the live mesh asked for, so a stale
    // upload is freed before its address is used again.
    if (found != entries_.end() && found->second.mesh.lock() != mesh) {
        Free(found->second);
        entries_.erase(found);
        found = entries_.end();
    }
    if (found == entries_.end()) {
        Entry entry;
        entry.mesh = mesh;
        // `mesh` must not be null, as a first lookup reads it here.
        if (const auto problem = Problem(*mesh)) {
            services::LogError("render: the mesh '" + mesh->name + "' " + *problem + "; it is not drawn");
        } else {
            Upload(*mesh, entry);
        }
        // A rejected mesh is stored too, so its error is logged once and not at every lookup.
        found = entries_.emplace(mesh.get(), std::move(entry)).first;
    }
    // The pointer leads into the map, whose elements stay put as it grows; it holds until this
    // entry is erased.
    return found->second.drawable ? &found->second.gpu : nullptr;
}

// Relies on Problem having passed: the streams are indexed by vertex with no further check.
void MeshCache::Upload(const render::Mesh& mesh, Entry& entry) {
    std::vector<Vertex> vertices(mesh.positions.size());
    const std::vector<engine::Vec4> tangents = mesh.Tangents();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        const engine::Vec3 normal = mesh.normals.empty() ? engine::Vec3(0, 1, 0) : mesh.normals[i];
        const engine::Vec2 uv = mesh.uvs.empty() ? engine::Vec2(0.0f) : mesh.uvs[i];
        const engine::Vec4 color = mesh.colors.empty() ? engine::Vec4(1.0f) : mesh.colors[i];
        const engine::Vec4 weights = mesh.weights.empty() ? engine::Vec4(0.0f) : mesh.weights[i];
        // Without normals the normal is up, and the tangent across it.
        const engine::Vec4 tangent = tangents.empty() ? engine::Vec4(1, 0, 0, 1) : tangents[i];
        for (int c = 0; c < 4; ++c) {
            if (c < 3) v.position[c] = mesh.positions[i][c];
            if (c < 3) v.normal[c] = normal[c];
            if (c < 2) v.uv[c] = uv[c];
            v.color[c] = color[c];
            v.joints[c] = mesh.joints.empty() ? 0 : mesh.joints[i][c];
            v.weights[c] = weights[c];
            v.tangent[c] = tangent[c];
        }
    }
    glGenVertexArrays(1, &entry.gpu.vertexArray);
    glBindVertexArray(entry.gpu.vertexArray);
    glGenBuffers(1, &entry.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    Attribute(0, 3, GL_FLOAT, offsetof(Vertex, position));
    Attribute(1, 3, GL_FLOAT, offsetof(Vertex, normal));
    Attribute(2, 2, GL_FLOAT, offsetof(Vertex, uv));
    Attribute(3, 4, GL_FLOAT, offsetof(Vertex, color));
    Attribute(4, 4, GL_UNSIGNED_SHORT, offsetof(Vertex, joints));
    Attribute(5, 4, GL_FLOAT, offsetof(Vertex, weights));
    Attribute(kTangentAttribute, 4, GL_FLOAT, offsetof(Vertex, tangent));
    // The model matrix comes per instance, from the buffer the renderer binds before each draw.
    for (GLuint column = 0; column < 4; ++column) {
        // Divisor 1 moves a column on once per instance instead of once per vertex. The four
        // columns take locations 6 to 9, which is why the tangent sits at 10.
        glEnableVertexAttribArray(kModelAttribute + column);
        glVertexAttribDivisor(kModelAttribute + column, 1);
    }
    glGenBuffers(1, &entry.indexBuffer);
    // The index buffer binding belongs to the vertex array, so it is made while the array is
    // bound, and the array is unbound before anything else can change it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    entry.gpu.submeshes = mesh.submeshes;
    // A mesh without submeshes is drawn whole, as one submesh over all its indices; SceneDrawList
    // counts it as one too.
    if (entry.gpu.submeshes.empty())
        entry.gpu.submeshes.push_back({0, static_cast<uint32_t>(mesh.indices.size())});
    entry.drawable = true;
}

// GL ignores the name 0, so an entry that was never uploaded passes through without a special
// case.
void MeshCache::Free(const Entry& entry) {
    glDeleteVertexArrays(1, &entry.gpu.vertexArray);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
}

// Pointers that Get returned for the dropped meshes end here.
void MeshCache::DropUnused() {
    std::erase_if(entries_, [](const auto& item) {
        if (!item.second.mesh.expired()) return false;
        Free(item.second);
        return true;
    });
}

}  // namespace desktop
