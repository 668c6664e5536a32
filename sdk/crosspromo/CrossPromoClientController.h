#pragma once
// The rotating icon button of the maker's other apps: one app every 5 seconds of game time, at
// the place each screen asks for; a press opens the store page of the app on show.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "sdk/crosspromo/AppDetails.h"
#include "sdk/crosspromo/CrossPromoModel.h"

class CrossPromoClientController : public engine::Component {
    POUNCE_COMPONENT(CrossPromoClientController)

  public:
    // Authored: element i places the panel on the screen whose ScreeName value is i.
    std::vector<CrossPromoModel> _crossPromoModel;
    engine::Ref<ui::Button> _crossPromoBtn;  // its image shows the icon; its object has the "IconAnim" clip
    engine::Ref<ui::Image> _Bagde;
    engine::Ref<engine::GameObject> _CrossPromoPannel;
    engine::Ref<engine::GameObject> _hideButton;

    bool HideFlag = false;
    int32_t currentIndex = 0;
    std::string currentURL;
    std::string currentPackage;

    // The registered controller, or one found among the loaded scenes; null when none exists.
    static CrossPromoClientController* Instance();

    void ShowIcons(ScreeName _screenName);
    void HideIcons();
    void OnClick();
    void HideBtnClick();
    void ShowIconsAfterHiddenInterval();
    engine::Routine populateButtonData(std::vector<AppDetails> appData);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void CrossPromotionServerController__onCrossPromoIconLoaded(const std::vector<AppDetails>& appDetails);
    ui::Image* ButtonImage() const;
    void SetPanelScale(float scale);

    static engine::Ref<CrossPromoClientController> _instance;
    engine::Event<>::Id clickSubscription_ = 0;
    engine::Event<>::Id iconsSubscription_ = 0;
};
