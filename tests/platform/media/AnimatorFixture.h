/*
 * Gives each test its own engine, whose animators take their controllers from JSON files in a
 * temporary folder. A test writes a controller with WriteController, gets an animator playing it
 * from AnimatorWith, advances time with Frames and reads the logged problems back through Errors.
 * A file has to be written before its name is first asked for, since the cache goes on answering
 * with what it made then. The services and the animator set are put in scope for the life of the
 * fixture, so code under test finds them without being handed them.
 */
#pragma once
// An engine with a folder of controllers the test writes, its cache wired, and the errors caught.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorSet.h"
#include "platform/media/MediaComponents.h"
#include "platform/services/Services.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace media_testing {

// Idle <-> Walk on "Speed", Idle -> Attack on the "Attack" trigger and back at the clip's end,
// "Hit" from any state while "Dead" is not set, "Death" on "Dead", "Crouch" on the "Crouch" bool.
inline constexpr const char* kFighter = R"({
  "parameters": [
    {"name": "Speed", "type": "float"}, {"name": "Crouch", "type": "bool"},
    {"name": "Attack", "type": "trigger"}, {"name": "Hit", "type": "trigger"},
    {"name": "Dead", "type": "bool"}, {"name": "Combo", "type": "int", "default": 2}
  ],
  "clips": [
    {"name": "idle", "length": 2.0, "loop": true}, {"name": "walk", "length": 1.0, "loop": true},
    {"name": "attack", "length": 0.8}, {"name": "hit", "length": 0.5}, {"name": "death", "length": 1.5},
    {"name": "crouch", "length": 1.0, "loop": true}
  ],
  "states": [
    {"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}, {"name": "Attack", "clip": "attack"},
    {"name": "Hit", "clip": "hit"}, {"name": "Death", "clip": "death"}, {"name": "Crouch", "clip": "crouch"}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Any", "to": "Death", "conditions": [{"parameter": "Dead", "mode": "If"}]},
    {"from": "Any", "to": "Hit", "canTransitionToSelf": true,
     "conditions": [{"parameter": "Hit", "mode": "If"}, {"parameter": "Dead", "mode": "IfNot"}]},
    {"from": "Idle", "to": "Walk", "duration": 0.25, "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
    {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
    {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
    {"from": "Idle", "to": "Crouch", "conditions": [{"parameter": "Crouch", "mode": "If"}]},
    {"from": "Crouch", "to": "Idle", "conditions": [{"parameter": "Crouch", "mode": "IfNot"}]}
  ]
})";

// Tests count time in these steps: 15 frames make 0.25 s, 48 make 0.8 s and 120 make 2 s.
inline constexpr double kFrame = 1.0 / 60.0;

class AnimatorFixture : public testing::Test {
  protected:
    AnimatorFixture() : scopedServices(serviceSet), scopedAnimators(animatorSet) {
        media::RegisterComponents(registry);
    }

    // The file's stem is the name to pass to controllers.Get: "fighter" is written to
    // fighter.json.
    void WriteController(const std::string& name, const std::string& json) {
        testing_support::WriteFile(folder.Path() / (name + ".json"), json);
    }

    // An animator on a new object, its controller set before the object wakes, as a scene sets it.
    media::Animator& AnimatorWith(const std::string& controllerName, const std::string& objectName = "cat") {
        // The default name matters to the tests that compare error texts, which begin with
        // "animator: cat:".
        engine::GameObject& object = engine.CreateGameObject(objectName);
        object.SetActive(false);
        auto& animator = object.AddComponent<media::Animator>();
        // Animators made with the same name share one controller object, while parameter values
        // and the playing state belong to each animator.
        animator.controller = controllers.Get(controllerName);
        object.SetActive(true);
        return animator;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(kFrame);
    }

    std::vector<std::string> Errors() const { return logSink.Texts(services::LogLevel::Error); }

    // The order of these members is part of the setup. Each one that takes another's address or
    // path comes after it: the set after the log, the cache after the folder, the animator set
    // after the cache. Destruction runs in reverse, so the engine and its objects go first, while
    // the services and animators they may use are still in scope.
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    testing_support::TempDir folder;
    media::AnimatorControllerCache controllers{folder.Path()};
    media::AnimatorSet animatorSet{&controllers};
    media::ScopedAnimators scopedAnimators;
    engine::ComponentRegistry registry;
    engine::Engine engine;
};

}  // namespace media_testing
