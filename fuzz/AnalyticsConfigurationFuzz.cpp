// The analytics configuration as the server or the shipped copy gives it: parsed, applied to the
// manager, the services started when it switches analytics on, and an event logged through them.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzFixture.h"
#include "sdk/analytics/MarloAnalyticsServerController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SdkWorld world;
    MarloAnalyticsManager& manager = world.analytics();
    MarloAnalyticsServerController::Instance().populateMarloAnalyticsParamsFromFile(fuzz::AsText(data, size),
                                                                                    manager);
    manager.LogEvent(MarloAnalyticsEvent::GameLaunch);
    return 0;
}
