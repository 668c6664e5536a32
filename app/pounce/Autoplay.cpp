/*
 * Act runs between frames and chooses between InMenu and InLevel by the active scene's build
 * index. Both press buttons through PressCalling, which finds a button by the operation it is
 * wired to, and share nextAction_ to space the presses out; moving and shooting are left to
 * pilot_. When a result panel opens or time runs out, Finish logs the level and either moves
 * level_ on or ends the run and asks the engine to quit. Presses are timed by unscaled time,
 * fights by game time.
 */
#include "app/pounce/Autoplay.h"

#include <cmath>
#include <cstdio>

#include "game/flow/GameStat.h"
#include "game/play/GameManager.h"
#include "game/play/HealthIncreament.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"

namespace pounce {
namespace {

constexpr int kMenuScene = 1;
constexpr int kLevelScene = 2;
// Counted from 0, so the log calls it level 8.
constexpr int kLastLevel = 7;
constexpr double kHandSeconds = 0.6;         // between two presses
constexpr double kVideoPatienceSeconds = 8;  // a heal video that has not paid by then is asked again
constexpr int kVideoTries = 3;
constexpr const char* kGameplayRoot = "GamePlayObjects";

const char* OutcomeText(bool won, bool gaveUp) {
    return gaveUp ? "given up" : won ? "won" : "lost";
}

// FNV-1a over the value's eight bytes, lowest first, so the result does not depend on the
// machine's byte order.
uint64_t Mix(uint64_t hash, uint64_t value) {
    constexpr uint64_t kPrime = 1099511628211ull;
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xffu;
        hash *= kPrime;
    }
    return hash;
}

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, input::InputState& input, AutoplayOptions options)
    : engine_(engine),
      input_(input),
      options_(options),
      pilot_(engine, input),
      level_(options.level.value_or(0)) {}

void Autoplay::Act() {
    if (done_ || engine_.quitRequested()) return;
    const engine::Scene* scene = engine_.activeScene();
    // With no active scene, -1 matches neither scene below: nothing is pressed, but held keys are
    // still let go.
    const int index = scene != nullptr ? scene->buildIndex() : -1;
    if (index == kLevelScene) {
        startingLevel_ = false;
        return InLevel();
    }
    // Keys still held when the level goes away would otherwise stay down in the menu.
    if (inLevel_) {
        inLevel_ = false;
        pilot_.LetGo();
    }
    if (index == kMenuScene) InMenu();
}

// Through whatever the menu shows, toward the level: a pop-up first, as it covers the screen.
void Autoplay::InMenu() {
    const double now = engine_.clock().unscaledTime;
    if (now < nextAction_ || startingLevel_) return;
    // Set before it is known whether a press lands, so a screen with nothing to press is looked at
    // again only 0.6 s later: at 10.0 the next look is at 10.6.
    nextAction_ = now + kHandSeconds;
    if (PressCalling("MenuScript", "GoToGamePlay")) {
        startingLevel_ = true;  // the level loads: nothing more to press here
        return;
    }
    if (PressCalling("MenuScript", "SetLevelNumber", level_)) return;
    // A level still locked is opened with a video, as a person would, where the screen offers it.
    if (OnScreen("MenuScript", "SetLevelNumber", level_)) {
        // The longer wait replaces the 0.6 s set above, which gives the video time to play before
        // the level is tried again.
        if (PressCalling("MenuScript", "UnlockLevel")) nextAction_ = now + kVideoPatienceSeconds;
        return;
    }
    // The furthest steps from the level come last, so they are pressed only when no button nearer
    // to it is there.
    if (!PressCalling("MenuScript", "GoToLevelSelection")) PressCalling("MenuScript", "GoToGorillaSelection");
}

void Autoplay::InLevel() {
    const engine::GameObject* gameplay = engine_.Find(kGameplayRoot);
    const double now = engine_.clock().unscaledTime;
    if (!inLevel_) {
        inLevel_ = true;
        resultSeen_ = false;
        // Stays negative until the gameplay objects are found, which keeps the intro out of the
        // fight's time.
        fightStart_ = -1.0;
        coinsBefore_ = services::Store().GetInt("Score");
    }
    if (gameplay == nullptr) return;  // the intro
    if (fightStart_ < 0.0) fightStart_ = engine_.clock().time;
    const GameStat* stat = engine_.FindObjectOfType<GameStat>();
    if (stat == nullptr) return;
    const bool won = Shown(stat->CompletePanel.Get());
    if (won || Shown(stat->FailPanel.Get())) {
        // The panel stays open over many frames, but the level is reported once. If Finish ends
        // the run, done_ also keeps Next from being pressed.
        if (!resultSeen_) {
            resultSeen_ = true;
            pilot_.LetGo();
            Finish(won ? Outcome::Won : Outcome::Lost);
            nextAction_ = now + kHandSeconds;
        }
        // On to the next level through the menu, when there is one to play.
        if (!done_ && now >= nextAction_ && PressCalling("GameStat", "Next"))
            nextAction_ = now + kHandSeconds;
        return;
    }
    // A fight begun at 12 s with the limit of 900 is given up once the clock passes 912. Giving up
    // ends the whole run.
    if (engine_.clock().time - fightStart_ > options_.levelSeconds) return Finish(Outcome::GaveUp);

    const auto* offer = engine_.FindObjectOfType<game::HealthIncreament>();
    if (offer != nullptr && Shown(offer->RewardedPanel.Get())) {
        pilot_.LetGo();
        // A video that does not pay is asked for again, a few times, before the offer is closed.
        if (now < nextAction_ || (videoAsked_ >= 0.0 && now - videoAsked_ < kVideoPatienceSeconds)) return;
        nextAction_ = now + kHandSeconds;
        // If no video pays, they are asked for at about 0, 8 and 16 s after the first, and at 24 s
        // the offer is cancelled. When losing on purpose, or when the video button cannot be
        // pressed, it is cancelled without that wait.
        if (!options_.lose && videosAsked_ < kVideoTries &&
            PressCalling("HealthIncreament", "IncreaseHealthByVideoAd")) {
            videoAsked_ = now;
            ++videosAsked_;
        } else {
            PressCalling("HealthIncreament", "Cancel");
        }
        return;
    }
    // The offer has gone, so the next one starts with its full number of tries.
    videoAsked_ = -1.0;
    videosAsked_ = 0;
    if (Shown(stat->PausePanel.Get())) {
        pilot_.LetGo();
        if (now >= nextAction_ && PressCalling("GameStat", "Resume")) nextAction_ = now + kHandSeconds;
        return;
    }
    // When losing on purpose the pilot gets false and only releases its keys.
    pilot_.Fly(!options_.lose);
}

void Autoplay::Finish(Outcome outcome) {
    const auto* manager = engine_.FindObjectOfType<game::GameManager>();
    const double seconds = fightStart_ >= 0.0 ? engine_.clock().time - fightStart_ : 0.0;
    char hash[17];
    // Sixteen hex digits and the terminator fill the array; the leading zeros keep the width the
    // same.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(WorldHash()));
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", seconds);
    services::LogInfo("autoplay: level " + std::to_string(level_ + 1) + " " +
                      OutcomeText(outcome == Outcome::Won, outcome == Outcome::GaveUp) + ", game time " +
                      time + " s, kills " + std::to_string(manager != nullptr ? manager->Killed : 0) +
                      ", coins " + std::to_string(coinsBefore_) + " -> " +
                      std::to_string(services::Store().GetInt("Score")) + ", world " + hash);
    const Outcome wanted = options_.lose ? Outcome::Lost : Outcome::Won;
    // Never set back to true, so one unwanted outcome fails the whole run.
    if (outcome != wanted) succeeded_ = false;
    // Winning level_ 2 leads on to 3, while winning 7 ends the run, as does a level chosen by
    // option, a loss or giving up.
    const bool more = !options_.level && outcome == Outcome::Won && level_ < kLastLevel;
    if (more) {
        ++level_;
        return;
    }
    done_ = true;
    pilot_.LetGo();
    engine_.Quit();
}

namespace {

// Without an argument a call to the operation matches whatever it carries; with 3, only a call
// carrying 3 does.
bool Calls(const ui::Button& button, std::string_view component, std::string_view operation,
           std::optional<int> argument) {
    for (const ui::ButtonCall& call : button.persistentCalls) {
        if (call.component == component && call.operation == operation &&
            (!argument || call.argument == argument))
            return true;
    }
    return false;
}

// A control laid over the button (a lock on a level) takes the tap instead.
bool Covered(const ui::Button& button) {
    // Only direct children are looked at, and a hidden one does not count, so a lock that is
    // switched off frees its level.
    for (const engine::Transform* child : button.transform().children()) {
        const engine::GameObject& object = child->gameObject();
        if (object.activeInHierarchy() && object.GetComponent<ui::Button>() != nullptr) return true;
    }
    return false;
}

}  // namespace

ui::Button* Autoplay::FindCalling(std::string_view component, std::string_view operation,
                                  std::optional<int> argument) const {
    for (ui::Button* button : engine_.FindObjectsOfType<ui::Button>()) {
        if (Calls(*button, component, operation, argument)) return button;
    }
    return nullptr;
}

bool Autoplay::OnScreen(std::string_view component, std::string_view operation,
                        std::optional<int> argument) const {
    return FindCalling(component, operation, argument) != nullptr;
}

bool Autoplay::PressCalling(std::string_view component, std::string_view operation,
                            std::optional<int> argument) {
    // Only the first match is tried. False can mean missing, disabled or covered, and InMenu asks
    // OnScreen afterwards to tell a locked level from one not on show.
    ui::Button* button = FindCalling(component, operation, argument);
    if (button == nullptr || !button->interactable || Covered(*button)) return false;
    button->Press();
    return true;
}

// Names, activity and positions to the millimetre, in the scene's order.
uint64_t Autoplay::WorldHash() const {
    // The starting value of FNV-1a, returned as it is when there is no scene.
    uint64_t hash = 14695981039346656037ull;
    const engine::Scene* scene = engine_.activeScene();
    if (scene == nullptr) return hash;
    for (const auto& object : scene->objects()) {
        for (char c : object->name())
            hash = Mix(hash, static_cast<unsigned char>(c));
        hash = Mix(hash, object->activeInHierarchy() ? 1u : 0u);
        const engine::Vec3 at = object->transform().position();
        // Rounding hides tiny differences: 1.2341 and 1.2344 both give 1234. A negative coordinate
        // wraps round to a large unsigned value, which still differs from its positive twin.
        for (float v : {at.x, at.y, at.z})
            hash = Mix(hash, static_cast<uint64_t>(std::llround(static_cast<double>(v) * 1000.0)));
    }
    return hash;
}

}  // namespace pounce
