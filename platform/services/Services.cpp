/*
 * Resolves each service through the set that ScopedServices has installed at the moment of the
 * call, so a nested scope takes effect at once. The accessors stop the program when their entry is
 * missing, whereas Current hands back an empty set instead.
 */
#include "platform/services/Services.h"

namespace services {

ServiceSet& Current() {
    // Without an installed set every service reads as not wired.
    static ServiceSet none;
    ServiceSet* installed = ScopedServices::Installed();
    return installed != nullptr ? *installed : none;
}

LogSink& Log() {
    return ScopedServices::Require(&ServiceSet::log, "the log sink");
}

Settings& GetSettings() {
    return ScopedServices::Require(&ServiceSet::settings, "the settings");
}

Resources& GetResources() {
    return ScopedServices::Require(&ServiceSet::resources, "the resources");
}

AppInfo& App() {
    return ScopedServices::Require(&ServiceSet::app, "the app info");
}

KeyValueStore& Store() {
    return ScopedServices::Require(&ServiceSet::store, "the key-value store");
}

UrlOpener& Urls() {
    return ScopedServices::Require(&ServiceSet::urlOpener, "the URL opener");
}

HttpClient& Http() {
    return ScopedServices::Require(&ServiceSet::http, "the HTTP client");
}

// Goes through Log(), so logging before a sink is wired ends the program.
void LogInfo(std::string_view line) {
    Log().Write(LogLevel::Info, line);
}

void LogError(std::string_view line) {
    Log().Write(LogLevel::Error, line);
}

}  // namespace services
