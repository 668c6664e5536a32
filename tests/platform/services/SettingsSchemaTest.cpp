/*
 * Checks stored values against a small schema with one rule of each kind, and then the wording of
 * the findings. Values go in through Settings::Set, and Check returns a report with errors and
 * warnings in separate lists. A value of the wrong form is a warning, and the default is used; a
 * number outside its range or an over-long value is an error.
 */
#include "platform/services/SettingsSchema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using services::SettingRule;
using services::Settings;
using services::SettingsSchema;

const SettingsSchema kSchema({
    SettingRule::Text("t"),
    SettingRule::Bool("b"),
    SettingRule::Number("n", 0.0001, 86400),
    SettingRule::Integer("i", 1, 100),
    SettingRule::Choice("c", {"ok", "fail"}),
});

// What one value is expected to give: nothing, a single warning or a single error.
enum class Finding { None, Warning, Error };

TEST(SettingsSchemaTest, EachValueIsCheckedAgainstItsKindAndRange) {
    // Both ends of a range belong to it: 0.0001 and 86400 pass, 0 and 86400.5 do not. "1e999" has
    // the form of a number but lies out of range, so it is an error, while "1.5s" and "0x10" only
    // warn. The integer rule warns on "1e2" although that equals 100, because it does not take an
    // exponent.
    const struct {
        const char* key;
        std::string value;
        Finding finding;
    } cases[] = {
        {"t", "anything at all # even this", Finding::None},
        {"t", "", Finding::None},
        {"b", "true", Finding::None},
        {"b", "Off", Finding::None},
        {"b", "ture", Finding::Warning},
        {"b", "", Finding::Warning},
        {"n", "0.0001", Finding::None},
        {"n", "86400", Finding::None},
        {"n", "2.5e1", Finding::None},
        {"n", "0", Finding::Error},
        {"n", "-1", Finding::Error},
        {"n", "86400.5", Finding::Error},
        {"n", "nan", Finding::Error},
        {"n", "NaN", Finding::Error},
        {"n", "inf", Finding::Error},
        {"n", "-infinity", Finding::Error},
        {"n", "1e999", Finding::Error},
        {"n", "1e-999", Finding::Error},
        {"n", "fast", Finding::Warning},
        {"n", "1.5s", Finding::Warning},
        {"n", "0x10", Finding::Warning},
        {"n", "", Finding::Warning},
        {"i", "1", Finding::None},
        {"i", "100", Finding::None},
        {"i", "0", Finding::Error},
        {"i", "-5", Finding::Error},
        {"i", "101", Finding::Error},
        {"i", "99999999999", Finding::Error},
        {"i", "1.5", Finding::Warning},
        {"i", "1e2", Finding::Warning},
        {"c", "ok", Finding::None},
        {"c", "fail", Finding::None},
        {"c", "OK", Finding::Warning},
        {"c", "flail", Finding::Warning},
        {"t", std::string(Settings::kMaxLineBytes, 'x'), Finding::None},
        {"t", std::string(Settings::kMaxLineBytes + 1, 'x'), Finding::Error},
        {"unknown.key", std::string(Settings::kMaxLineBytes + 1, 'x'), Finding::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.substr(0, 40));
        Settings settings;
        settings.Set(c.key, c.value);
        const auto report = kSchema.Check(settings);
        // Both lists are counted, so a value reported twice fails. The over-long unknown key must
        // give its error without the usual warning for an unknown key.
        EXPECT_EQ(report.errors.size(), c.finding == Finding::Error ? 1u : 0u);
        EXPECT_EQ(report.warnings.size(), c.finding == Finding::Warning ? 1u : 0u);
        for (const auto* lines : {&report.errors, &report.warnings}) {
            for (const std::string& line : *lines) {
                EXPECT_TRUE(line.starts_with(c.key + std::string(": "))) << line;
                // Findings quote the value, so their length has to stay bounded however long that
                // value is.
                EXPECT_LT(line.size(), 300u) << line;
            }
        }
    }
}

TEST(SettingsSchemaTest, FindingsNameTheKeyTheValueAndWhatIsTaken) {
    Settings settings;
    settings.Set("n", "nan");
    settings.Set("i", "0");
    settings.Set("b", "ture");
    // The line break must come out escaped, or this one finding would spread over two lines.
    settings.Set("c", "line\nbreak");
    settings.Set("headless.frame_stp", "0.5");
    const auto report = kSchema.Check(settings);
    // Findings are sorted by key: "i" comes before "n", though both the schema and the calls above
    // have them the other way round.
    EXPECT_EQ(report.errors,
              (std::vector<std::string>{"i: expected a whole number from 1 to 100, got '0'",
                                        "n: expected a number from 0.0001 to 86400, got 'nan'"}));
    EXPECT_EQ(report.warnings,
              (std::vector<std::string>{
                  "b: expected true or false (or 1/0, yes/no, on/off), got 'ture'; the default is used",
                  "c: expected one of ok, fail, got 'line\\x0abreak'; the default is used",
                  "unknown key 'headless.frame_stp'; nothing in the game reads it"}));
}

}  // namespace
