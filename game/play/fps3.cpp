/*
 * Start launches a routine that rewrites the label text at intervals, while OnGUI draws whatever
 * text was last written.
 */
#include "game/play/fps3.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GuiFields.h"

namespace game {

const engine::ComponentType& fps3::StaticType() {
    static const auto type =
        engine::TypeBuilder<fps3>("fps3").Field("recc", &fps3::recc).Field("gui1", &fps3::gui1).Build();
    return type;
}

void fps3::Start() {
    StartCoroutine(Measure());
}

void fps3::OnGUI() {
    gui::GUI::Label(recc, label_, gui1);
}

engine::Routine fps3::Measure() {
    gui::GUI::depth = 2;
    const engine::GameClock& clock = engine::Engine::Current().clock();
    for (;;) {
        // Slow or fast motion also reads "Pause", as only a scale of exactly 1 is measured.
        if (clock.timeScale != 1.0) {
            label_ = "Pause";
            co_await engine::WaitForSeconds(0.5);
            continue;
        }
        co_await engine::WaitForSeconds(0.1);
        // Uses the latest frame alone, not an average: 0.02 seconds gives 50. A zero delta gives 0
        // instead of a division by zero.
        count_ = clock.deltaTime > 0.0 ? static_cast<float>(1.0 / clock.deltaTime) : 0.0f;
        // Half goes to the even neighbour: 59.5 and 60.5 both read 60.
        label_ = "FPS :" + std::to_string(static_cast<long long>(std::nearbyint(count_)));
        co_await engine::WaitForSeconds(0.5);
    }
}

}  // namespace game
