#pragma once
// How authored values land in component fields. Each supported field type has FieldTraits that
// read it from the scene's JSON; references name other objects of the scene by path. Most also
// Describe a value as one short text (a script's print): references by path or "none", texts
// quoted, lists item by item; records have no read-out and lists of them give their count.
#include <charconv>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/services/Json.h"

namespace engine {

class Component;
class GameObject;

// Finds the objects that references name, by path from a root ("AdsManager/Overlay").
class ObjectResolver {
  public:
    virtual ~ObjectResolver() = default;
    virtual GameObject* FindObject(std::string_view path) const = 0;
};

// Finds nothing: for values read outside a scene (a setting, a file of records of its own).
class NoObjects final : public ObjectResolver {
  public:
    GameObject* FindObject(std::string_view) const override { return nullptr; }
};

struct FieldSource {
    const services::JsonValue& value;
    const ObjectResolver& objects;
};

// Where a reference copied from an original's field leads in the copy: what lies in the
// original's subtree to its counterpart in the copy's, anything else to itself.
class CopyMap {
  public:
    virtual ~CopyMap() = default;
    virtual GameObject* Counterpart(GameObject* object) const = 0;
    virtual Component* Counterpart(Component* component) const = 0;
};

// How one field's value is copied onto a copy's field. References go through the map, also in
// lists and optional values; a record is copied whole, references and all.
template <class V>
struct FieldCopy {
    static void Copy(const V& from, V& to, const CopyMap&) { to = from; }
};

namespace detail {
std::vector<Component*> ComponentsOn(GameObject& object);
std::string PathOf(const Component* component);  // "none" for no component
std::string Quoted(std::string_view text);
// The shortest text that reads back as the same number.
template <class N>
std::string Number(N value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
std::optional<std::string> ReadNumber(const services::JsonValue& value, double& out);
template <class F>
bool FitsFloat(double number) {
    return number >= -static_cast<double>(std::numeric_limits<F>::max()) &&
           number <= static_cast<double>(std::numeric_limits<F>::max());
}
}  // namespace detail

template <class V>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static constexpr std::string_view kKind = "bool";
    static std::optional<std::string> Read(const FieldSource& s, bool& out) {
        if (auto b = s.value.AsBool()) {
            out = *b;
            return std::nullopt;
        }
        return "expected true or false";
    }
    static std::string Describe(bool value) { return value ? "true" : "false"; }
};

template <class N>
requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) struct FieldTraits<N> {
    static constexpr std::string_view kKind = std::is_integral_v<N> ? "integer" : "number";
    static std::optional<std::string> Read(const FieldSource& s, N& out) {
        double number = 0;
        if (auto error = detail::ReadNumber(s.value, number)) return error;
        // A value outside the field's type (a setting's 1e20 for an int) has no conversion.
        if constexpr (std::is_integral_v<N>) {
            const auto whole = s.value.AsInteger();
            if (whole == std::nullopt) return "expected a whole number";
            if (!std::in_range<N>(*whole)) return "expected a whole number that fits the field";
            out = static_cast<N>(*whole);
        } else {
            if (!detail::FitsFloat<N>(number)) return "expected a number that fits the field";
            out = static_cast<N>(number);
        }
        return std::nullopt;
    }
    static std::string Describe(N value) { return detail::Number(value); }
};

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    static constexpr std::string_view kKind = "integer";
    static std::optional<std::string> Read(const FieldSource& s, E& out) {
        std::underlying_type_t<E> raw{};
        if (auto error = FieldTraits<std::underlying_type_t<E>>::Read(s, raw)) return error;
        out = static_cast<E>(raw);
        return std::nullopt;
    }
    static std::string Describe(E value) {
        return detail::Number(static_cast<std::underlying_type_t<E>>(value));
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr std::string_view kKind = "text";
    static std::optional<std::string> Read(const FieldSource& s, std::string& out) {
        if (auto text = s.value.AsString()) {
            out = *text;
            return std::nullopt;
        }
        return "expected a text";
    }
    static std::string Describe(const std::string& value) { return detail::Quoted(value); }
};

template <int N>
struct FieldTraits<glm::vec<N, float>> {
    static constexpr std::string_view kKind = N == 2   ? "vector [x, y]"
                                              : N == 3 ? "vector [x, y, z]"
                                                       : "vector [x, y, z, w]";
    static std::optional<std::string> Read(const FieldSource& s, glm::vec<N, float>& out) {
        const auto items = s.value.Items();
        if (!s.value.IsArray() || items.size() != N) return "expected " + std::string(kKind.substr(7));
        for (int i = 0; i < N; ++i) {
            double number = 0;
            if (auto error = detail::ReadNumber(items[i], number)) return error;
            if (!detail::FitsFloat<float>(number)) return "expected numbers that fit a float";
            out[i] = static_cast<float>(number);
        }
        return std::nullopt;
    }
    static std::string Describe(const glm::vec<N, float>& value) {
        std::string text = "(";
        for (int i = 0; i < N; ++i)
            text += (i == 0 ? "" : ", ") + detail::Number(value[i]);
        return text + ")";
    }
};

// A reference to an object of the scene by path; null leaves it empty.
template <>
struct FieldTraits<Ref<GameObject>> {
    static constexpr std::string_view kKind = "object path";
    static std::optional<std::string> Read(const FieldSource& s, Ref<GameObject>& out);
    static std::string Describe(const Ref<GameObject>& value);
};

// A reference to the first component of type C on the object at a path.
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
    static constexpr std::string_view kKind = "object path";
    static std::optional<std::string> Read(const FieldSource& s, Ref<C>& out) {
        Ref<GameObject> object;
        if (auto error = FieldTraits<Ref<GameObject>>::Read(s, object)) return error;
        out = nullptr;
        if (!object) return std::nullopt;
        for (Component* c : detail::ComponentsOn(*object.Get())) {
            if (auto* typed = dynamic_cast<C*>(c)) {
                out = typed;
                return std::nullopt;
            }
        }
        return "the object at '" + *s.value.AsString() + "' has no component of the expected type";
    }
    static std::string Describe(const Ref<C>& value) { return detail::PathOf(value.Get()); }
};

template <>
struct FieldCopy<Ref<GameObject>> {
    static void Copy(const Ref<GameObject>& from, Ref<GameObject>& to, const CopyMap& map);
};

template <class C>
requires std::is_base_of_v<Component, C>
struct FieldCopy<Ref<C>> {
    static void Copy(const Ref<C>& from, Ref<C>& to, const CopyMap& map) {
        to = static_cast<C*>(map.Counterpart(static_cast<Component*>(from.Get())));
    }
};

template <class V>
struct FieldCopy<std::optional<V>> {
    static void Copy(const std::optional<V>& from, std::optional<V>& to, const CopyMap& map) {
        if (!from) {
            to.reset();
            return;
        }
        if (!to) to.emplace();
        FieldCopy<V>::Copy(*from, *to, map);
    }
};

// Element by element into the elements already there, so that a list of the same length as
// before takes no new memory.
template <class V>
struct FieldCopy<std::vector<V>> {
    static void Copy(const std::vector<V>& from, std::vector<V>& to, const CopyMap& map) {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i)
            FieldCopy<V>::Copy(from[i], to[i], map);
    }
};

template <class V>
concept Describable = requires(const V& value) {
    { FieldTraits<V>::Describe(value) } -> std::convertible_to<std::string>;
};

// A value that may be absent: null leaves it empty.
template <class V>
struct FieldTraits<std::optional<V>> {
    static constexpr std::string_view kKind = FieldTraits<V>::kKind;
    static std::optional<std::string> Read(const FieldSource& s, std::optional<V>& out) {
        if (s.value.IsNull()) {
            out.reset();
            return std::nullopt;
        }
        V value{};
        if (auto error = FieldTraits<V>::Read(s, value)) return error;
        out = std::move(value);
        return std::nullopt;
    }
    static std::string Describe(const std::optional<V>& value) requires Describable<V> {
        return value ? FieldTraits<V>::Describe(*value) : "none";
    }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static constexpr std::string_view kKind = "list";
    static std::optional<std::string> Read(const FieldSource& s, std::vector<V>& out) {
        if (!s.value.IsArray()) return "expected a list";
        std::vector<V> values;
        for (const auto& item : s.value.Items()) {
            V value{};
            if (auto error = FieldTraits<V>::Read(FieldSource{item, s.objects}, value)) return error;
            values.push_back(std::move(value));
        }
        out = std::move(values);
        return std::nullopt;
    }
    static std::string Describe(const std::vector<V>& values) {
        if constexpr (Describable<V>) {
            std::string text = "[";
            for (std::size_t i = 0; i < values.size(); ++i)
                text += (i == 0 ? "" : ", ") + FieldTraits<V>::Describe(values[i]);
            return text + "]";
        } else {
            return std::to_string(values.size()) + (values.size() == 1 ? " item" : " items");
        }
    }
};

// Authored records: a JSON object whose members fill the record's fields by name. A specialisation
// of FieldTraits for a record type reads it with ReadRecord and a list of RecordMember entries.
template <class R>
struct RecordMember {
    std::string_view name;
    std::function<std::optional<std::string>(const FieldSource&, R&)> read;
};

template <class R, class V>
RecordMember<R> Member(std::string_view name, V R::*member) {
    return {name,
            [member](const FieldSource& s, R& record) { return FieldTraits<V>::Read(s, record.*member); }};
}

template <class R>
std::optional<std::string> ReadRecord(const FieldSource& s, R& out,
                                      std::initializer_list<RecordMember<R>> members) {
    if (!s.value.IsObject()) return "expected an object";
    R record = out;
    for (const auto& [key, value] : s.value.Members()) {
        const RecordMember<R>* found = nullptr;
        for (const RecordMember<R>& member : members) {
            if (member.name == key) found = &member;
        }
        if (found == nullptr) return "unknown member '" + key + "'";
        if (auto error = found->read(FieldSource{value, s.objects}, record)) {
            return "'" + key + "': " + *error;
        }
    }
    out = std::move(record);
    return std::nullopt;
}

}  // namespace engine
