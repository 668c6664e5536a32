#pragma once
// The services of the running app, wired once by the composition root (or by a test) and reached
// from anywhere on the main thread through the accessors below.
#include <string_view>

#include "platform/services/AppInfo.h"
#include "platform/services/Http.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Resources.h"
#include "platform/services/ScopedRegistry.h"
#include "platform/services/Settings.h"
#include "platform/services/UrlOpener.h"

namespace services {

struct ServiceSet {
    static constexpr const char* kRegistry = "services";
    LogSink* log = nullptr;
    Settings* settings = nullptr;
    Resources* resources = nullptr;
    AppInfo* app = nullptr;
    KeyValueStore* store = nullptr;
    HttpClient* http = nullptr;
    UrlOpener* urlOpener = nullptr;
};

// Installs a set for its lifetime and restores the previous one after.
using ScopedServices = ScopedRegistry<ServiceSet>;

// The installed set (all empty when none is). Each accessor requires that its service was wired.
ServiceSet& Current();
LogSink& Log();
Settings& GetSettings();
Resources& GetResources();
AppInfo& App();
KeyValueStore& Store();
HttpClient& Http();
UrlOpener& Urls();

// The platform's information and error channels.
void LogInfo(std::string_view line);
void LogError(std::string_view line);

}  // namespace services
