#include "sdk/support/MarloLogsManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "sdk/support/SharedInstance.h"

engine::Ref<MarloLogsManager> MarloLogsManager::_instance;

const engine::ComponentType& MarloLogsManager::StaticType() {
    static const auto type = engine::TypeBuilder<MarloLogsManager>("MarloLogsManager")
                                 .Field("_DebugLog", &MarloLogsManager::_DebugLog)
                                 .Build();
    return type;
}

MarloLogsManager* MarloLogsManager::instance() {
    return sdk::SharedInstance(_instance);
}

namespace {
std::string Line(const engine::Object& thisClass, std::string_view message) {
    std::string line = "MarloLogsManager: ";
    line += thisClass.TypeName();
    line += ": ";
    line += message;
    return line;
}
}  // namespace

void MarloLogsManager::DebugLog(const engine::Object& thisClass, std::string_view logstring) {
    const MarloLogsManager* logger = instance();
    if (logger != nullptr && logger->_DebugLog) services::LogInfo(Line(thisClass, logstring));
}

void MarloLogsManager::DebugLogError(const engine::Object& thisClass, std::string_view logsstring) {
    const MarloLogsManager* logger = instance();
    if (logger != nullptr && logger->_DebugLog) services::LogError(Line(thisClass, logsstring));
}
