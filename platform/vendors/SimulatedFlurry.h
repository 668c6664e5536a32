#pragma once
// Flurry without a phone: records every event; an event sent before the start is recorded as not
// started.
#include <string>

#include "platform/vendors/Flurry.h"

namespace vendors {

class AnalyticsRecorder;

class SimulatedFlurry final : public Flurry {
  public:
    explicit SimulatedFlurry(AnalyticsRecorder& recorder) : recorder_(recorder) {}
    void Start(const FlurryOptions& options, const std::string& apiKey) override;
    void LogEvent(const std::string& eventName) override;

    bool started() const { return started_; }
    int startCount() const { return startCount_; }
    const FlurryOptions& options() const { return options_; }
    const std::string& apiKey() const { return apiKey_; }

  private:
    AnalyticsRecorder& recorder_;
    bool started_ = false;
    int startCount_ = 0;
    FlurryOptions options_;
    std::string apiKey_;
};

}  // namespace vendors
