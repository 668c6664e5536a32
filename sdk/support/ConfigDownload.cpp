/*
 * Sorts a finished configuration download into three outcomes, an error status, no answer or a
 * body, and runs the matching step before it returns.
 */
#include "sdk/support/ConfigDownload.h"

#include <string>

#include "platform/services/Printable.h"
#include "sdk/support/ConfigReading.h"
#include "sdk/support/MarloLogsManager.h"

namespace sdk {

void HandleConfigOutcome(const services::HttpResult& result, const ConfigOutcomeSteps& steps) {
    if (result.IsHttpError()) {
        MarloLogsManager::DebugLogError(steps.managerObject, MarloLogsManager::Outside{result.error});
        MarloLogsManager::DebugLogError(steps.downloader, "Package Name: ", steps.documentName,
                                        " not Found On Server");
        steps.useShippedCopy();
    } else if (result.IsConnectionError()) {
        MarloLogsManager::DebugLogError(steps.downloader, MarloLogsManager::Outside{result.error});
        steps.useShippedCopy();
    } else {
        // The body is logged before parsing, so a body that fails to parse can still be read in
        // the log.
        MarloLogsManager::DebugLog(steps.managerObject, steps.bodyLabel,
                                   MarloLogsManager::Outside{result.body});
        if (const auto document = ParseDocument(result.body)) {
            // The document is a local that ends with this block, so apply must copy whatever it
            // wants to keep.
            steps.apply(*document);
        } else {
            MarloLogsManager::DebugLogError(steps.managerObject, "Error in json response format");
        }
    }
}

}  // namespace sdk
