/*
 * Exercises the JSON reader and writer from the outside: text is parsed into a tree of values,
 * which is then queried by kind, dumped back to text or kept after its root is gone. Text that is
 * malformed, too deep or too long gives an empty result, so tests of refusal call Parse directly,
 * while the others mostly go through MustParse. Typed accessors likewise answer with an empty
 * optional for the wrong kind. Several writer tests read their output back through the parser and
 * so rely on it too.
 */
#include "platform/services/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using services::JsonLimits;
using services::JsonValue;
using services::JsonWriter;
using Kind = JsonValue::Kind;

// A failed parse is reported with its text but does not stop the test; the caller goes on with a
// null value.
JsonValue MustParse(std::string_view text) {
    auto value = JsonValue::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(JsonValue());
}

// Puts all opening characters before all closing ones: depth 3 gives [[[]]]. Passing a space as
// `close` leaves every container open.
std::string Nested(std::size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonParseTest, RefusesMalformedText) {
    // Besides broken structure the list holds common extensions that must stay refused: comments,
    // single quotes, trailing commas, NaN and bare number keys. Two strings hold invalid UTF-8 and
    // an unescaped control character.
    const char* texts[] = {
        "",    "   ", "{",          "[1,]",         "{\"a\":}",    "{\"a\" 1}",
        "nul", "1 2", "[1] x",      "{'a':1}",      "\"unclosed",  "// c\n1",
        "NaN", "01",  "{\"a\":1,}", "\"\xff\xfe\"", "[\"a\x01\"]", "{1:2}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(JsonValue::Parse(text).has_value());
    }
}

TEST(JsonParseTest, AcceptsAnyValueAtTheRoot) {
    struct Case {
        const char* text;
        // The cases with surrounding blanks or newlines show that whitespace around the root is
        // accepted.
        Kind kind;
    } cases[] = {
        {"null", Kind::Null},    {" true ", Kind::Bool}, {"-3.5e2", Kind::Number},
        {"\"s\"", Kind::String}, {"[]", Kind::Array},    {"\n{ }\n", Kind::Object},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto value = JsonValue::Parse(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->GetKind(), c.kind);
    }
}

TEST(JsonLimitsTest, RefusesNestingDeeperThanTheLimit) {
    JsonLimits limits;
    limits.maxDepth = 3;
    EXPECT_TRUE(JsonValue::Parse("[[[1]]]", limits).has_value());
    // Depth counts containers on one path, an empty one included, and scalars add nothing. Both
    // branches here reach exactly 3, so siblings are not summed.
    EXPECT_TRUE(JsonValue::Parse("{\"a\":{\"b\":[]},\"c\":[[2]]}", limits).has_value());
    EXPECT_FALSE(JsonValue::Parse("[[[[1]]]]", limits).has_value());
    // Objects and arrays share one count: object, object, array, object makes 4.
    EXPECT_FALSE(JsonValue::Parse("{\"a\":{\"b\":[{}]}}", limits).has_value());
}

TEST(JsonLimitsTest, RefusesHostileDepthWithoutOverflowingTheStack) {
    const std::size_t depth = 100'000;
    // The brackets balance, so depth is the only ground for refusal; the next text also never
    // closes.
    EXPECT_FALSE(JsonValue::Parse(Nested(depth, '[', ']')).has_value());
    EXPECT_FALSE(JsonValue::Parse(Nested(depth, '[', ' ')).has_value());
    std::string objects;
    for (std::size_t i = 0; i < depth; ++i)
        objects += "{\"a\":";
    // Completes a well-formed document around the value 1, so the object path too is refused for
    // depth alone.
    objects += "1" + std::string(depth, '}');
    EXPECT_FALSE(JsonValue::Parse(objects).has_value());
    // Exactly the default depth must still parse, which shows that the limit is inclusive.
    EXPECT_TRUE(JsonValue::Parse(Nested(JsonLimits{}.maxDepth, '[', ']')).has_value());
}

TEST(JsonLimitsTest, RefusesTextOverTheSizeLimit) {
    JsonLimits limits;
    limits.maxBytes = 8;
    // Seven characters and one blank make 8 bytes, the limit itself. One more blank tips it over,
    // so whitespace counts although it carries no value.
    EXPECT_TRUE(JsonValue::Parse("[1,2,3] ", limits).has_value());
    EXPECT_FALSE(JsonValue::Parse("[1,2,3]  ", limits).has_value());
    EXPECT_FALSE(JsonValue::Parse("\"123456789\"", limits).has_value());
}

// A document of hundreds of megabytes is refused by its length alone, before anything reads it; one
// just over the default limit stands for them, as the refusal does not depend on how far over it is.
TEST(JsonLimitsTest, DefaultLimitRefusesAValidDocumentJustOverThirtyTwoMebibytes) {
    const std::size_t limit = std::size_t{32} << 20;
    EXPECT_EQ(JsonLimits{}.maxBytes, limit);
    // Two brackets and limit - 1 blanks come to limit + 1 bytes, the smallest length that must be
    // refused.
    const std::string document = "[]" + std::string(limit - 1, ' ');
    EXPECT_FALSE(JsonValue::Parse(document).has_value());
    // The first 64 bytes of the same text parse, so its content is not what caused the refusal.
    EXPECT_TRUE(JsonValue::Parse(std::string_view(document).substr(0, 64)).has_value());
}

TEST(JsonObjectTest, KeepsMembersInDocumentOrder) {
    // The keys are deliberately not in alphabetical order, so a container that sorts them would
    // fail here.
    JsonValue root = MustParse(R"({"zeta":1,"alpha":{"y":true,"x":null},"mid":"m"})");
    std::vector<std::string> keys;
    for (const auto& [key, value] : root.Members())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(root.Size(), 3u);
    EXPECT_EQ(root.Dump(), R"({"zeta":1,"alpha":{"y":true,"x":null},"mid":"m"})");
    EXPECT_EQ(root.Members()[1].second.Dump(), R"({"y":true,"x":null})");
}

TEST(JsonObjectTest, FindsExactKeysOnlyInObjects) {
    JsonValue root = MustParse(R"({"Key":1,"key ":2,"":3,"list":[{"Key":4}]})");
    EXPECT_EQ(root.Find("Key")->AsInteger(), 1);
    EXPECT_EQ(root.Find("key ")->AsInteger(), 2);
    EXPECT_EQ(root.Find("")->AsInteger(), 3);
    // Case and blanks both matter in a key. The checks after this show that a lookup does not
    // descend into array items and that a string or null answers false.
    EXPECT_FALSE(root.Has("key"));
    EXPECT_FALSE(root.Has("Key "));
    EXPECT_FALSE(root.Find("list")->Has("Key"));
    EXPECT_FALSE(MustParse("\"Key\"").Has("Key"));
    EXPECT_FALSE(JsonValue().Has(""));
}

// Servers are not supposed to repeat a key; when one does, the later value is the one seen.
TEST(JsonObjectTest, RepeatedKeyKeepsTheLaterValue) {
    JsonValue root = MustParse(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(root.Size(), 2u);
    EXPECT_EQ(root.Find("a")->AsInteger(), 3);
}

// A repeated key stays where it was first written and takes the whole of its last value, nested
// containers included; the order of the placements depends on it.
TEST(JsonObjectTest, RepeatedKeysKeepTheirFirstPlaceAndLastValue) {
    // The near-equal keys must stay separate members: an empty key and one holding a NUL
    // character, and two long keys that differ only at the end. Repeats inside a nested object are
    // merged there, and equal keys in sibling objects do not affect each other.
    struct Case {
        const char* json;
        const char* dump;
    } cases[] = {
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {R"({"a":1,"a":2,"a":3})", R"({"a":3})"},
        {R"({"b":0,"a":1,"c":2,"a":3,"b":4})", R"({"b":4,"a":3,"c":2})"},
        {R"({"a":{"x":1,"y":2},"b":0,"a":[{"z":3}]})", R"({"a":[{"z":3}],"b":0})"},
        {R"({"a":[1],"a":{"k":1,"k":2,"j":0,"k":3}})", R"({"a":{"k":3,"j":0}})"},
        {R"([{"k":1,"k":2},{"k":3}])", R"([{"k":2},{"k":3}])"},
        {R"({"":1,"\u0000":2,"":3})", R"({"":3,"\u0000":2})"},
        {R"({"A":1,"a":2,"a ":3})", R"({"A":1,"a":2,"a ":3})"},
        {R"({"long key sharing its first eight bytes":1,"long key sharing its first eight":2})",
         R"({"long key sharing its first eight bytes":1,"long key sharing its first eight":2})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(MustParse(c.json).Dump(), c.dump);
    }
}

// An object of very many keys, some repeated far apart: parsed whole, in document order, each
// repeat merged into its first place.
TEST(JsonObjectTest, ManyKeysKeepDocumentOrderAndMergeRepeats) {
    // 7919 shares no factor with 100000, so `(i * 7919) % kKeys` yields each number once, in
    // scattered order. The largest product is about 792 million and still fits an int.
    constexpr int kKeys = 100'000;
    std::string text = "{";
    for (int i = 0; i < kKeys; ++i)
        text += "\"k" + std::to_string((i * 7919) % kKeys) + "\":" + std::to_string(i) + ",";
    // Both keys are already present, so the size must stay at kKeys. These members also follow the
    // comma left by the loop, which would otherwise make the text invalid.
    text += "\"k0\":\"last\",\"k99999\":\"again\"}";
    const JsonValue root = MustParse(text);
    ASSERT_EQ(root.Size(), static_cast<std::size_t>(kKeys));
    const auto members = root.Members();
    for (int i = 0; i < kKeys; ++i) {
        // Stops at the first key out of place, since a shifted order would otherwise report up to
        // 100000 failures.
        ASSERT_EQ(members[i].first, "k" + std::to_string((i * 7919) % kKeys)) << i;
    }
    EXPECT_EQ(members[0].second.AsString(), "last");
    EXPECT_EQ(root.Find("k99999")->AsString(), "again");
    // Written at i = 1, this key shows that values still belong to their keys after the merging.
    EXPECT_EQ(root.Find("k7919")->AsInteger(), 1);
}

TEST(JsonArrayTest, ItemsInOrderAndSizesOfEachKind) {
    JsonValue root = MustParse(R"([3,"two",[1],{"k":0},null])");
    auto items = root.Items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].AsInteger(), 3);
    EXPECT_EQ(items[1].AsString(), "two");
    EXPECT_EQ(items[2].Size(), 1u);
    EXPECT_EQ(items[3].Size(), 1u);
    EXPECT_TRUE(items[4].IsNull());
    EXPECT_EQ(root.Size(), 5u);
    // Asking for the wrong kind of children gives an empty list, not an error, and the size of a
    // string is 0, not its length.
    EXPECT_TRUE(root.Members().empty());
    EXPECT_TRUE(items[3].Items().empty());
    EXPECT_EQ(items[1].Size(), 0u);
}

TEST(JsonValueTest, NestedValuesOutliveTheRootValue) {
    std::vector<JsonValue> items;
    std::optional<JsonValue> name;
    {
        // The root dies at the end of this block, so the values taken from it must keep whatever
        // they refer to alive by themselves.
        auto root = JsonValue::Parse(R"({"name":"cat","items":[1,2]})");
        ASSERT_TRUE(root.has_value());
        name = root->Find("name");
        items = root->Find("items")->Items();
    }
    EXPECT_EQ(name->AsString(), "cat");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].AsInteger(), 2);
}

TEST(JsonValueTest, DefaultValueIsNull) {
    JsonValue value;
    EXPECT_TRUE(value.IsNull());
    EXPECT_EQ(value.Text(), "");
    EXPECT_EQ(value.Dump(), "null");
    EXPECT_EQ(value.Size(), 0u);
    EXPECT_FALSE(value.AsNumber().has_value());
}

TEST(JsonValueTest, TextOfEachKind) {
    struct Case {
        const char* json;
        const char* text;
    } cases[] = {
        {R"("plain")", "plain"},
        {R"("caf\u00e9 \"q\"")", "caf\xc3\xa9 \"q\""},
        {"42", "42"},
        {"-1.5", "-1.5"},
        {"true", "true"},
        {"false", "false"},
        {"null", ""},
        {"[1]", ""},
        {R"({"a":1})", ""},
        {R"("")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(MustParse(c.json).Text(), c.text);
    }
}

TEST(JsonValueTest, TypedAccessorsAnswerOnlyForTheirKind) {
    EXPECT_EQ(MustParse("\"5\"").AsString(), "5");
    // Nothing is converted between kinds: a quoted 5 is no number and 1 is no boolean.
    EXPECT_FALSE(MustParse("\"5\"").AsNumber().has_value());
    EXPECT_FALSE(MustParse("\"5\"").AsInteger().has_value());
    EXPECT_FALSE(MustParse("\"true\"").AsBool().has_value());
    EXPECT_FALSE(MustParse("5").AsString().has_value());
    EXPECT_FALSE(MustParse("1").AsBool().has_value());
    EXPECT_FALSE(MustParse("true").AsNumber().has_value());
    // Compares against a present `false`; an empty optional would not be equal to it.
    EXPECT_EQ(MustParse("false").AsBool(), false);
    EXPECT_EQ(MustParse("2.25").AsNumber(), 2.25);
    EXPECT_EQ(MustParse("-7").AsNumber(), -7.0);
}

// What counts is the value, not the spelling: 42.0 and 4.2e1 are whole. The range ends are
// accepted exactly, and one above the maximum is refused. 18446744073709551615 is 2^64 - 1, which
// a plain cast to int64_t would turn into -1.
TEST(JsonValueTest, AsIntegerOnlyForWholeNumbersInRange) {
    struct Case {
        const char* json;
        std::optional<int64_t> integer;
    } cases[] = {
        {"42", 42},
        {"-42", -42},
        {"42.0", 42},
        {"4.2e1", 42},
        {"42.5", std::nullopt},
        {"1e300", std::nullopt},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"9.3e18", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(MustParse(c.json).AsInteger(), c.integer);
    }
}

TEST(JsonValueTest, DumpIsCompactAndEscaped) {
    // Blanks between tokens go, while the newline and the quote inside the string are escaped
    // again.
    EXPECT_EQ(MustParse(" { \"a\" : [ 1 , 2.5 , \"x\\ny\\\"\" ] , \"b\" : { } } ").Dump(),
              R"({"a":[1,2.5,"x\ny\""],"b":{}})");
    EXPECT_EQ(MustParse(R"({"a":{"b":[true]}})").Find("a")->Dump(), R"({"b":[true]})");
}

TEST(JsonWriterTest, WritesMembersInTheOrderSet) {
    std::string text = JsonWriter()
                           .Set("name", "level_start")
                           .Set("count", int64_t{3})
                           .Set("ratio", 0.5)
                           .Set("ok", true)
                           .Set("view", std::string_view("menu"))
                           .Dump();
    // The literal must come out as text: a `const char*` converts to bool more readily than to a
    // string view, so a changed set of overloads could write true here.
    EXPECT_EQ(text, R"({"name":"level_start","count":3,"ratio":0.5,"ok":true,"view":"menu"})");
    EXPECT_EQ(JsonWriter().Dump(), "{}");
}

TEST(JsonWriterTest, SettingAKeyAgainReplacesItsValueInPlace) {
    JsonWriter writer;
    // The second value for "a" also changes its kind, from number to string, and still keeps the
    // first place.
    writer.Set("a", int64_t{1}).Set("b", int64_t{2}).Set("a", "one");
    EXPECT_EQ(writer.Dump(), R"({"a":"one","b":2})");
}

TEST(JsonWriterTest, OutputIsOneLineThatReadsBack) {
    const std::string awkward = "line\nbreak \"quoted\" back\\slash \x01 tab\t";
    std::string text = JsonWriter().Set("k", awkward).Set("n", int64_t{-9}).Dump();
    // The raw newline in the value must be written as an escape, which keeps a dumped object on
    // one line.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    auto back = JsonValue::Parse(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Find("k")->AsString(), awkward);
    EXPECT_EQ(back->Find("n")->AsInteger(), -9);
}

TEST(JsonWriterTest, InvalidUtf8IsReplacedNotThrown) {
    std::string text;
    // The byte 0xff never occurs in UTF-8, so the writer has to substitute something for it.
    EXPECT_NO_THROW(text = JsonWriter().Set("k", "ok\xff").Dump());
    auto back = JsonValue::Parse(text);
    ASSERT_TRUE(back.has_value());
    // Only the intact start is compared, which leaves the form of the replacement open.
    EXPECT_EQ(back->Find("k")->AsString()->substr(0, 2), "ok");
}

}  // namespace
