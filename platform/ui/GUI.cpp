/*
 * Each call is recorded in the current GuiPass with the depth and style of that moment, so later
 * changes to depth or skin do not reach calls already made.
 */
#include "platform/ui/GUI.h"

#include <utility>

#include "platform/ui/GuiPass.h"

namespace gui {

int GUI::depth = 0;
GUISkin GUI::skin;

void GUI::Label(const ui::Rect& rect, std::string_view text) {
    Label(rect, text, skin.label);
}

void GUI::Label(const ui::Rect& rect, std::string_view text, const GUIStyle& style) {
    GuiPass::Current().Record(GuiCall::Kind::Label, rect, text, depth, style, nullptr);
}

bool GUI::Button(const ui::Rect& rect, std::string_view text) {
    return Button(rect, text, skin.button);
}

bool GUI::Button(const ui::Rect& rect, std::string_view text, const GUIStyle& style) {
    GuiPass& pass = GuiPass::Current();
    pass.Record(GuiCall::Kind::Button, rect, text, depth, style, nullptr);
    // Presses are matched by text alone: of two buttons with the same text, the first to ask takes
    // a single press and the second gets false.
    return pass.TakePress(text);
}

void GUI::DrawTexture(const ui::Rect& rect, std::shared_ptr<const ui::Texture2D> texture) {
    // The text is empty here, so the label style only fills the parameter.
    GuiPass::Current().Record(GuiCall::Kind::Texture, rect, {}, depth, skin.label, std::move(texture));
}

void GUI::Box(const ui::Rect& rect, std::string_view text) {
    Box(rect, text, skin.box);
}

void GUI::Box(const ui::Rect& rect, std::string_view text, const GUIStyle& style) {
    GuiPass::Current().Record(GuiCall::Kind::Box, rect, text, depth, style, nullptr);
}

}  // namespace gui
