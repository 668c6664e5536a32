#pragma once
// What the simulated analytics services were told: every event with its service and game time,
// in memory and, when a file is named, as one JSON line per event appended to it.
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
    // A file that cannot be opened, or that fails a write (a full disk), is reported once on the
    // error log with the system's reason; recording goes on in memory.
    explicit AnalyticsRecorder(std::optional<std::string> eventsFile = std::nullopt);
    ~AnalyticsRecorder();
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    void Record(std::string service, std::string event, bool serviceStarted);
    const std::vector<AnalyticsRecord>& Records() const { return records_; }
    std::vector<std::string> EventsOf(const std::string& service) const;

  private:
    void Append(const std::string& line);
    void CloseFile();

    std::vector<AnalyticsRecord> records_;
    std::string path_;
    int fd_ = -1;
};

}  // namespace vendors
