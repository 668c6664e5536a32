#pragma once
// Reading the SDK's configuration documents from the maker's servers.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Json.h"

namespace sdk {

// Only an object or an array counts as a parsed document; any other text does not parse.
std::optional<services::JsonValue> ParseDocument(std::string_view text);

// A value's text without surrounding white space, in lower case: how the documents' switches
// ("true", " TRUE ", true) are compared.
std::string NormalizedText(const services::JsonValue& value);

// A number as the platform prints it by default: the shortest text that reads back the same
// (10, 2.5, 1e+21).
std::string DefaultNumberText(double value);

}  // namespace sdk
