// Stepping the same script from a fresh engine gives the same run, call for call.
#include <cstdio>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;

// Frame count and time go into the text, so a call that moves to another frame changes the log
// even when the order of calls stays the same.
std::string Stamp(const engine::Engine& e) {
    char text[64];
    std::snprintf(text, sizeof text, " @%lld t=%.6f", static_cast<long long>(e.clock().frameCount),
                  e.clock().time);
    return text;
}

// Never finishes by itself; it ends when the engine drops it. The name is taken by value because
// the coroutine goes on using it long after the StartCoroutine call has returned.
engine::Routine Ticker(std::string name, double every) {
    for (int i = 0;; ++i) {
        co_await engine::WaitForSeconds(every);
        Record(name + " tick " + std::to_string(i) + Stamp(engine::Engine::Current()));
    }
}

// Holds its own shared pointer, so the Pending outlives the suspension whoever else lets go of it.
// The wait ends once the script sets done.
engine::Routine Waiter(std::shared_ptr<Pending> pending) {
    co_await engine::NextFrame{};
    Record("waiter next frame" + Stamp(engine::Engine::Current()));
    co_await pending;
    Record("waiter done" + Stamp(engine::Engine::Current()));
}

// The stamped copy is written with the one-argument Record, which runs no action. Recording the
// same text through the other overload would trigger this action again.
void StampEveryHook(engine::Engine& e, const std::string& label) {
    for (const char* hook : {"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy", "Ping", "Update"}) {
        const std::string line = label + "." + hook;
        On(line, [&e, line](engine::Component&) { Record(line + Stamp(e)); });
    }
}

// A title scene with a kept object, a switch to a level, time-scale changes, timers, routines,
// spawns and destructions.
Lines RunScript() {
    // The inner block destroys the engine before the log is copied, so the hooks called during
    // teardown are compared too.
    ResetRecording();
    {
        engine::Engine e;
        auto pending = std::make_shared<Pending>();
        e.SetBuildList({
            {"Title",
             [](engine::Engine& en) {
                 auto& keeper = en.CreateGameObject("Keeper");
                 keeper.AddComponent<Recorder>();
                 en.DontDestroyOnLoad(keeper);
                 en.CreateGameObject("Menu").AddComponent<Recorder>();
                 auto& hidden = en.CreateGameObject("Hidden");
                 hidden.SetActive(false);
                 en.CreateGameObject("Sleeper", &hidden.transform()).AddComponent<Recorder>();
             }},
            {"Level",
             [](engine::Engine& en) {
                 en.CreateGameObject("Player").AddComponent<Recorder>();
                 en.CreateGameObject("Enemy").AddComponent<Listener>();
             }},
        });
        // This loop must come before the On calls below. A line holds one action, so those calls
        // replace the stamps on Keeper.Start, Menu.Update, Player.Start and Player.Update; in the
        // other order the stamps would replace the script. Enemy is not labelled, and its lines
        // stay without a stamp.
        for (const char* label : {"Keeper", "Menu", "Sleeper", "Player", "Spawned"})
            StampEveryHook(e, label);
        On("Keeper.Start", [&e](engine::Component& c) {
            Record("keeper starts" + Stamp(e));
            c.Invoke("Ping", 0.3);
            c.StartCoroutine(Ticker("keeper", 0.1));
        });
        // Frame 5 wakes Sleeper through its parent, at 5/60 = 0.083333 s. The load asked for in
        // frame 8 shows up as Player.Awake in frame 9, at 0.15 s.
        On("Menu.Update", [&e](engine::Component&) {
            if (e.clock().frameCount == 5) e.FindIncludingInactive("Hidden")->SetActive(true);
            if (e.clock().frameCount == 8) e.LoadScene("Level");
        });
        On("Player.Start", [pending](engine::Component& c) {
            c.StartCoroutine(Waiter(pending));
            c.Invoke("Ping", 0.25);
        });
        // Steps are chosen by frame number, not time, so the script can still leave the standstill
        // it sets at frame 30. Time is then near 0.37 s, and keeper tick 5 is due near 0.62 s, so
        // that tick appears only if frame 36 sets time going again.
        On("Player.Update", [&e, pending](engine::Component& c) {
            const auto frame = e.clock().frameCount;
            if (frame == 14) e.clock().timeScale = 0.5;
            if (frame == 18) e.CreateGameObject("Spawned").AddComponent<Recorder>().Invoke("Ping", 0.1);
            if (frame == 22) pending->done = true;
            if (frame == 26) e.Find("Enemy")->SendMessage("Damage", 3);
            if (frame == 30) e.clock().timeScale = 0.0;
            if (frame == 36) e.clock().timeScale = 2.0;
            if (frame == 40) e.Destroy(c.gameObject(), 0.2);
        });
        e.LoadScene("Title");
        e.RunFor(1.0);
        e.SetApplicationPaused(true);
        e.Quit();
    }
    Lines log = Log();
    ResetRecording();
    return log;
}

// Two empty logs would also be equal, so the checks below require certain lines to be there. Full
// lines pin the exact frame and time; prefixes ending in '@' demand one occurrence in whichever
// frame.
TEST(DeterminismTest, SameScriptGivesTheSameRun) {
    const Lines first = RunScript();
    const Lines second = RunScript();
    EXPECT_EQ(first, second);

    // The script reached all of its parts.
    for (const char* line : {"keeper starts @1 t=0.016667", "Sleeper.Awake @5 t=0.083333",
                             "Player.Awake @9 t=0.150000", "Enemy.Damage(3)"}) {
        EXPECT_EQ(CountOf(first, line), 1) << line;
    }
    for (const char* prefix : {"Keeper.Ping @", "Player.Ping @", "Spawned.Ping @", "waiter done @",
                               "Player.OnDestroy @", "Menu.OnDestroy @", "keeper tick 5 @"}) {
        EXPECT_EQ(Only(first, {prefix}).size(), 1u) << prefix;
    }
}

}  // namespace
}  // namespace enginetest
