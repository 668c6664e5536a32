/*
 * Records each event with the started flag of that moment; a repeated Start overwrites options and
 * key and counts again.
 */
#include "platform/vendors/SimulatedFlurry.h"

#include "platform/vendors/AnalyticsRecorder.h"

namespace vendors {

void SimulatedFlurry::Start(const FlurryOptions& options, const std::string& apiKey) {
    options_ = options;
    apiKey_ = apiKey;
    started_ = true;
    ++startCount_;
}

void SimulatedFlurry::LogEvent(const std::string& eventName) {
    recorder_.Record("Flurry", eventName, started_);
}

}  // namespace vendors
