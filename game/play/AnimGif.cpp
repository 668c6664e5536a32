/*
 * Each Update turns the clock's time into one frame index and gives that sprite to whichever of
 * the grass images are set, which keeps them in step without a stored counter.
 */
#include "game/play/AnimGif.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/PictureSet.h"

namespace game {

const engine::ComponentType& AnimGif::StaticType() {
    static const auto type = engine::TypeBuilder<AnimGif>("AnimGif")
                                 .Field("frames", &AnimGif::frames)
                                 .Field("fps", &AnimGif::fps)
                                 .Field("Grass1", &AnimGif::Grass1)
                                 .Field("Grass2", &AnimGif::Grass2)
                                 .Field("Grass3", &AnimGif::Grass3)
                                 .Field("Grass4", &AnimGif::Grass4)
                                 .Field("Grass5", &AnimGif::Grass5)
                                 .Build();
    return type;
}

void AnimGif::Update() {
    // With no frames, count would be 0 and the remainder below a division by zero.
    if (frames.empty()) return;
    const double time = engine::Engine::Current().clock().time;
    const auto whole = static_cast<long long>(std::floor(time * fps));
    const auto count = static_cast<long long>(frames.size());
    // The second remainder keeps a negative fps in range: with 4 frames, whole = -1 gives -1, then
    // 3, then frame 3.
    const auto& sprite = frames[static_cast<size_t>(((whole % count) + count) % count)];
    for (const auto* image : {&Grass1, &Grass2, &Grass3, &Grass4, &Grass5})
        if (ui::Image* shown = image->Get()) shown->sprite = sprite;
}

}  // namespace game
