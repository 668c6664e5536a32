#pragma once
// A set of the layers 0..31 of GameObject::layer(), one bit each: what a ray cast looks at.
#include <cstdint>

namespace physics {

struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Nothing() { return {0u}; }
    // The mask of one layer; a layer outside 0..31 gives the empty mask.
    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < 32 ? 1u << static_cast<unsigned>(layer) : 0u};
    }

    constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {value | other.value}; }
    constexpr LayerMask operator~() const { return {~value}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace physics
