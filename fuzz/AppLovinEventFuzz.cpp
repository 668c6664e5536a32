// The event texts AppLovin sends to the ads manager's object. Only an approved reward with a
// readable amount may reach the rewarded callback.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SdkWorld world;
    MarloAdsManager& manager = world.ads();
    int rewards = 0;
    manager.tmpOnRewardedComplete = [&rewards](const std::string&, const std::string&) { ++rewards; };
    const std::string text(fuzz::AsText(data, size));
    manager.onAppLovinEventReceived(text);
    if (rewards > 1 || (rewards == 1 && text.find("REWARDAPPROVEDINFO") == std::string::npos)) std::abort();
    return 0;
}
