/*
 * Checks how a component claims a shared static slot and what becomes of a later instance that
 * finds the slot taken. A small component makes the claim in Awake, using a way of stepping aside
 * that the test sets beforehand. The tests then step the engine, so that destruction takes effect,
 * and look at the slot, the surviving objects and their scene. Slot and setting are static and
 * outlive a test, so the fixture clears the slot and each test chooses its setting.
 */
#include "sdk/support/SharedInstance.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace {

// A shared component whose way of stepping aside each case chooses.
class Claimant : public engine::Component {
    POUNCE_COMPONENT(Claimant)
  public:
    // Keeps the answer, so a test can see whether this instance won the slot even where both
    // instances live on.
    void Awake() override { claimed = sdk::ClaimSharedInstance(registered, *this, stepAside); }

    static inline engine::Ref<Claimant> registered;
    static inline sdk::StepAside stepAside = sdk::StepAside::DestroyComponent;
    bool claimed = false;
};

const engine::ComponentType& Claimant::StaticType() {
    static const auto type = engine::TypeBuilder<Claimant>("Claimant").Build();
    return type;
}

class ClaimSharedInstanceTest : public testing::Test {
  protected:
    // Clears what an earlier test left in the static slot, so the first instance woken here finds
    // it free.
    ClaimSharedInstanceTest() { Claimant::registered = nullptr; }

    Claimant& Wake(const char* name) { return engine.CreateGameObject(name).AddComponent<Claimant>(); }

    // The order of these members matters: the sink and the service scope are built before the
    // engine and destroyed after it, so both are there for the engine's whole life.
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices{serviceSet};
    engine::Engine engine;
};

TEST_F(ClaimSharedInstanceTest, ALaterInstanceGivesWayAsItsComponentSays) {
    using sdk::StepAside;
    const struct {
        const char* name;
        StepAside stepAside;
        bool laterClaims;
        bool laterComponentStays;
        bool laterObjectStays;
    } cases[] = {
        {"destroy the component", StepAside::DestroyComponent, false, false, true},
        {"destroy the object", StepAside::DestroyObject, false, false, false},
        {"never", StepAside::Never, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Claimant::registered = nullptr;
        // Must be set before Wake(), because Awake reads it while the component is being added.
        Claimant::stepAside = c.stepAside;
        Claimant& first = Wake("First");
        EXPECT_TRUE(first.claimed);
        EXPECT_EQ(Claimant::registered.Get(), &first);
        EXPECT_EQ(&first.gameObject().scene(), &engine.persistentScene());

        Claimant& later = Wake("Later");
        // Checked references are taken before the step, since `later` itself may dangle once its
        // component is destroyed.
        const engine::Ref<Claimant> laterComponent = &later;
        const engine::Ref<engine::GameObject> laterObject = &later.gameObject();
        EXPECT_EQ(later.claimed, c.laterClaims);
        engine.Step(0.02);

        EXPECT_EQ(static_cast<bool>(laterComponent), c.laterComponentStays);
        EXPECT_EQ(static_cast<bool>(laterObject), c.laterObjectStays);
        // With "never" the later instance replaces the first in the slot; in the other two cases
        // the first keeps it.
        EXPECT_EQ(Claimant::registered.Get(), c.laterClaims ? laterComponent.Get() : &first);
        if (laterObject) {
            EXPECT_EQ(&laterObject->scene() == &engine.persistentScene(), c.laterClaims)
                << "only the registered instance is kept across scene changes";
        }
        // Clears the scene for the next case, which creates objects with the same names in the
        // same engine.
        engine.Destroy(first.gameObject());
        if (laterObject) engine.Destroy(*laterObject);
        engine.Step(0.02);
    }
}

TEST_F(ClaimSharedInstanceTest, TheNextInstanceClaimsOnceTheRegisteredOneIsGone) {
    Claimant::stepAside = sdk::StepAside::DestroyObject;
    Claimant& first = Wake("First");
    engine.Destroy(first.gameObject());
    engine.Step(0.02);
    // The slot empties by itself when its component ends; no one resets it here.
    ASSERT_FALSE(Claimant::registered);

    Claimant& next = Wake("Next");
    EXPECT_TRUE(next.claimed);
    EXPECT_EQ(Claimant::registered.Get(), &next);
}

}  // namespace
