// Animators stepped by the engine: transitions on bools, float thresholds and triggers, from any
// state, at exit times and over cross-fades; normalised time through and past a clip; the time
// scale; parameters by name; and a fresh start on each activation.
#include "platform/media/Animator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/FieldValue.h"
#include "platform/services/Json.h"
#include "tests/platform/media/AnimatorFixture.h"

namespace {

using media_testing::AnimatorFixture;
using media_testing::kFighter;
using media_testing::kFrame;

// Game code beside an animator: sets a parameter in Update, reads the state in LateUpdate.
class Walker : public engine::Component {
    POUNCE_COMPONENT(Walker)

  public:
    // Not owned, and used without a null check in both methods, so it has to be set before the
    // object wakes.
    media::Animator* animator = nullptr;
    float speed = 0.0f;
    std::string seenInLateUpdate;

    void Update() override { animator->SetFloat("Speed", speed); }
    void LateUpdate() override {
        const auto info = animator->GetCurrentAnimatorStateInfo(0);
        // During a cross-fade the current state is still the one being left. Reading the next
        // state's name instead shows a transition in the very frame that starts it.
        seenInLateUpdate =
            std::string(animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0).name : info.name);
    }
};

const engine::ComponentType& Walker::StaticType() {
    static const auto type = engine::TypeBuilder<Walker>("Walker").Build();
    return type;
}

// Field values are applied through a source that needs a resolver. The fields authored here name
// no scene object, so finding nothing is enough.
class NoObjects final : public engine::ObjectResolver {
  public:
    engine::GameObject* FindObject(std::string_view) const override { return nullptr; }
};

class AnimatorTest : public AnimatorFixture {
  protected:
    // The file is in place before a test body runs, so the first Get of "fighter" finds it.
    AnimatorTest() { WriteController("fighter", kFighter); }

    // In a cross-fade this is the state being left, not the one being entered.
    std::string State(const media::Animator& animator) const {
        return std::string(animator.GetCurrentAnimatorStateInfo(0).name);
    }
};

TEST_F(AnimatorTest, BoolFlagEntersAndLeavesAState) {
    media::Animator& animator = AnimatorWith("fighter");
    Frames(3);
    EXPECT_EQ(State(animator), "Idle");
    animator.SetBool("Crouch", true);
    EXPECT_TRUE(animator.GetBool("Crouch"));
    Frames(1);
    EXPECT_EQ(State(animator), "Crouch");
    Frames(30);
    EXPECT_EQ(State(animator), "Crouch");
    animator.SetBool("Crouch", false);
    Frames(1);
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorTest, FloatThresholdIsStrict) {
    struct Case {
        float speed;
        bool walks;
    };
    // 0.1 equals the threshold and must not walk. As a double, 0.1f is slightly above 0.1, so the
    // case also catches a comparison of the float value with a threshold kept in double precision.
    for (const Case c :
         {Case{0.0f, false}, Case{0.1f, false}, Case{0.11f, true}, Case{-5.0f, false}, Case{7.0f, true}}) {
        SCOPED_TRACE(c.speed);
        media::Animator& animator = AnimatorWith("fighter");
        animator.SetFloat("Speed", c.speed);
        EXPECT_EQ(animator.GetFloat("Speed"), c.speed);
        Frames(30);  // past the cross-fade of 0.25 s
        EXPECT_EQ(State(animator), c.walks ? "Walk" : "Idle");
        // Each case makes its own animator, so a speed set earlier cannot carry over. The old
        // object is destroyed so that it is not stepped along with the next.
        engine.Destroy(animator.gameObject());
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    media::Animator& animator = AnimatorWith("fighter");
    animator.SetTrigger("Attack");
    Frames(1);
    EXPECT_EQ(State(animator), "Attack");
    // Taken: back in Idle after the clip, the attack does not start again.
    Frames(60);
    // The 0.8 s clip ends after 48 of the 60 frames. A trigger still set would have started a
    // second attack in the remaining 12.
    EXPECT_EQ(State(animator), "Idle");
    Frames(60);
    EXPECT_EQ(State(animator), "Idle");

    // A trigger waits until a transition can use it, or is reset.
    animator.SetBool("Crouch", true);
    Frames(1);
    animator.SetTrigger("Attack");
    Frames(10);
    // No transition out of Crouch uses Attack, so the trigger stays set for all ten frames.
    EXPECT_EQ(State(animator), "Crouch");
    animator.SetBool("Crouch", false);
    Frames(1);
    EXPECT_EQ(State(animator), "Idle");
    // A step takes one transition: the frame before was spent on Crouch -> Idle, so the waiting
    // trigger fires in this one.
    Frames(1);
    EXPECT_EQ(State(animator), "Attack");
    Frames(60);
    animator.SetTrigger("Attack");
    // No frame runs between setting and resetting, so the transition never sees the trigger.
    animator.ResetTrigger("Attack");
    Frames(5);
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsReachEveryStateAndReenterOnlyWhenAllowed) {
    media::Animator& animator = AnimatorWith("fighter");
    animator.SetBool("Crouch", true);
    Frames(1);
    animator.SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(State(animator), "Hit");
    // Hit may restart itself: a second hit begins the clip again.
    Frames(12);
    // 12 frames are 0.2 s of the 0.5 s clip, a normalised time of 0.4.
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3);
    animator.SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(State(animator), "Hit");
    // Without the restart this would read about 0.43, after 13 frames. The state's name alone
    // cannot tell the two apart.
    EXPECT_LT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1);

    // Death may not: while Dead holds it plays on, and no hit interrupts it.
    animator.SetBool("Dead", true);
    Frames(1);
    EXPECT_EQ(State(animator), "Death");
    Frames(30);
    animator.SetTrigger("Hit");
    // Two rules are at work here: the Hit transition also asks for Dead to be false, and the Death
    // transition, whose condition still holds, may not enter its own state again.
    Frames(1);
    const auto death = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(death.IsName("Death"));
    EXPECT_NEAR(death.normalizedTime, 31 * kFrame / 1.5, 1e-9);  // entered at 0, then 31 frames
}

TEST_F(AnimatorTest, NonLoopingAttackReturnsToIdleWhenItsClipEnds) {
    media::Animator& animator = AnimatorWith("fighter");
    animator.SetTrigger("Attack");
    // The frame that takes a transition enters the state at time 0, so playing time is counted
    // from the next frame on. That is why this step stands apart from the 47 below.
    Frames(1);
    Frames(47);  // 0.783 s of the 0.8 s clip
    const auto attack = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(attack.IsName("Attack"));
    EXPECT_FALSE(attack.loop);
    EXPECT_DOUBLE_EQ(attack.length, 0.8);
    EXPECT_NEAR(attack.normalizedTime, 47 * kFrame / 0.8, 1e-9);
    // The 48th frame brings the clip to 0.8 s, a normalised time of 1.0, which is the exit time of
    // Attack -> Idle.
    Frames(1);
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorTest, NormalizedTimePassesOneAtTheEndOfAClip) {
    media::Animator& animator = AnimatorWith("fighter");
    animator.SetBool("Dead", true);
    Frames(1);
    // Death has no transition out, so nothing ends the state when its clip does, and its time runs
    // on to 2.0 / 1.5, about 1.33.
    Frames(120);  // two seconds of the 1.5 s death
    const auto death = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(death.IsName("Death"));
    EXPECT_GE(death.normalizedTime, 1.0);
    EXPECT_NEAR(death.normalizedTime, 2.0 / 1.5, 1e-9);

    // A looping clip counts its loops: 2.5 s of the 1 s crouch.
    media::Animator& crouching = AnimatorWith("fighter", "crouching");
    crouching.SetBool("Crouch", true);
    Frames(1);
    Frames(150);
    const auto crouch = crouching.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(crouch.loop);
    EXPECT_NEAR(crouch.normalizedTime, 2.5, 1e-9);
}

TEST_F(AnimatorTest, CrossFadeRunsForItsDurationThenTheNextStateIsCurrent) {
    media::Animator& animator = AnimatorWith("fighter");
    animator.SetFloat("Speed", 1.0f);
    // This frame starts the fade and leaves its progress at 0, so the 0.25 s are covered by the 15
    // frames after it.
    Frames(1);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Walk"));
    Frames(14);  // 0.25 s is 15 frames
    EXPECT_TRUE(animator.IsInTransition(0));
    const auto fade = animator.GetAnimatorTransitionInfo(0);
    EXPECT_NEAR(fade.normalizedTime, 14 * kFrame / 0.25, 1e-9);
    EXPECT_EQ(fade.duration, 0.25);
    Frames(1);
    EXPECT_FALSE(animator.IsInTransition(0));
    // Outside a transition the info is empty rather than that of the last fade, so a duration of 0
    // means that none is running.
    EXPECT_EQ(animator.GetAnimatorTransitionInfo(0).duration, 0.0);
    EXPECT_EQ(State(animator), "Walk");
    // The next state played through the fade: it is 0.25 s in, not at its beginning.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25, 1e-9);
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).name.empty());

    // From code, by name.
    animator.CrossFade("Crouch", 0.5f);
    // A fade asked for from code has already begun when the first frame runs, with no frame spent
    // on starting it: 0.5 s is over after exactly 30 frames, and 29 leave it running.
    Frames(29);
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Crouch"));
    Frames(1);
    EXPECT_EQ(State(animator), "Crouch");
    // Play takes effect in the call itself: the state and its time of 0 are checked with no frame
    // in between.
    animator.Play("Hit");
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(State(animator), "Hit");
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0);
}

TEST_F(AnimatorTest, TimeScaleZeroAndSpeedHoldOrScaleTheStates) {
    media::Animator& animator = AnimatorWith("fighter");
    animator.SetTrigger("Attack");
    Frames(1);
    Frames(12);
    // 12 frames are 0.2 s of the 0.8 s clip, so this is about 0.25.
    const double before = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
    engine.clock().timeScale = 0.0;
    // Dead would send any state to Death in the next running frame. With time stopped not even
    // that transition is taken, and the clip's time stays exactly equal.
    animator.SetBool("Dead", true);
    Frames(120);
    EXPECT_EQ(State(animator), "Attack");
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, before);

    engine.clock().timeScale = 1.0;
    // Cleared before a frame runs with time moving again, or the attack would give way to Death.
    animator.SetBool("Dead", false);
    animator.speed = 2.0f;
    // At speed 2 these six frames count as 12, another 0.2 s, so the clip goes from 0.25 to 0.5.
    Frames(6);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, before + 12 * kFrame / 0.8, 1e-9);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreReportedOncePerNameAndDoNothing) {
    media::Animator& animator = AnimatorWith("fighter");
    // The mistakes are made three times over, and the list below still holds one line for each, in
    // the order of the first pass.
    for (int i = 0; i < 3; ++i) {
        animator.SetFloat("Sped", 4.0f);
        animator.SetTrigger("Jump");
        animator.SetFloat("Crouch", 1.0f);
        EXPECT_FALSE(animator.GetBool("Speed"));
        // A correct use among the wrong ones: it returns the default from the file and adds no
        // line.
        EXPECT_EQ(animator.GetInteger("Combo"), 2);
        animator.Play("Fly");
        EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(1).IsName("Idle"));
    }
    Frames(2);
    EXPECT_EQ(State(animator), "Idle");
    // The float written to this bool was dropped, not converted, or the animator would have gone
    // to Crouch.
    EXPECT_FALSE(animator.GetBool("Crouch"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "animator: cat: the controller 'fighter' has no parameter 'Sped'",
                            "animator: cat: the controller 'fighter' has no parameter 'Jump'",
                            "animator: cat: the parameter 'Crouch' of 'fighter' is a bool, not a float",
                            "animator: cat: the parameter 'Speed' of 'fighter' is a float, not a bool",
                            "animator: cat: the controller 'fighter' has no state 'Fly'",
                            "animator: cat: there is no layer 1, only the base layer 0",
                        }));
}

TEST_F(AnimatorTest, ReactivationStartsAgainAtTheDefaultState) {
    media::Animator& animator = AnimatorWith("fighter");
    // Set to something other than its default of 2, so that the check after reactivation shows the
    // value was put back.
    animator.SetInteger("Combo", 5);
    animator.SetBool("Crouch", true);
    Frames(30);
    EXPECT_EQ(State(animator), "Crouch");
    animator.gameObject().SetActive(false);
    Frames(10);
    animator.gameObject().SetActive(true);
    // Checked before a frame runs: the activation itself resets the state and the parameters.
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0);
    EXPECT_EQ(animator.GetInteger("Combo"), 2);
    EXPECT_FALSE(animator.GetBool("Crouch"));
    Frames(1);
    EXPECT_EQ(State(animator), "Idle");

    // Disabled, it holds where it is.
    Frames(59);
    animator.SetEnabled(false);
    Frames(60);
    // One frame and then 59 put Idle at 1 s of its 2 s clip, or 0.5. Unlike a state entered by a
    // transition, the default state gains time from the first frame. The 60 frames spent disabled
    // add nothing.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 60 * kFrame / 2.0, 1e-9);
}

TEST_F(AnimatorTest, EvaluatesAfterUpdateAndBeforeLateUpdate) {
    // The walker wakes first, so its Update runs before anything the animator could do in one.
    engine::GameObject& object = engine.CreateGameObject("cat");
    // Kept inactive while it is put together, because Walker uses its animator pointer from its
    // first Update on.
    object.SetActive(false);
    auto& walker = object.AddComponent<Walker>();
    auto& animator = object.AddComponent<media::Animator>();
    animator.controller = controllers.Get("fighter");
    walker.animator = &animator;
    object.SetActive(true);
    Frames(2);
    EXPECT_EQ(walker.seenInLateUpdate, "Idle");
    walker.speed = 1.0f;
    // Within this one frame Update sets the speed, the animator starts its fade to Walk and
    // LateUpdate sees it. An animator evaluated before Update would still show Idle here.
    Frames(1);
    EXPECT_EQ(walker.seenInLateUpdate, "Walk");
}

TEST_F(AnimatorTest, ScenesAuthorTheControllerByName) {
    ASSERT_NE(registry.Find("Animator"), nullptr);
    engine::GameObject& object = engine.CreateGameObject("cat");
    object.SetActive(false);
    auto& animator = object.AddComponent<media::Animator>();
    const NoObjects objects;
    // Applies one JSON value to a field as scene loading would. The result is empty on success and
    // otherwise the message for the scene's author.
    const auto author = [&](const std::string& field, const std::string& json) {
        const auto value = services::JsonValue::Parse(json);
        return animator.Type().FindField(field)->apply(animator, engine::FieldSource{*value, objects});
    };
    EXPECT_EQ(author("controller", "\"fighter\""), std::nullopt);
    EXPECT_EQ(author("speed", "0.5"), std::nullopt);
    EXPECT_EQ(author("controller", "3"), "expected the name of an animator controller");
    EXPECT_EQ(author("controller", "\"nobody\""), "the animator controller 'nobody' has no state");
    // A name with no usable file is reported and still assigned, leaving the animator with an
    // empty controller in place of the earlier one. The next line has to set "fighter" again
    // before the object wakes.
    EXPECT_TRUE(animator.controller->states().empty());
    EXPECT_EQ(author("controller", "\"fighter\""), std::nullopt);
    object.SetActive(true);
    animator.SetTrigger("Attack");
    Frames(25);  // the attack begins in the first, then plays at half speed
    const auto attack = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(attack.IsName("Attack"));
    // 24 frames at half speed are 0.2 s of the 0.8 s clip, so this is 0.25.
    EXPECT_NEAR(attack.normalizedTime, 24 * kFrame * 0.5 / 0.8, 1e-9);
}

}  // namespace
