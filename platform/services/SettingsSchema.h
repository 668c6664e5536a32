#pragma once
// What each setting holds, checked once at start-up over every value the settings have, so that
// a mistake in a settings file or an override is heard of before the run starts instead of
// quietly turning into a reader's default (or worse, into a number no reader can take).
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Settings.h"

namespace services {

struct SettingRule {
    enum class Kind { Text, Bool, Number, Integer, Choice };

    std::string key;
    Kind kind = Kind::Text;
    double low = 0.0;                  // Number, Integer: the smallest value taken
    double high = 0.0;                 // ... and the largest
    std::vector<std::string> choices;  // Choice: the words taken

    static SettingRule Text(std::string key);
    static SettingRule Bool(std::string key);  // the words Settings::GetBool takes
    static SettingRule Number(std::string key, double low, double high);
    static SettingRule Integer(std::string key, int low, int high);
    static SettingRule Choice(std::string key, std::vector<std::string> choices);
};

struct SettingsReport {
    // Numbers out of their range (NaN and infinities among them) and over-long values: the run
    // must not start on them.
    std::vector<std::string> errors;
    // Unknown keys and values that are not of their kind: the reader's default is used.
    std::vector<std::string> warnings;
};

class SettingsSchema {
  public:
    explicit SettingsSchema(std::vector<SettingRule> rules);

    const std::vector<SettingRule>& rules() const { return rules_; }
    const SettingRule* Find(std::string_view key) const;
    // One line per finding, each naming its key.
    SettingsReport Check(const Settings& settings) const;

  private:
    void CheckValue(const SettingRule& rule, const Settings& settings, const std::string& value,
                    SettingsReport& report) const;

    std::vector<SettingRule> rules_;
};

}  // namespace services
