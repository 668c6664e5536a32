/*
 * Looks up fields, operations, messages and component types by exact name with a linear scan that
 * gives null when nothing matches. With duplicate names, the first added is found.
 */
#include "platform/engine/ComponentType.h"

#include <algorithm>

namespace engine {
namespace {
template <class Binding>
const Binding* FindByName(const std::vector<Binding>& bindings, std::string_view name) {
    for (const Binding& binding : bindings) {
        if (binding.name == name) return &binding;
    }
    return nullptr;
}
}  // namespace

const FieldBinding* ComponentType::FindField(std::string_view fieldName) const {
    return FindByName(fields, fieldName);
}

const OperationBinding* ComponentType::FindOperation(std::string_view operationName) const {
    return FindByName(operations, operationName);
}

const MessageBinding* ComponentType::FindMessage(std::string_view messageName) const {
    return FindByName(messages, messageName);
}

void ComponentRegistry::Add(const ComponentType& type) {
    // A second type under a known name is dropped silently. Only the address is kept, so the table
    // must outlive the registry, as a static one does.
    if (Find(type.name) == nullptr) types_.push_back(&type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const ComponentType* type : types_) {
        if (type->name == name) return type;
    }
    return nullptr;
}

}  // namespace engine
