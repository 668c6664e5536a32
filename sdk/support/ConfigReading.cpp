#include "sdk/support/ConfigReading.h"

#include <algorithm>
#include <cctype>

namespace sdk {

std::optional<services::JsonValue> ParseDocument(std::string_view text) {
    auto document = services::JsonValue::Parse(text);
    if (!document || !(document->IsObject() || document->IsArray())) return std::nullopt;
    return document;
}

std::string NormalizedText(const services::JsonValue& value) {
    std::string text = value.Text();
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace sdk
