#pragma once
// The engine's own analytics service: a standard game-start event, a debug mode, and custom
// events by name without parameters.
#include <string>

namespace vendors {

class AnalyticsRecorder;

class EngineAnalytics {
  public:
    virtual ~EngineAnalytics() = default;
    virtual void GameStart() = 0;
    virtual void SetDebugMode(bool debug) = 0;
    virtual void CustomEvent(const std::string& eventName) = 0;
};

// Records every event; the service counts as started once its game-start event was reported.
class SimulatedEngineAnalytics final : public EngineAnalytics {
  public:
    static constexpr const char* kGameStartEvent = "game_start";

    explicit SimulatedEngineAnalytics(AnalyticsRecorder& recorder) : recorder_(recorder) {}
    void GameStart() override;
    void SetDebugMode(bool debug) override { debugMode_ = debug; }
    void CustomEvent(const std::string& eventName) override;

    bool started() const { return started_; }
    bool debugMode() const { return debugMode_; }

  private:
    AnalyticsRecorder& recorder_;
    bool started_ = false;
    bool debugMode_ = false;
};

}  // namespace vendors
