#pragma once
// The system's own settings: one file of `key = value` lines plus `--set key=value` overrides.
// Blank lines and lines starting with '#' are ignored; keys and values are trimmed.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace services {

class Settings {
  public:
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

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace services
