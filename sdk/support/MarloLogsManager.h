#pragma once
// The SDK's one channel for diagnostic lines: "MarloLogsManager: <source class>: <message>", on
// the information or the error channel, behind the debug switch of the shared logger.
#include <concepts>
#include <initializer_list>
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

    // Whether a line would be printed now. Callers whose piece of a line costs work of its own (a
    // number's text) ask first, so the work is skipped while the switch is off.
    static bool DebugLogOn();

    // Both read the switch of the shared logger, whichever component they are reached through;
    // without a shared logger they print nothing.
    static void DebugLog(const engine::Object& thisClass, std::string_view logstring);
    static void DebugLogError(const engine::Object& thisClass, std::string_view logsstring);

    // The message in pieces, joined only when the line is printed: with the switch off a call
    // costs the look at the switch and nothing else.
    template <class... Pieces>
    requires(sizeof...(Pieces) > 1 && (std::convertible_to<const Pieces&, std::string_view> &&
                                       ...)) static void DebugLog(const engine::Object& thisClass,
                                                                  const Pieces&... pieces) {
        if (DebugLogOn()) WriteInfo(thisClass, {std::string_view(pieces)...});
    }
    template <class... Pieces>
    requires(sizeof...(Pieces) > 1 && (std::convertible_to<const Pieces&, std::string_view> &&
                                       ...)) static void DebugLogError(const engine::Object& thisClass,
                                                                       const Pieces&... pieces) {
        if (DebugLogOn()) WriteError(thisClass, {std::string_view(pieces)...});
    }

  private:
    static void WriteInfo(const engine::Object& thisClass, std::initializer_list<std::string_view> pieces);
    static void WriteError(const engine::Object& thisClass, std::initializer_list<std::string_view> pieces);

    static engine::Ref<MarloLogsManager> _instance;
};
