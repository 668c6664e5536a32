// The README's examples as printed: its script and settings examples parse and pass the settings
// check, its settings table names exactly the settings the game reads, and the shipped settings
// file passes the check without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/pounce/KnownSettings.h"
#include "app/pounce/Script.h"
#include "platform/services/Log.h"
#include "platform/services/Settings.h"
#include "support/Files.h"
#include "support/Process.h"

namespace {

const std::filesystem::path kReadme = std::filesystem::path(POUNCE_CONTENT_DIR).parent_path() / "README.md";

// The lines of the README's section with that heading, up to the next heading.
std::vector<std::string> Section(const std::string& heading) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : testing_support::Lines(testing_support::ReadFile(kReadme))) {
        if (line.starts_with("#")) {
            if (inside) break;
            inside = line == heading;
        } else if (inside) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Each run of lines indented by four spaces (a code block), without the indent.
std::vector<std::string> CodeBlocks(const std::vector<std::string>& section) {
    std::vector<std::string> blocks;
    bool inBlock = false;
    for (const std::string& line : section) {
        if (!line.starts_with("    ")) {
            inBlock = false;
            continue;
        }
        if (!inBlock) blocks.emplace_back();
        inBlock = true;
        blocks.back() += line.substr(4) + "\n";
    }
    return blocks;
}

// The first column's keys of the section's table: "| `a`, `b` | ..." names a and b.
std::vector<std::string> TableKeys(const std::vector<std::string>& section) {
    std::vector<std::string> keys;
    const std::regex key("`([^`]+)`");
    for (const std::string& line : section) {
        if (!line.starts_with("| `")) continue;
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), key); it != std::sregex_iterator();
             ++it)
            keys.push_back((*it)[1]);
    }
    return keys;
}

bool Matches(const std::string& readmeKey, const std::string& key) {
    const std::string pattern = std::regex_replace(readmeKey, std::regex(R"(\.)"), R"(\.)");
    return std::regex_match(key, std::regex(std::regex_replace(pattern, std::regex("<network>"), "[a-z]+")));
}

// Every finding the check writes, and whether the run may start.
std::vector<std::string> Findings(const services::Settings& settings, bool& valid) {
    services::CaptureLogSink log;
    valid = pounce::ValidateSettings(settings, log);
    return log.Texts(services::LogLevel::Error);
}

TEST(ReadmeExamplesTest, TheScriptExampleParsesAsPrinted) {
    const auto blocks = CodeBlocks(Section("### Scripts"));
    ASSERT_FALSE(blocks.empty()) << "no script example in " << kReadme;
    for (const std::string& block : blocks) {
        SCOPED_TRACE(block);
        std::string error;
        const auto script = pounce::Script::Parse(block, error);
        ASSERT_TRUE(script) << error;
        // One action for every line that is not all comment.
        const auto lines = testing_support::Lines(block);
        const auto actions = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            const auto first = line.find_first_not_of(" \t");
            return first != std::string::npos && line[first] != '#';
        });
        EXPECT_EQ(script->actions.size(), static_cast<std::size_t>(actions));
        EXPECT_GT(actions, 0);
    }
}

TEST(ReadmeExamplesTest, TheSettingsExamplePassesTheCheckAsPrinted) {
    const auto blocks = CodeBlocks(Section("### Settings"));
    ASSERT_FALSE(blocks.empty()) << "no settings example in " << kReadme;
    for (const std::string& block : blocks) {
        SCOPED_TRACE(block);
        services::Settings settings;
        ASSERT_EQ(settings.LoadText(block), std::nullopt);
        EXPECT_FALSE(settings.Keys().empty());
        bool valid = false;
        EXPECT_EQ(Findings(settings, valid), std::vector<std::string>{});
        EXPECT_TRUE(valid);
    }
}

TEST(ReadmeExamplesTest, TheSettingsTableNamesEverySettingTheGameReads) {
    const auto readmeKeys = TableKeys(Section("### Settings"));
    const auto& rules = pounce::KnownSettings().rules();
    for (const std::string& readmeKey : readmeKeys) {
        const bool known = std::any_of(rules.begin(), rules.end(), [&](const services::SettingRule& rule) {
            return Matches(readmeKey, rule.key);
        });
        EXPECT_TRUE(known) << readmeKey << " is in the README but nothing reads it";
    }
    for (const services::SettingRule& rule : rules) {
        const bool listed =
            std::any_of(readmeKeys.begin(), readmeKeys.end(),
                        [&](const std::string& readmeKey) { return Matches(readmeKey, rule.key); });
        EXPECT_TRUE(listed) << rule.key << " is read but not in the README's table";
    }
}

TEST(ReadmeExamplesTest, TheShippedSettingsPassTheCheckWithoutAWord) {
    services::Settings settings;
    ASSERT_EQ(settings.LoadFile(std::string(POUNCE_CONTENT_DIR) + "/settings.cfg"), std::nullopt);
    bool valid = false;
    EXPECT_EQ(Findings(settings, valid), std::vector<std::string>{});
    EXPECT_TRUE(valid);
}

}  // namespace
