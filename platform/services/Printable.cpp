#include "platform/services/Printable.h"

namespace services {
namespace {

// How many bytes the UTF-8 character a byte leads takes; a stray byte stands alone.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::string Escaped(unsigned char byte) {
    constexpr char kHex[] = "0123456789abcdef";
    return {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
}

}  // namespace

std::string Printable(std::string_view text, std::size_t maxBytes) {
    std::string printable;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool control = byte < 0x20 || byte == 0x7f;
        const std::string_view character = text.substr(i, control ? 1 : CharacterLength(byte));
        const std::string unit = control ? Escaped(byte) : std::string(character);
        // Whole characters and whole escapes only, so the cut never leaves half of one.
        if (printable.size() + unit.size() > maxBytes) return printable + "...";
        printable += unit;
        i += character.size();
    }
    return printable;
}

}  // namespace services
