#include "platform/kits/weapons/Crosshair.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/GUI.h"

namespace kits::weapons {

namespace {

// The reference screen the GUI pass lays out on.
constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;

}  // namespace

const engine::ComponentType& Crosshair::StaticType() {
    static const auto type = engine::TypeBuilder<Crosshair>("Crosshair")
                                 .Field("range", &Crosshair::range)
                                 .Field("enemyTag", &Crosshair::enemyTag)
                                 .Field("size", &Crosshair::size)
                                 .Field("whiteColor", &Crosshair::whiteColor)
                                 .Field("redColor", &Crosshair::redColor)
                                 .Build();
    return type;
}

void Crosshair::Update() {
    overEnemy_ = false;
    // Finding the main camera walks every component of the scene: the one found is kept while
    // it stays enabled on an active object.
    const render::Camera* camera = camera_.Get();
    if (camera == nullptr || !camera->isActiveAndEnabled()) {
        camera_ = render::Camera::main(gameObject().engine());
        camera = camera_.Get();
    }
    const physics::PhysicsWorld* world = physics::PhysicsWorld::Of(gameObject().engine());
    if (camera == nullptr || world == nullptr) return;
    const render::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f});
    const auto hit = world->Raycast(ray.origin, ray.direction, range);
    if (!hit) return;
    engine::GameObject& object = hit->collider->gameObject();
    bool tagged = false;
    for (engine::Transform* at = &object.transform(); at != nullptr && !tagged; at = at->parent())
        tagged = at->gameObject().CompareTag(enemyTag);
    const DamageManager* health = DamageManager::Of(object);
    overEnemy_ = tagged && (health == nullptr || !health->isDead());
}

void Crosshair::OnGUI() {
    // A stopped clock is a paused or decided game, its dialog on show: there is nothing to aim at.
    if (gameObject().engine().clock().timeScale <= 0.0) return;
    gui::GUIStyle style;
    style.fontSize = size;
    style.alignment = ui::TextAnchor::MiddleCenter;
    style.normal.textColor = color();
    const float half = static_cast<float>(size);
    gui::GUI::Label({kScreenWidth / 2.0f - half, kScreenHeight / 2.0f - half, 2.0f * half, 2.0f * half}, "+",
                    style);
}

}  // namespace kits::weapons
