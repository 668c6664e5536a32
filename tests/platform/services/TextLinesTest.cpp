/*
 * Checks that TextLines cuts a text into the same lines whichever line ends it has, and drops a
 * leading byte order mark.
 */
#include "platform/services/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextLinesTest, EveryEditorsLineEndsAndAByteOrderMark) {
    // An end closes a line and does not open another: "a\n" is one line, "" is none and "\n\n" is
    // two empty ones.
    const struct {
        std::string text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // a Unix end, then an old Mac one
        {"\n\n", {"", ""}},
        {"\xEF\xBB\xBF"
         "a = 1\r\n",
         {"a = 1"}},
        {"\xEF\xBB\xBF", {}},
        {"a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}},  // only at the start is it a mark
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(services::TextLines(c.text), c.lines);
    }
}

}  // namespace
