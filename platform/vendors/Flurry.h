#pragma once
// The Flurry analytics SDK, as the SDK uses it: started once with its options and API key, then
// told events by name.
#include <optional>
#include <string>

namespace vendors {

class AnalyticsRecorder;

struct FlurryOptions {
    bool crashReporting = false;
    bool logEnabled = false;  // the SDK's own logging
    int logLevel = 0;         // Flurry's levels; 2 is verbose
};

class Flurry {
  public:
    virtual ~Flurry() = default;
    virtual void Start(const FlurryOptions& options, const std::string& apiKey) = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
};

// Records every event; an event sent before the start is recorded as not started.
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
