#pragma once
// The menu controller in a small scene of its own (every screen, pop-up and part it names, none of
// them drawn), between an empty first scene and an empty level scene, with the SDK's shared
// components beside it: an ads manager that takes every request and logs it, an analytics manager
// that logs and records every event, and a promotion icon whose panel tells where it was placed.
// Nothing downloads: the SDK components are switched off before their first frame, and take the
// calls all the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/FlowComponents.h"
#include "game/flow/GameStat.h"
#include "game/flow/MenuScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/media/AudioClipCache.h"
#include "platform/media/AudioListener.h"
#include "platform/media/AudioSet.h"
#include "platform/media/MediaComponents.h"
#include "platform/media/TrackingMixer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/vendors/AnalyticsRecorder.h"
#include "platform/vendors/SimulatedEngineAnalytics.h"
#include "platform/vendors/SimulatedFlurry.h"
#include "platform/vendors/Vendors.h"
#include "sdk/SdkComponents.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/crosspromo/CrossPromoClientController.h"
#include "sdk/support/MarloLogsManager.h"

namespace menutest {

// Four level buttons, each under its lock overlay; skin lists of four; three icon links.
inline constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "MenuFade"},
    {"name": "Main"},
    {"name": "SkinsFade", "active": false},
    {"name": "Skins", "active": false, "children": [
      {"name": "Left"}, {"name": "Right"}, {"name": "Buy"}, {"name": "Play"}, {"name": "Lock"},
      {"name": "Power", "components": [{"type": "Image", "fields": {"type": 1, "fillAmount": 0.5}}]},
      {"name": "Stamina", "components": [{"type": "Image", "fields": {"type": 1, "fillAmount": 0.6}}]},
      {"name": "Health", "components": [{"type": "Image", "fields": {"type": 1, "fillAmount": 0.7}}]}]},
    {"name": "LevelsFade", "active": false},
    {"name": "Levels", "active": false, "children": [
      {"name": "Level0", "children": [{"name": "Lock"}]},
      {"name": "Level1", "children": [{"name": "Lock"}]},
      {"name": "Level2", "children": [{"name": "Lock"}]},
      {"name": "Level3", "children": [{"name": "Lock"}]}]},
    {"name": "SettingsFade", "active": false},
    {"name": "Settings", "active": false, "children": [
      {"name": "Music", "components": [{"type": "Slider", "fields": {"value": 1}}]},
      {"name": "Sound", "components": [{"type": "Slider", "fields": {"value": 0.8}}]},
      {"name": "Quality", "components": [{"type": "Slider", "fields": {"value": 1}}]}]},
    {"name": "Quit", "active": false},
    {"name": "Objective", "active": false},
    {"name": "Loading", "active": false},
    {"name": "AreYouSure", "active": false, "children": [
      {"name": "BuyText", "components": [{"type": "Text"}]}]},
    {"name": "Sorry", "active": false},
    {"name": "RewardCoin", "active": false},
    {"name": "RewardLevel", "active": false},
    {"name": "Score", "components": [{"type": "Text"}]},
    {"name": "Icon", "components": [{"type": "Image"}]}]},
  {"name": "Gorilla", "active": false, "children": [
    {"name": "Hero", "children": [
      {"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]},
      {"name": "Collar", "components": [{"type": "SkinnedMeshRenderer"}]}]}]},
  {"name": "MenuMusic", "components": [{"type": "AudioSource", "fields": {"clip": "music_menu", "loop": true}}]},
  {"name": "Menu", "components": [{"type": "MenuScript", "fields": {
    "MainMenuScreen": "Canvas/Main", "MenuFade": "Canvas/MenuFade",
    "GorillaSelectionScreen": "Canvas/Skins", "GorillaSelectionFade": "Canvas/SkinsFade",
    "LevelSelectionScreen": "Canvas/Levels", "LevelSelectionFade": "Canvas/LevelsFade",
    "SettingsScreen": "Canvas/Settings", "SettingsFade": "Canvas/SettingsFade",
    "QuitScreen": "Canvas/Quit", "LoadingScreen": "Canvas/Loading", "ObjectiveScreen": "Canvas/Objective",
    "CanvasOfPanel": "Canvas",
    "GorillaObject": "Gorilla", "GorillaMat": ["Gorilla/Hero/Body", "Gorilla/Hero/Collar"],
    "PowerValues": [0.5, 0.7, 0.8, 1.0], "StaminaValues": [0.6, 0.5, 0.9, 0.8],
    "HealthValues": [0.7, 0.8, 0.6, 1.0],
    "PowerImage": "Canvas/Skins/Power", "StaminaImage": "Canvas/Skins/Stamina",
    "HealthImage": "Canvas/Skins/Health",
    "LeftButton": "Canvas/Skins/Left", "RightButton": "Canvas/Skins/Right", "BuyButton": "Canvas/Skins/Buy",
    "PlayButton": "Canvas/Skins/Play", "GorillaLockButton": "Canvas/Skins/Lock",
    "AreYouSurePanel": "Canvas/AreYouSure", "SorryPanel": "Canvas/Sorry",
    "BuyText": "Canvas/AreYouSure/BuyText", "PricesOfGorilla": [0, 2, 5, 9],
    "LockedLevels": ["Canvas/Levels/Level0/Lock", "Canvas/Levels/Level1/Lock", "Canvas/Levels/Level2/Lock",
                     "Canvas/Levels/Level3/Lock"],
    "LevelsButtons": ["Canvas/Levels/Level0", "Canvas/Levels/Level1", "Canvas/Levels/Level2",
                      "Canvas/Levels/Level3"],
    "ScoreText": "Canvas/Score", "RewardCoin": "Canvas/RewardCoin", "RewardLevel": "Canvas/RewardLevel",
    "MusicSlider": "Canvas/Settings/Music", "SoundSlider": "Canvas/Settings/Sound",
    "QualitySlider": "Canvas/Settings/Quality", "MusicOfUI": "MenuMusic",
    "URLs": ["https://apps.test/zero", "https://apps.test/one", "https://apps.test/two"],
    "IconButtonImage": "Canvas/Icon"}}]}]})";

inline constexpr int kLevels = 4;

class MenuTest : public testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;
    // Where the icon panel goes on each screen; anything else is none of them.
    static constexpr float kIconX[] = {-500.0f, 500.0f, 0.0f, -250.0f};

    MenuTest() {
        serviceSet.log = &logSink;
        serviceSet.settings = &settings;
        serviceSet.app = &app;
        serviceSet.store = &store;
        serviceSet.urlOpener = &urlOpener;
        settings.Set("links.store", "https://store.test/pounce");
        settings.Set("links.developer", "https://store.test/maker");
        settings.Set("links.privacy", "https://maker.test/privacy");
        ui::RegisterComponents(registry);
        media::RegisterComponents(registry);
        render::RegisterComponents(registry);
        sdk::RegisterComponents(registry);
        game::RegisterFlowComponents(registry);
        // Process-wide state that an earlier test or scene may have left.
        GameStat::DummyString.reset();
        GameStat::crosshair = 0;
        media::AudioListener::volume = 1.0f;
        render::QualitySettings::SetQualityLevel(3);
        for (int i = 0; i < 4; ++i) {
            skins.push_back(std::make_shared<render::Material>());
            skins.back()->name = "Skin" + std::to_string(i);
        }
    }
    ~MenuTest() override {
        media::AudioListener::volume = 1.0f;
        render::QualitySettings::SetQualityLevel(3);
        GameStat::DummyString.reset();
    }

    // The SDK's shared components, as the first scene leaves them for the menu: made once, as
    // they outlive every scene.
    void MakeSdk() {
        if (iconPanel != nullptr) return;
        engine::GameObject& sdkObject = engine.CreateGameObject("AdsManager");
        sdkObject.AddComponent<MarloLogsManager>()._DebugLog = true;
        auto& ads = sdkObject.AddComponent<MarloAdsManager>();
        ads.SetEnabled(false);
        ads._AllEnabled = true;
        ads._marloAdType = std::make_shared<MarloAdType>();
        auto& analytics = sdkObject.AddComponent<MarloAnalyticsManager>();
        analytics.SetEnabled(false);
        analytics._DebugMode = true;

        engine::GameObject& iconCanvas = engine.CreateGameObject("CrossPromoCanvas");
        engine::GameObject& panel = engine.CreateGameObject("Panel", &iconCanvas.transform());
        panel.AddComponent<ui::RectTransform>();
        auto& icons = iconCanvas.AddComponent<CrossPromoClientController>();
        icons.SetEnabled(false);
        icons._CrossPromoPannel = &panel;
        for (int screen = 0; screen < 4; ++screen) {
            CrossPromoModel model;
            model._screenName = static_cast<ScreeName>(screen);
            model.iconPosition = {kIconX[screen], 100.0f, 0.0f};
            model.iconSize = {80.0f, 80.0f};
            icons._crossPromoModel.push_back(model);
        }
        iconPanel = &panel;
    }

    // Loads the menu and runs its first frame; the SDK first unless `withSdk` is false. What the
    // first frame asked of the SDK stays in the journal.
    void LoadMenu(bool withSdk = true, std::string scene = kMenuScene) {
        if (withSdk) MakeSdk();
        std::vector<std::string> problems;
        auto menuScene = engine::SceneData::FromText(scene, "Menu.json", problems);
        ASSERT_TRUE(menuScene.has_value()) << testing::PrintToString(problems);
        ASSERT_THAT(problems, testing::IsEmpty());
        engine.SetBuildList({{"Splash", [](engine::Engine&) {}},
                             {"Menu",
                              [this, data = *menuScene](engine::Engine& e) {
                                  std::vector<std::string> found;
                                  data.Instantiate(e, engine::SceneContext{registry, {}}, found);
                                  EXPECT_THAT(found, testing::IsEmpty());
                                  // The materials come from a model, which this scene has none of.
                                  if (auto* built = e.FindObjectOfType<MenuScript>(true)) built->Mats = skins;
                              }},
                             {"Level", [](engine::Engine&) {}}});
        engine.LoadScene(1);
        engine.Step(kFrame);
        menu = engine.FindObjectOfType<MenuScript>();
        ASSERT_NE(menu, nullptr);
    }

    // A named operation through the controller's type table, as a button calls it, then a frame.
    void Call(std::string_view operation, std::optional<int> argument = std::nullopt) {
        const engine::OperationBinding* binding = MenuScript::StaticType().FindOperation(operation);
        ASSERT_NE(binding, nullptr) << operation;
        ASSERT_EQ(binding->takesInt, argument.has_value()) << operation;
        binding->call(*menu, argument.value_or(0));
        engine.Step(kFrame);
    }

    // Frames until `seconds` of game time have passed.
    void Run(double seconds) { engine.RunFor(seconds, kFrame); }

    engine::GameObject& Object(const std::string& path) const {
        engine::GameObject* object = engine.FindIncludingInactive(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    bool Shown(const std::string& path) const { return Object(path).activeInHierarchy(); }

    // What the SDK was asked since the last call, in order: "interstitial <placement>",
    // "rewarded <placement>", "event <name as the services get it>".
    std::vector<std::string> Journal() {
        std::vector<std::string> journal;
        for (const auto& line : logSink.Lines()) {
            const auto after = [&line](std::string_view marker) -> std::optional<std::string> {
                const auto at = line.text.find(marker);
                if (at == std::string::npos) return std::nullopt;
                std::string rest = line.text.substr(at + marker.size());
                return rest.substr(0, rest.find(' '));
            };
            if (auto placement = after("ShowInterstitial(): PlaceholderName "))
                journal.push_back("interstitial " + *placement);
            if (auto placement = after("ShowRewardedVideo(): PlaceholderName "))
                journal.push_back("rewarded " + *placement);
            if (auto event = after("MarloAnalytics EVENT: ")) journal.push_back("event " + *event);
        }
        logSink.Clear();
        return journal;
    }

    // Where the promotion icon was last placed: "MainMenu", "Loading", "GamePlay", "ItemSelection",
    // "hidden", or "unmoved" since MarkIcon.
    std::string IconPlacement() const {
        if (iconPanel->transform().localScale == engine::Vec3(0.0f)) return "hidden";
        const float x = iconPanel->GetComponent<ui::RectTransform>()->anchoredPosition.x;
        static constexpr const char* kNames[] = {"MainMenu", "Loading", "GamePlay", "ItemSelection"};
        for (int screen = 0; screen < 4; ++screen)
            if (x == kIconX[screen]) return kNames[screen];
        return "unmoved";
    }
    void MarkIcon() {
        iconPanel->GetComponent<ui::RectTransform>()->anchoredPosition = {12345.0f, 0.0f};
        iconPanel->transform().localScale = engine::Vec3(1.0f);
    }

    int CanvasMode() const { return Object("Canvas").GetComponent<ui::Canvas>()->renderMode; }
    const std::string& ActiveSceneName() const { return engine.activeScene()->name(); }

    // The MarloAdsManager keeps the callback of the last rewarded request; the player finishing
    // (or skipping) the video hands it this outcome.
    void FinishVideo(const std::string& adState = "incentivized_result_complete") {
        MarloAdsManager* ads = MarloAdsManager::Instance();
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->tmpOnRewardedComplete);
        ads->tmpOnRewardedComplete(adState, "Marlo_rewardedReceiveReward");
        engine.Step(kFrame);
    }

    services::CaptureLogSink logSink;
    services::Settings settings;
    services::AppInfo app{"com.test.app"};
    services::MemoryKeyValueStore store;
    services::RecordingUrlOpener urlOpener;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices{serviceSet};
    vendors::AnalyticsRecorder analyticsRecorder;
    vendors::SimulatedFlurry flurry{analyticsRecorder};
    vendors::SimulatedEngineAnalytics engineAnalytics{analyticsRecorder};
    vendors::VendorSet vendorSet{&flurry, &engineAnalytics};
    vendors::ScopedVendors scopedVendors{vendorSet};
    media::TrackingMixer mixer;
    media::AudioClipCache clips{std::filesystem::path(POUNCE_CONTENT_DIR) / "sounds"};
    media::AudioSet audio{&mixer, &clips};
    media::ScopedAudio scopedAudio{audio};
    engine::ComponentRegistry registry;
    std::vector<std::shared_ptr<render::Material>> skins;
    engine::Engine engine;
    MenuScript* menu = nullptr;
    engine::GameObject* iconPanel = nullptr;
};

}  // namespace menutest
