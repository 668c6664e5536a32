#pragma once
// Reading JSON documents. A JsonValue is a light view into a parsed document that keeps the
// document alive; objects keep their members in document order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

struct JsonLimits {
    std::size_t maxDepth = 256;        // deeper nesting is refused as not parsing
    std::size_t maxBytes = 32u << 20;  // a longer text is refused as not parsing
};

class JsonValue {
  public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    // The value of a whole text, or nothing when it is malformed or over the limits.
    static std::optional<JsonValue> Parse(std::string_view text, const JsonLimits& limits = {});

    JsonValue();  // null
    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // Object members. Find gives nothing when this is no object or has no such key (exact match).
    // It walks the members, so a reader that needs more than a few keys of one object walks
    // Members() once instead. A key written twice counts once: its first place, its last value.
    std::optional<JsonValue> Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key).has_value(); }
    std::vector<std::pair<std::string, JsonValue>> Members() const;  // document order; empty if no object

    // Array elements; empty if this is no array.
    std::vector<JsonValue> Items() const;
    std::size_t Size() const;  // elements of an array, members of an object, else 0

    // The value as text: a string's characters, a number as written by Dump, "true"/"false",
    // and "" for null, arrays and objects.
    std::string Text() const;
    std::optional<std::string> AsString() const;  // only for strings
    std::optional<bool> AsBool() const;           // only for booleans
    std::optional<double> AsNumber() const;       // only for numbers
    std::optional<int64_t> AsInteger() const;     // only for numbers that are whole

    // Compact JSON text of this value.
    std::string Dump() const;

  private:
    struct Document;
    JsonValue(std::shared_ptr<const Document> doc, const void* node);
    std::shared_ptr<const Document> doc_;
    const void* node_ = nullptr;
};

// Building small JSON texts (events, records) without a JSON library in the caller.
class JsonWriter {
  public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter& Set(std::string_view key, std::string_view value);
    JsonWriter& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
    JsonWriter& Set(std::string_view key, double value);
    JsonWriter& Set(std::string_view key, int64_t value);
    JsonWriter& Set(std::string_view key, int value) { return Set(key, static_cast<int64_t>(value)); }
    JsonWriter& Set(std::string_view key, bool value);
    std::string Dump() const;  // one line

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace services
