/*
 * Fills one registry by calling the registration function of each module in turn, from the
 * platform and its kits through the SDK to the game. Nothing is kept here: the caller owns the
 * registry, and each module decides which types it adds.
 */
#include "app/pounce/AllComponents.h"

#include "game/camera/CameraComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/play/PlayComponents.h"
#include "platform/input/InputComponents.h"
#include "platform/kits/ai/AiComponents.h"
#include "platform/kits/character/CharacterComponents.h"
#include "platform/kits/minimap/MinimapComponents.h"
#include "platform/kits/weapons/WeaponsComponents.h"
#include "platform/media/MediaComponents.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "sdk/SdkComponents.h"
namespace pounce {

// A module left out of this list gets none of its types from this call, so a new one needs both
// its header above and a line here. The game's own types come in three groups, each with its own
// function.
void RegisterAllComponents(engine::ComponentRegistry& registry) {
    ui::RegisterComponents(registry);
    input::RegisterComponents(registry);
    media::RegisterComponents(registry);
    physics::RegisterComponents(registry);
    navigation::RegisterComponents(registry);
    kits::character::RegisterComponents(registry);
    kits::weapons::RegisterComponents(registry);
    render::RegisterComponents(registry);
    ai::RegisterComponents(registry);
    minimap::RegisterComponents(registry);
    sdk::RegisterComponents(registry);
    game::RegisterCameraComponents(registry);
    game::RegisterPlayComponents(registry);
    game::RegisterFlowComponents(registry);
}

}  // namespace pounce
