#include "platform/desktop/UiRenderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/WorldCanvases.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchPad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vendors/BannerPlacement.h"

namespace desktop {
namespace {

constexpr ImGuiWindowFlags kOverlayFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;

// Reference units to window points: the whole reference canvas fits, centred.
struct Canvas {
    ImVec2 centre;
    float scale = 1.0f;

    static Canvas OfWindow() {
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        return {ImVec2(size.x * 0.5f, size.y * 0.5f),
                std::min(size.x / UiRenderer::kReferenceWidth, size.y / UiRenderer::kReferenceHeight)};
    }
    ImVec2 ToScreen(engine::Vec2 point) const {
        return ImVec2(centre.x + point.x * scale, centre.y - point.y * scale);
    }
};

struct ScreenRect {
    ImVec2 min;
    ImVec2 max;
    ImVec2 size() const { return ImVec2(max.x - min.x, max.y - min.y); }
};

// The UI's layout in reference units, converted to window points.
std::optional<ScreenRect> RectOf(const engine::GameObject& object, const Canvas& canvas) {
    const auto rect = ui::RectTransform::CanvasRectOf(object);
    if (!rect) return std::nullopt;
    return ScreenRect{canvas.ToScreen({rect->x, rect->y + rect->height}),
                      canvas.ToScreen({rect->x + rect->width, rect->y})};
}

ImTextureID TextureId(uint32_t name) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(name));
}

ImU32 ColourOf(engine::Vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// The tint of a button's pressed and disabled looks on the image of its object.
engine::Vec4 TintOf(const ui::Image& image, const std::vector<const ui::Button*>& held) {
    engine::Vec4 tint = image.color;
    if (const auto* button = image.gameObject().GetComponent<ui::Button>()) {
        const bool isHeld = std::find(held.begin(), held.end(), button) != held.end();
        tint *= button->TintFor(isHeld);
    }
    return tint;
}

// A radial fill as a fan of thin triangles about the rect's centre, textured by where each point
// falls in the sprite; the fan's edge runs round the rect, not a circle inscribed in it.
void DrawFan(ImDrawList* draw, ImTextureID texture, const ScreenRect& rect, ImVec2 uvMin, ImVec2 uvMax,
             const ui::ImageFill& fill, ImU32 colour) {
    constexpr int kSteps = 96;
    const float sweep = fill.endAngle - fill.startAngle;
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (2.0f * 3.14159265f) * kSteps)));
    if (sweep == 0.0f) return;
    const auto pointAt = [&](float angle) {
        // Where the ray from the centre leaves the unit square, in fractions of the rect, y up.
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return ImVec2(0.5f + dx * reach, 0.5f + dy * reach);
    };
    const auto toScreen = [&](ImVec2 f) {
        return ImVec2(rect.min.x + f.x * (rect.max.x - rect.min.x),
                      rect.max.y - f.y * (rect.max.y - rect.min.y));
    };
    const auto toUv = [&](ImVec2 f) {
        return ImVec2(uvMin.x + f.x * (uvMax.x - uvMin.x), uvMax.y - f.y * (uvMax.y - uvMin.y));
    };
    const ImVec2 centre(0.5f, 0.5f);
    draw->PushTextureID(texture);
    draw->PrimReserve(steps * 3, steps * 3);
    for (int i = 0; i < steps; ++i) {
        const ImVec2 a = pointAt(fill.startAngle + sweep * static_cast<float>(i) / static_cast<float>(steps));
        const ImVec2 b =
            pointAt(fill.startAngle + sweep * static_cast<float>(i + 1) / static_cast<float>(steps));
        for (const ImVec2& f : {centre, a, b}) {
            draw->PrimWriteIdx(static_cast<ImDrawIdx>(draw->_VtxCurrentIdx));
            draw->PrimWriteVtx(toScreen(f), toUv(f), colour);
        }
    }
    draw->PopTextureID();
}

void DrawImage(const ui::Image& image, const Canvas& canvas, TextureCache& textures,
               const std::vector<const ui::Button*>& held, ImDrawList* draw) {
    // A filled image placed without a sprite (a health bar, a timer) shows as its colour; a simple
    // one stays unseen.
    static const auto blank =
        ui::Sprite::Create(std::make_shared<const ui::Texture2D>(1, 1), {0, 0, 1, 1}, {});
    const bool pictured = image.sprite && image.sprite->texture();
    if (!image.enabled() || (!pictured && image.type != ui::ImageType::Filled)) return;
    const auto placed = ui::RectTransform::CanvasRectOf(image.gameObject());
    if (!placed) return;
    const ui::Sprite& sprite = pictured ? *image.sprite : *blank;
    const auto width = static_cast<float>(sprite.texture()->width());
    const auto height = static_cast<float>(sprite.texture()->height());
    if (width <= 0.0f || height <= 0.0f) return;
    const ui::ImageFill fill = image.Fill();
    const ImU32 colour = ColourOf(TintOf(image, held));
    const ImTextureID texture = TextureId(textures.Get(sprite.texture()));
    // The sprite's rect counts rows from the bottom (y up); the texture stores them from the top.
    ui::Rect r = sprite.rect();
    if (fill.method == ui::FillMethod::Radial360) {
        const ImVec2 uvMin(r.x / width, 1.0f - (r.y + r.height) / height);
        const ImVec2 uvMax((r.x + r.width) / width, 1.0f - r.y / height);
        const ScreenRect rect{canvas.ToScreen({placed->x, placed->y + placed->height}),
                              canvas.ToScreen({placed->x + placed->width, placed->y})};
        DrawFan(draw, texture, rect, uvMin, uvMax, fill, colour);
        return;
    }
    // The filled part cuts the picture as it cuts the rect.
    const ui::Rect shown = ui::ImageFill::Within(*placed, fill.part);
    r = ui::ImageFill::Within(r, fill.part);
    const ImVec2 uvMin(r.x / width, 1.0f - (r.y + r.height) / height);
    const ImVec2 uvMax((r.x + r.width) / width, 1.0f - r.y / height);
    draw->AddImage(texture, canvas.ToScreen({shown.x, shown.y + shown.height}),
                   canvas.ToScreen({shown.x + shown.width, shown.y}), uvMin, uvMax, colour);
}

// The lines come from the headless layout; only the glyph quads are the window's own. `topLeft`
// is the layout rect's corner in canvas units, y up.
void DrawLines(const ui::TextLayout& layout, const std::shared_ptr<const ui::Font>& font,
               engine::Vec2 topLeft, ImU32 colour, const Canvas& canvas, TextureCache& textures,
               ImDrawList* draw) {
    const auto atlas = ui::GlyphAtlas::Of(font);
    const auto& texture = atlas->texture();
    const ImTextureID id = TextureId(textures.Get(texture));
    const float atlasWidth = static_cast<float>(texture->width());
    const float atlasHeight = static_cast<float>(texture->height());
    for (const ui::TextLine& line : layout.lines) {
        float pen = topLeft.x + line.x;
        const float baseline = topLeft.y - line.baseline;
        char32_t previous = 0;
        for (const char32_t c : ui::DecodeUtf8(line.text)) {
            if (previous != 0) pen += font->Kerning(previous, c);
            if (const auto* glyph = atlas->Find(c)) {
                const float left = pen + glyph->left;
                const float glyphTop = baseline + glyph->top;
                const ui::Rect& p = glyph->pixels;
                draw->AddImage(id, canvas.ToScreen({left, glyphTop}),
                               canvas.ToScreen({left + p.width, glyphTop - p.height}),
                               ImVec2(p.x / atlasWidth, p.y / atlasHeight),
                               ImVec2((p.x + p.width) / atlasWidth, (p.y + p.height) / atlasHeight), colour);
            }
            pen += font->Advance(c);
            previous = c;
        }
    }
}

void DrawText(const ui::Text& text, const Canvas& canvas, TextureCache& textures, ImDrawList* draw) {
    if (!text.isActiveAndEnabled() || text.text.empty()) return;
    const auto placed = ui::RectTransform::CanvasRectOf(text.gameObject());
    const auto layout = text.Layout();
    if (!placed || !layout) return;
    DrawLines(*layout, text.font(), {placed->x, placed->y + placed->height}, ColourOf(text.color), canvas,
              textures, draw);
}

// What one canvas (null: the UI under none) holds: its images, then its texts.
struct CanvasContents {
    std::vector<ui::Image*> images;
    std::vector<ui::Text*> texts;

    explicit CanvasContents(const engine::Engine& engine)
        : images(engine.FindObjectsOfType<ui::Image>()), texts(engine.FindObjectsOfType<ui::Text>()) {}

    void Draw(const ui::Canvas* owner, const Canvas& canvas, TextureCache& textures,
              const std::vector<const ui::Button*>& held, ImDrawList* draw) const {
        for (const ui::Image* image : images)
            if (ui::Canvas::Of(image->gameObject()) == owner) DrawImage(*image, canvas, textures, held, draw);
        for (const ui::Text* text : texts)
            if (ui::Canvas::Of(text->gameObject()) == owner) DrawText(*text, canvas, textures, draw);
    }
};

// Canvases in their order, each with its images and then its texts; UI without a canvas goes
// with the overlays of order 0, before any canvas of that order. `behind` picks the canvases
// drawn behind the scene, or the screen's others.
void DrawCanvases(const engine::Engine& engine, const Canvas& canvas, TextureCache& textures,
                  const std::vector<const ui::Button*>& held, bool behind, ImDrawList* draw) {
    std::vector<const ui::Canvas*> canvases;
    for (const ui::Canvas* c : engine.FindObjectsOfType<ui::Canvas>())
        if (c->isActiveAndEnabled() && !c->inWorld() && c->behindScene() == behind) canvases.push_back(c);
    canvases = ui::Canvas::DrawOrder(std::move(canvases));
    if (!behind) {
        const auto loose = std::find_if(canvases.begin(), canvases.end(),
                                        [](const ui::Canvas* c) { return c->sortingOrder >= 0; });
        canvases.insert(loose, nullptr);
    }
    const CanvasContents contents(engine);
    for (const ui::Canvas* owner : canvases)
        contents.Draw(owner, canvas, textures, held, draw);
}

// The world-space canvases the main camera sees, each facing the view at the size its distance
// gives, the farthest first (see ui::Canvas).
void DrawWorldCanvases(const engine::Engine& engine, TextureCache& textures,
                       const std::vector<const ui::Button*>& held, ImDrawList* draw) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const std::vector<PlacedWorldCanvas> placed = PlaceWorldCanvases(engine, display.y);
    if (placed.empty()) return;
    const CanvasContents contents(engine);
    for (const PlacedWorldCanvas& p : placed) {
        const Canvas mapping{ImVec2(p.centre.x, p.centre.y), p.scale};
        contents.Draw(p.canvas, mapping, textures, held, draw);
    }
}

// A slider's own pictures, when it has any: its track over the whole rect, the fill cut at the
// value as a filled image is, and the handle, half again as high as the rect, centred on
// the value. Without pictures it is drawn as a shape with the other controls.
bool HasSliderPictures(const ui::Slider& slider) {
    return slider.trackSprite || slider.fillSprite || slider.handleSprite;
}

// The part [from, to] (fractions of the width) of `sprite`, drawn from `min` to `max` on the screen.
void DrawSpritePart(const ui::Sprite& sprite, ImVec2 min, ImVec2 max, float from, float to, ImU32 colour,
                    TextureCache& textures) {
    if (!sprite.texture()) return;
    const auto width = static_cast<float>(sprite.texture()->width());
    const auto height = static_cast<float>(sprite.texture()->height());
    if (width <= 0.0f || height <= 0.0f) return;
    const ui::Rect& r = sprite.rect();
    const ImVec2 uvMin((r.x + r.width * from) / width, 1.0f - (r.y + r.height) / height);
    const ImVec2 uvMax((r.x + r.width * to) / width, 1.0f - r.y / height);
    ImGui::GetBackgroundDrawList()->AddImage(TextureId(textures.Get(sprite.texture())), min, max, uvMin,
                                             uvMax, colour);
}

void DrawPicturedSliders(const engine::Engine& engine, const Canvas& canvas, TextureCache& textures) {
    for (const ui::Slider* slider : engine.FindObjectsOfType<ui::Slider>()) {
        if (!slider->isActiveAndEnabled() || !HasSliderPictures(*slider)) continue;
        const auto rect = RectOf(slider->gameObject(), canvas);
        if (!rect) continue;
        const ImU32 colour = slider->interactable ? IM_COL32_WHITE : IM_COL32(200, 200, 200, 128);
        const float value = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        const float at = rect->min.x + rect->size().x * value;
        if (slider->trackSprite)
            DrawSpritePart(*slider->trackSprite, rect->min, rect->max, 0.0f, 1.0f, colour, textures);
        if (slider->fillSprite && value > 0.0f)
            DrawSpritePart(*slider->fillSprite, rect->min, ImVec2(at, rect->max.y), 0.0f, value, colour,
                           textures);
        if (const auto& handle = slider->handleSprite; handle && handle->rect().height > 0.0f) {
            const float high = rect->size().y * 1.5f;
            const float wide = high * handle->rect().width / handle->rect().height;
            const float middle = (rect->min.y + rect->max.y) * 0.5f;
            DrawSpritePart(*handle, ImVec2(at - wide * 0.5f, middle - high * 0.5f),
                           ImVec2(at + wide * 0.5f, middle + high * 0.5f), 0.0f, 1.0f, colour, textures);
        }
    }
}

// A control drawn by the scene's own image needs no shape of ours.
bool HasPicture(const engine::GameObject& object) {
    const auto* image = object.GetComponent<ui::Image>();
    return image != nullptr && image->enabled() && image->sprite && image->sprite->texture();
}

std::optional<ScreenRect> ShapeRectOf(const engine::Component& control, const Canvas& canvas) {
    if (!control.isActiveAndEnabled() || HasPicture(control.gameObject())) return std::nullopt;
    return RectOf(control.gameObject(), canvas);
}

constexpr ImU32 kControlFill = IM_COL32(255, 255, 255, 40);
constexpr ImU32 kControlHeld = IM_COL32(255, 255, 255, 110);
constexpr ImU32 kControlEdge = IM_COL32(255, 255, 255, 150);

// Translucent shapes for the on-screen controls: a ring with its knob where the stick points, a
// rounded square for a button (brighter while held), a slider's track and knob, a rounded outline
// for a look pad.
void DrawControls(const engine::Engine& engine, const Canvas& canvas) {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    for (const input::Joystick* stick : engine.FindObjectsOfType<input::Joystick>()) {
        const auto rect = ShapeRectOf(*stick, canvas);
        if (!rect) continue;
        const ImVec2 size = rect->size();
        const ImVec2 centre((rect->min.x + rect->max.x) * 0.5f, (rect->min.y + rect->max.y) * 0.5f);
        const float radius = std::min(size.x, size.y) * 0.5f;
        const float knob = radius * 0.4f;
        // The value fills a square; the knob stays inside the ring.
        engine::Vec2 offset = stick->value() * (radius - knob);
        if (glm::length(offset) > radius - knob) offset = glm::normalize(offset) * (radius - knob);
        const ImVec2 at(centre.x + offset.x, centre.y - offset.y);
        draw->AddCircleFilled(centre, radius, kControlFill, 48);
        draw->AddCircle(centre, radius, kControlEdge, 48, 3.0f);
        draw->AddCircleFilled(at, knob, stick->dragging() ? kControlHeld : kControlEdge, 32);
    }
    for (const input::TouchButton* button : engine.FindObjectsOfType<input::TouchButton>()) {
        const auto rect = ShapeRectOf(*button, canvas);
        if (!rect) continue;
        const float rounding = std::min(rect->size().x, rect->size().y) * 0.25f;
        draw->AddRectFilled(rect->min, rect->max, button->held() ? kControlHeld : kControlFill, rounding);
        draw->AddRect(rect->min, rect->max, kControlEdge, rounding, 0, 3.0f);
        const std::string label = button->action;
        const ImVec2 textSize = ImGui::CalcTextSize(label.c_str());
        draw->AddText(ImVec2((rect->min.x + rect->max.x - textSize.x) * 0.5f,
                             (rect->min.y + rect->max.y - textSize.y) * 0.5f),
                      kControlEdge, label.c_str());
    }
    // A slider: its track, the part up to its value brighter, and a knob at the value.
    for (const ui::Slider* slider : engine.FindObjectsOfType<ui::Slider>()) {
        const auto rect = HasSliderPictures(*slider) ? std::nullopt : ShapeRectOf(*slider, canvas);
        if (!rect) continue;
        const float middle = (rect->min.y + rect->max.y) * 0.5f;
        const float thickness = std::max(2.0f, rect->size().y * 0.3f);
        const float at = rect->min.x + rect->size().x * std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        const ImU32 look = slider->interactable ? kControlEdge : kControlFill;
        draw->AddRectFilled(ImVec2(rect->min.x, middle - thickness * 0.5f),
                            ImVec2(rect->max.x, middle + thickness * 0.5f), kControlFill, thickness * 0.5f);
        draw->AddRectFilled(ImVec2(rect->min.x, middle - thickness * 0.5f),
                            ImVec2(at, middle + thickness * 0.5f), look, thickness * 0.5f);
        draw->AddCircleFilled(ImVec2(at, middle), rect->size().y * 0.5f,
                              slider->dragging() ? kControlHeld : look, 24);
    }
    for (const input::TouchPad* pad : engine.FindObjectsOfType<input::TouchPad>()) {
        const auto rect = ShapeRectOf(*pad, canvas);
        if (!rect) continue;
        draw->AddRect(rect->min, rect->max, pad->dragging() ? kControlHeld : kControlFill, 16.0f, 0, 2.0f);
    }
}

bool Usable(const ui::Button& button) {
    return button.enabled() && button.interactable;
}

// Children come after their parents and sit on top of them; ImGui gives an overlap to the item
// submitted first, so the buttons go in from the top of the pile down.
void PlaceButtons(const engine::Engine& engine, const Canvas& canvas, UiInput& input,
                  std::vector<const ui::Button*>& held) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(display);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##buttons", nullptr,
                 kOverlayFlags | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus);
    const auto buttons = engine.FindObjectsOfType<ui::Button>();
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        ui::Button* button = *it;
        const auto rect = Usable(*button) ? RectOf(button->gameObject(), canvas) : std::nullopt;
        if (!rect || rect->size().x < 1.0f || rect->size().y < 1.0f) continue;
        ImGui::SetCursorScreenPos(rect->min);
        ImGui::PushID(button);
        if (ImGui::InvisibleButton("##button", rect->size())) input.presses.emplace_back(button);
        if (ImGui::IsItemActive()) held.push_back(button);
        ImGui::PopID();
    }
    ImGui::End();
    ImGui::PopStyleVar();
}

// The GUI pass's rects count from the reference screen's top left, y down.
engine::Vec2 FromGuiScreen(float x, float y) {
    return {x - UiRenderer::kReferenceWidth * 0.5f, UiRenderer::kReferenceHeight * 0.5f - y};
}

// The last OnGUI pass, deepest first so a lower depth lies on top; a click on one of its buttons
// waits in the pass for the next frame's, as a scripted press does.
void DrawGuiPass(const Canvas& canvas, TextureCache& textures, bool clickable) {
    std::vector<const gui::GuiCall*> calls;
    for (const gui::GuiCall& call : gui::GuiPass::Current().calls())
        calls.push_back(&call);
    std::stable_sort(calls.begin(), calls.end(),
                     [](const gui::GuiCall* a, const gui::GuiCall* b) { return a->depth > b->depth; });
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    std::vector<std::string> clicked;
    if (clickable) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("##gui-pass", nullptr,
                     kOverlayFlags | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus);
    }
    for (const gui::GuiCall* call : calls) {
        const ui::Rect& r = call->rect;
        const ImVec2 min = canvas.ToScreen(FromGuiScreen(r.x, r.y));
        const ImVec2 max = canvas.ToScreen(FromGuiScreen(r.x + r.width, r.y + r.height));
        bool held = false;
        if (call->kind == gui::GuiCall::Kind::Button && clickable && max.x - min.x >= 1.0f &&
            max.y - min.y >= 1.0f) {
            ImGui::SetCursorScreenPos(min);
            ImGui::PushID(call);
            if (ImGui::InvisibleButton("##gui-button", ImVec2(max.x - min.x, max.y - min.y)))
                clicked.push_back(call->text);
            held = ImGui::IsItemActive();
            ImGui::PopID();
        }
        switch (call->kind) {
            case gui::GuiCall::Kind::Texture:
                if (call->texture) draw->AddImage(TextureId(textures.Get(call->texture)), min, max);
                continue;
            case gui::GuiCall::Kind::Button:
                draw->AddRectFilled(min, max, held ? IM_COL32(90, 90, 110, 230) : IM_COL32(60, 60, 72, 220),
                                    4.0f);
                draw->AddRect(min, max, kControlEdge, 4.0f);
                break;
            case gui::GuiCall::Kind::Box:
                draw->AddRectFilled(min, max, IM_COL32(30, 30, 36, 170), 4.0f);
                break;
            case gui::GuiCall::Kind::Label:
                break;
        }
        if (call->text.empty()) continue;
        const auto font = ui::Font::OfStyle(ui::FontStyle::Normal, call->style.fontSize);
        const auto layout = ui::TextLayout::Of(*font, call->text, r.width, r.height, call->style.alignment);
        DrawLines(layout, font, FromGuiScreen(r.x, r.y), ColourOf(call->style.normal.textColor), canvas,
                  textures, draw);
    }
    if (clickable) ImGui::End();
    for (const std::string& text : clicked)
        gui::GuiPass::Current().Press(text);
}

// The reference canvas stands for the phone's screen, in the density-independent pixels the
// networks place banners in, from its top left.
void DrawBanner(const vendors::AdDisplay& ads, const Canvas& canvas) {
    const auto placed = vendors::BannerPlacement::Of(ads.bannerAsk, UiRenderer::kReferenceWidth,
                                                     UiRenderer::kReferenceHeight);
    const float left = placed.x - UiRenderer::kReferenceWidth * 0.5f;
    const float top = UiRenderer::kReferenceHeight * 0.5f - placed.y;
    const ImVec2 min = canvas.ToScreen({left, top});
    const ImVec2 max = canvas.ToScreen({left + placed.width, top - placed.height});
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    draw->AddRectFilled(min, max, IM_COL32(250, 250, 250, 255));
    draw->AddRect(min, max, IM_COL32(40, 110, 220, 255), 0.0f, 0, 2.0f);
    const std::string text = (ads.bannerNetwork.empty() ? "" : ads.bannerNetwork + " ") + "test banner";
    const ImVec2 textSize = ImGui::CalcTextSize(text.c_str());
    draw->AddText(ImVec2((min.x + max.x - textSize.x) * 0.5f, (min.y + max.y - textSize.y) * 0.5f),
                  IM_COL32(30, 30, 30, 255), text.c_str());
}

void CentredText(const std::string& text) {
    const float width = ImGui::GetWindowSize().x;
    ImGui::SetCursorPosX((width - ImGui::CalcTextSize(text.c_str()).x) * 0.5f);
    ImGui::TextUnformatted(text.c_str());
}

// The simulated networks close their ads themselves; the close control is there to be seen.
// `now` is the frame clock the networks count on.
void DrawFullScreenAd(const vendors::AdDisplay& ads, double now) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(display);
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(24, 28, 48, 255));
    ImGui::Begin("##fullscreen-ad", nullptr, kOverlayFlags);
    ImGui::SetWindowFontScale(2.0f);
    ImGui::SetCursorPosY(display.y * 0.4f);
    const std::string network = ads.shown.empty() ? std::string() : ads.shown.back().network;
    if (!network.empty()) CentredText(network);
    CentredText(ads.shown.empty() ? "Test ad" : "Test ad (" + ads.shown.back().kind + ")");
    if (!ads.shown.empty()) {
        const int left = static_cast<int>(std::ceil(std::max(0.0, ads.shown.back().closesAt - now)));
        CentredText("closes in " + std::to_string(left) + " s");
    }
    ImGui::SetCursorPos(ImVec2(display.x - 64.0f, 16.0f));
    ImGui::Button("X##close-ad", ImVec2(48.0f, 48.0f));
    ImGui::End();
    ImGui::PopStyleColor();
}

// A dimmed backdrop keeps clicks off the game; only the top box takes its OK.
void DrawAlerts(const vendors::android::AlertBoxes& alerts, UiInput& input) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(display);
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 120));
    ImGui::Begin("##alert-backdrop", nullptr, kOverlayFlags);
    ImGui::End();
    ImGui::PopStyleColor();
    const auto& open = alerts.open();
    for (std::size_t i = 0; i < open.size(); ++i) {
        const bool top = i + 1 == open.size();
        const float offset = 24.0f * static_cast<float>(i);
        ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f + offset, display.y * 0.5f + offset),
                                ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        ImGui::SetNextWindowFocus();
        const std::string title = "Alert##" + std::to_string(i);
        ImGui::Begin(title.c_str(), nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::PushTextWrapPos(420.0f);
        ImGui::TextUnformatted(open[i].c_str());
        ImGui::PopTextWrapPos();
        ImGui::BeginDisabled(!top);
        if (ImGui::Button("OK", ImVec2(120.0f, 0.0f)) && top) input.alertDismissed = true;
        ImGui::EndDisabled();
        ImGui::End();
    }
}

}  // namespace

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

// The canvases behind the scene go into a list of their own, drawn at once: ImGui draws the rest
// of the frame in one go, after the scene.
void UiRenderer::DrawBackdrop(const engine::Engine& engine, const std::function<void()>& beneath) {
    if (!backdrop_) backdrop_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList* draw = backdrop_.get();
    draw->_ResetForNewFrame();
    draw->PushTextureID(ImGui::GetIO().Fonts->TexID);
    draw->PushClipRectFullScreen();
    DrawCanvases(engine, Canvas::OfWindow(), textures_, held_, true, draw);
    if (draw->VtxBuffer.empty()) return;
    beneath();
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = &draw;
    data.CmdListsCount = 1;
    data.TotalVtxCount = draw->VtxBuffer.Size;
    data.TotalIdxCount = draw->IdxBuffer.Size;
    data.DisplayPos = ImVec2(0.0f, 0.0f);
    data.DisplaySize = ImGui::GetIO().DisplaySize;
    data.FramebufferScale = ImGui::GetIO().DisplayFramebufferScale;
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

UiInput UiRenderer::Draw(const engine::Engine& engine, const Overlays& overlays) {
    UiInput input;
    const Canvas canvas = Canvas::OfWindow();
    DrawWorldCanvases(engine, textures_, held_, ImGui::GetBackgroundDrawList());
    DrawCanvases(engine, canvas, textures_, held_, false, ImGui::GetBackgroundDrawList());
    DrawPicturedSliders(engine, canvas, textures_);
    DrawControls(engine, canvas);
    const bool adUp = overlays.ads != nullptr && overlays.ads->fullScreenUp;
    const bool alertOpen = overlays.alerts != nullptr && !overlays.alerts->open().empty();
    // The buttons held now show pressed in the next frame's drawing, drawn before they are placed.
    held_.clear();
    if (!adUp && !alertOpen) PlaceButtons(engine, canvas, input, held_);
    guiClickable_ = !adUp && !alertOpen;
    if (overlays.ads != nullptr && overlays.ads->bannerVisible) DrawBanner(*overlays.ads, canvas);
    if (adUp) DrawFullScreenAd(*overlays.ads, engine.clock().unscaledTime);
    if (alertOpen) DrawAlerts(*overlays.alerts, input);
    textures_.DropUnused();
    return input;
}

void UiRenderer::DrawGui() {
    DrawGuiPass(Canvas::OfWindow(), textures_, guiClickable_);
}

}  // namespace desktop
