// A layer mask authored as its layers or its bits, and the layers it lists back.
#include "platform/physics/LayerMaskField.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class NoObjects final : public engine::ObjectResolver {
  public:
    engine::GameObject* FindObject(std::string_view) const override { return nullptr; }
};

// Gives nullopt when the value is refused, which keeps a refusal apart from a valid mask with no
// layers.
std::optional<physics::LayerMask> Read(const std::string& json) {
    const auto value = services::JsonValue::Parse(json);
    EXPECT_TRUE(value) << json;
    const NoObjects objects;
    physics::LayerMask out;
    // Read returns an error when it fails, so a true result here means refused, and whatever is in
    // the mask is dropped.
    if (engine::FieldTraits<physics::LayerMask>::Read(engine::FieldSource{*value, objects}, out))
        return std::nullopt;
    return out;
}

TEST(LayerMaskFieldTest, LayersOrBitsAndNothingElse) {
    // Layers 0, 8 and 9 are the bits 1 + 256 + 512 = 769 = 0x301. Layers run from 0 to 31, so 32
    // is the first one refused, and 4294967295 has all 32 bits set.
    const struct {
        const char* json;
        std::optional<physics::LayerMask> mask;
    } cases[] = {
        {"[0, 8, 9]", physics::LayerMask{0x301u}},
        {"[]", physics::LayerMask::Nothing()},
        {"769", physics::LayerMask{0x301u}},
        {"4294967295", physics::LayerMask::Everything()},
        {"[32]", std::nullopt},
        {"[-1]", std::nullopt},
        {"[\"Default\"]", std::nullopt},
        {"-1", std::nullopt},
        {"\"walls\"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.json), c.mask) << c.json;
    // The way back lists layers in rising order, even for a mask given as bits.
    EXPECT_EQ(engine::FieldTraits<physics::LayerMask>::Describe({0x301u}), "[0, 8, 9]");
}

}  // namespace
