#pragma once
// The system's own settings: one file of `key = value` lines plus `--set key=value` overrides.
// Blank lines and lines starting with '#' are ignored; keys and values are trimmed. Lines end in
// "\n", "\r\n" or a lone "\r"; a UTF-8 byte-order mark at the start is skipped.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class Settings {
  public:
    // A settings file holds a few dozen short lines; anything near these is not one.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static constexpr std::size_t kMaxLineBytes = 4096;  // a path or a link with its query fits

    // Reads a settings file over the current values. On failure returns the reason and changes nothing.
    std::optional<std::string> LoadFile(const std::string& path);
    // Reads the text of a settings file; returns the first malformed line's reason, if any.
    std::optional<std::string> LoadText(std::string_view text);
    // Applies one "key=value" override; false when it has no '=' or an empty key.
    bool ApplyOverride(std::string_view keyEqualsValue);

    void Set(std::string key, std::string value);
    std::optional<std::string> Get(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // "true"/"1"/"yes"/"on" and "false"/"0"/"no"/"off" in any letter case; anything else is the fallback.
    bool GetBool(std::string_view key, bool fallback = false) const;
    double GetDouble(std::string_view key, double fallback) const;
    int GetInt(std::string_view key, int fallback) const;

    std::vector<std::string> Keys() const;  // in key order
    // What the loads and overrides let pass but a person should hear of: a key given twice (the
    // later value is used). One line each, naming the file and line or the override.
    const std::vector<std::string>& Notices() const { return notices_; }

  private:
    std::optional<std::string> Load(std::string_view text, const std::string& source);

    std::map<std::string, std::string, std::less<>> values_;
    std::set<std::string, std::less<>> overridden_;
    std::vector<std::string> notices_;
};

}  // namespace services
