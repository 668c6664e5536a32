/*
 * Parses configuration text and turns single values into a uniform text form, so that callers can
 * compare and print them.
 */
#include "sdk/support/ConfigReading.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace sdk {

std::optional<services::JsonValue> ParseDocument(std::string_view text) {
    auto document = services::JsonValue::Parse(text);
    if (!document || !(document->IsObject() || document->IsArray())) return std::nullopt;
    return document;
}

std::string NormalizedText(const services::JsonValue& value) {
    std::string text = value.Text();
    // Takes unsigned char because std::isspace is undefined for negative values, which a plain
    // char above 127 may have.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() of the reverse match points just past the last non-space character, so "TRUE " keeps
    // "TRUE". Text of white space only is already empty here.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string DefaultNumberText(double value) {
    char text[32];
    // The longest shortest-form double takes 24 characters, so 32 are enough.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace sdk
