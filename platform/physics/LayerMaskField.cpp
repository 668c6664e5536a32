/*
 * Turns an authored layer mask into its bits and prints it back as a layer list. Both authored
 * forms end in the same 32-bit value, and `out` is written only after the whole input has been
 * accepted.
 */
#include "platform/physics/LayerMaskField.h"

namespace engine {

std::optional<std::string> FieldTraits<physics::LayerMask>::Read(const FieldSource& s,
                                                                 physics::LayerMask& out) {
    if (!s.value.IsArray()) {
        uint32_t bits = 0;
        // The returned optional holds an error message, so a true result means failure.
        if (FieldTraits<uint32_t>::Read(s, bits)) return "expected a list of layers 0..31 or the mask's bits";
        out = {bits};
        return std::nullopt;
    }
    physics::LayerMask mask = physics::LayerMask::Nothing();
    for (const auto& item : s.value.Items()) {
        int layer = -1;
        if (FieldTraits<int>::Read(FieldSource{item, s.objects}, layer) || layer < 0 || layer > 31)
            return "expected layers 0..31";
        // Repeats and order make no difference: [9, 0, 8, 8] gives 512 + 1 + 256 = 769. An empty
        // list leaves the empty mask.
        mask = mask | physics::LayerMask::Of(layer);
    }
    out = mask;
    return std::nullopt;
}

std::string FieldTraits<physics::LayerMask>::Describe(const physics::LayerMask& value) {
    std::string text = "[";
    for (int layer = 0; layer < 32; ++layer) {
        if (!value.Contains(layer)) continue;
        if (text.size() > 1) text += ", ";
        text += detail::Number(layer);
    }
    return text + "]";
}

}  // namespace engine
