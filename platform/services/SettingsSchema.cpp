/*
 * Checks the values a Settings object holds against a list of rules and sorts the findings into
 * errors and warnings. Check walks the keys that are present, so a rule whose key was never set
 * yields nothing. For each key it first tests the length, then looks up the rule, and CheckValue
 * adds at most one finding according to the rule's kind. A word where a number belongs is a
 * warning, while a real number outside its bounds is an error.
 */
#include "platform/services/SettingsSchema.h"

#include <charconv>
#include <cmath>

#include "platform/services/Printable.h"

namespace services {
namespace {

// Enough of a value to recognise it in a report.
constexpr std::size_t kShownValueBytes = 120;

// The bounds as people write them: 0.0001, 86400, 2147483647.
std::string Written(double number) {
    char text[64];
    // Fixed notation spells out every digit, so a bound like 1e300 does not fit in 64 bytes;
    // to_chars then reports an error and to_string takes over.
    const auto [end, error] = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::to_string(number);
}

enum class Parse { Ok, NotANumber, OutOfRange };

// As Settings reads numbers: the whole text must be the number. What overflows the type, and NaN
// and the infinities, are numbers out of any range rather than typos.
template <typename T>
Parse ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    // This test tells a typo from an overflow. For an int, "99999999999" is consumed to its end
    // with result_out_of_range and goes on to the next test, while "99999999999x" stops early and
    // is not a number.
    if (text.empty() || error == std::errc::invalid_argument || stop != end) return Parse::NotANumber;
    if (error == std::errc::result_out_of_range) return Parse::OutOfRange;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan" for a double, so they get here without an error.
        if (!std::isfinite(out)) return Parse::OutOfRange;
    }
    return Parse::Ok;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : ", ") + word;
    return joined;
}

}  // namespace

SettingRule SettingRule::Text(std::string key) {
    return {std::move(key), Kind::Text, 0.0, 0.0, {}};
}

SettingRule SettingRule::Bool(std::string key) {
    return {std::move(key), Kind::Bool, 0.0, 0.0, {}};
}

SettingRule SettingRule::Number(std::string key, double low, double high) {
    return {std::move(key), Kind::Number, low, high, {}};
}

SettingRule SettingRule::Integer(std::string key, int low, int high) {
    // A double holds every 32-bit int exactly, so sharing the bound fields with Number loses
    // nothing.
    return {std::move(key), Kind::Integer, static_cast<double>(low), static_cast<double>(high), {}};
}

SettingRule SettingRule::Choice(std::string key, std::vector<std::string> choices) {
    return {std::move(key), Kind::Choice, 0.0, 0.0, std::move(choices)};
}

SettingsSchema::SettingsSchema(std::vector<SettingRule> rules) : rules_(std::move(rules)) {}

const SettingRule* SettingsSchema::Find(std::string_view key) const {
    for (const SettingRule& rule : rules_) {
        if (rule.key == key) return &rule;
    }
    return nullptr;
}

SettingsReport SettingsSchema::Check(const Settings& settings) const {
    SettingsReport report;
    for (const std::string& key : settings.Keys()) {
        const std::string value = settings.GetString(key);
        const std::string shownKey = Printable(key, kShownValueBytes);
        // Load refuses lines over this length, so such a value can only come from ApplyOverride or
        // Set.
        if (value.size() > Settings::kMaxLineBytes) {
            report.errors.push_back(shownKey + ": the value is longer than " +
                                    std::to_string(Settings::kMaxLineBytes) + " bytes");
            // An over-long value gets this error alone; neither its kind nor whether the key is
            // known is looked at.
            continue;
        }
        if (const SettingRule* rule = Find(key)) {
            CheckValue(*rule, settings, value, report);
        } else {
            report.warnings.push_back("unknown key '" + shownKey + "'; nothing in the game reads it");
        }
    }
    return report;
}

void SettingsSchema::CheckValue(const SettingRule& rule, const Settings& settings, const std::string& value,
                                SettingsReport& report) const {
    const std::string got = ", got '" + Printable(value, kShownValueBytes) + "'";
    const auto notOfItsKind = [&](const std::string& expected) {
        report.warnings.push_back(rule.key + ": expected " + expected + got + "; the default is used");
    };
    const auto checkRange = [&](Parse parse, double number, const std::string& expected) {
        if (parse == Parse::NotANumber) return notOfItsKind(expected);
        // The parse result has to be tested along with the bounds: an overflowing int leaves
        // `number` at 0, which may well lie inside them.
        if (parse == Parse::Ok && number >= rule.low && number <= rule.high) return;
        report.errors.push_back(rule.key + ": expected " + expected + " from " + Written(rule.low) + " to " +
                                Written(rule.high) + got);
    };
    switch (rule.kind) {
        case SettingRule::Kind::Text:
            return;
        case SettingRule::Kind::Bool:
            // Only a value GetBool reads as a word gives the same answer whatever the fallback.
            if (settings.GetBool(rule.key, true) != settings.GetBool(rule.key, false))
                notOfItsKind("true or false (or 1/0, yes/no, on/off)");
            return;
        case SettingRule::Kind::Number: {
            double number = 0.0;
            const Parse parse = ParseNumber(value, number);
            return checkRange(parse, number, "a number");
        }
        case SettingRule::Kind::Integer: {
            int number = 0;
            const Parse parse = ParseNumber(value, number);
            return checkRange(parse, number, "a whole number");
        }
        case SettingRule::Kind::Choice:
            for (const std::string& choice : rule.choices) {
                // Unlike the Bool words, choices must match in letter case too.
                if (value == choice) return;
            }
            return notOfItsKind("one of " + Joined(rule.choices));
    }
}

}  // namespace services
