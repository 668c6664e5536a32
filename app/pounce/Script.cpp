/*
 * Turns a script's text into actions ordered by time, or into one error message. Load reads the
 * file and hands its text to Parse, which splits each line into words and passes them to
 * ParseAction. That reads the time and the verb, and leaves keys, mouse, printing and motions to
 * helpers. These parsers share one convention: an empty optional means success, and a string is
 * the reason for refusal, to which Parse adds the line number. The first bad line ends the parse,
 * so a partial script is never returned.
 */
#include "app/pounce/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "app/pounce/RunLimits.h"
#include "platform/services/BoundedFile.h"
#include "platform/services/TextLines.h"

namespace pounce {
namespace {

// The words of a line up to the first that starts a comment. A word in double quotes keeps its
// spaces (an object named "bullet_normal 1(Clone)"); an unclosed quote runs to the line's end.
std::vector<std::string> Words(std::string_view line) {
    // The cast matters because std::isspace is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string> words;
    for (auto at = line.begin(); at != line.end();) {
        at = std::find_if_not(at, line.end(), isSpace);
        // A # starts a comment only where a word would begin: a#b stays one word, and so does a
        // quoted "#b".
        if (at == line.end() || *at == '#') break;
        // Quotes likewise count only at the start of a word. The quotes themselves are dropped,
        // and "" yields an empty word.
        if (*at == '"') {
            const auto end = std::find(at + 1, line.end(), '"');
            words.emplace_back(at + 1, end);
            // Steps over the closing quote, unless the line ended without one, where end + 1 would
            // pass the end.
            at = end == line.end() ? end : end + 1;
            continue;
        }
        const auto end = std::find_if(at, line.end(), isSpace);
        words.emplace_back(at, end);
        at = end;
    }
    return words;
}

// The whole word must be the number: 5s fails because from_chars stops before the s, and +5
// because it takes no plus sign. Values too large for N fail as well.
template <class N>
bool ParseNumber(const std::string& text, N& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// A distance on the canvas: finite, so a motion always ends somewhere.
std::optional<std::string> ParseDelta(const std::string& word, const char* what, float& out) {
    // The finite test is needed because from_chars accepts inf and nan as floating-point numbers.
    if (!ParseNumber(word, out) || !std::isfinite(out))
        return std::string("expected a number for ") + what + ", got '" + word + "'";
    return std::nullopt;
}

// Reads DX and DY from words[first] on, with an optional duration after them. Callers must have
// checked the word count, as nothing here does. For "2 mouse move 10 0 0.5", first is 3 and the
// six words equal first + 3, so seconds becomes 0.5; with five words it keeps its default.
std::optional<std::string> ParseMotion(const std::vector<std::string>& words, std::size_t first,
                                       ScriptAction& action) {
    if (auto error = ParseDelta(words[first], "DX", action.delta.x)) return error;
    if (auto error = ParseDelta(words[first + 1], "DY", action.delta.y)) return error;
    if (words.size() == first + 3) {
        const std::string& word = words[first + 2];
        if (!ParseNumber(word, action.seconds) || !(action.seconds >= 0 && action.seconds <= kMaxRunSeconds))
            return "expected a duration in seconds from 0 to " +
                   std::to_string(static_cast<long>(kMaxRunSeconds)) + ", got '" + word + "'";
    }
    return std::nullopt;
}

std::optional<std::string> ParseKey(const std::vector<std::string>& words, ScriptAction& action) {
    // The size is tested first, so words[2] and words[3] exist when read.
    if (words.size() != 4 || (words[2] != "down" && words[2] != "up"))
        return "key takes down or up and a key name";
    const auto key = input::KeyFromName(words[3]);
    if (!key) return "unknown key '" + words[3] + "' (names like W, Space, LeftShift, UpArrow, Alpha1)";
    action.kind = ScriptAction::Kind::Key;
    action.down = words[2] == "down";
    action.key = *key;
    return std::nullopt;
}

std::optional<std::string> ParseMouse(const std::vector<std::string>& words, ScriptAction& action) {
    // A bare "mouse" gives an empty string here, which ends in the usage message below.
    const std::string what = words.size() > 2 ? words[2] : "";
    if (what == "move") {
        if (words.size() != 5 && words.size() != 6) return "mouse move takes DX, DY and optional seconds";
        action.kind = ScriptAction::Kind::MouseMove;
        return ParseMotion(words, 3, action);
    }
    if (what != "down" && what != "up") return "mouse takes move, down or up";
    if (words.size() != 4) return "mouse " + what + " takes one button: left, right or middle";
    const auto button = input::MouseButtonFromName(words[3]);
    if (!button) return "unknown mouse button '" + words[3] + "' (left, right or middle)";
    action.kind = ScriptAction::Kind::MouseButton;
    action.down = what == "down";
    action.button = *button;
    return std::nullopt;
}

std::optional<std::string> ParsePrint(const std::vector<std::string>& words, ScriptAction& action) {
    // ParseAction has made sure of two words, so this unsigned subtraction cannot wrap.
    const std::size_t arguments = words.size() - 2;
    // The keyword forms are tested before the object path. One argument "gui" therefore never
    // means an object of that name, even in quotes, while a lone "store" is taken as a path.
    if (arguments == 1 && words[2] == "gui") {
        action.kind = ScriptAction::Kind::PrintGui;
    } else if (arguments == 2 && words[2] == "store") {
        action.kind = ScriptAction::Kind::PrintStore;
        action.field = words[3];
    } else if (arguments == 1) {
        action.kind = ScriptAction::Kind::Print;
        action.objectPath = words[2];
    } else if (arguments == 3) {
        action.kind = ScriptAction::Kind::PrintField;
        action.objectPath = words[2];
        action.componentType = words[3];
        action.field = words[4];
    } else {
        return "print takes an object path, an object path with a component type and a field, store and "
               "a key, or gui";
    }
    return std::nullopt;
}

// May leave the action half filled when it returns a reason; Parse then discards it.
std::optional<std::string> ParseAction(const std::vector<std::string>& words, ScriptAction& action) {
    // The negated range also refuses NaN, which would break the ordering of the actions by time.
    if (!ParseNumber(words[0], action.time) || !(action.time >= 0 && action.time <= kMaxRunSeconds)) {
        // The cast to long prints the limit as 1000000000, without the decimals to_string gives a
        // double.
        return "expected a time in seconds from 0 to " + std::to_string(static_cast<long>(kMaxRunSeconds)) +
               ", got '" + words[0] + "'";
    }
    if (words.size() < 2) return "expected an action after the time";
    const std::string& verb = words[1];
    const std::size_t arguments = words.size() - 2;
    if (verb == "press") {
        if (arguments != 1) return "press takes one object path";
        action.kind = ScriptAction::Kind::Press;
        action.objectPath = words[2];
    } else if (verb == "call") {
        if (arguments != 3 && arguments != 4)
            return "call takes an object path, a component type, an operation and an optional integer";
        action.kind = ScriptAction::Kind::Call;
        action.objectPath = words[2];
        action.componentType = words[3];
        action.operation = words[4];
        // In "1 call Menu Panel Open 3" the four arguments put the integer in words[5]. It must be
        // whole: 1.5 is refused.
        if (arguments == 4) {
            int value = 0;
            if (!ParseNumber(words[5], value)) return "expected an integer argument, got '" + words[5] + "'";
            action.argument = value;
        }
    } else if (verb == "key") {
        return ParseKey(words, action);
    } else if (verb == "mouse") {
        return ParseMouse(words, action);
    } else if (verb == "drag") {
        if (arguments != 3 && arguments != 4) return "drag takes an object path, DX, DY and optional seconds";
        action.kind = ScriptAction::Kind::Drag;
        action.objectPath = words[2];
        return ParseMotion(words, 3, action);
    } else if (verb == "wheel") {
        if (arguments != 1) return "wheel takes a number of steps";
        action.kind = ScriptAction::Kind::Wheel;
        // The steps travel in delta.y, and x is left alone.
        return ParseDelta(words[2], "the steps", action.delta.y);
    } else if (verb == "print") {
        return ParsePrint(words, action);
    } else if (verb == "gui") {
        // At least one word must follow press, and the count is tested before words[2] is read.
        if (arguments < 2 || words[2] != "press") return "gui takes press and a button's text";
        action.kind = ScriptAction::Kind::GuiPress;
        // The text may hold spaces; words are split on them, so it is joined back with one.
        for (std::size_t i = 3; i < words.size(); ++i)
            action.text += (i > 3 ? " " : "") + words[i];
    } else if (verb == "pause" || verb == "resume" || verb == "quit") {
        if (arguments != 0) return verb + " takes no arguments";
        action.kind = verb == "pause"    ? ScriptAction::Kind::Pause
                      : verb == "resume" ? ScriptAction::Kind::Resume
                                         : ScriptAction::Kind::Quit;
    } else {
        return "unknown action '" + verb + "'";
    }
    return std::nullopt;
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string& error) {
    Script script;
    int number = 0;
    for (const std::string_view line : services::TextLines(text)) {
        // Blank and comment lines count too, so the number matches the file.
        ++number;
        if (line.size() > kMaxLineBytes) {
            error = "line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLineBytes) +
                    " bytes";
            return std::nullopt;
        }
        const auto words = Words(line);
        if (words.empty()) continue;
        ScriptAction action;
        action.line = number;
        if (auto reason = ParseAction(words, action)) {
            error = "line " + std::to_string(number) + ": " + *reason;
            return std::nullopt;
        }
        script.actions.push_back(std::move(action));
    }
    // Lines may come in any order of time. The stable sort keeps actions of equal time in file
    // order: times 2, 1, 2 become 1, then the first 2, then the second.
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
    return script;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    const auto text = services::BoundedFile::Read(path, kMaxFileBytes, error);
    if (!text) {
        // Only read failures get this prefix; a parse error names its line instead.
        error = "cannot be read: " + error;
        return std::nullopt;
    }
    return Parse(*text, error);
}

}  // namespace pounce
