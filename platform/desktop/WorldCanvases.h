#pragma once
// Where the world-space canvases (ui::Canvas, render mode 2) fall on the window: each that the
// main camera sees, with the window point its centre lands on and the window points one of its
// units spans at its distance, the farthest first. Left out: a canvas behind the camera or past
// its far plane, and one with something on another layer than its own between the camera and
// its centre.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/ui/Canvas.h"

namespace desktop {

struct PlacedWorldCanvas {
    const ui::Canvas* canvas = nullptr;
    engine::Vec2 centre{0.0f};  // window points from the top left
    float scale = 0.0f;         // window points per canvas unit
    float distance = 0.0f;      // ahead of the camera, metres
};

// `windowHeight` in window points; the camera's picture fills the window.
std::vector<PlacedWorldCanvas> PlaceWorldCanvases(const engine::Engine& engine, float windowHeight);

}  // namespace desktop
