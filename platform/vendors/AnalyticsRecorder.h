#pragma once
// What the simulated analytics services were told: every event with its service and game time,
// in memory and, when a file is named, as one JSON line per event appended to it.
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vendors {

struct AnalyticsRecord {
    std::string service;          // "Flurry" or "EngineAnalytics"
    std::string event;            // the event's name
    double gameTime = 0.0;        // scaled game time when it was sent
    bool serviceStarted = false;  // whether the service had been started by then
    bool operator==(const AnalyticsRecord&) const = default;
};

class AnalyticsRecorder {
  public:
    // With a file, each record is also appended to it as {"service", "event", "time", "started"}.
    explicit AnalyticsRecorder(std::optional<std::string> eventsFile = std::nullopt);

    void Record(std::string service, std::string event, bool serviceStarted);
    const std::vector<AnalyticsRecord>& Records() const { return records_; }
    std::vector<std::string> EventsOf(const std::string& service) const;

  private:
    std::vector<AnalyticsRecord> records_;
    std::unique_ptr<std::ofstream> file_;
};

}  // namespace vendors
