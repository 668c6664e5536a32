#include "platform/vendors/AnalyticsRecorder.h"

#include "platform/engine/Engine.h"
#include "platform/services/Json.h"
#include "platform/services/Services.h"

namespace vendors {

AnalyticsRecorder::AnalyticsRecorder(std::optional<std::string> eventsFile) {
    if (!eventsFile || eventsFile->empty()) return;
    file_ = std::make_unique<std::ofstream>(*eventsFile, std::ios::app);
    if (!*file_) {
        services::LogError("analytics: cannot append to the events file '" + *eventsFile + "'");
        file_.reset();
    }
}

void AnalyticsRecorder::Record(std::string service, std::string event, bool serviceStarted) {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    AnalyticsRecord record{std::move(service), std::move(event), engine ? engine->clock().time : 0.0,
                           serviceStarted};
    if (file_) {
        *file_ << services::JsonWriter()
                      .Set("service", record.service)
                      .Set("event", record.event)
                      .Set("time", record.gameTime)
                      .Set("started", record.serviceStarted)
                      .Dump()
               << '\n'
               << std::flush;
    }
    records_.push_back(std::move(record));
}

std::vector<std::string> AnalyticsRecorder::EventsOf(const std::string& service) const {
    std::vector<std::string> events;
    for (const AnalyticsRecord& record : records_) {
        if (record.service == service) events.push_back(record.event);
    }
    return events;
}

}  // namespace vendors
