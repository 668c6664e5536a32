#pragma once
// A player that plays the game through the same input a person uses: between frames it looks at
// what is on screen and presses the buttons a person would (past the splash, through the menu to
// a level, and after the result), and in a level it fights through AutoplayPilot. The game does
// not know it is being played by a program: everything goes through the input state and button
// presses.
//
// Each level played ends with one summary line on the information log:
//   autoplay: level 3 won, game time 84.20 s, kills 5, coins 1000 -> 2250, world 5f0c93a1d2e4b718
// "world" hashes where every object of the level stood and whether it was active when the result
// panel opened: the same seed and content give the same line, run after run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/pounce/AutoplayPilot.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"

namespace ui {
class Button;
}

namespace pounce {

struct AutoplayOptions {
    std::optional<int> level;     // from 0; nothing: every level in order, each unlocked by the last
    bool lose = false;            // stand still and decline the heal offer until the hero dies
    double levelSeconds = 900.0;  // game time a level may take before the player gives up
};

class Autoplay {
  public:
    Autoplay(engine::Engine& engine, input::InputState& input, AutoplayOptions options);

    // Looks and acts, between frames.
    void Act();
    // Every level asked for ended as asked (won, or lost on purpose), and the run is over.
    bool succeeded() const { return done_ && succeeded_; }
    bool done() const { return done_; }

  private:
    enum class Outcome { Won, Lost, GaveUp };

    void InMenu();
    void InLevel();
    void Finish(Outcome outcome);
    // Presses the first active, interactable button whose calls include this operation (with
    // this argument when given); false when there is none on screen.
    bool PressCalling(std::string_view component, std::string_view operation,
                      std::optional<int> argument = std::nullopt);
    // Whether such a button is on screen, whether or not a person could press it.
    bool OnScreen(std::string_view component, std::string_view operation,
                  std::optional<int> argument = std::nullopt) const;
    ui::Button* FindCalling(std::string_view component, std::string_view operation,
                            std::optional<int> argument) const;
    bool Shown(const engine::GameObject* object) const {
        return object != nullptr && object->activeInHierarchy();
    }
    uint64_t WorldHash() const;

    engine::Engine& engine_;
    input::InputState& input_;
    AutoplayOptions options_;
    AutoplayPilot pilot_;
    int level_ = 0;            // the level being played, from 0
    double nextAction_ = 0.0;  // unscaled time of the next press: a hand takes a moment
    double fightStart_ = -1.0;
    double videoAsked_ = -1.0;  // unscaled time the heal video was last asked for
    int videosAsked_ = 0;       // for the offer on show
    int32_t coinsBefore_ = 0;
    bool inLevel_ = false;
    bool startingLevel_ = false;  // the level was asked for from the menu
    bool resultSeen_ = false;
    bool done_ = false;
    bool succeeded_ = true;
};

}  // namespace pounce
