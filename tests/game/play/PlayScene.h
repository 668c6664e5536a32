#pragma once
// A headless level for the play components: an engine with its physics world, a log to read and
// a key-value store for the saved level number. A frame is one physics step.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace playtest {

class PlayScene : public testing::Test {
  protected:
    PlayScene() : scopedServices(serviceSet) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(0.02);
    }

    services::CaptureLogSink logSink;
    services::MemoryKeyValueStore store;
    services::ServiceSet serviceSet{.log = &logSink, .store = &store};
    services::ScopedServices scopedServices;
    engine::Engine engine;
    physics::PhysicsWorld world{engine};
};

}  // namespace playtest
