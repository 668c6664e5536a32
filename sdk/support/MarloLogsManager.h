#pragma once
// The SDK's one channel for diagnostic lines: "MarloLogsManager: <source class>: <message>", on
// the information or the error channel, behind the debug switch of the shared logger.
#include <concepts>
#include <initializer_list>
#include <string>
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

    // A piece of a line that came from outside (a server's text, a vendor's message, an event
    // name from the catalogue): its control characters are written escaped, so it cannot break
    // the line or drive the terminal.
    struct Outside {
        std::string_view text;
    };

    // One piece of a line as the joiner takes it: a text of the SDK's own or one from outside.
    struct Piece {
        Piece(std::string_view text) : text(text) {}
        Piece(Outside outside) : text(outside.text), outside(true) {}
        std::string_view text;
        bool outside = false;
    };
    template <class P>
    static constexpr bool kIsPiece =
        std::convertible_to<const P&, std::string_view> || std::same_as<P, Outside>;
    // More than one piece, or one from outside (a single text of our own takes the plain form).
    template <class... Pieces>
    static constexpr bool kIsLine = (kIsPiece<Pieces> && ...) &&
                                    (sizeof...(Pieces) > 1 || (std::same_as<Pieces, Outside> && ...));

    // The message in pieces, joined only when the line is printed: with the switch off a call
    // costs the look at the switch and nothing else.
    template <class... Pieces>
    requires(kIsLine<Pieces...>) static void DebugLog(const engine::Object& thisClass,
                                                      const Pieces&... pieces) {
        if (DebugLogOn()) WriteInfo(thisClass, {Piece(pieces)...});
    }
    template <class... Pieces>
    requires(kIsLine<Pieces...>) static void DebugLogError(const engine::Object& thisClass,
                                                           const Pieces&... pieces) {
        if (DebugLogOn()) WriteError(thisClass, {Piece(pieces)...});
    }

  private:
    static std::string Line(const engine::Object& thisClass, std::initializer_list<Piece> pieces);
    static void WriteInfo(const engine::Object& thisClass, std::initializer_list<Piece> pieces);
    static void WriteError(const engine::Object& thisClass, std::initializer_list<Piece> pieces);

    static engine::Ref<MarloLogsManager> _instance;
};
