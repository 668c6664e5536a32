#include "platform/physics/PhysicsWorld.h"

// Index of this file:
// [SECTION] Conversions and records
// [SECTION] The world's life
// [SECTION] Joining and leaving
// [SECTION] Following the scene
// [SECTION] The step
// [SECTION] Contacts and triggers
// [SECTION] Ray casts

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace physics {

// ---------------------------------------------------------------------------------------------
// [SECTION] Conversions and records

namespace {

// Who may touch whom; the broadphase checks both sides' masks. Static colliders meet only
// dynamic bodies and triggers carried by a body; a trigger standing in the level meets only
// bodies and carried triggers; a trigger carried by a body (a bullet, a foot, a falling model's
// landing volume) meets everything, as it would if it were part of the body; kinematic bodies
// meet dynamic ones and triggers.
constexpr int kDynamicGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kKinematicGroup = 4;
constexpr int kTriggerGroup = 8;
constexpr int kCarriedTriggerGroup = 16;
constexpr int kDynamicMask =
    kDynamicGroup | kStaticGroup | kKinematicGroup | kTriggerGroup | kCarriedTriggerGroup;
constexpr int kStaticMask = kDynamicGroup | kCarriedTriggerGroup;
constexpr int kKinematicMask = kDynamicGroup | kTriggerGroup | kCarriedTriggerGroup;
constexpr int kTriggerMask = kDynamicGroup | kKinematicGroup | kCarriedTriggerGroup;
constexpr int kCarriedTriggerMask = kDynamicMask;

// What a Bullet object's user index says its user pointer is.
constexpr int kColliderObject = 0;
constexpr int kBodyObject = 1;

// Bullet keeps contact points up to 2 cm apart; solid colliders count as touching within 1 cm,
// triggers only while they really overlap.
constexpr float kTouchDistance = 0.01f;
constexpr float kLongestRay = 100'000.0f;

btVector3 ToBt(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}
engine::Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const engine::Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
engine::Quat FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

struct Pose {
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const Pose&) const = default;
};

Pose WorldPose(const engine::Transform& transform) {
    return {transform.position(), transform.rotation()};
}

btTransform ToBt(const Pose& pose) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

// Bullet allocates through the program's operator new, so that the allocation counts of the
// benchmarks see it. Set before Bullet's first allocation and never changed, so every block is
// freed by the allocator that made it.
void RouteBulletAllocations() {
    static const bool routed = [] {
        btAlignedAllocSetCustom([](std::size_t size) { return ::operator new(size); },
                                [](void* block) { ::operator delete(block); });
        return true;
    }();
    (void)routed;
}

std::vector<std::pair<const engine::Engine*, PhysicsWorld*>>& Worlds() {
    static std::vector<std::pair<const engine::Engine*, PhysicsWorld*>> worlds;
    return worlds;
}

struct BodyEntry;

struct ColliderEntry {
    engine::Ref<Collider> collider;
    Collider* raw = nullptr;  // valid while not removed: a collider leaves before it ends
    uint64_t id = 0;
    bool removed = false;
    ShapeDesc desc;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> shape;
    BodyEntry* body = nullptr;                  // the body it is a solid part of
    BodyEntry* carrier = nullptr;               // the body it moves with: `body`, or a trigger's
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers: one of their own
    int group = 0;                              // the collision group `object` joined with
    Pose pose;                                  // what `object` was last placed at
    bool atParking = false;                     // placed far below since it was parked
};

struct BodyEntry {
    engine::Ref<Rigidbody> body;
    Rigidbody* raw = nullptr;  // valid while not removed
    bool removed = false;
    bool dirty = true;  // the compound or the mass must be built again
    bool inWorld = false;
    bool parked = false;  // in Bullet's world meeting nothing, until it is rebuilt on joining again
    bool kinematic = false;
    float mass = 1.0f;
    float reportedMass = 1.0f;  // the last bad mass reported, so it is reported once
    btDefaultMotionState motion;
    btCompoundShape compound{false};
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderEntry*> parts;   // in the compound's child order
    bool written = false;                // the transform holds the pose written after the last step
    engine::Vec3 writtenPosition{0.0f};  // the transform's local pose as written back
    engine::Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 stepVelocity{0.0f};  // at the start of the last step, for contact records
    // Bullet's body placed where its one collider is rather than at the object (see RebuildBody):
    // Bullet's pose is the object's times `offset`.
    bool shifted = false;
    btTransform offset = btTransform::getIdentity();
    // Bullet's velocity of a shifted body is its collider's: the object's own is worked out the way
    // Bullet works out a kinematic body's, from where its origin was at the start of the step.
    btTransform stepStart = btTransform::getIdentity();
    engine::Vec3 originVelocity{0.0f};

    // Where Bullet's body goes for the object's pose, and back.
    btTransform BulletPose(const Pose& pose) const { return shifted ? ToBt(pose) * offset : ToBt(pose); }
    btTransform ObjectPose(const btTransform& pose) const { return shifted ? pose * offset.inverse() : pose; }
};

// One pair of colliders touching or overlapping in a step, ordered by the ids of the two.
struct Contact {
    engine::Vec3 pointOnA{0.0f};
    engine::Vec3 pointOnB{0.0f};
    engine::Vec3 normalBToA{0.0f};
    float separation = 0.0f;
};

struct Pair {
    uint64_t a = 0;
    uint64_t b = 0;
    bool trigger = false;
    engine::Ref<Collider> colliderA;
    engine::Ref<Collider> colliderB;
    engine::Ref<Rigidbody> bodyA;
    engine::Ref<Rigidbody> bodyB;
    engine::Vec3 velocityA{0.0f};
    engine::Vec3 velocityB{0.0f};
    std::array<Contact, Collision::kMaxContacts> contacts{};
    int contactCount = 0;

    bool operator<(const Pair& other) const { return a != other.a ? a < other.a : b < other.b; }
    bool SameAs(const Pair& other) const { return a == other.a && b == other.b; }
};

// The group of a collider with an object of its own (a static one or a trigger).
int GroupOf(const Collider& collider, const BodyEntry* carrier) {
    if (!collider.isTrigger) return kStaticGroup;
    return carrier != nullptr ? kCarriedTriggerGroup : kTriggerGroup;
}

// What a collider with an object of its own, of `group`, meets.
int MaskOf(int group) {
    return group == kCarriedTriggerGroup ? kCarriedTriggerMask
           : group == kTriggerGroup      ? kTriggerMask
                                         : kStaticMask;
}

}  // namespace

constexpr int kSolverIterations = 6;

// A triangle of a mesh collider, in the mesh's own space, as a bundle of rays gathered it.
struct GatheredTriangle {
    btVector3 corners[3];
    btVector3 low;  // the triangle's box
    btVector3 high;
    int part = 0;
    int index = 0;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // in joining order
    // Colliders with an object of their own that left but still exist (a spent bullet kept for
    // another shot): their Bullet objects stay in the world, meeting nothing, so that joining
    // again builds nothing.
    std::vector<std::unique_ptr<ColliderEntry>> parked;
    std::vector<std::unique_ptr<BodyEntry>> bodies;  // in joining order
    // Bodies that left but still exist (a spent bullet's), kept in Bullet's world the same way.
    std::vector<std::unique_ptr<BodyEntry>> parkedBodies;
    uint64_t nextId = 1;
    std::vector<Pair> previous;
    std::vector<Pair> current;
    // What the last bundle of rays gathered, kept so that a warm bundle allocates nothing.
    std::vector<const btCollisionObject*> bundleObjects;
    std::vector<GatheredTriangle> bundleTriangles;

    void RemoveLeavers(const MeshLibrary& meshes);
    void FollowColliders(const MeshLibrary& meshes);
    void FollowBodies(const engine::Vec3& gravity, double step);
    void RebuildBody(BodyEntry& body);
    void WriteBack(double step);
    void CollectPairs();
    void ReportPairs();
    void ClearCompound(BodyEntry& body);
    void EmptyCompound(BodyEntry& body);
    void ParkBody(std::unique_ptr<BodyEntry>& body);
    void RejoinBody(BodyEntry& body);
    void RemoveOwnObject(ColliderEntry& entry);
    bool Park(std::unique_ptr<ColliderEntry>& entry, const MeshLibrary& meshes);
    void Rejoin(ColliderEntry& entry);
    void BuildShape(ColliderEntry& entry);
    void CreateOwnObject(ColliderEntry& entry, const Pose& pose);
    void PlaceOwnObject(ColliderEntry& entry, const Pose& objectPose);
    static BodyEntry* BodyAt(const engine::GameObject& object, const engine::ComponentType& bodyType);
    struct SharedParent;
    void KeepMoving(btCollisionObject& object);
    void KeepParkedMoving();
};

// ---------------------------------------------------------------------------------------------
// [SECTION] The world's life

PhysicsWorld::PhysicsWorld(engine::Engine& engine)
    : engine_(engine), impl_((RouteBulletAllocations(), std::make_unique<Impl>())) {
    Worlds().emplace_back(&engine_, this);
    // Static colliders move rarely: their boxes are refreshed when they move, not every step.
    impl_->world.setForceUpdateAllAabbs(false);
    // Six solver passes, as mainstream engines default to, rather than Bullet's ten: stacks and
    // resting contacts settle just as well at the game's 50 Hz, for 40% less solver work.
    impl_->world.getSolverInfo().m_numIterations = kSolverIterations;
    impl_->world.setGravity(ToBt(gravity_));
    engine_.SetPhysicsStep([this](double fixedDeltaTime) { Step(fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.SetPhysicsStep(nullptr);
    std::erase_if(Worlds(), [this](const auto& entry) { return entry.second == this; });
    for (auto* list : {&impl_->colliders, &impl_->parked}) {
        for (auto& entry : *list) {
            if (Collider* collider = entry->collider.Get()) collider->entry_ = nullptr;
            impl_->RemoveOwnObject(*entry);
        }
    }
    for (auto* list : {&impl_->bodies, &impl_->parkedBodies}) {
        for (auto& body : *list) {
            if (Rigidbody* rigidbody = body->body.Get()) rigidbody->entry_ = nullptr;
            impl_->ClearCompound(*body);
        }
    }
}

PhysicsWorld* PhysicsWorld::Of(const engine::Engine& engine) {
    for (const auto& [owner, world] : Worlds()) {
        if (owner == &engine) return world;
    }
    return nullptr;
}

void PhysicsWorld::SetGravity(const engine::Vec3& gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Joining and leaving

void PhysicsWorld::Add(Collider& collider) {
    if (auto* kept = static_cast<ColliderEntry*>(collider.entry_)) {
        if (kept->removed) impl_->Rejoin(*kept);
        return;
    }
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->raw = &collider;
    entry->id = impl_->nextId++;
    collider.entry_ = entry.get();
    impl_->colliders.push_back(std::move(entry));
}

// The entry stays the collider's until the next step decides whether it is parked or ends, so
// that a collider enabled again in between takes it back.
void PhysicsWorld::Remove(Collider& collider) {
    if (ColliderEntry* entry = static_cast<ColliderEntry*>(collider.entry_)) entry->removed = true;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (auto* kept = static_cast<BodyEntry*>(body.entry_)) {
        if (kept->removed) impl_->RejoinBody(*kept);
        return;
    }
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->raw = &body;
    body.entry_ = entry.get();
    impl_->bodies.push_back(std::move(entry));
}

// As for a collider, the entry stays the body's until the next step parks it or ends it.
void PhysicsWorld::Remove(Rigidbody& body) {
    if (auto* entry = static_cast<BodyEntry*>(body.entry_)) entry->removed = true;
}

Rigidbody* PhysicsWorld::AttachedBodyOf(const Collider& collider) {
    const auto* entry = static_cast<const ColliderEntry*>(collider.entry_);
    return entry != nullptr && !entry->removed && entry->carrier != nullptr ? entry->carrier->body.Get()
                                                                            : nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Following the scene

void PhysicsWorld::Impl::ClearCompound(BodyEntry& body) {
    if (body.inWorld) world.removeRigidBody(body.rigid.get());
    body.inWorld = false;
    body.parked = false;
    EmptyCompound(body);
}

// The children go, their room stays: building the compound again takes no new memory.
void PhysicsWorld::Impl::EmptyCompound(BodyEntry& body) {
    while (body.compound.getNumChildShapes() > 0)
        body.compound.removeChildShapeByIndex(body.compound.getNumChildShapes() - 1);
    body.parts.clear();
    body.dirty = true;
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderEntry& entry) {
    if (!entry.object) return;
    world.removeCollisionObject(entry.object.get());
    entry.object.reset();
}

// Leavers go first, so that nothing built below refers to them; their pairs end in this step.
void PhysicsWorld::Impl::RemoveLeavers(const MeshLibrary& meshes) {
    for (auto& body : bodies) {
        if (!body->removed) continue;
        for (auto& entry : colliders) {
            if (entry->body == body.get()) entry->body = nullptr;
            if (entry->carrier == body.get()) entry->carrier = nullptr;
        }
        if (body->body.Get() != nullptr) {
            ParkBody(body);
            continue;
        }
        ClearCompound(*body);
    }
    for (auto& entry : colliders) {
        if (!entry->removed) continue;
        if (entry->body != nullptr) ClearCompound(*entry->body);
        Collider* collider = entry->collider.Get();
        if (collider != nullptr && entry->body == nullptr && Park(entry, meshes)) continue;
        if (collider != nullptr) collider->entry_ = nullptr;
        RemoveOwnObject(*entry);
    }
    std::erase_if(colliders, [](const auto& entry) { return !entry || entry->removed; });
    std::erase_if(bodies, [](const auto& body) { return !body || body->removed; });
    std::erase_if(parkedBodies, [this](const std::unique_ptr<BodyEntry>& body) {
        if (body->body) return false;
        ClearCompound(*body);
        return true;
    });
    std::erase_if(parked, [this](const std::unique_ptr<ColliderEntry>& entry) {
        if (entry->collider) return false;
        RemoveOwnObject(*entry);
        return true;
    });
}

namespace {

// Where parked objects wait, far from anything a level holds.
constexpr float kParkingDepth = -1.0e6f;

}  // namespace

// Out of every pair and filtered from new ones, and moved away, so that its box changes when it
// comes back and the broadphase then looks for what it overlaps. One that left before its first
// step gets its object here, so that it too joins again without building anything. False for a
// collider without a shape, which is not kept.
bool PhysicsWorld::Impl::Park(std::unique_ptr<ColliderEntry>& entry, const MeshLibrary& meshes) {
    const Pose parking{engine::Vec3(0.0f, kParkingDepth, 0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)};
    entry->carrier = nullptr;
    if (!entry->object) {
        const Collider& collider = *entry->raw;
        entry->desc = entry->raw->Describe(Collider::ShapeScale(collider.transform()), meshes);
        BuildShape(*entry);
        if (!entry->shape) return false;
        CreateOwnObject(*entry, parking);
    }
    btBroadphaseProxy* proxy = entry->object->getBroadphaseHandle();
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    entry->pose = parking;
    entry->atParking = true;
    entry->object->setWorldTransform(ToBt(parking));
    world.updateSingleAabb(entry->object.get());
    // Asleep, so that Bullet leaves it out of its steps (a trigger is otherwise kept awake).
    entry->object->forceActivationState(ISLAND_SLEEPING);
    parked.push_back(std::move(entry));
    return true;
}

// A collider that left and joins again, before the next step or parked: the pairs it had end and
// new ones start, as for a collider that joins for the first time.
void PhysicsWorld::Impl::Rejoin(ColliderEntry& entry) {
    entry.removed = false;
    entry.id = nextId++;
    const auto at = std::find_if(parked.begin(), parked.end(),
                                 [&entry](const auto& kept) { return kept.get() == &entry; });
    if (at == parked.end()) return;
    btBroadphaseProxy* proxy = entry.object->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = entry.group;
    proxy->m_collisionFilterMask = MaskOf(entry.group);
    const bool trigger = (entry.object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    entry.object->forceActivationState(trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
    colliders.push_back(std::move(*at));
    parked.erase(at);
}

// A body that leaves keeps its Bullet body in the world, out of every pair, filtered from new
// ones and asleep far below the level, without its colliders; joining again rebuilds it in
// place.
void PhysicsWorld::Impl::ParkBody(std::unique_ptr<BodyEntry>& body) {
    // One that left before its first step (a bullet made ready) is built first, so that its
    // first flight builds nothing either.
    if (!body->inWorld) RebuildBody(*body);
    if (body->parked) {  // it left again before it was rebuilt
        parkedBodies.push_back(std::move(body));
        return;
    }
    EmptyCompound(*body);
    btRigidBody& rigid = *body->rigid;
    btBroadphaseProxy* proxy = rigid.getBroadphaseHandle();
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    rigid.setCollisionShape(&body->compound);
    const btTransform parking =
        ToBt(Pose{engine::Vec3(0.0f, kParkingDepth, 0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)});
    body->motion.setWorldTransform(parking);
    rigid.setWorldTransform(parking);
    rigid.setInterpolationWorldTransform(parking);
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    // Asleep, so that Bullet leaves it out of its steps, a kinematic one's velocity included.
    rigid.forceActivationState(ISLAND_SLEEPING);
    world.updateSingleAabb(&rigid);
    body->parked = true;
    parkedBodies.push_back(std::move(body));
}

// A body enabled again: rebuilt in its next step, at the end of the joining order as a new one.
void PhysicsWorld::Impl::RejoinBody(BodyEntry& body) {
    body.removed = false;
    body.dirty = true;
    const auto at = std::find_if(parkedBodies.begin(), parkedBodies.end(),
                                 [&body](const auto& kept) { return kept.get() == &body; });
    if (at == parkedBodies.end()) return;
    bodies.push_back(std::move(*at));
    parkedBodies.erase(at);
}

void PhysicsWorld::Impl::BuildShape(ColliderEntry& entry) {
    entry.shape.reset();
    entry.meshData.reset();
    const ShapeDesc& desc = entry.desc;
    switch (desc.kind) {
        case ShapeDesc::Kind::None:
            return;
        case ShapeDesc::Kind::Box:
            entry.shape = std::make_unique<btBoxShape>(ToBt(desc.halfExtents));
            return;
        case ShapeDesc::Kind::Sphere:
            entry.shape = std::make_unique<btSphereShape>(desc.radius);
            return;
        case ShapeDesc::Kind::Capsule: {
            const float cylinder = desc.height - 2.0f * desc.radius;
            if (desc.axis == 0) entry.shape = std::make_unique<btCapsuleShapeX>(desc.radius, cylinder);
            if (desc.axis == 1) entry.shape = std::make_unique<btCapsuleShape>(desc.radius, cylinder);
            if (desc.axis == 2) entry.shape = std::make_unique<btCapsuleShapeZ>(desc.radius, cylinder);
            return;
        }
        case ShapeDesc::Kind::Mesh: {
            const TriangleMesh& mesh = *desc.mesh;
            // Bullet reads the triangles in place: the description keeps the mesh alive.
            entry.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mesh.indices.size() / 3),
                reinterpret_cast<int*>(const_cast<uint32_t*>(mesh.indices.data())),
                3 * static_cast<int>(sizeof(uint32_t)), static_cast<int>(mesh.vertices.size()),
                const_cast<btScalar*>(&mesh.vertices[0].x), static_cast<int>(sizeof(engine::Vec3)));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(entry.meshData.get(), true);
            shape->setLocalScaling(ToBt(desc.meshScale));
            entry.shape = std::move(shape);
            return;
        }
    }
}

void PhysicsWorld::Impl::CreateOwnObject(ColliderEntry& entry, const Pose& pose) {
    const Collider& collider = *entry.raw;
    entry.object = std::make_unique<btCollisionObject>();
    entry.object->setCollisionShape(entry.shape.get());
    entry.object->setUserPointer(&entry);
    entry.object->setUserIndex(kColliderObject);
    entry.object->setWorldTransform(ToBt(pose));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    entry.object->setCollisionFlags(flags);
    // A static collider never wakes anything by itself; a trigger stays awake, so that a body
    // asleep inside it keeps overlapping and one it is moved onto is seen.
    if (!collider.isTrigger) entry.object->forceActivationState(ISLAND_SLEEPING);
    entry.group = GroupOf(collider, entry.carrier);
    world.addCollisionObject(entry.object.get(), entry.group, MaskOf(entry.group));
    entry.pose = pose;
    entry.atParking = false;
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderEntry& entry, const Pose& objectPose) {
    const Pose pose{objectPose.position + objectPose.rotation * entry.desc.center, objectPose.rotation};
    if (!entry.object) return CreateOwnObject(entry, pose);
    if (pose == entry.pose) {
        // A trigger carried by a body stops and starts with it all through a fight.
        if (entry.carrier != nullptr) KeepMoving(*entry.object);
        return;
    }
    entry.pose = pose;
    entry.atParking = false;
    entry.object->setWorldTransform(ToBt(pose));
    world.updateSingleAabb(entry.object.get());
}

// Bullet's broadphase moves the box of an object that has not moved for two steps from its tree of
// moving boxes to its tree of still ones, and back when it moves again, taking a new tree node
// each way. Told each step that they stand where they are, objects that come and go or stop and
// start (parked ones, carried triggers) stay in the tree of moving boxes: the box is unchanged,
// so this finds no pairs and moves nothing in the tree.
void PhysicsWorld::Impl::KeepMoving(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    broadphase.setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &dispatcher);
}

void PhysicsWorld::Impl::KeepParkedMoving() {
    for (const auto& entry : parked) {
        if (entry->object) KeepMoving(*entry->object);
    }
    for (const auto& body : parkedBodies)
        KeepMoving(*body->rigid);
}

// The body of the first Rigidbody on `object`, when it is in the world. Rigidbody is final: its
// table tells it apart without a dynamic_cast, which would cost more than the rest of the world's
// loop over a level of static colliders.
BodyEntry* PhysicsWorld::Impl::BodyAt(const engine::GameObject& object,
                                      const engine::ComponentType& bodyType) {
    for (const auto& component : object.components()) {
        if (&component->Type() != &bodyType) continue;
        auto* body = static_cast<BodyEntry*>(static_cast<Rigidbody&>(*component).entry_);
        return body != nullptr && !body->removed ? body : nullptr;
    }
    return nullptr;
}

// What the colliders under one parent share. Colliders join in the order their scene was built,
// so those of one parent come one after another: the parent's world matrix and rotation, and the
// body at it or above it, are worked out once for them. The poses come out exactly as
// Transform::position and rotation give them.
struct PhysicsWorld::Impl::SharedParent {
    const engine::Transform* parent = nullptr;
    engine::Mat4 matrix{1.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    BodyEntry* carrier = nullptr;

    void Take(const engine::Transform& transform, const engine::ComponentType& bodyType) {
        const engine::Transform* above = transform.parent();
        if (above == parent) return;
        parent = above;
        if (above == nullptr) return;
        matrix = above->LocalToWorld();
        rotation = above->rotation();
        carrier = nullptr;
        for (const engine::Transform* t = above; t != nullptr && carrier == nullptr; t = t->parent())
            carrier = BodyAt(t->gameObject(), bodyType);
    }
    Pose PoseOf(const engine::Transform& transform) const {
        if (parent == nullptr) return {transform.localPosition, transform.localRotation};
        return {engine::Vec3(matrix * glm::vec4(transform.localPosition, 1.0f)),
                rotation * transform.localRotation};
    }
};

// Which body each collider belongs to, its shape at its current size and scale, and the place of
// the colliders that have an object of their own.
void PhysicsWorld::Impl::FollowColliders(const MeshLibrary& meshes) {
    const engine::ComponentType& bodyType = Rigidbody::StaticType();
    SharedParent shared;
    for (auto& owned : colliders) {
        ColliderEntry& entry = *owned;
        Collider& collider = *entry.raw;
        shared.Take(collider.transform(), bodyType);
        BodyEntry* carrier = BodyAt(collider.gameObject(), bodyType);
        if (carrier == nullptr && shared.parent != nullptr) carrier = shared.carrier;
        BodyEntry* const part = collider.isTrigger ? nullptr : carrier;
        entry.carrier = carrier;
        ShapeDesc desc = collider.Describe(Collider::ShapeScale(collider.transform()), meshes);
        const bool reshaped = !(desc == entry.desc) || (!entry.shape && desc.kind != ShapeDesc::Kind::None);
        const bool wasTrigger = entry.object && (entry.object->getCollisionFlags() &
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        if (reshaped || part != entry.body) {
            if (entry.body != nullptr) ClearCompound(*entry.body);
            if (part != nullptr) part->dirty = true;
            entry.body = part;
        }
        const int group = GroupOf(collider, carrier);
        // Back from parking under another filter (a trigger made ready on a bullet, parked before
        // its body was known): it comes up from far below, so the broadphase looks again for what
        // it meets, as it would for a new object.
        if (entry.object && entry.atParking && entry.group != group && !reshaped && part == nullptr &&
            wasTrigger == collider.isTrigger) {
            entry.group = group;
            btBroadphaseProxy* proxy = entry.object->getBroadphaseHandle();
            proxy->m_collisionFilterGroup = group;
            proxy->m_collisionFilterMask = MaskOf(group);
        }
        if (reshaped || part != nullptr || (entry.object && wasTrigger != collider.isTrigger) ||
            (entry.object && entry.group != group))
            RemoveOwnObject(entry);
        if (reshaped) {
            entry.desc = std::move(desc);
            BuildShape(entry);
        }
        if (part == nullptr && entry.shape) PlaceOwnObject(entry, shared.PoseOf(collider.transform()));
    }
}

void PhysicsWorld::Impl::RebuildBody(BodyEntry& body) {
    Rigidbody& rigidbody = *body.raw;
    // A parked body is still in Bullet's world: it is set up again where it is.
    const bool parked = body.parked;
    if (parked) {
        EmptyCompound(body);
    } else {
        ClearCompound(body);
    }
    body.dirty = false;
    const Pose pose = WorldPose(rigidbody.transform());
    const Pose inverse{glm::inverse(pose.rotation) * -pose.position, glm::inverse(pose.rotation)};
    for (auto& entry : colliders) {
        if (entry->body != &body || !entry->shape) continue;
        const Pose part = WorldPose(entry->raw->transform());
        const engine::Vec3 center = part.position + part.rotation * entry->desc.center;
        const Pose local{inverse.rotation * center + inverse.position, inverse.rotation * part.rotation};
        body.compound.addChildShape(ToBt(local), entry->shape.get());
        body.parts.push_back(entry.get());
    }
    body.kinematic = rigidbody.isKinematic;
    body.mass = rigidbody.mass;
    float mass = rigidbody.mass;
    if (!(mass > 0.0f)) {
        if (rigidbody.mass != body.reportedMass) {
            body.reportedMass = rigidbody.mass;
            engine::LogEngineError("Rigidbody on '" + rigidbody.gameObject().Path() + "': mass " +
                                   std::to_string(rigidbody.mass) + " is not positive; it weighs 1");
        }
        mass = 1.0f;
    }
    if (body.kinematic) mass = 0.0f;
    // One collider centred on the body's own object needs no compound around it: Bullet then
    // runs its shape's own collision pairs, which are quicker than a compound's.
    const ColliderEntry* only = body.parts.size() == 1 ? body.parts.front() : nullptr;
    const bool centred = only != nullptr && &only->raw->gameObject() == &rigidbody.gameObject() &&
                         only->desc.center == engine::Vec3(0.0f);
    // Nor does a kinematic body of one collider off its origin (an enemy's box over its feet):
    // Bullet's body is placed where the compound's child would be, so it meets the same shape at
    // the same place without a compound's collision pair, whose arrays are allocated anew every
    // time the broadphase pairs it with something. Its mass and inertia play no part.
    body.shifted = !centred && only != nullptr && body.kinematic;
    body.offset = body.shifted ? body.compound.getChildTransform(0) : btTransform::getIdentity();
    btCollisionShape* shape = centred || body.shifted ? only->shape.get() : &body.compound;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f && !body.parts.empty()) shape->calculateLocalInertia(mass, inertia);
    if (!body.rigid) {
        body.rigid = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, &body.motion, &body.compound, inertia));
        body.rigid->setUserPointer(&body);
        body.rigid->setUserIndex(kBodyObject);
        body.rigid->setLinearVelocity(ToBt(rigidbody.velocity_));
        body.rigid->setAngularVelocity(ToBt(rigidbody.angularVelocity_));
    }
    body.rigid->setCollisionShape(shape);
    body.rigid->setMassProps(mass, inertia);
    body.rigid->updateInertiaTensor();
    // A rebuilt body starts from where its transform is, without a jump in velocity.
    const btTransform placed = body.BulletPose(pose);
    body.motion.setWorldTransform(placed);
    body.rigid->setWorldTransform(placed);
    body.rigid->setInterpolationWorldTransform(placed);
    body.written = false;
    int flags = body.rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.rigid->setCollisionFlags(flags);
    body.rigid->forceActivationState(body.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // A body of triggers alone (a bullet) still falls and flies, carrying its triggers, but has
    // nothing to touch with: it joins with an empty mask.
    const int mask = body.parts.empty() ? 0 : body.kinematic ? kKinematicMask : kDynamicMask;
    const int group = body.kinematic ? kKinematicGroup : kDynamicGroup;
    if (parked) {
        // Back from far below with its filter first, so the broadphase finds what it overlaps.
        btBroadphaseProxy* proxy = body.rigid->getBroadphaseHandle();
        proxy->m_collisionFilterGroup = group;
        proxy->m_collisionFilterMask = mask;
        world.updateSingleAabb(body.rigid.get());
        body.parked = false;
    } else {
        world.addRigidBody(body.rigid.get(), group, mask);
    }
    body.inWorld = true;
}

// Settings, poses and what code asked of each body since the last step.
void PhysicsWorld::Impl::FollowBodies(const engine::Vec3& gravity, double step) {
    for (auto& owned : bodies) {
        BodyEntry& body = *owned;
        Rigidbody& rigidbody = *body.raw;
        if (rigidbody.isKinematic != body.kinematic || rigidbody.mass != body.mass) body.dirty = true;
        if (body.dirty) RebuildBody(body);
        if (!body.inWorld) continue;
        btRigidBody& rigid = *body.rigid;
        rigid.setGravity(ToBt(rigidbody.useGravity ? gravity : engine::Vec3(0.0f)));
        // Bullet damps by (1 - d) per second; this d gives 1 / (1 + drag * step) per step.
        const auto damping = [step](float drag) {
            const double perStep = 1.0 / (1.0 + std::max(0.0f, drag) * step);
            return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / step), 0.0, 1.0));
        };
        rigid.setDamping(damping(rigidbody.drag), damping(rigidbody.angularDrag));
        const btVector3 free(rigidbody.freezeRotationX ? 0 : 1, rigidbody.freezeRotationY ? 0 : 1,
                             rigidbody.freezeRotationZ ? 0 : 1);
        rigid.setAngularFactor(free);
        engine::Transform& transform = rigidbody.transform();
        if (body.kinematic) {
            Pose target = WorldPose(transform);
            if (rigidbody.hasMovePosition_) target.position = rigidbody.movePosition_;
            if (rigidbody.hasMoveRotation_) target.rotation = rigidbody.moveRotation_;
            body.motion.setWorldTransform(body.BulletPose(target));
        } else if (!body.written || transform.localPosition != body.writtenPosition ||
                   transform.localRotation != body.writtenRotation) {
            const btTransform pose = ToBt(WorldPose(transform));
            rigid.setWorldTransform(pose);
            rigid.setInterpolationWorldTransform(pose);
            body.motion.setWorldTransform(pose);
            rigid.activate(true);
        }
        if (std::exchange(rigidbody.velocityChanged_, false)) {
            rigid.setLinearVelocity(ToBt(rigidbody.velocity_));
            body.originVelocity = rigidbody.velocity_;
            // The factor stops what forces would turn; a spin set by code is cut here.
            rigid.setAngularVelocity(ToBt(rigidbody.angularVelocity_) * free);
        }
        if (rigidbody.force_ != engine::Vec3(0.0f)) rigid.applyCentralForce(ToBt(rigidbody.force_));
        if (rigidbody.impulse_ != engine::Vec3(0.0f)) rigid.applyCentralImpulse(ToBt(rigidbody.impulse_));
        rigidbody.force_ = rigidbody.impulse_ = engine::Vec3(0.0f);
        if (std::exchange(rigidbody.wakeRequested_, false)) rigid.activate(true);
        if (body.shifted) {
            body.stepStart = rigid.getWorldTransform();
            body.stepVelocity = body.originVelocity;
        } else {
            body.stepVelocity = FromBt(rigid.getLinearVelocity());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The step

void PhysicsWorld::Step(double fixedDeltaTime) {
    if (fixedDeltaTime <= 0.0) return;
    impl_->RemoveLeavers(meshes_);
    impl_->FollowColliders(meshes_);
    impl_->FollowBodies(gravity_, fixedDeltaTime);
    impl_->KeepParkedMoving();
    impl_->world.stepSimulation(static_cast<btScalar>(fixedDeltaTime), 0);
    impl_->WriteBack(fixedDeltaTime);
    impl_->CollectPairs();
    impl_->ReportPairs();
}

void PhysicsWorld::Impl::WriteBack(double step) {
    for (auto& owned : bodies) {
        BodyEntry& body = *owned;
        Rigidbody& rigidbody = *body.raw;
        // Both flags are cleared every step, whichever was set.
        const bool movedPosition = std::exchange(rigidbody.hasMovePosition_, false);
        const bool movedRotation = std::exchange(rigidbody.hasMoveRotation_, false);
        const bool moved = movedPosition || movedRotation;
        if (!body.inWorld) continue;
        const btRigidBody& rigid = *body.rigid;
        if (body.shifted) {
            const btVector3 moved = body.ObjectPose(rigid.getWorldTransform()).getOrigin() -
                                    body.ObjectPose(body.stepStart).getOrigin();
            body.originVelocity = FromBt(moved / static_cast<btScalar>(step));
            rigidbody.velocity_ = body.originVelocity;
        } else {
            rigidbody.velocity_ = FromBt(rigid.getLinearVelocity());
        }
        rigidbody.angularVelocity_ = FromBt(rigid.getAngularVelocity());
        rigidbody.sleeping_ = rigid.getActivationState() == ISLAND_SLEEPING;
        // A kinematic body follows its transform, which changes only where code moved the body.
        if (body.kinematic && !moved) continue;
        const btTransform pose = body.ObjectPose(rigid.getWorldTransform());
        engine::Transform& transform = rigidbody.transform();
        transform.SetPosition(FromBt(pose.getOrigin()));
        transform.SetRotation(FromBt(pose.getRotation()));
        body.writtenPosition = transform.localPosition;
        body.writtenRotation = transform.localRotation;
        body.written = true;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Contacts and triggers

namespace {

// The collider a contact point or ray hit on `object` belongs to; a body's compound says which
// child was met.
ColliderEntry* ColliderAt(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderEntry*>(object->getUserPointer());
    const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
    if (body->parts.empty()) return nullptr;
    const bool valid = childIndex >= 0 && childIndex < static_cast<int>(body->parts.size());
    return body->parts[valid ? static_cast<std::size_t>(childIndex) : 0];
}

engine::Vec3 VelocityOf(const ColliderEntry& entry) {
    return entry.carrier != nullptr ? entry.carrier->stepVelocity : engine::Vec3(0.0f);
}

}  // namespace

void PhysicsWorld::Impl::CollectPairs() {
    current.clear();
    // Room for two pairs a collider, grown with the world rather than with each new most of
    // pairs at once, so that a crowd meeting things in turn takes no new memory step after step.
    if (current.capacity() < 2 * colliders.size()) current.reserve(4 * colliders.size());
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const std::size_t first = current.size();
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            ColliderEntry* e0 = ColliderAt(manifold.getBody0(), point.m_index0);
            ColliderEntry* e1 = ColliderAt(manifold.getBody1(), point.m_index1);
            if (e0 == nullptr || e1 == nullptr || e0->removed || e1->removed) continue;
            if (e0->carrier != nullptr && e0->carrier == e1->carrier) continue;
            const bool trigger = e0->raw->isTrigger || e1->raw->isTrigger;
            if (point.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            const bool swap = e1->id < e0->id;
            const ColliderEntry& a = swap ? *e1 : *e0;
            const ColliderEntry& b = swap ? *e0 : *e1;
            auto found = std::find_if(current.begin() + static_cast<std::ptrdiff_t>(first), current.end(),
                                      [&](const Pair& pair) { return pair.a == a.id && pair.b == b.id; });
            if (found == current.end()) {
                Pair& pair = current.emplace_back();
                pair.a = a.id;
                pair.b = b.id;
                pair.trigger = trigger;
                pair.colliderA = a.collider;
                pair.colliderB = b.collider;
                pair.bodyA = a.carrier != nullptr ? a.carrier->body : nullptr;
                pair.bodyB = b.carrier != nullptr ? b.carrier->body : nullptr;
                pair.velocityA = VelocityOf(a);
                pair.velocityB = VelocityOf(b);
                found = current.end() - 1;
            }
            if (found->contactCount == Collision::kMaxContacts) continue;
            const btVector3 normal = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            found->contacts[static_cast<std::size_t>(found->contactCount++)] = {
                FromBt(swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA()),
                FromBt(swap ? point.getPositionWorldOnA() : point.getPositionWorldOnB()), FromBt(normal),
                point.getDistance()};
        }
    }
    std::sort(current.begin(), current.end());
}

namespace {

// Calls `call` on the enabled components of the collider's object and of its body's object.
template <class Call>
void Deliver(Collider& self, Rigidbody* body, const Call& call) {
    const auto reach = [&call](engine::GameObject& object) {
        if (!object.activeInHierarchy()) return;
        // By index: a handler may add components.
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            engine::Component& component = *object.components()[i];
            if (component.isActiveAndEnabled()) call(component);
        }
    };
    reach(self.gameObject());
    if (body != nullptr && &body->gameObject() != &self.gameObject()) reach(body->gameObject());
}

// The record one side of a pair receives about the other.
Collision RecordFor(const Pair& pair, bool forA, bool entering) {
    Collision record;
    record.collider = forA ? pair.colliderB.Get() : pair.colliderA.Get();
    record.rigidbody = forA ? pair.bodyB.Get() : pair.bodyA.Get();
    if (entering)
        record.relativeVelocity = forA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
    record.contactCount = pair.contactCount;
    for (int i = 0; i < pair.contactCount; ++i) {
        const Contact& contact = pair.contacts[static_cast<std::size_t>(i)];
        record.contacts[static_cast<std::size_t>(i)] = {forA ? contact.pointOnB : contact.pointOnA,
                                                        forA ? contact.normalBToA : -contact.normalBToA,
                                                        contact.separation};
    }
    return record;
}

enum class Phase { Enter, Stay, Exit };

void Report(const Pair& pair, Phase phase) {
    Collider* a = pair.colliderA.Get();
    Collider* b = pair.colliderB.Get();
    if (a == nullptr || b == nullptr) return;
    if (pair.trigger) {
        const auto send = [phase](Collider& self, Rigidbody* body, Collider& other) {
            Deliver(self, body, [&](engine::Component& c) {
                if (phase == Phase::Enter) c.OnTriggerEnter(other);
                if (phase == Phase::Stay) c.OnTriggerStay(other);
                if (phase == Phase::Exit) c.OnTriggerExit(other);
            });
        };
        send(*a, pair.bodyA.Get(), *b);
        send(*b, pair.bodyB.Get(), *a);
        return;
    }
    if (phase == Phase::Stay) return;
    const bool entering = phase == Phase::Enter;
    const Collision forA = RecordFor(pair, true, entering);
    const Collision forB = RecordFor(pair, false, entering);
    const auto send = [entering](Collider& self, Rigidbody* body, const Collision& record) {
        Deliver(self, body, [&](engine::Component& c) {
            if (entering) c.OnCollisionEnter(record);
            if (!entering) c.OnCollisionExit(record);
        });
    };
    send(*a, pair.bodyA.Get(), forA);
    send(*b, pair.bodyB.Get(), forB);
}

}  // namespace

// Both lists are sorted by the pair's ids, which follow the order colliders joined in: the calls
// come in the same order on every run.
void PhysicsWorld::Impl::ReportPairs() {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < current.size() || j < previous.size()) {
        if (j == previous.size() || (i < current.size() && current[i] < previous[j])) {
            Report(current[i++], Phase::Enter);
        } else if (i == current.size() || previous[j] < current[i]) {
            Report(previous[j++], Phase::Exit);
        } else {
            // A trigger that became solid (or the reverse) ends one kind of pair and starts the other.
            if (current[i].trigger == previous[j].trigger) {
                Report(current[i], Phase::Stay);
            } else {
                Report(previous[j], Phase::Exit);
                Report(current[i], Phase::Enter);
            }
            ++i;
            ++j;
        }
    }
    std::swap(previous, current);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Ray casts

namespace {

// Where the segment from `from` to `to` enters a box of `half` extents placed at `pose`, as a
// fraction of the segment, and the face's normal. A segment that starts inside misses.
bool RayBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    const btTransform inverse = pose.inverse();
    const btVector3 origin = inverse(from);
    const btVector3 direction = inverse.getBasis() * (to - from);
    btScalar enter = 0;
    btScalar exit = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(direction[i]) < btScalar(1e-12)) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return false;
            continue;
        }
        btScalar near = (-half[i] - origin[i]) / direction[i];
        btScalar far = (half[i] - origin[i]) / direction[i];
        btScalar face = -1;  // going up the axis, the ray comes in through the lower face
        if (near > far) {
            std::swap(near, far);
            face = 1;
        }
        if (near > enter) {
            enter = near;
            axis = i;
            sign = face;
        }
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    if (axis < 0) return false;
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

// Whether a ray on the layers of `mask` meets the collider.
bool AcceptsCollider(const ColliderEntry* entry, LayerMask mask, QueryTriggers triggers) {
    if (entry == nullptr || entry->removed) return false;
    if (triggers == QueryTriggers::Ignore && entry->raw->isTrigger) return false;
    return mask.Contains(entry->raw->gameObject().layer());
}

// Keeps the nearest hit, or every collider's nearest, of colliders on the mask's layers. Boxes of
// their own are met exactly here, in the broadphase's visit, which is several times quicker than
// Bullet's general convex cast; everything else goes through Bullet.
class RayFilter final : public btCollisionWorld::RayResultCallback {
  public:
    RayFilter(const btVector3& from, const btVector3& to, LayerMask mask, QueryTriggers triggers,
              std::vector<RaycastHit>* all)
        : from_(from), to_(to), mask_(mask), triggers_(triggers), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != kColliderObject) return true;  // a body: checked per part
        const auto* entry = static_cast<const ColliderEntry*>(object->getUserPointer());
        if (!Accepts(entry)) return false;
        if (entry->desc.kind != ShapeDesc::Kind::Box) return true;
        btScalar fraction = 0;
        btVector3 normal;
        if (RayBox(object->getWorldTransform(), ToBt(entry->desc.halfExtents), from_, to_, fraction, normal))
            Record(*entry, fraction, normal);
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderEntry* entry = ColliderAt(result.m_collisionObject, child);
        if (!Accepts(entry)) return closest_;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        Record(*entry, result.m_hitFraction, normal);
        return closest_;
    }

    const std::optional<RaycastHit>& nearest() const { return nearest_; }
    const btVector3& from() const { return from_; }
    const btVector3& to() const { return to_; }

    // Bullet asks whether to visit through a const call: what it finds is kept in mutable members.
    void Record(const ColliderEntry& entry, btScalar fraction, const btVector3& normal) const {
        if (all_ == nullptr && fraction >= closest_) return;
        RaycastHit hit;
        hit.collider = entry.raw;
        hit.rigidbody = entry.carrier != nullptr ? entry.carrier->body.Get() : nullptr;
        hit.point = FromBt(from_.lerp(to_, fraction));
        hit.normal = glm::normalize(FromBt(normal));
        hit.distance = static_cast<float>(fraction * (to_ - from_).length());
        if (all_ == nullptr) {
            closest_ = fraction;
            nearest_ = hit;
            return;
        }
        auto same = std::find_if(all_->begin(), all_->end(),
                                 [&](const RaycastHit& other) { return other.collider == hit.collider; });
        if (same == all_->end()) {
            all_->push_back(hit);
        } else if (hit.distance < same->distance) {
            *same = hit;
        }
    }

  private:
    bool Accepts(const ColliderEntry* entry) const { return AcceptsCollider(entry, mask_, triggers_); }

    btVector3 from_;
    btVector3 to_;
    LayerMask mask_;
    QueryTriggers triggers_;
    std::vector<RaycastHit>* all_;
    mutable btScalar closest_ = 1;
    mutable std::optional<RaycastHit> nearest_;
};

bool RayEnds(const engine::Vec3& origin, const engine::Vec3& direction, float maxDistance, btVector3& from,
             btVector3& to) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    from = ToBt(origin);
    to = ToBt(origin + direction / length * std::min(maxDistance, kLongestRay));
    return true;
}

// Collects the objects whose broadphase boxes overlap a box.
class ObjectGatherer final : public btBroadphaseAabbCallback {
  public:
    explicit ObjectGatherer(std::vector<const btCollisionObject*>& found) : found_(found) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

  private:
    std::vector<const btCollisionObject*>& found_;
};

// Collects a triangle mesh's triangles in a box, in the mesh's own space, in the order its tree
// holds them (the order a ray's walk down the tree meets them).
class TriangleGatherer final : public btTriangleCallback {
  public:
    explicit TriangleGatherer(std::vector<GatheredTriangle>& found) : found_(found) {}
    void processTriangle(btVector3* corners, int part, int index) override {
        GatheredTriangle& triangle = found_.emplace_back();
        triangle.low = triangle.high = corners[0];
        for (int i = 0; i < 3; ++i) {
            triangle.corners[i] = corners[i];
            triangle.low.setMin(corners[i]);
            triangle.high.setMax(corners[i]);
        }
        triangle.part = part;
        triangle.index = index;
    }

  private:
    std::vector<GatheredTriangle>& found_;
};

// One ray against gathered triangles, hit by hit as Bullet's own walk of the mesh hands them on,
// with the normal turned into the world.
class TriangleRay final : public btTriangleRaycastCallback {
  public:
    TriangleRay(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                RayFilter& filter)
        : btTriangleRaycastCallback(from, to, filter.m_flags), object_(object), filter_(filter) {}

    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int index) override {
        btCollisionWorld::LocalShapeInfo shape{part, index};
        btCollisionWorld::LocalRayResult result(&object_, &shape,
                                                object_.getWorldTransform().getBasis() * normal, fraction);
        return filter_.addSingleResult(result, true);
    }

  private:
    const btCollisionObject& object_;
    RayFilter& filter_;
};

// The rays of a bundle that go on: at most eight at a time, so that the filters live on the stack.
constexpr std::size_t kBundledRays = 8;
using BundleFilters = std::array<std::optional<RayFilter>, kBundledRays>;

// A mesh collider's triangles in the bundle's box, each ray tested only on those whose boxes
// its own box overlaps.
void MeetMesh(const btCollisionObject& object, const btBvhTriangleMeshShape& mesh, const btVector3& low,
              const btVector3& high, BundleFilters& filters, std::vector<GatheredTriangle>& triangles) {
    const btTransform toLocal = object.getWorldTransform().inverse();
    btVector3 localLow;
    btVector3 localHigh;
    btTransformAabb(low, high, 0, toLocal, localLow, localHigh);
    triangles.clear();
    TriangleGatherer gatherer(triangles);
    mesh.processAllTriangles(&gatherer, localLow, localHigh);
    if (triangles.empty()) return;
    for (std::optional<RayFilter>& filter : filters) {
        if (!filter) continue;
        const btVector3 from = toLocal(filter->from());
        const btVector3 to = toLocal(filter->to());
        btVector3 rayLow = from;
        btVector3 rayHigh = from;
        rayLow.setMin(to);
        rayHigh.setMax(to);
        TriangleRay ray(from, to, object, *filter);
        for (GatheredTriangle& triangle : triangles) {
            if (TestAabbAgainstAabb2(rayLow, rayHigh, triangle.low, triangle.high))
                ray.processTriangle(triangle.corners, triangle.part, triangle.index);
        }
    }
}

// Any other object, ray by ray through Bullet, as its world's ray test would.
void MeetThroughBullet(const btCollisionObject& object, BundleFilters& filters) {
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    for (std::optional<RayFilter>& filter : filters) {
        if (!filter) continue;
        btScalar fraction = 1;
        btVector3 normal;
        if (!btRayAabb(filter->from(), filter->to(), proxy.m_aabbMin, proxy.m_aabbMax, fraction, normal))
            continue;
        btTransform from = btTransform::getIdentity();
        btTransform to = btTransform::getIdentity();
        from.setOrigin(filter->from());
        to.setOrigin(filter->to());
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object),
                                        object.getCollisionShape(), object.getWorldTransform(), *filter);
    }
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const engine::Vec3& origin, const engine::Vec3& direction,
                                                float maxDistance, LayerMask layerMask,
                                                QueryTriggers triggers) const {
    btVector3 from;
    btVector3 to;
    if (!RayEnds(origin, direction, maxDistance, from, to)) return std::nullopt;
    RayFilter filter(from, to, layerMask, triggers, nullptr);
    impl_->world.rayTest(from, to, filter);
    return filter.nearest();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const engine::Vec3& origin, const engine::Vec3& direction,
                                                 float maxDistance, LayerMask layerMask,
                                                 QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    btVector3 from;
    btVector3 to;
    if (!RayEnds(origin, direction, maxDistance, from, to)) return hits;
    RayFilter filter(from, to, layerMask, triggers, &hits);
    impl_->world.rayTest(from, to, filter);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

void PhysicsWorld::RaycastBundle(std::span<const RayQuery> rays, std::span<std::optional<RaycastHit>> hits,
                                 LayerMask layerMask, QueryTriggers triggers) const {
    const std::size_t count = std::min(rays.size(), hits.size());
    for (std::size_t first = 0; first < count; first += kBundledRays) {
        const std::size_t last = std::min(count, first + kBundledRays);
        BundleFilters filters;
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 high = -low;
        for (std::size_t i = first; i < last; ++i) {
            btVector3 from;
            btVector3 to;
            if (!RayEnds(rays[i].origin, rays[i].direction, rays[i].maxDistance, from, to)) continue;
            filters[i - first].emplace(from, to, layerMask, triggers, nullptr);
            low.setMin(from);
            low.setMin(to);
            high.setMax(from);
            high.setMax(to);
        }
        std::vector<const btCollisionObject*>& objects = impl_->bundleObjects;
        objects.clear();
        if (low.x() <= high.x()) {
            ObjectGatherer gatherer(objects);
            impl_->broadphase.aabbTest(low, high, gatherer);
        }
        for (const btCollisionObject* object : objects) {
            if (object->getUserIndex() == kColliderObject) {
                const auto* entry = static_cast<const ColliderEntry*>(object->getUserPointer());
                if (!AcceptsCollider(entry, layerMask, triggers)) continue;
                if (entry->desc.kind == ShapeDesc::Kind::Box) {
                    for (std::optional<RayFilter>& filter : filters) {
                        btScalar fraction = 0;
                        btVector3 normal;
                        if (filter && RayBox(object->getWorldTransform(), ToBt(entry->desc.halfExtents),
                                             filter->from(), filter->to(), fraction, normal))
                            filter->Record(*entry, fraction, normal);
                    }
                    continue;
                }
                if (object->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
                    MeetMesh(*object,
                             *static_cast<const btBvhTriangleMeshShape*>(object->getCollisionShape()), low,
                             high, filters, impl_->bundleTriangles);
                    continue;
                }
            }
            MeetThroughBullet(*object, filters);
        }
        for (std::size_t i = first; i < last; ++i)
            hits[i] = filters[i - first] ? filters[i - first]->nearest() : std::nullopt;
    }
}

}  // namespace physics
