/*
 * Publishes the two settings to the type table; FootStepTrigger reads them and deals with an index
 * outside the renderer's materials.
 */
#include "game/play/FootStepHandler.h"

namespace game {

const engine::ComponentType& FootStepHandler::StaticType() {
    static const auto type = engine::TypeBuilder<FootStepHandler>("FootStepHandler")
                                 .Field("materialIndex", &FootStepHandler::materialIndex)
                                 .Field("stepHandleType", &FootStepHandler::stepHandleType)
                                 .Build();
    return type;
}

}  // namespace game
