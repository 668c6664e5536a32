/*
 * Only describes the type: the quoted names are what the fields are registered under, so renaming
 * a C++ member need not change them.
 */
#include "game/play/TriggerAction.h"

namespace game {

const engine::ComponentType& TriggerAction::StaticType() {
    static const auto type = engine::TypeBuilder<TriggerAction>("TriggerAction")
                                 .Field("autoAction", &TriggerAction::autoAction)
                                 .Field("message", &TriggerAction::message)
                                 .Field("target", &TriggerAction::target)
                                 .Build();
    return type;
}

}  // namespace game
