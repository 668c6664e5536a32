// A name for a file in one of the game's folders never leads out of it.
#include "platform/services/PlainName.h"

#include <gtest/gtest.h>

namespace {

TEST(PlainNameTest, OneFileOfTheFolderAndNothingThatLeavesIt) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"Crate", true},        {"music_menu", true}, {"hero.v2", true},
        {"a..b", true},         {"", false},          {".", false},
        {"..", false},          {"../Crate", false},  {"props/Crate", false},
        {"/etc/passwd", false}, {"..\\Crate", false}, {"a\\b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(services::IsPlainName(c.name), c.plain) << c.name;
}

}  // namespace
