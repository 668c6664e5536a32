#pragma once
// The fur of the big cats: where each part of a cat's body lies in its texture, and how one coat
// (a tiger's stripes, a leopard's rosettes) paints that layout. Every coat paints the same layout,
// so one mesh wears any of them.
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"
#include "platform/services/ImageDecoder.h"
#include "tools/creatures/MeshBuilder.h"

namespace creatures {

// The texture layout of a cat. Tubes run u around (0 at the underside, 0.5 on top) and v along
// (from the body's rear, a leg's top, the tail's root); ellipsoids run v from back to front.
struct CatLayout {
    static UvRect Torso() { return {{0.0f, 0.0f}, {0.5f, 0.5f}}; }
    static UvRect Head() { return {{0.5f, 0.0f}, {1.0f, 0.25f}}; }
    static UvRect FrontLeg() { return {{0.5f, 0.25f}, {0.75f, 0.5f}}; }
    static UvRect HindLeg() { return {{0.75f, 0.25f}, {1.0f, 0.5f}}; }
    static UvRect Tail() { return {{0.0f, 0.5f}, {0.125f, 1.0f}}; }
    static UvRect Muzzle() { return {{0.125f, 0.5f}, {0.25f, 0.625f}}; }
    static UvRect Nose() { return {{0.25f, 0.5f}, {0.3125f, 0.5625f}}; }
    static UvRect Eye() { return {{0.3125f, 0.5f}, {0.375f, 0.5625f}}; }
    static UvRect Ear() { return {{0.375f, 0.5f}, {0.5f, 0.625f}}; }
    static UvRect Paw() { return {{0.125f, 0.625f}, {0.25f, 0.75f}}; }
    static UvRect Cheek() { return {{0.25f, 0.625f}, {0.375f, 0.75f}}; }
};

enum class Markings { Stripes, Rosettes };

struct CatCoat {
    std::string name;
    engine::Vec3 base;     // flanks
    engine::Vec3 back;     // along the spine
    engine::Vec3 belly;    // underside, muzzle, cheeks
    engine::Vec3 marking;  // stripes or rosettes
    engine::Vec3 eye;
    engine::Vec3 nose;
    engine::Vec3 innerEar;
    Markings markings = Markings::Stripes;
    float sheen = 0.0f;    // a glossy highlight along the back
    float density = 1.0f;  // how many marks over the body
    uint32_t seed = 1;

    static CatCoat TigerOrange();
    static CatCoat TigerWhite();
    static CatCoat Panther();
    static CatCoat SnowLeopard();

    // The coat painted over CatLayout, `size` texels square.
    services::DecodedImage Paint(uint32_t size) const;
};

}  // namespace creatures
