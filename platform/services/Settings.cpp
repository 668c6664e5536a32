/*
 * Parses `key = value` text into one sorted map and reads typed values back out of it. File loads,
 * text loads, overrides and Set all write to that map, where the last write wins, so overrides
 * have to be applied after the file they should beat. Values stay strings; each typed getter
 * parses again on every call and gives the fallback for a missing or unreadable value. Repeated
 * keys are no failure: they add a line to a notice list that grows over the object's life.
 */
#include "platform/services/Settings.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/services/BoundedFile.h"
#include "platform/services/Printable.h"
#include "platform/services/TextLines.h"

namespace services {

namespace {

// Enough of a key or a line to recognise it in a report.
constexpr std::size_t kShownBytes = 120;

// The result is a view into `text`, so it lives only as long as the caller's buffer; text of
// nothing but spaces comes back empty.
std::string_view Trim(std::string_view text) {
    // isspace needs an unsigned char value or EOF; a UTF-8 byte passed as a negative char would be
    // undefined behaviour.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Splits "key = value" on its first '=', so values may hold '=' themselves (URLs with queries).
std::optional<std::pair<std::string, std::string>> SplitPair(std::string_view text) {
    auto equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view key = Trim(text.substr(0, equals));
    // An empty key is refused but an empty value is not: "a=" gives {"a", ""}, "=b" gives nothing.
    if (key.empty()) return std::nullopt;
    return std::pair{std::string(key), std::string(Trim(text.substr(equals + 1)))};
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsAnyOf(std::string_view text, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words) {
        if (EqualsIgnoringCase(text, word)) return true;
    }
    return false;
}

// The whole text must be the number; "12abc" is a typo, not 12.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use: for "12abc" `stop` is at the 'a', not
    // at `end`, so the text is refused.
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> Settings::LoadFile(const std::string& path) {
    std::string error;
    const auto text = BoundedFile::Read(path, kMaxFileBytes, error);
    if (!text) return "cannot read settings file " + path + ": " + error;
    // Load's reasons start at the line number, so the path is put in front here; passing it as the
    // source serves the notices only.
    if (auto reason = Load(*text, path)) return path + ": " + *reason;
    return std::nullopt;
}

std::optional<std::string> Settings::LoadText(std::string_view text) {
    return Load(text, {});
}

std::optional<std::string> Settings::Load(std::string_view text, const std::string& source) {
    // Collected apart first so that a bad line further down leaves the current values untouched.
    std::map<std::string, std::pair<std::string, std::size_t>, std::less<>> loaded;  // value, first line
    std::vector<std::string> notices;
    const std::string where = source.empty() ? std::string() : source + ": ";
    std::size_t lineNumber = 0;
    for (const std::string_view raw : TextLines(text)) {
        const std::string at = "line " + std::to_string(++lineNumber);
        if (raw.size() > kMaxLineBytes)
            return at + ": longer than " + std::to_string(kMaxLineBytes) + " bytes";
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        auto pair = SplitPair(line);
        if (!pair) return at + ": expected key = value, got \"" + Printable(line, kShownBytes) + "\"";
        const auto [entry, first] = loaded.try_emplace(std::move(pair->first), std::string(), lineNumber);
        if (!first) {
            notices.push_back(where + at + ": '" + Printable(entry->first, kShownBytes) +
                              "' given again (first on line " + std::to_string(entry->second.second) +
                              "); the later value is used");
        }
        entry->second.first = std::move(pair->second);
    }
    // Reached only when every line parsed. Keys the text does not name keep their earlier values.
    for (auto& [key, value] : loaded)
        values_.insert_or_assign(key, std::move(value.first));
    notices_.insert(notices_.end(), notices.begin(), notices.end());
    return std::nullopt;
}

bool Settings::ApplyOverride(std::string_view keyEqualsValue) {
    auto pair = SplitPair(keyEqualsValue);
    if (!pair) return false;
    // Only earlier overrides count as a repeat; replacing a value that came from a file gives no
    // notice.
    if (!overridden_.insert(pair->first).second) {
        notices_.push_back("--set '" + Printable(pair->first, kShownBytes) +
                           "' given again; the later value is used");
    }
    Set(std::move(pair->first), std::move(pair->second));
    return true;
}

void Settings::Set(std::string key, std::string value) {
    values_.insert_or_assign(std::move(key), std::move(value));
}

std::optional<std::string> Settings::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    auto value = Get(key);
    return value ? *value : std::string(fallback);
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    auto value = Get(key);
    if (!value) return fallback;
    if (IsAnyOf(*value, {"true", "1", "yes", "on"})) return true;
    if (IsAnyOf(*value, {"false", "0", "no", "off"})) return false;
    return fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) const {
    auto value = Get(key);
    auto number = value ? ParseWhole<double>(*value) : std::nullopt;
    // Settings hold delays, rates and chances; "inf" or "nan" there is a mistake, not a meaning.
    return number && std::isfinite(*number) ? *number : fallback;
}

int Settings::GetInt(std::string_view key, int fallback) const {
    auto value = Get(key);
    auto number = value ? ParseWhole<int>(*value) : std::nullopt;
    // A value such as "1.5", or one past the range of int, also ends in the fallback.
    return number.value_or(fallback);
}

std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : values_)
        keys.push_back(entry.first);
    return keys;
}

}  // namespace services
