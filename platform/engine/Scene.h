#pragma once
// A loaded scene: its objects in creation order.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }  // -1 for the scene of persistent objects
    std::vector<GameObject*> RootObjects() const;
    const std::list<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  private:
    friend class Engine;
    std::string name_;
    int buildIndex_;
    // A list, so that an object leaves or moves to another scene without a search or a shift.
    std::list<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
