#include "platform/services/Printable.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableTest, ControlCharactersAreEscapedAndLongTextsCutOnWholeCharacters) {
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::string printable;
    } cases[] = {
        {"plain text", 100, "plain text"},
        {"two\nlines\r\x1b[31m\x7f", 100, "two\\x0alines\\x0d\\x1b[31m\\x7f"},
        {std::string("nul\0", 4), 100, "nul\\x00"},
        {"ünïcode stays", 100, "ünïcode stays"},
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef..."},
        {"ab\ncd", 4, "ab..."},  // never half an escape
        {"aü", 2, "a..."},       // never half a character
        {"a€b", 4, "a€..."},
        {std::string(100000, 'k'), 10, "kkkkkkkkkk..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(services::Printable(c.text, c.maxBytes), c.printable);
    }
}

}  // namespace
