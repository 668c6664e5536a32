// Authored numbers, from a scene or from a setting through {"setting": key}, land in fields of
// their type or are refused: none is converted into a type it does not fit.
#include "platform/engine/FieldValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

template <class T>
std::optional<T> Read(const std::string& json) {
    const auto value = services::JsonValue::Parse(json);
    EXPECT_TRUE(value) << json;
    const engine::NoObjects objects;
    T out{};
    if (engine::FieldTraits<T>::Read(engine::FieldSource{*value, objects}, out)) return std::nullopt;
    return out;
}

TEST(FieldValueTest, NumbersLandOnlyInFieldsTheyFit) {
    EXPECT_EQ(Read<int>("2147483647"), 2147483647);
    EXPECT_EQ(Read<int>("-2147483648"), INT32_MIN);
    EXPECT_EQ(Read<int>("3.0"), 3);
    EXPECT_EQ(Read<int>("2147483648"), std::nullopt);
    EXPECT_EQ(Read<int>("-2147483649"), std::nullopt);
    EXPECT_EQ(Read<int>("1e18"), std::nullopt);
    EXPECT_EQ(Read<int>("1.5"), std::nullopt);
    EXPECT_EQ(Read<std::uint8_t>("255"), 255);
    EXPECT_EQ(Read<std::uint8_t>("256"), std::nullopt);
    EXPECT_EQ(Read<std::uint8_t>("-1"), std::nullopt);
    EXPECT_EQ(Read<std::int64_t>("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(Read<float>("3.0e38"), 3.0e38f);
    EXPECT_EQ(Read<float>("1e300"), std::nullopt);
    EXPECT_EQ(Read<float>("-1e300"), std::nullopt);
    EXPECT_EQ(Read<double>("1e300"), 1e300);
    EXPECT_EQ(Read<engine::Vec2>("[1, 2]"), engine::Vec2(1.0f, 2.0f));
    EXPECT_EQ(Read<engine::Vec2>("[1e300, 2]"), std::nullopt);
}

}  // namespace
