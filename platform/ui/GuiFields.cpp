/*
 * Reads rectangles and GUI styles from scene records, and checks a style's ranges before any of it
 * reaches the caller.
 */
#include "platform/ui/GuiFields.h"

namespace engine {

std::optional<std::string> FieldTraits<ui::Rect>::Read(const FieldSource& s, ui::Rect& out) {
    return ReadRecord<ui::Rect>(s, out,
                                {Member("x", &ui::Rect::x), Member("y", &ui::Rect::y),
                                 Member("width", &ui::Rect::width), Member("height", &ui::Rect::height)});
}

std::string FieldTraits<ui::Rect>::Describe(const ui::Rect& value) {
    return "(" + detail::Number(value.x) + ", " + detail::Number(value.y) + ", " +
           detail::Number(value.width) + ", " + detail::Number(value.height) + ")";
}

std::optional<std::string> FieldTraits<gui::GUIStyle>::Read(const FieldSource& s, gui::GUIStyle& out) {
    // Work goes on in a copy, so an error at any point leaves out untouched. Starting from its
    // present values lets them serve as defaults for the reader.
    gui::GUIStyle style = out;
    // Held as a plain integer until its range is checked, because the enum must not be given a
    // value such as 9. The anchor reader below writes to this local, not to the record.
    int alignment = static_cast<int>(style.alignment);
    const auto textColor = [](const FieldSource& source, gui::GUIStyle& record) {
        return FieldTraits<Vec4>::Read(source, record.normal.textColor);
    };
    const auto anchor = [&alignment](const FieldSource& source, gui::GUIStyle&) {
        return FieldTraits<int>::Read(source, alignment);
    };
    if (auto error = ReadRecord<gui::GUIStyle>(
            s, style,
            {Member("fontSize", &gui::GUIStyle::fontSize), RecordMember<gui::GUIStyle>{"alignment", anchor},
             RecordMember<gui::GUIStyle>{"textColor", textColor}}))
        return error;
    if (alignment < 0 || alignment > static_cast<int>(ui::TextAnchor::LowerRight))
        return "'alignment': expected 0 (upper left) to 8 (lower right)";
    if (style.fontSize < 1) return "'fontSize': expected a size of at least 1";
    style.alignment = static_cast<ui::TextAnchor>(alignment);
    out = style;
    return std::nullopt;
}

}  // namespace engine
