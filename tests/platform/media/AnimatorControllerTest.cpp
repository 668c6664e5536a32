// Controllers read from their files: the bad parts of a file are reported by name and left out
// while the rest works, a missing or malformed file is an empty controller, and the game's own
// controllers load without a problem.
#include "platform/media/AnimatorController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/AnimatorControllerCache.h"
#include "tests/platform/media/AnimatorFixture.h"

namespace {

using media_testing::AnimatorFixture;

class AnimatorControllerTest : public AnimatorFixture {};

// The two cases with empty text write no file. The missing name fails at the lookup. "../escape"
// fails on its form, since a name that leaves the folder is reported as no controller name at all.
// The other two files exist, but their text is not a JSON object: one is cut off, the other is a
// valid array.
TEST_F(AnimatorControllerTest, MissingOrMalformedFileIsAnEmptyControllerReportedOnce) {
    struct Case {
        std::string name;
        std::string text;  // empty: no file
        std::string error;
    };
    const std::string dir = folder.Path().string();
    const std::vector<Case> cases = {
        {"missing", "", "animator: " + dir + "/missing.json: no such file"},
        {"broken", "{\"states\": [", "animator: " + dir + "/broken.json: is not a JSON object"},
        {"list", "[1, 2]", "animator: " + dir + "/list.json: is not a JSON object"},
        {"../escape", "", "animator: '../escape' is not the name of a controller in " + dir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink is shared by the whole test, so it is emptied here to let the line count at the
        // end of the loop speak for this case alone.
        logSink.Clear();
        if (!c.text.empty()) WriteController(c.name, c.text);
        const auto controller = controllers.Get(c.name);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->name(), c.name);
        EXPECT_TRUE(controller->states().empty());
        EXPECT_EQ(controller->defaultState(), media::AnimatorController::kNone);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        // The empty controller is kept like a good one: the second Get returns the same pointer
        // and adds no log line, so a scene with many users of a bad name gets one report.
        EXPECT_EQ(controllers.Get(c.name), controller);
        EXPECT_EQ(logSink.Lines().size(), 1u);
    }
}

TEST_F(AnimatorControllerTest, BadPartsAreReportedByNameAndLeftOut) {
    WriteController("bad", R"({
      "parameters": [{"name": "Speed", "type": "float"}, {"name": "Go", "type": "bool"}, {"name": "Odd", "type": "vector"}],
      "clips": [{"name": "idle", "length": 1.0, "loop": true}, {"name": "flat", "length": 0}],
      "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}, {"name": "Flat", "clip": "flat"}],
      "defaultState": "Sleep",
      "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Sped", "mode": "Greater"}]},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go", "mode": "Greater"}]},
        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "If"}]},
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go", "mode": "If"}]},
        {"from": "Sleep", "to": "Idle", "conditions": [{"parameter": "Go", "mode": "If"}]},
        {"from": "Walk", "to": "Idle"},
        {"from": "Any", "to": "Idle", "conditions": [{"parameter": "Go", "mode": "IfNot"}]}
      ]
    })");
    const auto controller = controllers.Get("bad");
    const std::string file = "animator: " + (folder.Path() / "bad.json").string() + ": ";
    // The list is compared in order, so the loader has to report parameters, then clips, states,
    // the default state and the transitions, each group in file order. Transition numbers count
    // from 0 in the file: "transition 1" is the second entry, and entries 0 and 7 are the good
    // ones.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  file + "parameter 'Odd' needs a name and a type (float, int, bool or trigger)",
                  file + "clip 'flat' needs a name and a length above 0",
                  file + "state 'Walk' names the clip 'walk' that is not there",
                  file + "state 'Flat' names the clip 'flat' that is not there",
                  file + "the default state 'Sleep' is not there; the first state is the default",
                  file + "transition 1 (Idle -> Walk): unknown parameter 'Sped'",
                  file + "transition 2 (Idle -> Walk): mode 'Greater' does not fit the parameter 'Go'",
                  file + "transition 3 (Walk -> Idle): mode 'If' does not fit the parameter 'Speed'",
                  file + "transition 4 (Idle -> Run): unknown state 'Run'",
                  file + "transition 5 (Sleep -> Idle): unknown state 'Sleep'",
                  file + "transition 6 (Walk -> Idle): has neither a condition nor an exit time",
              }));
    ASSERT_EQ(controller->parameters().size(), 2u);
    // A state outlives its bad clip. Walk and Flat stay in the list without one, so transitions
    // that name them still resolve and the state indices match the file.
    ASSERT_EQ(controller->states().size(), 3u);
    EXPECT_EQ(controller->states()[1].clip, media::AnimatorController::kNone);
    EXPECT_EQ(controller->defaultState(), 0);
    // Of the eight transitions six are dropped, and the survivors close up: file entry 0 stays at
    // 0 and file entry 7 becomes 1.
    ASSERT_EQ(controller->transitions().size(), 2u);
    EXPECT_EQ(controller->transitions()[0].to, 1);
    EXPECT_EQ(controller->transitions()[1].from, media::AnimatorController::kAnyState);

    // What is left runs: the good transition to the state that lost its clip, which lasts 1 s.
    media::Animator& animator = AnimatorWith("bad");
    // The surviving transition from any state to Idle asks for Go to be false. Setting Go keeps it
    // from being satisfied, so it cannot compete with Idle -> Walk.
    animator.SetBool("Go", true);
    animator.SetFloat("Speed", 1.0f);
    // One frame is enough because the transition gives no duration: Walk is the current state at
    // once, with no cross-fade to wait for.
    Frames(1);
    const auto walk = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(walk.IsName("Walk"));
    EXPECT_EQ(walk.length, 1.0);
}

// The lists name what has to be present, not the whole content: a controller may gain states or
// parameters without failing here, but renaming or removing a listed one does.
TEST_F(AnimatorControllerTest, ShippedControllersLoadWithoutAProblem) {
    struct Case {
        std::string name;
        std::vector<std::string> states;
        std::vector<std::string> parameters;
        std::string deathClip;  // named as the model's animation is
    };
    const std::vector<Case> cases = {
        {"hero",
         {"Idle", "Walk", "Run", "Jump", "Fall", "Land", "Death"},
         {"Speed", "Sprint", "Grounded", "Jump", "Die"},
         "Death"},
        {"enemy_animal",
         {"Idle", "Walk", "Run", "Attack", "Hit", "Death"},
         {"Speed", "Attack", "Hit", "Dead"},
         "death"},
        {"ally_animal", {"Idle", "Walk", "Run", "Hit", "Death"}, {"Speed", "Hit", "Dead", "Follow"}, "Death"},
    };
    // A second cache reads the content directory set by the build, not the fixture's temporary
    // folder. Its errors still reach logSink, because the fixture's services are in scope.
    media::AnimatorControllerCache shipped(std::filesystem::path(POUNCE_CONTENT_DIR) / "animators");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto controller = shipped.Get(c.name);
        // The message after << is evaluated when the check fails, so front() is not called on an
        // empty list. The sink is not cleared between cases, so an error from one controller also
        // fails the cases after it.
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        for (const std::string& state : c.states) {
            const int index = controller->FindState(state);
            // This has to be an ASSERT, because the index is used as a subscript in the next
            // check.
            ASSERT_NE(index, media::AnimatorController::kNone) << state;
            EXPECT_NE(controller->states()[static_cast<std::size_t>(index)].clip,
                      media::AnimatorController::kNone)
                << state;
        }
        for (const std::string& parameter : c.parameters)
            EXPECT_NE(controller->FindParameter(parameter), media::AnimatorController::kNone) << parameter;
        EXPECT_EQ(controller->states()[static_cast<std::size_t>(controller->defaultState())].name, "Idle");
        const auto& death = controller->clips()[static_cast<std::size_t>(controller->FindClip(c.deathClip))];
        // Death has to play once and last 1.5 s in all three controllers; a change of that length
        // in the content needs the same change here.
        EXPECT_FALSE(death.loop);
        EXPECT_EQ(death.length, 1.5);
    }
}

}  // namespace
