// pounce-make-creatures: builds the game's creatures (the hero, the enemy, the ally) and the intro's
// parachute and plane as binary glTF files under the given models folder, in code: every shape,
// texture, rig and clip is made here, the same bytes on every run.
//
//   pounce-make-creatures <content/models>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/ModelEncoder.h"
#include "tools/creatures/Cat.h"
#include "tools/creatures/Enemy.h"
#include "tools/creatures/Intro.h"

namespace {

struct Output {
    std::string path;
    std::function<assets::Model()> make;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pounce-make-creatures <models folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::vector<Output> outputs{
        {"hero/hero.glb", creatures::MakeHero},    {"enemy/enemy.glb", creatures::MakeEnemy},
        {"ally/ally.glb", creatures::MakeAlly},    {"intro/parachute.glb", creatures::MakeParachute},
        {"intro/plane.glb", creatures::MakePlane},
    };
    for (const Output& output : outputs) {
        const assets::Model model = output.make();
        const std::filesystem::path path = folder / output.path;
        std::filesystem::create_directories(path.parent_path());
        if (!assets::WriteModel(model, path)) {
            std::fprintf(stderr, "make-creatures: cannot write %s\n", path.c_str());
            return 1;
        }
        size_t triangles = 0;
        for (const auto& mesh : model.meshes)
            triangles += mesh.indices.size() / 3;
        std::printf("%s: %zu triangles, %ju bytes", output.path.c_str(), triangles,
                    static_cast<uintmax_t>(std::filesystem::file_size(path)));
        for (const auto& clip : model.animations)
            std::printf(", %s %.2f s", clip.name.c_str(), clip.length);
        std::printf("\n");
    }
    return 0;
}
