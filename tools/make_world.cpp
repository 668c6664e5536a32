// Builds the game's world art into content/models/: the eight level areas (map/), the props that
// dress them (props/) and the bullets, flashes and guns (fx/). Every model is made here in code
// from boxes, cylinders, balls and heightfields with fixed seeds, so the files are the same from
// run to run. Prints a Markdown table of what it wrote: triangles, size, bytes.
//
//   pounce-make-world MODELS_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/assets/ModelEncoder.h"
#include "tools/world/Areas.h"
#include "tools/world/Buildings.h"
#include "tools/world/Effects.h"
#include "tools/world/Items.h"
#include "tools/world/Nature.h"
#include "tools/world/Vehicles.h"

namespace {

namespace fs = std::filesystem;

// The model's extent at rest, every mesh placed by its node's chain of parents.
void Extent(const assets::Model& model, world::Vec3& low, world::Vec3& high) {
    low = world::Vec3(1e9f);
    high = world::Vec3(-1e9f);
    for (size_t n = 0; n < model.nodes.size(); ++n) {
        if (model.nodes[n].mesh < 0) continue;
        world::Mat4 place(1.0f);
        for (int i = static_cast<int>(n); i >= 0; i = model.nodes[static_cast<size_t>(i)].parent) {
            const auto& pose = model.nodes[static_cast<size_t>(i)].pose;
            place = engine::ComposeTrs(pose.translation, pose.rotation, pose.scale) * place;
        }
        for (const auto& p : model.meshes[static_cast<size_t>(model.nodes[n].mesh)].positions) {
            const world::Vec3 q(place * world::Vec4(p, 1.0f));
            low = glm::min(low, q);
            high = glm::max(high, q);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MODELS_DIR\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    world::Catalogue catalogue;
    world::AddAreas(catalogue);
    world::AddNature(catalogue);
    world::AddBuildings(catalogue);
    world::AddItems(catalogue);
    world::AddVehicles(catalogue);
    world::AddEffects(catalogue);

    std::printf(
        "| file | nodes | meshes (triangles) | triangles | size x × y × z (m) | bytes "
        "|\n|---|---|---|---|---|---|\n");
    for (const auto& entry : catalogue) {
        const assets::Model& model = entry.model.model();
        const fs::path path = folder / entry.path;
        fs::create_directories(path.parent_path());
        if (!assets::WriteModel(model, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::string nodes, meshes;
        size_t triangles = 0;
        for (const auto& node : model.nodes)
            nodes += (nodes.empty() ? "" : ", ") + node.name;
        for (const auto& mesh : model.meshes) {
            meshes +=
                (meshes.empty() ? "" : ", ") + mesh.name + " " + std::to_string(mesh.indices.size() / 3);
            triangles += mesh.indices.size() / 3;
        }
        world::Vec3 low, high;
        Extent(model, low, high);
        const world::Vec3 size = high - low;
        std::printf("| %s | %s | %s | %zu | %.2f × %.2f × %.2f | %ju |\n", entry.path.c_str(), nodes.c_str(),
                    meshes.c_str(), triangles, size.x, size.y, size.z,
                    static_cast<uintmax_t>(fs::file_size(path)));
    }
    return 0;
}
