#pragma once

namespace engine {

// A component that a press can reach (a UI button): scripted runs and tests press it by the
// object's path, as a finger or a mouse click would.
class Pressable {
  public:
    virtual ~Pressable() = default;
    virtual void Press() = 0;
};

}  // namespace engine
