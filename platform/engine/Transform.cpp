/*
 * Links objects into a tree and converts between local and world space. Only local values are
 * stored; world values are worked out by climbing the parents on each call, so moving a parent
 * moves what is below it with nothing to refresh.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The climb starts at the new parent itself, so making an object its own parent is refused
    // too.
    for (const Transform* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) return;  // an object cannot go under its own descendant
    }
    // Read before the links change, as both depend on parent_.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    // Only position and rotation are restored; localScale stays as it is.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    owner_.engine().OnParentChanged(owner_);
    owner_.engine().OnActiveChanged(owner_);
}

// The first child with a matching name is followed without backtracking: with two children "a",
// "a/b" searches only the first. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) {
    Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->owner_.name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

Mat4 Transform::LocalToWorld() const {
    const Mat4 local = ComposeTrs(localPosition, localRotation, localScale);
    return parent_ != nullptr ? parent_->LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
    if (parent_ == nullptr) return localPosition;
    return Vec3(parent_->LocalToWorld() * glm::vec4(localPosition, 1.0f));
}

void Transform::SetPosition(const Vec3& world) {
    if (parent_ == nullptr) {
        localPosition = world;
        return;
    }
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2. The
    // inverse needs a parent matrix without zero scale.
    localPosition = Vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(world, 1.0f));
}

Quat Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quat& world) {
    localRotation = parent_ != nullptr ? glm::inverse(parent_->rotation()) * world : world;
}

}  // namespace engine
