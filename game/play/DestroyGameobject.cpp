/*
 * Start hands the object and its delay to the engine, which does the waiting. TimeToDestroy is
 * read just once, so it must be set before then.
 */
#include "game/play/DestroyGameobject.h"

#include "platform/engine/Engine.h"

namespace game {

const engine::ComponentType& DestroyGameobject::StaticType() {
    static const auto type = engine::TypeBuilder<DestroyGameobject>("DestroyGameobject")
                                 .Field("TimeToDestroy", &DestroyGameobject::TimeToDestroy)
                                 .Build();
    return type;
}

void DestroyGameobject::Start() {
    engine::Engine::Current().Destroy(gameObject(), TimeToDestroy);
}

}  // namespace game
