// The ads manager's handlers on the cross promotion's process-wide events end with the manager.
// Found by the ads configuration fuzzer: every manager that applied an enabling configuration left
// three handlers behind for the rest of the process.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "platform/engine/Engine.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/crosspromo/CrossPromoInterstitial.h"

namespace {

std::array<std::size_t, 3> CrossPromoSubscribers() {
    return {CrossPromoInterstitial::_onAdLoaded.SubscriberCount(),
            CrossPromoInterstitial::_onAdOpening.SubscriberCount(),
            CrossPromoInterstitial::_onAdClosed.SubscriberCount()};
}

TEST(MarloAdsManagerCrossPromoTest, HandlersGoWithTheManager) {
    const auto before = CrossPromoSubscribers();
    for (int manager = 0; manager < 3; ++manager) {
        SCOPED_TRACE(manager);
        engine::Engine engine;
        MarloAdsManager& ads = engine.CreateGameObject("AdsManager").AddComponent<MarloAdsManager>();
        ads._AllEnabled = true;
        ads.intializeMarloVrossPromotion();
        EXPECT_EQ(CrossPromoSubscribers(), (std::array{before[0] + 1, before[1] + 1, before[2] + 1}));
    }
    EXPECT_EQ(CrossPromoSubscribers(), before);
}

}  // namespace
