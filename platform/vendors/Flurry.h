#pragma once
// The Flurry analytics SDK, as the SDK uses it: started once with its options and API key, then
// told events by name.
#include <string>

namespace vendors {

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

}  // namespace vendors
