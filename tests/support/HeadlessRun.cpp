#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

namespace testing_support {

std::vector<std::string> HeadlessRun::Argv() const {
    std::vector<std::string> argv = {POUNCE_BINARY, "--headless", "--seconds",
                                     seconds,       "--set",      "store.path=" + storePath};
    if (!backendUrl.empty()) {
        argv.insert(argv.end(), {"--set", "ads.base_url=" + backendUrl + "AdsMediation/", "--set",
                                 "analytics.base_url=" + backendUrl + "MarloAnalytics/", "--set",
                                 "crosspromo.base_url=" + backendUrl + "CrossPromotion/"});
    }
    for (const std::string& setting : settings)
        argv.insert(argv.end(), {"--set", setting});
    if (!scriptPath.empty()) argv.insert(argv.end(), {"--script", scriptPath});
    return argv;
}

void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces) {
    std::size_t from = 0;
    for (const std::string& piece : pieces) {
        const std::size_t at = text.find(piece, from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "missing (or out of order): " << piece << "\nin:\n" << text;
            return;
        }
        from = at + piece.size();
    }
}

}  // namespace testing_support
