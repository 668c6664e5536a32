/*
 * Plays one clip at a time from a model's animations by posing node objects through `poser_`.
 * OnEnable binds the model and starts the coroutine; Play picks the clip, and the coroutine's
 * Advance moves `time_` on until the clip ends. `playingClip_` links the two: while it is null
 * there is nothing to advance.
 */
#include "platform/media/Animation.h"

#include <algorithm>

#include "platform/assets/AssetSet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"

namespace media {

const engine::ComponentType& Animation::StaticType() {
    static const auto type = engine::TypeBuilder<Animation>("Animation")
                                 .Field("clips", &Animation::clips)
                                 .Field("clip", &Animation::clip)
                                 .Field("playAutomatically", &Animation::playAutomatically)
                                 .Field("model", &Animation::model)
                                 .Build();
    return type;
}

bool Animation::Play(std::string_view name) {
    const bool listed = std::find(clips.begin(), clips.end(), name) != clips.end();
    const assets::AnimationClip* found = poser_.FindClip(name);
    // Either source will do: a name only listed in `clips` succeeds without a pose or a running
    // clip, and a name only in the model plays though it is not listed.
    if (!listed && !found) {
        if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
            reported_.emplace_back(name);
            services::LogError("animation: " + gameObject().name() + ": no clip '" + std::string(name) + "'");
        }
        return false;
    }
    // Built as a string of its own first, so a `name` that views `playing_` itself can be
    // assigned.
    playing_ = std::string(name);
    ++playCount_;
    time_ = 0.0;
    playingClip_ = found;
    if (playingClip_) poser_.Pose(*playingClip_, 0.0f);
    return true;
}

void Animation::Stop() {
    playingClip_ = nullptr;
}

void Animation::OnEnable() {
    // Bound before Play, which looks the name up in the bound model.
    BindModel();
    routine_ = StartCoroutine(Run());
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnDisable() {
    StopCoroutine(routine_);
    Stop();
}

void Animation::BindModel() {
    const std::shared_ptr<const assets::Model> used = ModelPoser::ModelFor(gameObject(), model);
    // Bound again only for another model: the nodes' objects stay those found first.
    if (used.get() != poser_.model()) poser_.Bind(used, gameObject().transform());
    if (!used || used->empty()) return;
    for (const std::string& name : clips) {
        if (poser_.FindClip(name) || std::find(reported_.begin(), reported_.end(), name) != reported_.end())
            continue;
        reported_.push_back(name);
        services::LogError("animation: " + gameObject().name() + ": the model '" + used->name +
                           "' has no animation '" + name + "'");
    }
}

// The routine pass comes after Update and before LateUpdate, as for an Animator.
engine::Routine Animation::Run() {
    for (;;) {
        co_await engine::NextFrame{};
        Advance(engine::Time().deltaTime);
    }
}

void Animation::Advance(double deltaTime) {
    if (!playingClip_ || !(deltaTime > 0.0)) return;
    time_ += deltaTime;
    // A 1 s clip at 0.98 s, moved by 0.05, is posed at 1.0 rather than 1.03 and then let go; the
    // pointer is cleared last because the pose still needs it.
    const bool ended = time_ >= playingClip_->length;
    poser_.Pose(*playingClip_,
                static_cast<float>(std::min(time_, static_cast<double>(playingClip_->length))));
    if (ended) playingClip_ = nullptr;
}

}  // namespace media
