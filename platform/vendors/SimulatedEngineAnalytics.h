#pragma once
// The engine's analytics without a phone: records every event; the service counts as started once
// its game-start event was reported.
#include <string>

#include "platform/vendors/EngineAnalytics.h"

namespace vendors {

class AnalyticsRecorder;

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
