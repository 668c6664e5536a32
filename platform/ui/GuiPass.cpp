/*
 * Holds the GUI calls of one frame and carries button presses into the next. Begin opens a frame:
 * it sets the old calls aside and arms the presses that were waiting. Record then adds calls,
 * TakePress hands an armed press to its button, and Press queues one for the following Begin.
 */
#include "platform/ui/GuiPass.h"

#include <algorithm>
#include <utility>

namespace gui {
namespace {

std::string Number(float value) {
    std::string text = std::to_string(value);
    // Trims the zeros of the fixed six decimals: 12.500000 becomes 12.5, and 20.000000 becomes 20.
    // and then 20.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

GuiPass& GuiPass::Current() {
    static GuiPass pass;
    return pass;
}

int GuiPass::Attach(engine::Engine& engine) {
    return engine.AddFrameSystem([](double) { Current().Begin(); });
}

void GuiPass::Begin() {
    // The old calls are kept for their text buffers, which Record takes over by index; their
    // textures are let go at once.
    std::swap(calls_, spare_);
    for (GuiCall& call : spare_)
        call.texture.reset();
    calls_.clear();
    // This replaces the armed list, so a press that no button took lasts one frame only.
    armed_ = std::move(waiting_);
    waiting_.clear();
}

void GuiPass::Record(GuiCall::Kind kind, const ui::Rect& rect, std::string_view text, int depth,
                     const GUIStyle& style, std::shared_ptr<const ui::Texture2D> texture) {
    const std::size_t index = calls_.size();
    GuiCall& call = calls_.emplace_back();
    if (index < spare_.size()) call.text = std::move(spare_[index].text);
    call.kind = kind;
    call.rect = rect;
    call.text.assign(text);
    call.depth = depth;
    call.style = style;
    call.texture = std::move(texture);
}

bool GuiPass::TakePress(std::string_view text) {
    const auto found = std::find(armed_.begin(), armed_.end(), text);
    if (found == armed_.end()) return false;
    armed_.erase(found);
    return true;
}

bool GuiPass::Press(const std::string& text) {
    const bool drawn = std::any_of(calls_.begin(), calls_.end(), [&](const GuiCall& call) {
        return call.kind == GuiCall::Kind::Button && call.text == text;
    });
    // Pressing twice queues the text twice, and each TakePress removes one.
    if (drawn) waiting_.push_back(text);
    return drawn;
}

std::vector<std::string> GuiPass::Describe() const {
    std::vector<std::string> lines;
    for (const GuiCall& call : calls_) {
        if (call.kind != GuiCall::Kind::Label && call.kind != GuiCall::Kind::Button) continue;
        lines.push_back(std::string(call.kind == GuiCall::Kind::Label ? "label" : "button") + " '" +
                        call.text + "' at " + Number(call.rect.x) + " " + Number(call.rect.y) + " " +
                        Number(call.rect.width) + " " + Number(call.rect.height) + ", depth " +
                        std::to_string(call.depth));
    }
    return lines;
}

}  // namespace gui
