#pragma once
// Hangs its object on a node of a placed model, so that it moves with what the model's animations
// pose: a foot's trigger on a paw, say. A scene cannot give a model's node objects components or
// children, as the model makes them when it is placed; this object is authored beside them and,
// as it wakes, moves under the nearest object named `node` below `model` (the object that placed
// the model), its authored local pose kept as its pose on the node. A node that is not there is
// one error line, and the object stays where it was authored.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace media {

class NodeAttachment final : public engine::Component {
    POUNCE_COMPONENT(NodeAttachment)

  public:
    engine::Ref<engine::GameObject> model;
    std::string node;

    void Awake() override;
};

}  // namespace media
