// The numbers of both command lines: what each takes, and that a number out of its range (NaN,
// the infinities and what overflows the type among them) is refused with the option's name.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/backend/BackendCommandLine.h"
#include "app/pounce/CommandLine.h"

namespace {

// The refused texts fail in different ways: "1e999" is beyond a double, "1e10" is a fine double
// but above the limit, and "10s" and " 1" have a number with something around it.
TEST(CommandLineTest, SecondsAreANumberFromZeroToTheRunLimit) {
    const struct {
        const char* text;
        std::optional<double> seconds;  // nothing: refused
    } cases[] = {
        {"0", 0.0},
        {"2.5", 2.5},
        {"1e9", 1e9},
        {"1000000000", 1e9},
        {"-1", std::nullopt},
        {"-0.001", std::nullopt},
        {"nan", std::nullopt},
        {"-nan", std::nullopt},
        {"inf", std::nullopt},
        {"infinity", std::nullopt},
        {"1e999", std::nullopt},
        {"1e10", std::nullopt},
        {"10s", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto options = pounce::ParseCommandLine({"--headless", "--seconds", c.text}, error);
        // Must be an assertion that ends the test: the branches below dereference the expected
        // value on the strength of both sides agreeing.
        ASSERT_EQ(options.has_value(), c.seconds.has_value()) << error;
        if (options) {
            // Exact comparison works because 0, 2.5 and 1e9 are all represented exactly in a
            // double.
            EXPECT_EQ(options->seconds, *c.seconds);
        } else {
            EXPECT_EQ(error, "--seconds needs a number of seconds from 0 to 1000000000, got '" +
                                 std::string(c.text) + "'");
        }
    }
}

// The autoplay player's level counts from 1 as the menu shows it, and is kept from 0.
TEST(CommandLineTest, AutoplayTakesALevelFromOneToEightAndItsOptionsOnlyWithIt) {
    // An accepted row without --level expects no level at all, which is distinct from level 0, the
    // menu's first. In refused rows the last two fields are never read.
    const struct {
        std::vector<std::string> arguments;
        bool accepted;
        std::optional<int> level;
        bool lose;
    } cases[] = {
        {{"--autoplay"}, true, std::nullopt, false},
        {{"--autoplay", "--level", "1"}, true, 0, false},
        {{"--lose", "--autoplay", "--level", "8"}, true, 7, true},
        {{"--autoplay", "--level", "0"}, false, std::nullopt, false},
        {{"--autoplay", "--level", "9"}, false, std::nullopt, false},
        {{"--autoplay", "--level", "2x"}, false, std::nullopt, false},
        {{"--autoplay", "--level"}, false, std::nullopt, false},
        {{"--level", "2"}, false, std::nullopt, false},
        {{"--lose"}, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::string error;
        const auto options = pounce::ParseCommandLine(c.arguments, error);
        ASSERT_EQ(options.has_value(), c.accepted) << error;
        if (!options) {
            // Only the presence of a message is checked, since these rows are refused for
            // different reasons: a level out of range, trailing text, a missing value, or
            // --autoplay not given.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_TRUE(options->autoplay);
        EXPECT_EQ(options->autoplayLevel, c.level);
        // The row with --lose ahead of --autoplay shows that the order of the options does not
        // matter: it is accepted, and its "8" is kept as 7.
        EXPECT_EQ(options->autoplayLose, c.lose);
    }
}

// Only plain decimal digits pass: "80.0", "+80" and "0x50" could each be read as 80, yet all are
// refused. The two longest numbers are there for overflow, one past 32 bits and the other past 64,
// and "-1" would become 65535 if it were squeezed into 16 unsigned bits.
TEST(CommandLineTest, TheBackendPortIsAWholeNumberFrom0To65535) {
    const struct {
        const char* text;
        std::optional<int> port;
    } cases[] = {
        {"0", 0},
        {"65535", 65535},
        {"8080", 8080},
        {"-1", std::nullopt},
        {"65536", std::nullopt},
        {"4294967377", std::nullopt},  // 81 had it been cut to 32 bits
        {"99999999999999999999", std::nullopt},
        {"80.0", std::nullopt},
        {"+80", std::nullopt},
        {"0x50", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto options = backend::ParseBackendCommandLine({"--port", c.text}, "/root", error);
        ASSERT_EQ(options.has_value(), c.port.has_value()) << error;
        if (options) {
            EXPECT_EQ(options->port, *c.port);
        } else {
            // The text is appended without quotes, so for the empty argument the message ends
            // right after the colon and space.
            EXPECT_EQ(error, "--port needs a number from 0 to 65535: " + std::string(c.text));
        }
    }
}

}  // namespace
