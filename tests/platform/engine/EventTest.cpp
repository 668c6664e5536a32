// Multicast events.
#include "platform/engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Removing the first handler leaves the second in place, and an id that is already gone or was
// never given out changes nothing.
TEST(EventTest, RaisesInAddOrderWithTheArgumentsUntilRemoved) {
    engine::Event<int, const std::string&> event;
    Lines calls;
    const auto first =
        event.Add([&](int n, const std::string& s) { calls.push_back("first " + s + std::to_string(n)); });
    event.Add([&](int n, const std::string& s) { calls.push_back("second " + s + std::to_string(n)); });
    EXPECT_TRUE(event.HasSubscribers());
    EXPECT_EQ(event.SubscriberCount(), 2u);

    event.Raise(1, "x");
    event.Remove(first);
    event.Remove(first);  // twice is harmless
    event.Remove(12345);  // never added
    event.Raise(2, "y");
    EXPECT_EQ(calls, (Lines{"first x1", "second x1", "second y2"}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

// If b were equal to a, the second Remove(a) would take out the new handler and the count would be
// 0.
TEST(EventTest, IdsAreNeverReused) {
    engine::Event<> event;
    const auto a = event.Add([] {});
    event.Remove(a);
    const auto b = event.Add([] {});
    EXPECT_NE(a, b);
    event.Remove(a);  // the old id must not remove the new handler
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

// Three handlers log h0 to h2, and one of them changes the subscriptions while the event is being
// raised. The two lists pin the rule: a removal counts at once, even for handlers still to come,
// while an added handler first runs in the next raise.
TEST(EventTest, ChangesDuringARaise) {
    struct Case {
        const char* name;
        int actor;  // the handler (0..2) that changes the subscriptions
        enum { RemoveSelf, RemoveNext, RemovePrevious, AddOne, RemoveAll } change;
        Lines firstRaise;
        Lines secondRaise;
    };
    const Case cases[] = {
        {"remove itself", 0, Case::RemoveSelf, {"h0", "h1", "h2"}, {"h1", "h2"}},
        {"remove a later handler", 0, Case::RemoveNext, {"h0", "h2"}, {"h0", "h2"}},
        {"remove an earlier handler", 1, Case::RemovePrevious, {"h0", "h1", "h2"}, {"h1", "h2"}},
        {"add one", 1, Case::AddOne, {"h0", "h1", "h2"}, {"h0", "h1", "h2", "added"}},
        {"remove everything", 0, Case::RemoveAll, {"h0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Event<> event;
        Lines calls;
        // The handlers capture this vector by reference and index it only when called. By the
        // first Raise all three ids are in, so handler 0 can already name ids[i + 1].
        std::vector<engine::Event<>::Id> ids;
        bool changed = false;
        for (int i = 0; i < 3; ++i) {
            ids.push_back(event.Add([&, i] {
                calls.push_back("h" + std::to_string(i));
                // Only the actor makes the change, and only in the first raise; the second then
                // shows the lasting effect.
                if (i != c.actor || changed) return;
                changed = true;
                switch (c.change) {
                    case Case::RemoveSelf:
                        event.Remove(ids[i]);
                        break;
                    case Case::RemoveNext:
                        event.Remove(ids[i + 1]);
                        break;
                    case Case::RemovePrevious:
                        event.Remove(ids[i - 1]);
                        break;
                    case Case::AddOne:
                        event.Add([&] { calls.push_back("added"); });
                        break;
                    case Case::RemoveAll:
                        // Includes the handler now running. It finishes its call, and h1 and h2
                        // are not reached, which leaves 'h0' alone.
                        for (auto id : ids)
                            event.Remove(id);
                        break;
                }
            }));
        }
        event.Raise();
        EXPECT_EQ(calls, c.firstRaise);
        calls.clear();
        event.Raise();
        EXPECT_EQ(calls, c.secondRaise);
    }
}

}  // namespace
