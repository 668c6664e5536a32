#include "sdk/support/ConfigDownload.h"

#include <string>

#include "platform/services/Printable.h"
#include "sdk/support/ConfigReading.h"
#include "sdk/support/MarloLogsManager.h"

namespace sdk {

void HandleConfigOutcome(const services::HttpResult& result, const ConfigOutcomeSteps& steps) {
    if (result.IsHttpError()) {
        MarloLogsManager::DebugLogError(steps.managerObject, services::Printable(result.error));
        MarloLogsManager::DebugLogError(
            steps.downloader, "Package Name: " + std::string(steps.documentName) + " not Found On Server");
        steps.useShippedCopy();
    } else if (result.IsConnectionError()) {
        MarloLogsManager::DebugLogError(steps.downloader, services::Printable(result.error));
        steps.useShippedCopy();
    } else {
        MarloLogsManager::DebugLog(steps.managerObject,
                                   std::string(steps.bodyLabel) + services::Printable(result.body));
        if (const auto document = ParseDocument(result.body)) {
            steps.apply(*document);
        } else {
            MarloLogsManager::DebugLogError(steps.managerObject, "Error in json response format");
        }
    }
}

}  // namespace sdk
