#include "platform/services/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace services {

namespace {

using Json = nlohmann::ordered_json;

// The members of an object as nlohmann's ordered map keeps them. Appending to this vector directly
// skips the map's own insert, which searches every earlier key: over a document of many keys that
// search made parsing quadratic.
using MemberList = Json::object_t::Container;

// A member's position with its key's first eight bytes as a number, which orders most pairs of keys
// without reading either string: sorting many keys then costs little more than sorting numbers.
struct KeyedPosition {
    std::uint64_t prefix = 0;
    std::size_t position = 0;
};

std::uint64_t PrefixOf(std::string_view key) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < sizeof prefix; ++i)
        prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

// Key order (bytes compared unsigned, as std::string compares them), equal keys by position. The
// prefixes order as their keys do, so they are compared first.
bool KeyBefore(const MemberList& members, const KeyedPosition& a, const KeyedPosition& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const int order = members[a.position].first.compare(members[b.position].first);
    return order < 0 || (order == 0 && a.position < b.position);
}

void SortByKey(const MemberList& members, std::vector<KeyedPosition>& order) {
    order.resize(members.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = {PrefixOf(members[i].first), i};
    std::sort(order.begin(), order.end(), [&members](const KeyedPosition& a, const KeyedPosition& b) {
        return KeyBefore(members, a, b);
    });
}

// Builds the document value by value. Each object's repeated keys are merged when it closes, by
// sorting its keys, so a document costs n log n in its number of keys whatever they are; a hash
// of the keys could be flooded by keys made to collide. Nesting past the limit stops the build at
// once, so no recursive copy or dump of a hostile depth ever runs.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
  public:
    DocumentBuilder(Json& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() override { return Push(Json(nullptr)); }
    bool boolean(bool value) override { return Push(Json(value)); }
    bool number_integer(number_integer_t value) override { return Push(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Push(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Push(Json(value)); }
    bool string(string_t& value) override { return Push(Json(std::move(value))); }
    bool binary(binary_t&) override { return false; }  // JSON text has no binary values
    bool key(string_t& key) override {
        key_ = std::move(key);
        return true;
    }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool end_object() override {
        MergeRepeatedKeys(open_.back()->get_ref<Json::object_t&>());
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool Push(Json value) {
        Add(std::move(value));
        return true;
    }

    // Where the value went. An open container is always the last value of its parent, and nothing
    // is added to the parent while it is open, so the pointers in open_ stay valid.
    Json* Add(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            auto& items = parent.get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        MemberList& members = parent.get_ref<Json::object_t&>();
        members.emplace_back(std::move(key_), std::move(value));
        return &members.back().second;
    }

    bool Open(Json container) {
        if (open_.size() >= maxDepth_) return false;
        open_.push_back(Add(std::move(container)));
        return true;
    }

    // A repeated key keeps its first place and its last value, as nlohmann's own parser has it.
    void MergeRepeatedKeys(MemberList& members) {
        if (members.size() < 2) return;
        SortByKey(members, order_);
        const auto keyAt = [&](std::size_t i) -> const std::string& {
            return members[order_[i].position].first;
        };
        dropped_.assign(members.size(), false);
        std::size_t droppedCount = 0;
        for (std::size_t run = 0, next = 1; run < order_.size(); run = next++) {
            while (next < order_.size() && keyAt(next) == keyAt(run))
                ++next;
            if (next - run == 1) continue;
            members[order_[run].position].second = std::move(members[order_[next - 1].position].second);
            for (std::size_t repeat = run + 1; repeat < next; ++repeat)
                dropped_[order_[repeat].position] = true;
            droppedCount += next - run - 1;
        }
        if (droppedCount == 0) return;
        MemberList kept;
        kept.reserve(members.size() - droppedCount);
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!dropped_[i]) kept.emplace_back(std::move(members[i]));
        }
        members.swap(kept);
    }

    Json& root_;
    std::size_t maxDepth_;
    std::vector<Json*> open_;
    string_t key_;
    std::vector<KeyedPosition> order_;
    std::vector<bool> dropped_;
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
    try {
        auto doc = std::make_shared<Document>();
        DocumentBuilder builder(doc->root, limits.maxDepth);
        if (!Json::sax_parse(text.data(), text.data() + text.size(), &builder)) return std::nullopt;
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
    for (const auto& [name, member] : value.get_ref<const Json::object_t&>()) {
        if (name == key) return JsonValue(doc_, &member);
    }
    return std::nullopt;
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
