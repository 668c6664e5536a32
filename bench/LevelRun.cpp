/*
 * Sets up a level scene and steps it frame by frame. The constructor stores the level number and
 * installs its own input state before asking for the scene; each frame then latches that input,
 * derives the controls and steps the engine, in that order.
 */
#include "LevelRun.h"

#include <string>
#include <vector>

#include "app/pounce/AllComponents.h"
#include "platform/engine/SceneData.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/ui/GuiPass.h"

namespace bench {
namespace {
constexpr int kLevelScene = 2;
// 3,600 frames, which at 1/60 s each is one simulated minute.
constexpr int kMaxIntroFrames = 60 * 60;
}  // namespace

LevelRun::LevelRun(int level) : level_(level) {
    pounce::RegisterAllComponents(registry);
    store.SetInt("LevelNum", level);
    store.SetInt("Unlocked_Levels", level);
    std::vector<std::string> problems;
    engine.SetBuildList(engine::ContentFolder(POUNCE_CONTENT_DIR, registry, &settings).BuildList(problems));
    engine.SetSceneContext(engine::ContentFolder(POUNCE_CONTENT_DIR, registry, &settings).Context());
    engine.AddCompletionPump([this] { mixer.Advance(engine.clock().unscaledDeltaTime); });
    caches.ServeMeshes(physics.meshes());
    gui::GuiPass::Attach(engine);
    previousInput = input::Input::Use(&input);
    engine.LoadScene(kLevelScene);
}

LevelRun::~LevelRun() {
    // Runs before the members are destroyed, so the installed pointer never outlives `input`.
    // Overlapping runs must end in reverse order.
    input::Input::Use(previousInput);
}

void LevelRun::Frame() {
    input.BeginFrame();
    input::Controls::Update(input);
    engine.Step(kFrame);
}

bool LevelRun::Playing() const {
    return engine.Find("GamePlayObjects") != nullptr;
}

bool LevelRun::PlayUntilGameplay() {
    for (int frame = 0; frame < kMaxIntroFrames && !Playing(); ++frame)
        Frame();
    return Playing();
}

}  // namespace bench
