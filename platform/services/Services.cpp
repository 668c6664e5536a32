#include "platform/services/Services.h"

#include <cstdio>
#include <cstdlib>

namespace services {

namespace {

// Wired and read on the main thread only, so it needs no lock.
ServiceSet* installed = nullptr;

// A missing service is a wiring mistake in the composition root or a test, never a runtime condition,
// so it stops the program where the mistake shows.
[[noreturn]] void Unwired(const char* what) {
    std::fprintf(stderr, "services: %s was used but is not wired\n", what);
    std::fflush(stderr);
    std::abort();
}

template <typename T>
T& Require(T* service, const char* what) {
    if (service == nullptr) Unwired(what);
    return *service;
}

}  // namespace

ScopedServices::ScopedServices(ServiceSet& set) : previous_(installed) {
    installed = &set;
}

ScopedServices::~ScopedServices() {
    installed = previous_;
}

ServiceSet& Current() {
    // Without an installed set every service reads as not wired.
    static ServiceSet none;
    return installed != nullptr ? *installed : none;
}

LogSink& Log() {
    return Require(Current().log, "the log sink");
}

Settings& GetSettings() {
    return Require(Current().settings, "the settings");
}

Resources& GetResources() {
    return Require(Current().resources, "the resources");
}

AppInfo& App() {
    return Require(Current().app, "the app info");
}

KeyValueStore& Store() {
    return Require(Current().store, "the key-value store");
}

UrlOpener& Urls() {
    return Require(Current().urlOpener, "the URL opener");
}

HttpClient& Http() {
    return Require(Current().http, "the HTTP client");
}

void LogInfo(std::string_view line) {
    Log().Write(LogLevel::Info, line);
}

void LogError(std::string_view line) {
    Log().Write(LogLevel::Error, line);
}

}  // namespace services
