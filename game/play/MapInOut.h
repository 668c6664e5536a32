#pragma once
// The minimap's zoom buttons: each press switches the map's size and swaps which button shows.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace game {

class MapInOut final : public engine::Component {
    POUNCE_COMPONENT(MapInOut)

  public:
    engine::Ref<engine::GameObject> ZoomInButton;
    engine::Ref<engine::GameObject> ZoomOutButton;
    engine::Ref<engine::GameObject> MiniMap;

    void ZoomIn();
    void ZoomOut();

  private:
    void ToggleAndShow(const engine::Ref<engine::GameObject>& shown,
                       const engine::Ref<engine::GameObject>& hidden);
};

}  // namespace game
