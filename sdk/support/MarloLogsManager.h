#pragma once
// The SDK's one channel for diagnostic lines: "MarloLogsManager: <source class>: <message>", on
// the information or the error channel, behind the debug switch of the shared logger.
#include <string_view>

#include "platform/engine/Component.h"

class MarloLogsManager : public engine::Component {
    POUNCE_COMPONENT(MarloLogsManager)

  public:
    // The debug switch, authored with the scene; no code writes it.
    bool _DebugLog = false;

    // The shared logger: found among the loaded scenes on first use (and again after it was
    // destroyed), then kept across scene changes. Null when no logger exists.
    static MarloLogsManager* instance();

    // Both read the switch of the shared logger, whichever component they are reached through;
    // without a shared logger they print nothing.
    static void DebugLog(const engine::Object& thisClass, std::string_view logstring);
    static void DebugLogError(const engine::Object& thisClass, std::string_view logsstring);

  private:
    static engine::Ref<MarloLogsManager> _instance;
};
