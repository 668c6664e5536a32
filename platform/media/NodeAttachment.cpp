/*
 * Hangs its object under a named node of a placed model. Awake resolves the model reference,
 * searches below it with NearestNamed and reparents the object to the match. The node objects must
 * therefore exist by the time Awake runs, as nothing here tries again later.
 */
#include "platform/media/NodeAttachment.h"

#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace media {
namespace {

// The nearest object of that name below `root`, breadth first; null when there is none.
engine::Transform* NearestNamed(engine::Transform& root, const std::string& name) {
    std::vector<engine::Transform*> level{&root};
    std::vector<engine::Transform*> next;
    while (!level.empty()) {
        next.clear();
        for (engine::Transform* transform : level) {
            // Children are tested while the next level is gathered, so a whole level is checked
            // before any deeper one. Between equals at one depth the first met wins, and the
            // root's own name is not tested.
            for (engine::Transform* child : transform->children()) {
                if (child->gameObject().name() == name) return child;
                next.push_back(child);
            }
        }
        level.swap(next);
    }
    return nullptr;
}

}  // namespace

const engine::ComponentType& NodeAttachment::StaticType() {
    static const auto type = engine::TypeBuilder<NodeAttachment>("NodeAttachment")
                                 .Field("model", &NodeAttachment::model)
                                 .Field("node", &NodeAttachment::node)
                                 .Build();
    return type;
}

void NodeAttachment::Awake() {
    engine::GameObject* placed = model.Get();
    engine::Transform* found = placed != nullptr ? NearestNamed(placed->transform(), node) : nullptr;
    // An unset model and a missing node both end here, and the object keeps its parent.
    if (found == nullptr) {
        engine::LogEngineError("NodeAttachment on '" + gameObject().Path() + "': no node '" + node +
                               "' under '" + (placed != nullptr ? placed->Path() : std::string("nothing")) +
                               "'");
        return;
    }
    transform().SetParent(found, false);
}

}  // namespace media
