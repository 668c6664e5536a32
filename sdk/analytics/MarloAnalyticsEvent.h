/*
 * Numbers the reportable events; MarloAnalyticsManager uses each number as an index into its name
 * tables, so values and tables must change together.
 */
#pragma once
// The events the game reports, and the analytics networks.
#include <cstdint>

enum class MarloAnalyticsEvent : int32_t {
    GameLaunch = 0,
    PlayBtn = 1,
    SettingsBtn = 2,
    RateUsBtn = 3,
    RateUsInGame = 4,
    RateUsYes = 5,
    RateUsNo = 6,
    MoreGamesBtn = 7,
    ExitBtn = 8,
    HelpBtn = 9,
    ShopOpen = 10,
    WatchVideoUnlockLvl = 11,
    WatchVideoEarnCoins = 12,
    // From here to GameModeSelected, an event's name includes a number, as in
    // "player-3-purchased".
    PlayerPurchased = 13,
    PlayerSelect = 14,
    VehiclePurchased = 15,
    VehicleSelect = 16,
    WeaponPurchased = 17,
    WeaponSelect = 18,
    ToolPurchased = 19,
    ToolSelect = 20,
    ItemPurchased = 21,
    ItemSelect = 22,
    InAppPurchased = 23,
    LevelPlay = 24,
    LevelFailed = 25,
    LevelComplete = 26,
    GameModeSelected = 27,
    OnApplicationPause = 28,
    OnApplicationResume = 29,
    OnApplicationQuit = 30,
};

enum class AnalyticNetworkName : int32_t { NONE = -1, Flurry = 0 };
