// Writes the seed models of the model fuzzer: the tests' triangle, textured cube and skinned
// strip, each as .gltf with its buffer inline and as .glb, so the fuzzer starts from every part
// the decoder reads.
//
//   pounce-make-model-seeds <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "GltfWriter.h"
#include "platform/services/ImageDecoder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pounce-make-model-seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const services::DecodedImage picture{1, 1, {200, 100, 50, 255}};
    const struct {
        const char* name;
        testing_support::GltfWriter writer;
    } models[] = {
        {"triangle", testing_support::Triangle()},
        {"cube", testing_support::Cube(testing_support::DataUri("image/png", services::EncodePng(picture)))},
        {"strip", testing_support::SkinnedStrip()},
    };
    for (const auto& model : models) {
        for (const auto& [extension, bytes] :
             {std::pair{".gltf", model.writer.Gltf()}, std::pair{".glb", model.writer.Glb()}}) {
            std::ofstream out(folder + "/" + model.name + extension, std::ios::binary);
            out << bytes;
            if (!out) {
                std::fprintf(stderr, "pounce-make-model-seeds: cannot write %s%s\n", model.name, extension);
                return 1;
            }
        }
    }
    return 0;
}
