// Named messages sent to every component of an object.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Lines = std::vector<std::string>;
using MessagesTest = EngineTest;

TEST_F(MessagesTest, ReachEveryHandlerWhoseArgumentFits) {
    LoadOnly([](engine::Engine& e) {
        auto& target = e.CreateGameObject("T");
        target.AddComponent<Recorder>();  // handles nothing
        target.AddComponent<Listener>();
        target.AddComponent<OtherListener>();
        e.CreateGameObject("Shooter");
    });
    engine::Ref<engine::GameObject> shooter = engine.Find("Shooter");
    engine::Ref<engine::GameObject> gone;
    struct Case {
        const char* message;
        engine::MessageArg arg;
        Lines received;
    };
    const Case cases[] = {
        {"Hit", {}, {"T.Hit", "T#other.Hit"}},
        {"Hit", 3, {"T.Hit", "T#other.Hit"}},  // a handler without parameter ignores the argument
        {"Damage", 5, {"T.Damage(5)"}},
        {"Damage", 5.0f, {}},
        {"Damage", std::string("5"), {}},
        {"Damage", {}, {}},
        {"Say", std::string("hello"), {"T.Say(hello)"}},
        {"Say", 1, {}},
        {"Scale", 0.5f, {"T.Scale(0.500000)"}},
        {"Scale", 1, {}},
        {"Killed", shooter, {"T.Killed(Shooter)"}},
        {"Killed", gone, {"T.Killed(nobody)"}},  // an object that is gone still reaches the handler
        {"Killed", std::string("Shooter"), {}},
        {"Step", engine::Vec3(2.0f, 0.0f, 0.0f), {"T.Step(2.000000)"}},
        {"Step", 2.0f, {}},
        {"Report", std::make_shared<const NoteRecord>("hit"), {"T.Report(hit)"}},
        {"Report", std::make_shared<const OtherRecord>(), {}},  // a record of another type
        {"Report", std::shared_ptr<const engine::MessageRecord>(), {}},
        {"NobodyListens", {}, {}},
        {"hit", {}, {}},  // names are exact
    };
    engine::GameObject& target = *engine.Find("T");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " with argument kind " << c.arg.index());
        TakeLog();
        target.SendMessage(c.message, c.arg);
        EXPECT_EQ(TakeLog(), c.received);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MessagesTest, HandlerMayDestroyOrAddComponentsWhileTheMessageRuns) {
    LoadOnly([](engine::Engine& e) {
        auto& target = e.CreateGameObject("T");
        target.AddComponent<Listener>();
        target.AddComponent<OtherListener>();
    });
    engine::GameObject& target = *engine.Find("T");
    bool added = false;
    target.SendMessage("Hit");
    TakeLog();
    // Adding grows the component list under the loop; the newcomer is not part of this send.
    Once("T.Hit", [&](engine::Component& c) {
        c.gameObject().AddComponent<Listener>();
        added = true;
    });
    target.SendMessage("Hit");
    EXPECT_TRUE(added);
    EXPECT_EQ(TakeLog(), (Lines{"T.Hit", "T#other.Hit"}));
}

}  // namespace
}  // namespace enginetest
