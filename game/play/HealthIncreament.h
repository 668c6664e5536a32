#pragma once
// The offer to refill the hero's health by a rewarded video once it falls to 10 or less: the game
// pauses under the offer's panel; a watched video refills health and may offer again later, a
// declined offer is not made again in this level.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace game {

class HealthIncreament final : public engine::Component {
    POUNCE_COMPONENT(HealthIncreament)

  public:
    static constexpr float kOfferAtHealth = 10.0f;
    static constexpr float kRefilledHealth = 100.0f;

    engine::Ref<engine::GameObject> GorillaPlayer;
    engine::Ref<engine::GameObject> RewardedPanel;

    bool offerArmed() const { return TimeFlag_; }

    void Start() override { TimeFlag_ = true; }
    void Update() override;

    void IncreaseHealthByVideoAd();
    void Cancel();
    // The rewarded video's completion.
    void OnRewardedVideoComplete(const std::string& adState, const std::string& adTag);

  private:
    void ClosePanel();

    bool TimeFlag_ = false;
};

}  // namespace game
