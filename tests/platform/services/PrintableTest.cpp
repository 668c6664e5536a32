#include "platform/services/Printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using services::Printable;
using namespace std::string_literals;

TEST(PrintableTest, ControlCharactersAndBrokenUtf8AreEscapedTheRestKept) {
    struct Case {
        std::string text;
        std::string printable;
    } cases[] = {
        {"", ""},
        {"plain text, \"quoted\" and back\\slash", "plain text, \"quoted\" and back\\slash"},
        {"two\nlines\r\n", "two\\x0alines\\x0d\\x0a"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"nul\0inside"s, "nul\\x00inside"},
        {"tab\tand\x7f", "tab\\x09and\\x7f"},
        // UTF-8 letters stay readable; the C1 controls (CSI is U+009B) are escaped byte by byte.
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x86", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x86"},
        {"\xc2\x9b[2J \xc2\x85 \xc2\xa0", "\\xc2\\x9b[2J \\xc2\\x85 \xc2\xa0"},
        // Raw bytes that are no UTF-8 are C1 controls to a terminal that does not decode UTF-8.
        {"\x9b[2J", "\\x9b[2J"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc3", "\\xc3"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\xe2\x0a", "\\xe2\\x0a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Printable(c.text), c.printable);
    }
}

// Every byte value in a row, and no pair of them forms a sequence: all come out as printable ASCII.
TEST(PrintableTest, EveryByteValueComesOutOnOneLine) {
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    const std::string printable = Printable(every + every);
    for (const char c : printable) {
        const auto byte = static_cast<unsigned char>(c);
        ASSERT_TRUE(byte >= 0x20 && byte < 0x7f) << "byte " << int{byte};
    }
}

TEST(PrintableTest, LongTextsAreCutOnWholeCharactersAndEscapes) {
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
