#include "app/pounce/Script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace pounce {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

template <class N>
bool ParseNumber(const std::string& text, N& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<std::string> ParseAction(const std::vector<std::string>& words, ScriptAction& action) {
    if (!ParseNumber(words[0], action.time) || action.time < 0)
        return "expected a time in seconds, got '" + words[0] + "'";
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
        if (arguments == 4) {
            int value = 0;
            if (!ParseNumber(words[5], value)) return "expected an integer argument, got '" + words[5] + "'";
            action.argument = value;
        }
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
    std::istringstream in{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const auto words = Words(line);
        if (words.empty() || words[0].starts_with('#')) continue;
        ScriptAction action;
        action.line = number;
        if (auto reason = ParseAction(words, action)) {
            error = "line " + std::to_string(number) + ": " + *reason;
            return std::nullopt;
        }
        script.actions.push_back(std::move(action));
    }
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
    return script;
}

}  // namespace pounce
