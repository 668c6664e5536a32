/*
 * Shows a button that cycles through the promoted apps and opens the store link of the one on
 * display. Start hides everything and subscribes to the icon event; the arriving list starts a
 * coroutine that reveals the button and changes its icon. That loop leaves the current link and
 * package in members, and OnClick uses whatever was stored last. Visibility has two independent
 * switches, the panel's active flag and its scale, and the panel is seen only when both allow it.
 */
#include "sdk/crosspromo/CrossPromoClientController.h"

#include "platform/engine/Engine.h"
#include "platform/media/Animation.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/crosspromo/CrossPromotionServerController.h"
#include "sdk/support/MarloLogsManager.h"
#include "sdk/support/SharedInstance.h"

// Describes CrossPromoModel to the engine's field system, so it has to stand before StaticType
// registers the list of models. A member added to the struct needs an entry in both kKind and the
// Member list.
template <>
struct engine::FieldTraits<CrossPromoModel> {
    static constexpr std::string_view kKind =
        "object {_screenName, hideButtonShowstatus, iconPosition, iconSize}";
    static std::optional<std::string> Read(const FieldSource& s, CrossPromoModel& out) {
        return ReadRecord(s, out,
                          {Member("_screenName", &CrossPromoModel::_screenName),
                           Member("hideButtonShowstatus", &CrossPromoModel::hideButtonShowstatus),
                           Member("iconPosition", &CrossPromoModel::iconPosition),
                           Member("iconSize", &CrossPromoModel::iconSize)});
    }
};

engine::Ref<CrossPromoClientController> CrossPromoClientController::_instance;

const engine::ComponentType& CrossPromoClientController::StaticType() {
    using C = CrossPromoClientController;
    // Built once, on the first call. The registered names are plain text, so renaming a C++ member
    // does not change them.
    static const auto type = engine::TypeBuilder<C>("CrossPromoClientController")
                                 .Field("_crossPromoModel", &C::_crossPromoModel)
                                 .Field("_crossPromoBtn", &C::_crossPromoBtn)
                                 .Field("_Bagde", &C::_Bagde)
                                 .Field("_CrossPromoPannel", &C::_CrossPromoPannel)
                                 .Field("_hideButton", &C::_hideButton)
                                 .Operation("ShowIcons", &C::ShowIcons)
                                 .Operation("HideIcons", &C::HideIcons)
                                 .Operation("OnClick", &C::OnClick)
                                 .Operation("HideBtnClick", &C::HideBtnClick)
                                 .Operation("ShowIconsAfterHiddenInterval", &C::ShowIconsAfterHiddenInterval)
                                 .Build();
    return type;
}

CrossPromoClientController* CrossPromoClientController::Instance() {
    return sdk::SharedInstance(_instance);
}

void CrossPromoClientController::Awake() {
    if (!sdk::ClaimSharedInstance(_instance, *this, sdk::StepAside::DestroyObject)) return;
    HideFlag = false;
}

void CrossPromoClientController::Start() {
    if (_instance.Get() != this) return;  // stepped aside in Awake
    // The handler captures this, so its id is kept for OnDestroy to remove it.
    if (_crossPromoBtn) clickSubscription_ = _crossPromoBtn->onClick.Add([this] { OnClick(); });
    // Zero scale keeps the panel out of sight until ShowIcons is called, even if a list arrives
    // first and activates it.
    SetPanelScale(0.0f);
    if (_CrossPromoPannel) _CrossPromoPannel->SetActive(false);
    if (ui::Image* image = ButtonImage()) image->SetEnabled(false);
    if (_Bagde) _Bagde->SetEnabled(false);
    iconsSubscription_ = CrossPromotionServerController::_onCrossPromoIconLoaded.Add(
        [this](const std::vector<AppDetails>& apps) {
            CrossPromotionServerController__onCrossPromoIconLoaded(apps);
        });
}

void CrossPromoClientController::OnDestroy() {
    // The event outlives the controller; a handler left behind would reach a destroyed one.
    CrossPromotionServerController::_onCrossPromoIconLoaded.Remove(iconsSubscription_);
    if (_crossPromoBtn) _crossPromoBtn->onClick.Remove(clickSubscription_);
}

void CrossPromoClientController::CrossPromotionServerController__onCrossPromoIconLoaded(
    const std::vector<AppDetails>& appDetails) {
    MarloLogsManager::DebugLog(*this, "onCrossPromoIconLoaded");
    StartCoroutine(populateButtonData(appDetails));
}

// Takes the list by value because the loop outlives the event call that delivered it. The list
// must not be empty, since an entry is read on every pass; LoadPictures keeps to this by not
// raising the event for an empty list. The loop has no exit of its own.
engine::Routine CrossPromoClientController::populateButtonData(std::vector<AppDetails> appData) {
    for (;;) {
        if (ui::Image* image = ButtonImage()) image->SetEnabled(true);
        if (_Bagde) _Bagde->SetEnabled(true);
        // HideFlag is tested on each pass, otherwise the next icon change would bring back a panel
        // the player has closed.
        if (!HideFlag && _CrossPromoPannel) _CrossPromoPannel->SetActive(true);
        if (_crossPromoBtn) {
            if (auto* animation = _crossPromoBtn->gameObject().GetComponent<media::Animation>()) {
                animation->Play("IconAnim");
            }
        }
        // A later, shorter list may arrive while an index into a longer one is pending.
        if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(appData.size())) currentIndex = 0;
        const AppDetails& app = appData[currentIndex];
        if (ui::Image* image = ButtonImage()) image->sprite = app.icon;
        currentURL = app.url;
        currentPackage = app.packageName;
        // The index moves on before the wait, so during the pause it already points at the next
        // app, and only currentURL and currentPackage tell which one is on show. With three apps
        // the entries shown are 0, 1, 2, 0.
        ++currentIndex;
        if (currentIndex >= static_cast<int32_t>(appData.size())) currentIndex = 0;
        co_await engine::WaitForSeconds(5.0);
    }
}

void CrossPromoClientController::ShowIcons(ScreeName _screenName) {
    const auto screen = static_cast<int32_t>(_screenName);
    // The enum value is used as the list index; the model's own _screenName is not consulted. With
    // two authored entries GamePlay, which is 2, fails the last test: the panel keeps its previous
    // place and size but is still shown.
    if (screen >= 0 && screen <= 3 && screen < static_cast<int32_t>(_crossPromoModel.size())) {
        const CrossPromoModel& model = _crossPromoModel[screen];
        if (_hideButton) _hideButton->SetActive(model.hideButtonShowstatus == StatusOfCrossButtonShow::YES);
        if (_CrossPromoPannel) {
            if (auto* rect = _CrossPromoPannel->GetComponent<ui::RectTransform>()) {
                rect->anchoredPosition = {model.iconPosition.x, model.iconPosition.y};
                rect->sizeDelta = model.iconSize;
            }
        }
    }
    SetPanelScale(1.0f);
}

void CrossPromoClientController::HideIcons() {
    // Only the scale changes, so HideFlag and the active flag survive until the next ShowIcons.
    SetPanelScale(0.0f);
}

void CrossPromoClientController::OnClick() {
    // Analytics is optional here: without a manager the link still opens.
    if (MarloAnalyticsManager* analytics = MarloAnalyticsManager::Instance()) {
        analytics->LogEvent("cp_icon_clk_" + currentPackage);
    }
    services::Urls().Open(currentURL);
}

void CrossPromoClientController::HideBtnClick() {
    // The flag is what makes the hiding last; the inactive panel alone would be activated again by
    // the rotation's next pass.
    HideFlag = true;
    if (_CrossPromoPannel) _CrossPromoPannel->SetActive(false);
    if (_hideButton) _hideButton->SetActive(false);
}

void CrossPromoClientController::ShowIconsAfterHiddenInterval() {
    // Undoes HideBtnClick and shows the panel right away instead of at the next icon change. The
    // scale is left alone, so a panel hidden by HideIcons stays out of sight.
    HideFlag = false;
    if (_CrossPromoPannel) _CrossPromoPannel->SetActive(true);
    if (_hideButton) _hideButton->SetActive(true);
}

ui::Image* CrossPromoClientController::ButtonImage() const {
    // Null when the button is unset or its object has no image, which is why callers test the
    // result.
    return _crossPromoBtn ? _crossPromoBtn->gameObject().GetComponent<ui::Image>() : nullptr;
}

void CrossPromoClientController::SetPanelScale(float scale) {
    if (_CrossPromoPannel) _CrossPromoPannel->transform().localScale = engine::Vec3(scale);
}
