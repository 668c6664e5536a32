/*
 * Looks for a log service on each call and falls back to stderr.
 */
#include "platform/engine/EngineLog.h"

#include <cstdio>

#include "platform/services/Services.h"

namespace engine {

void LogEngineError(std::string_view line) {
    if (services::Current().log != nullptr) {
        services::LogError(line);
        return;
    }
    // The view may lack a terminator, so its length bounds the print.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace engine
