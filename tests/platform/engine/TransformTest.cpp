// Positions and rotations through parents, re-parenting, and the Euler convention.
#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

// Compares each component with an absolute tolerance of 1e-4, because rotations leave small
// rounding errors. It uses EXPECT, so a mismatch is reported and the test carries on.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what = "") {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

// Angles are equal modulo a full turn, and each lies in [0, 360).
void ExpectSameAngles(const Vec3& actual, const Vec3& expected) {
    for (int i = 0; i < 3; ++i) {
        // The difference is folded into the range from -180 up to 180, so that angles on either
        // side of the wrap count as close. For 359.9995 against 0, the sum is 899.9995, the
        // remainder 179.9995 and the result -0.0005. Adding 540 rather than 180 keeps the dividend
        // positive, since fmod takes the sign of its dividend.
        const float difference = std::fmod(actual[i] - expected[i] + 540.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(difference, 0.0f, 1e-3f)
            << "axis " << i << ": " << actual[i] << " instead of " << expected[i];
        // The folded difference would accept 360 in place of 0, so the range is checked
        // separately.
        EXPECT_GE(actual[i], 0.0f);
        EXPECT_LT(actual[i], 360.0f);
    }
}

// Rotations q and -q are the same rotation.
void ExpectSameRotation(const Quat& actual, const Quat& expected) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // and its sign flips between q and -q. The absolute value therefore is 1 for equal rotations
    // in either form.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f);
}

class TransformTest : public EngineTest {
  protected:
    // A null parent makes a root object. The engine owns the object, and callers hold on to the
    // returned reference, so making several objects with the same name does no harm.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return engine.CreateGameObject(name, parent).transform();
    }
};

TEST_F(TransformTest, WorldPositionComposesParentsTranslationRotationAndScale) {
    struct Case {
        const char* name;
        Vec3 parentPosition;
        Vec3 parentEuler;
        Vec3 parentScale;
        Vec3 childLocal;
        Vec3 childWorld;
    };
    // The parent's scale applies first, then its rotation, then its position. In "all three", (1,
    // 0, 0) is scaled to (2, 0, 0), yaw 90 turns that to (0, 0, -2), and the position moves it to
    // (10, 0, -2). Another order would give another point.
    const Case cases[] = {
        {"translation", {10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {11, 2, 3}},
        {"yaw 90", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
        {"yaw 90 turns forward to the right", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {"pitch 90 turns forward down", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
        {"roll 90", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"scale", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
        {"all three", {10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {10, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = Make("Parent");
        parent.localPosition = c.parentPosition;
        parent.SetLocalEulerAngles(c.parentEuler);
        parent.localScale = c.parentScale;
        Transform& child = Make("Child", &parent);
        child.localPosition = c.childLocal;
        ExpectNear(child.position(), c.childWorld, "world position");

        // Setting the world position back gives the same local one.
        child.SetPosition(c.childWorld);
        // Going back undoes the steps in reverse. In "all three", (10, 0, -2) less the position is
        // (0, 0, -2), turned back it is (2, 0, 0), and divided by the scale it is (1, 0, 0).
        ExpectNear(child.localPosition, c.childLocal, "local position");
    }
}

TEST_F(TransformTest, GrandchildComposesEveryLevel) {
    Transform& root = Make("Root");
    root.localPosition = {0, 5, 0};
    root.SetLocalEulerAngles({0, 90, 0});
    Transform& middle = Make("Middle", &root);
    middle.localPosition = {0, 0, 2};  // 2 forward of the root, which faces +x
    middle.SetLocalEulerAngles({0, 90, 0});
    Transform& leaf = Make("Leaf", &middle);
    leaf.localPosition = {0, 0, 1};  // 1 forward of the middle, which faces -z

    ExpectNear(middle.position(), {2, 5, 0}, "middle");
    ExpectNear(leaf.position(), {2, 5, -1}, "leaf");
    ExpectNear(leaf.forward(), {0, 0, -1}, "leaf forward");
    ExpectNear(leaf.right(), {-1, 0, 0}, "leaf right");
    ExpectNear(leaf.up(), {0, 1, 0}, "leaf up");
    // Both yaws turn about the same axis, so they add up to 180, and the leaf has no rotation of
    // its own.
    ExpectSameRotation(leaf.rotation(), engine::QuatFromEuler({0, 180, 0}));
    EXPECT_EQ(&leaf.root(), &root);
    EXPECT_EQ(root.Find("Middle/Leaf"), &leaf);
    // Each path step matches a direct child only, so a grandchild is not found by its bare name.
    EXPECT_EQ(root.Find("Leaf"), nullptr);
    EXPECT_EQ(leaf.gameObject().Path(), "Root/Middle/Leaf");
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlaceOnlyWhenAsked) {
    for (const bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "world position stays" : "local position stays");
        Transform& parent = Make("Parent");
        parent.localPosition = {10, 0, 0};
        parent.SetLocalEulerAngles({0, 90, 0});
        parent.localScale = {2, 2, 2};
        Transform& object = Make("Object");
        object.localPosition = {1, 2, 3};
        object.SetLocalEulerAngles({0, 30, 0});
        // The object has no parent yet, so this is its local rotation as well, and both branches
        // below can compare against it.
        const Quat worldRotation = object.rotation();

        // When the world place stays, the local position has to become (-1.5, 1, -4.5). When it
        // does not, the local (1, 2, 3) is kept and the object lands at (16, 4, -2) in the world.
        object.SetParent(&parent, stays);
        EXPECT_EQ(object.parent(), &parent);
        ASSERT_EQ(parent.children().size(), 1u);
        EXPECT_EQ(parent.children()[0], &object);
        if (stays) {
            ExpectNear(object.position(), {1, 2, 3}, "world position");
            ExpectSameRotation(object.rotation(), worldRotation);
        } else {
            ExpectNear(object.localPosition, {1, 2, 3}, "local position");
            ExpectSameRotation(object.localRotation, worldRotation);
        }

        const Vec3 before = object.position();
        object.SetParent(nullptr, true);
        EXPECT_TRUE(parent.children().empty());
        ExpectNear(object.position(), before, "back at the root");
    }
}

TEST_F(TransformTest, CannotBecomeItsOwnDescendant) {
    Transform& root = Make("Root");
    Transform& child = Make("Child", &root);
    // This would close a loop in which each is the other's parent. The call is refused and leaves
    // both existing links as they were.
    root.SetParent(&child);
    EXPECT_EQ(root.parent(), nullptr);
    root.SetParent(&root);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(child.parent(), &root);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // Each pitch is within 90 degrees of level, 350 being -10. A rotation can be written with two
    // sets of angles, for example (120, 0, 0) and (60, 180, 180), so a pitch outside that range
    // need not come back as it went in.
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, 200, 300}, {80, 10, 0}};
    for (const Vec3& degrees : cases) {
        SCOPED_TRACE(testing::Message() << degrees.x << ", " << degrees.y << ", " << degrees.z);
        const Quat q = engine::QuatFromEuler(degrees);
        ExpectSameAngles(engine::EulerFromQuat(q), degrees);
        // Roll, then pitch, then yaw.
        const Quat composed = engine::QuatFromEuler({0, degrees.y, 0}) *
                              engine::QuatFromEuler({degrees.x, 0, 0}) *
                              engine::QuatFromEuler({0, 0, degrees.z});
        // In a quaternion product the rightmost factor acts first, which is why the roll stands
        // last in the product.
        ExpectSameRotation(q, composed);
    }
}

TEST_F(TransformTest, SetRotationUnderARotatedParent) {
    Transform& parent = Make("Parent");
    parent.SetLocalEulerAngles({0, 90, 0});
    Transform& child = Make("Child", &parent);
    child.SetRotation(engine::QuatFromEuler({0, 45, 0}));
    // The parent already turns by 90, so the child needs 45 - 90 = -45, which reads as 315 in the
    // range from 0 to 360.
    ExpectSameAngles(child.localEulerAngles(), {0, 315, 0});
    ExpectSameRotation(child.rotation(), engine::QuatFromEuler({0, 45, 0}));
}

// A look rotation points forward where asked and keeps its right axis level, straight up included.
TEST(LookRotationTest, ForwardIsTheDirectionAndRightStaysLevel) {
    const struct {
        Vec3 direction;
        Vec3 right;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}}, {{1, 0, 0}, {0, 0, -1}}, {{0, 0, -3}, {-1, 0, 0}},
        {{0, 1, 0}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        const Quat rotation = engine::LookRotation(c.direction);
        // The direction need not have unit length, as (0, 0, -3) shows, so it is normalised before
        // the comparison.
        ExpectNear(rotation * Vec3(0, 0, 1), glm::normalize(c.direction), "forward");
        ExpectNear(rotation * Vec3(1, 0, 0), c.right, "right");
    }
    // A zero vector has no direction and cannot be normalised, so the result is the identity,
    // written here with w first.
    EXPECT_EQ(engine::LookRotation(Vec3(0.0f)), Quat(1, 0, 0, 0));
}

// The short way round, whatever turns the angles have made.
TEST(DeltaAngleTest, TheShortWayRoundInMinus180To180) {
    // The range includes 180 but not -180, so a half turn is positive whichever way it was
    // written. From 350 to 10 the plain difference is -340, and one full turn added gives 20; from
    // -540 to 0 it is 540, and one turn less gives 180.
    const struct {
        float from, to, turn;
    } cases[] = {
        {10, 30, 20},   {30, 10, -20}, {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
        {0, -180, 180}, {720, 90, 90}, {-540, 0, 180}, {45, 45, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(engine::DeltaAngle(c.from, c.to), c.turn) << c.from << " -> " << c.to;
}

TEST(MoveTowardsTest, StepsByAtMostTheDistanceAndNeverPast) {
    ExpectNear(engine::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}, "a step");
    ExpectNear(engine::MoveTowards({0, 0, 0}, {2, 0, 0}, 3), {2, 0, 0}, "reaching it");
    // With no distance left there is no direction to step along, so the target itself must come
    // back.
    ExpectNear(engine::MoveTowards({1, 1, 1}, {1, 1, 1}, 3), {1, 1, 1}, "already there");
    // The step is measured along the line and not per axis: (0, 4, 3) is 5 long, so a step of 1
    // covers a fifth of it.
    ExpectNear(engine::MoveTowards({0, 0, 0}, {0, 4, 3}, 1), {0, 0.8f, 0.6f}, "diagonal");
}

}  // namespace
}  // namespace enginetest
