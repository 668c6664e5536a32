/*
 * Records events with the started flag as it stands; GameStart sets it first, so its own event
 * counts as started.
 */
#include "platform/vendors/SimulatedEngineAnalytics.h"

#include "platform/vendors/AnalyticsRecorder.h"

namespace vendors {

void SimulatedEngineAnalytics::GameStart() {
    started_ = true;
    recorder_.Record("EngineAnalytics", kGameStartEvent, started_);
}

void SimulatedEngineAnalytics::CustomEvent(const std::string& eventName) {
    recorder_.Record("EngineAnalytics", eventName, started_);
}

}  // namespace vendors
