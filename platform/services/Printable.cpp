#include "platform/services/Printable.h"

#include <algorithm>
#include <cstddef>

namespace services {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when there is none
// (a stray continuation byte, an overlong form, a surrogate, a code point past U+10FFFF, a cut-off
// sequence). Terminals that do not decode UTF-8 read a lone byte 0x80 to 0x9f as a C1 control.
std::size_t SequenceLength(std::string_view text) {
    const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xbf;
    if (InRange(lead, 0xc2, 0xdf)) {
        length = 2;
    } else if (InRange(lead, 0xe0, 0xef)) {
        length = 3;
        if (lead == 0xe0) secondLow = 0xa0;
        if (lead == 0xed) secondHigh = 0x9f;
    } else if (InRange(lead, 0xf0, 0xf4)) {
        length = 4;
        if (lead == 0xf0) secondLow = 0x90;
        if (lead == 0xf4) secondHigh = 0x8f;
    } else {
        return 0;
    }
    if (text.size() < length || !InRange(at(1), secondLow, secondHigh)) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!InRange(at(i), 0x80, 0xbf)) return 0;
    }
    return length;
}

bool IsControl(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return lead < 0x20 || lead == 0x7f;
    // U+0080 to U+009F, the C1 controls (CSI among them), are C2 80 to C2 9F.
    return lead == 0xc2 && static_cast<unsigned char>(sequence[1]) <= 0x9f;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    }
}

}  // namespace

std::string Printable(std::string_view text, std::size_t maxBytes) {
    std::string printable;
    printable.reserve(std::min(text.size(), maxBytes));
    std::string unit;
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        const std::string_view sequence = text.substr(0, length == 0 ? 1 : length);
        unit.clear();
        if (length == 0 || IsControl(sequence)) {
            AppendEscaped(unit, sequence);
        } else {
            unit.append(sequence);
        }
        // Whole characters and whole escapes only, so the cut never leaves half of one.
        if (printable.size() + unit.size() > maxBytes) return printable + "...";
        printable += unit;
        text.remove_prefix(sequence.size());
    }
    return printable;
}

std::string Printable(std::string_view text) {
    return Printable(text, std::string::npos);
}

}  // namespace services
