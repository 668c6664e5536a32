#pragma once
// Text from outside (a key, a path, a value, a library's message) made fit for one log line:
// control characters become \xNN, so a line break or an escape code cannot split or forge a line,
// and a long text is cut, so one report stays a line a person can read.
#include <cstddef>
#include <string>
#include <string_view>

namespace services {

// At most `maxBytes` of the escaped text, cut on a character's boundary and then marked with "...".
std::string Printable(std::string_view text, std::size_t maxBytes);

}  // namespace services
