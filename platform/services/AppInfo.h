#pragma once
#include <string>

namespace services {

// Facts about the running app that the platform reports.
struct AppInfo {
    std::string packageId;  // the app's package identifier, as in "com.maker.game"
};

}  // namespace services
