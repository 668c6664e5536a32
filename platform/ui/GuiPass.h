#pragma once
// What the immediate-mode GUI drew in a frame's OnGUI pass: every call with its kind, rect, text
// and depth, kept until the next pass begins so a headless run can read the last one, and the
// presses waiting for it. A press (a click in the window, `gui press` in a script) lands between
// frames and makes the button of that text return true in the next pass.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/GUIStyle.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"

namespace gui {

struct GuiCall {
    enum class Kind { Label, Button, Texture, Box };
    Kind kind = Kind::Label;
    ui::Rect rect;  // in pixels of the reference screen (1280x720), from its top left, y down
    std::string text;
    int depth = 0;
    GUIStyle style;
    std::shared_ptr<const ui::Texture2D> texture;
};

class GuiPass {
  public:
    static GuiPass& Current();

    // Starts a new pass at each frame of `engine`, before its OnGUI hooks run; until the returned
    // id is removed (engine.RemoveFrameSystem).
    static int Attach(engine::Engine& engine);

    void Begin();
    // Each call's text goes into the string that held the text of the call in its place a pass
    // ago, so a HUD drawing the same labels frame after frame allocates nothing for them.
    void Record(GuiCall::Kind kind, const ui::Rect& rect, std::string_view text, int depth,
                const GUIStyle& style, std::shared_ptr<const ui::Texture2D> texture);
    // True once for a button of `text` a press was waiting for.
    bool TakePress(std::string_view text);
    // False when the last pass drew no button of that text.
    bool Press(const std::string& text);

    const std::vector<GuiCall>& calls() const { return calls_; }
    // The labels and buttons of the last pass as one line each, for a script's `print gui`.
    std::vector<std::string> Describe() const;

  private:
    std::vector<GuiCall> calls_;
    std::vector<GuiCall> spare_;        // the pass before, whose strings the next one fills
    std::vector<std::string> waiting_;  // pressed since the last pass, for the next
    std::vector<std::string> armed_;    // what this pass's buttons report
};

}  // namespace gui
