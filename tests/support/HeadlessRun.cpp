/*
 * Turns a run's fields into the argument vector that starts the game headless, and checks what a
 * run printed. Argv() lists the backend's addresses first and the test's own settings after them,
 * then keeps the last value of each key, so a test can replace a backend address.
 */
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

namespace testing_support {

std::vector<std::string> HeadlessRun::Argv() const {
    std::vector<std::string> argv = {POUNCE_BINARY, "--headless", "--seconds",
                                     seconds,       "--set",      "store.path=" + storePath};
    std::vector<std::string> all;
    if (!backendUrl.empty()) {
        all = {"ads.base_url=" + backendUrl + "AdsMediation/",
               "analytics.base_url=" + backendUrl + "MarloAnalytics/",
               "crosspromo.base_url=" + backendUrl + "CrossPromotion/"};
    }
    all.insert(all.end(), settings.begin(), settings.end());
    // Each key once, with its last value: the game reports a key given twice.
    const auto keyOf = [](const std::string& setting) { return setting.substr(0, setting.find('=')); };
    // With ads.base_url=A from the backend and ads.base_url=B in settings, the first finds its key
    // again later and is dropped, so only B is passed, at its own place in the order.
    for (std::size_t i = 0; i < all.size(); ++i) {
        bool givenLater = false;
        for (std::size_t j = i + 1; j < all.size() && !givenLater; ++j)
            givenLater = keyOf(all[j]) == keyOf(all[i]);
        if (!givenLater) argv.insert(argv.end(), {"--set", all[i]});
    }
    if (!scriptPath.empty()) argv.insert(argv.end(), {"--script", scriptPath});
    argv.insert(argv.end(), arguments.begin(), arguments.end());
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
        // Searching on from the end of the match means that two equal pieces need two separate
        // occurrences.
        from = at + piece.size();
    }
}

}  // namespace testing_support
