#pragma once
// The engine's own analytics service: a standard game-start event, a debug mode, and custom
// events by name without parameters.
#include <string>

namespace vendors {

class EngineAnalytics {
  public:
    virtual ~EngineAnalytics() = default;
    virtual void GameStart() = 0;
    virtual void SetDebugMode(bool debug) = 0;
    virtual void CustomEvent(const std::string& eventName) = 0;
};

}  // namespace vendors
