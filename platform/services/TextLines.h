#pragma once
// The lines of a text file as editors write them: "\n", "\r\n" and a lone "\r" (old Mac editors)
// each end a line, and a UTF-8 byte-order mark (Windows editors) is no part of the first line.
#include <string_view>
#include <vector>

namespace services {

// The lines without their ends; a last line without an end counts, an empty text has none.
std::vector<std::string_view> TextLines(std::string_view text);

}  // namespace services
