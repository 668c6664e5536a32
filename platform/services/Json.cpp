#include "platform/services/Json.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace services {

namespace {

using Json = nlohmann::ordered_json;

// Walks the text without building anything, so that a hostile nesting depth is refused before any
// recursive copy or dump of a deep value could exhaust the stack.
class DepthCheck final : public nlohmann::json_sax<Json> {
  public:
    explicit DepthCheck(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool Enter() { return ++depth_ <= maxDepth_; }
    bool Leave() {
        --depth_;
        return true;
    }

    std::size_t maxDepth_;
    std::size_t depth_ = 0;
};

const Json& Node(const void* node) {
    static const Json null;
    return node ? *static_cast<const Json*>(node) : null;
}

std::string DumpOf(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<int64_t> WholeNumber(double value) {
    // 2^63: the first double past the int64 range; every double below it converts exactly.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
    if (value < -limit || value >= limit) return std::nullopt;
    return static_cast<int64_t>(value);
}

}  // namespace

struct JsonValue::Document {
    Json root;
};

std::optional<JsonValue> JsonValue::Parse(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    try {
        DepthCheck check(limits.maxDepth);
        if (!Json::sax_parse(begin, end, &check)) return std::nullopt;
        auto doc = std::make_shared<Document>();
        doc->root = Json::parse(begin, end, nullptr, false);
        if (doc->root.is_discarded()) return std::nullopt;
        const void* root = &doc->root;
        return JsonValue(std::move(doc), root);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

JsonValue::JsonValue() = default;

JsonValue::JsonValue(std::shared_ptr<const Document> doc, const void* node)
    : doc_(std::move(doc)), node_(node) {}

JsonValue::Kind JsonValue::GetKind() const {
    const Json& value = Node(node_);
    if (value.is_boolean()) return Kind::Bool;
    if (value.is_number()) return Kind::Number;
    if (value.is_string()) return Kind::String;
    if (value.is_array()) return Kind::Array;
    if (value.is_object()) return Kind::Object;
    return Kind::Null;
}

std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
    const Json& value = Node(node_);
    if (!value.is_object()) return std::nullopt;
    auto it = value.find(std::string(key));
    if (it == value.end()) return std::nullopt;
    return JsonValue(doc_, &*it);
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::Members() const {
    std::vector<std::pair<std::string, JsonValue>> members;
    const Json& value = Node(node_);
    if (!value.is_object()) return members;
    members.reserve(value.size());
    for (const auto& [key, member] : value.items())
        members.emplace_back(key, JsonValue(doc_, &member));
    return members;
}

std::vector<JsonValue> JsonValue::Items() const {
    std::vector<JsonValue> items;
    const Json& value = Node(node_);
    if (!value.is_array()) return items;
    items.reserve(value.size());
    for (const Json& item : value)
        items.push_back(JsonValue(doc_, &item));
    return items;
}

std::size_t JsonValue::Size() const {
    const Json& value = Node(node_);
    return value.is_array() || value.is_object() ? value.size() : 0;
}

std::string JsonValue::Text() const {
    const Json& value = Node(node_);
    if (value.is_string()) return value.get_ref<const Json::string_t&>();
    if (value.is_number() || value.is_boolean()) return DumpOf(value);
    return {};
}

std::optional<std::string> JsonValue::AsString() const {
    const Json& value = Node(node_);
    if (!value.is_string()) return std::nullopt;
    return value.get_ref<const Json::string_t&>();
}

std::optional<bool> JsonValue::AsBool() const {
    const Json& value = Node(node_);
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

std::optional<double> JsonValue::AsNumber() const {
    const Json& value = Node(node_);
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

std::optional<int64_t> JsonValue::AsInteger() const {
    const Json& value = Node(node_);
    if (value.is_number_unsigned()) {
        auto whole = value.get<uint64_t>();
        if (whole > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(whole);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) return WholeNumber(value.get<double>());
    return std::nullopt;
}

std::string JsonValue::Dump() const {
    return DumpOf(Node(node_));
}

struct JsonWriter::Impl {
    Json object = Json::object();
};

JsonWriter::JsonWriter() : impl_(std::make_unique<Impl>()) {}

JsonWriter::~JsonWriter() = default;

JsonWriter& JsonWriter::Set(std::string_view key, std::string_view value) {
    impl_->object[std::string(key)] = std::string(value);
    return *this;
}

JsonWriter& JsonWriter::Set(std::string_view key, double value) {
    impl_->object[std::string(key)] = value;
    return *this;
}

JsonWriter& JsonWriter::Set(std::string_view key, int64_t value) {
    impl_->object[std::string(key)] = value;
    return *this;
}

JsonWriter& JsonWriter::Set(std::string_view key, bool value) {
    impl_->object[std::string(key)] = value;
    return *this;
}

std::string JsonWriter::Dump() const {
    return DumpOf(impl_->object);
}

}  // namespace services
