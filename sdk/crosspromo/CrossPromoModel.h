#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

// The screens the promotion icon can sit on.
enum class ScreeName : int32_t { MainMenu = 0, Loading = 1, GamePlay = 2, ItemSelection = 3 };
enum class StatusOfCrossButtonShow : int32_t { NO = 0, YES = 1 };

// Where the icon panel sits on one screen, authored with the scene.
struct CrossPromoModel {
    ScreeName _screenName = ScreeName::MainMenu;
    StatusOfCrossButtonShow hideButtonShowstatus = StatusOfCrossButtonShow::NO;
    engine::Vec3 iconPosition{0.0f};  // x and y are the panel's anchored position
    engine::Vec2 iconSize{0.0f};
};
