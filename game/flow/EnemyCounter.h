#pragma once
// The enemies still alive in the level, on the level scene's "Scripts" object beside the level's
// controller. It starts from the count authored for the chosen level, each dying enemy lowers
// `TotalEnemies` by one, and the frame it reads exactly 0 the level is won, once.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

class EnemyCounter : public engine::Component {
    POUNCE_COMPONENT(EnemyCounter)

  public:
    std::vector<int32_t> NumberOfEnemies;  // by level index
    int32_t TotalEnemies = 0;
    engine::Ref<ui::Text> RemainingEnemies;

    void Start() override;
    void Update() override;

    // Takes the chosen level's count, once per scene load. The controller beside it calls this from
    // its own first frame, so the count it shows is the level's whichever of the two starts first.
    void BeginCount();

    // The chosen level's enemy count, 0 when the list has no entry for it.
    int32_t LevelEnemies() const;

  private:
    bool completeFlag_ = false;  // the win may still fire
    bool counting_ = false;      // BeginCount has run
};
