#pragma once
// The shipped level scene as the game runs it, for benches: every component type, the content's
// caches, physics (with the models' meshes for colliders), navigation, the GUI pass and an input
// state, the level chosen through the store; the autoplay player ready to act between frames.
#include <string>
#include <string_view>

#include "app/pounce/Autoplay.h"
#include "app/pounce/ContentCaches.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"
#include "platform/media/TrackingMixer.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Resources.h"
#include "platform/services/Services.h"

namespace bench {

class DiscardLogSink final : public services::LogSink {
  public:
    void Write(services::LogLevel, std::string_view) override {}
};

struct LevelRun {
    static constexpr double kFrame = 1.0 / 60.0;

    // `level` from 0.
    explicit LevelRun(int level);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // One frame as the frame driver runs it: the controls from the input state, then the step.
    void Frame();
    bool Playing() const;
    // Frames until the intro hands over to the gameplay; false when it never does.
    bool PlayUntilGameplay();

    int level_;
    DiscardLogSink log;
    services::Settings settings;
    services::AppInfo app{"com.marlogames.pounce"};
    services::MemoryKeyValueStore store;
    services::RecordingUrlOpener urls;
    services::FolderResources resources{std::string(POUNCE_CONTENT_DIR) + "/resources"};
    services::ServiceSet serviceSet{.log = &log,
                                    .settings = &settings,
                                    .resources = &resources,
                                    .app = &app,
                                    .store = &store,
                                    .urlOpener = &urls};
    services::ScopedServices scopedServices{serviceSet};
    media::TrackingMixer mixer;
    pounce::ContentCaches caches{POUNCE_CONTENT_DIR, &mixer};
    engine::ComponentRegistry registry;
    input::InputState input;
    input::InputState* previousInput = nullptr;
    engine::Engine engine;
    navigation::NavWorld navigation{engine};
    physics::PhysicsWorld physics{engine};
    pounce::Autoplay autoplay{engine, input, pounce::AutoplayOptions{.level = level_}};
};

}  // namespace bench
