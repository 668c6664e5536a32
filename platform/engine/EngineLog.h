#pragma once
#include <string_view>

namespace engine {

// The engine's own complaints (a missing scene, an operation that does not exist) go to the
// platform's error channel, or to stderr where no services are wired.
void LogEngineError(std::string_view line);

}  // namespace engine
