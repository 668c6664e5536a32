// GUI rectangles and styles authored in scenes: what they read, and what they refuse.
#include "platform/ui/GuiFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Runs one JSON text through the field reader for T and returns the value, or nothing if it was
// refused. `start` is the value before reading, which shows what becomes of members the text
// leaves out.
template <class T>
std::optional<T> Read(const std::string& json, T start = {}) {
    const auto value = services::JsonValue::Parse(json);
    EXPECT_TRUE(value) << json;
    const engine::NoObjects objects;
    // The reader's result is true when it refuses, so true means nothing is returned.
    if (engine::FieldTraits<T>::Read(engine::FieldSource{*value, objects}, start)) return std::nullopt;
    return start;
}

TEST(GuiFieldsTest, RectanglesReadTheirFourMembers) {
    EXPECT_EQ(Read<ui::Rect>(R"({"x": 5, "y": 40, "width": 100, "height": 25})"), (ui::Rect{5, 40, 100, 25}));
    // Only the width is given, so 1, 2 and 4 stay from the start value.
    EXPECT_EQ(Read<ui::Rect>(R"({"width": 10})", ui::Rect{1, 2, 3, 4}), (ui::Rect{1, 2, 10, 4}));
    // An unknown member is refused, not skipped.
    EXPECT_EQ(Read<ui::Rect>(R"({"w": 10})"), std::nullopt);
    EXPECT_EQ(Read<ui::Rect>("[1, 2, 3, 4]"), std::nullopt);
    EXPECT_EQ(engine::FieldTraits<ui::Rect>::Describe({5, 40, 100, 25}), "(5, 40, 100, 25)");
}

TEST(GuiFieldsTest, StylesReadSizeAlignmentAndColourWithinRange) {
    const auto style =
        Read<gui::GUIStyle>(R"({"fontSize": 30, "alignment": 2, "textColor": [1, 0.5, 0, 1]})");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->fontSize, 30);
    EXPECT_EQ(style->alignment, ui::TextAnchor::UpperRight);
    EXPECT_EQ(style->normal.textColor, engine::Vec4(1, 0.5f, 0, 1));
    // Alignments 9 and -1 lie just outside the range, and a colour needs all four components.
    for (const char* refused : {R"({"alignment": 9})", R"({"alignment": -1})", R"({"fontSize": 0})",
                                R"({"font": 12})", R"({"textColor": [1, 1, 1]})"})
        EXPECT_FALSE(Read<gui::GUIStyle>(refused)) << refused;
}

}  // namespace
