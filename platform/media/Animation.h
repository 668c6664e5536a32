#pragma once
// Legacy animation: named clips on an object, played by name, each once from its beginning.
//
// With a model (the `model` field, else the model its object's data placed) a clip is the model's
// animation of that name: while it plays, each frame's routine pass (after Update, before
// LateUpdate, on scaled time) poses the node objects under this object as an Animator does, and
// it stops at its end, the nodes left in its last pose. A clip named in `clips` that the model
// lacks is one error line when the component is enabled and plays nothing. Without a model a
// clip has no length: it plays and is over at once (the UI's clips are only names).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Model.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/media/ModelPoser.h"

namespace media {

class Animation : public engine::Component {
    POUNCE_COMPONENT(Animation)

  public:
    std::vector<std::string> clips;              // the clip names, authored
    std::string clip;                            // the default clip: Play() and playAutomatically
    bool playAutomatically = true;               // plays the default clip whenever enabled
    std::shared_ptr<const assets::Model> model;  // authored by the model's path

    // Starts the clip from its beginning; false, with one error line per name, when the object
    // has no clip of that name.
    bool Play(std::string_view name);
    bool Play() { return Play(clip); }
    // Ends what plays, leaving the nodes where they are.
    void Stop();
    bool IsPlaying(std::string_view name) const { return isPlaying() && name == playing_; }
    bool isPlaying() const { return playingClip_ != nullptr; }

    // The clip started last, and how many times one was started.
    const std::string& playing() const { return playing_; }
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Run();
    void Advance(double deltaTime);
    void BindModel();

    std::string playing_;
    int playCount_ = 0;
    const assets::AnimationClip* playingClip_ = nullptr;  // null when nothing plays
    double time_ = 0.0;
    ModelPoser poser_;
    engine::RoutineId routine_;
    std::vector<std::string> reported_;  // names already complained about
};

}  // namespace media
