#pragma once
// A fixture for the kits' authoring tests: an engine, a registry the test fills, and scene text
// built into the engine with the problems it had.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace kittest {

class KitSceneTest : public testing::Test {
  protected:
    KitSceneTest() : scopedServices(serviceSet) {}

    void Build(std::string_view text, const std::string& source) {
        engine::SceneData::FromText(text, source, problems)
            ->Instantiate(engine, engine::SceneContext{registry, "/nonexistent"}, problems);
    }

    services::CaptureLogSink log;
    services::ServiceSet serviceSet{.log = &log};
    services::ScopedServices scopedServices;
    engine::ComponentRegistry registry;
    engine::Engine engine;
    std::vector<std::string> problems;
};

}  // namespace kittest
