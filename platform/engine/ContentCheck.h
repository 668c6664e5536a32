#pragma once
// What a game adds to the content check: the rules of its own content that no scene format knows
// (lists of one scene that must agree with each other or with another scene's). It sees each
// scene of the build list as built, dormant, and then says what the scenes disagree on.
#include <string>
#include <vector>

namespace engine {

class Engine;

class ContentCheck {
  public:
    virtual ~ContentCheck() = default;
    // `engine` holds the scene from `source` (its file name), built and dormant.
    virtual void Scene(const Engine& engine, const std::string& source,
                       std::vector<std::string>& problems) = 0;
    // After the last scene.
    virtual void Finish(std::vector<std::string>& problems) = 0;
};

}  // namespace engine
