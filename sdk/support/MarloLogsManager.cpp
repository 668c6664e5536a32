#include "sdk/support/MarloLogsManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

engine::Ref<MarloLogsManager> MarloLogsManager::_instance;

const engine::ComponentType& MarloLogsManager::StaticType() {
    static const auto type = engine::TypeBuilder<MarloLogsManager>("MarloLogsManager")
                                 .Field("_DebugLog", &MarloLogsManager::_DebugLog)
                                 .Build();
    return type;
}

MarloLogsManager* MarloLogsManager::instance() {
    if (!_instance) {
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (engine == nullptr) return nullptr;
        _instance = engine->FindObjectOfType<MarloLogsManager>();
        if (_instance) engine->DontDestroyOnLoad(_instance->gameObject());
    }
    return _instance.Get();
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
