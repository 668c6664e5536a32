#pragma once
#include <string>
#include <variant>

namespace engine {

// The one optional argument of a named message.
using MessageArg = std::variant<std::monostate, int, float, std::string>;

}  // namespace engine
