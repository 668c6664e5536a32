/*
 * Joins and prints the SDK's diagnostic lines. Both public calls ask DebugLogOn first, which finds
 * the shared logger through _instance and reads its switch. Only then do WriteInfo and WriteError
 * build the text with Line and pass it to the log service. The two writers do not look at the
 * switch themselves, so a new caller has to.
 */
#include "sdk/support/MarloLogsManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/Printable.h"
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

bool MarloLogsManager::DebugLogOn() {
    const MarloLogsManager* logger = instance();
    return logger != nullptr && logger->_DebugLog;
}

std::string MarloLogsManager::Line(const engine::Object& thisClass, std::initializer_list<Piece> pieces) {
    constexpr std::string_view kPrefix = "MarloLogsManager: ";
    constexpr std::string_view kSeparator = ": ";
    const std::string_view typeName = thisClass.TypeName();
    // Exact for the SDK's own pieces; escaping can lengthen an outside piece, and the string then
    // grows past this reserve.
    std::size_t size = kPrefix.size() + typeName.size() + kSeparator.size();
    for (const Piece& piece : pieces)
        size += piece.text.size();

    std::string line;
    line.reserve(size);
    line += kPrefix;
    line += typeName;
    line += kSeparator;
    // Escaping and appending stay in one expression, because the view may point into a temporary
    // that ends with the statement.
    for (const Piece& piece : pieces)
        line += piece.outside ? std::string_view(services::Printable(piece.text)) : piece.text;
    return line;
}

void MarloLogsManager::DebugLog(const engine::Object& thisClass, std::string_view logstring) {
    // A plain text becomes a piece that is not marked outside, so it is printed unescaped.
    if (DebugLogOn()) WriteInfo(thisClass, {logstring});
}

void MarloLogsManager::DebugLogError(const engine::Object& thisClass, std::string_view logsstring) {
    if (DebugLogOn()) WriteError(thisClass, {logsstring});
}

void MarloLogsManager::WriteInfo(const engine::Object& thisClass, std::initializer_list<Piece> pieces) {
    services::LogInfo(Line(thisClass, pieces));
}

void MarloLogsManager::WriteError(const engine::Object& thisClass, std::initializer_list<Piece> pieces) {
    services::LogError(Line(thisClass, pieces));
}
