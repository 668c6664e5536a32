#pragma once
// The immediate-mode GUI, called from OnGUI. Rects are in pixels of the 1280x720 reference
// screen from its top left, y down; the window scales them as it scales the canvas. Every call is
// recorded in the frame's GuiPass, which the window draws and a headless run can print.
//
//   void Menu::OnGUI() {
//       gui::GUI::Label({20, 20, 200, 30}, "Score " + std::to_string(score_));
//       if (gui::GUI::Button({20, 60, 120, 40}, "Restart")) Restart();
//   }
#include <memory>
#include <string_view>

#include "platform/ui/GUIStyle.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"

namespace gui {

class GUI {
  public:
    // Calls of a lower depth draw over those of a higher one.
    static int depth;
    static GUISkin skin;

    static void Label(const ui::Rect& rect, std::string_view text);
    static void Label(const ui::Rect& rect, std::string_view text, const GUIStyle& style);
    // True in the pass after the button of this text was pressed.
    static bool Button(const ui::Rect& rect, std::string_view text);
    static bool Button(const ui::Rect& rect, std::string_view text, const GUIStyle& style);
    static void DrawTexture(const ui::Rect& rect, std::shared_ptr<const ui::Texture2D> texture);
    static void Box(const ui::Rect& rect, std::string_view text);
    static void Box(const ui::Rect& rect, std::string_view text, const GUIStyle& style);
};

}  // namespace gui
