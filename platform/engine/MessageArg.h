#pragma once
#include <memory>
#include <string>
#include <variant>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class GameObject;

// The base of records that a message carries whole (a contact, a hit): a handler taking a record
// type derived from it is called when the message carries one of that type.
class MessageRecord {
  public:
    virtual ~MessageRecord() = default;
};

// The one optional argument of a named message: nothing, a number, a text, a scene object (the
// killer of a death), a point, or a record.
using MessageArg = std::variant<std::monostate, int, float, std::string, Ref<GameObject>, Vec3,
                                std::shared_ptr<const MessageRecord>>;

}  // namespace engine
