// The ads configuration as the server or the shipped copy gives it: parsed, applied to the
// manager, the configured networks started when it enables ads, their loads settled, and every
// placement walked, so that whatever the document holds also reaches the code that reads it back.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzFixture.h"
#include "sdk/ads/AdMediationServerController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SdkWorld world;
    MarloAdsManager& manager = world.ads();
    AdMediationServerController::Instance().populateMarloAdsParamsFromFile(fuzz::AsText(data, size), manager);
    world.RunNetworks();
    manager.showBanner();
    for (int32_t placement = -1; placement <= static_cast<int32_t>(PlaceholderName::RewardedLocation3);
         ++placement) {
        manager.ShowInterstitial(static_cast<PlaceholderName>(placement));
        manager.ShowRewardedVideo(static_cast<PlaceholderName>(placement), [](const auto&, const auto&) {});
    }
    world.RunNetworks();
    manager.hideBanner();
    manager.destroyBanner();
    return 0;
}
