/*
 * Turns the program's arguments into an Options value, or into nothing plus an error message for
 * the caller to show. One loop walks the arguments from left to right: plain switches set a flag,
 * while options with a value take the next argument through a shared lambda that moves the loop's
 * index on. The first argument that fails ends the parse, so no half-filled Options gets out.
 * Rules between options are checked after the loop.
 */
#include "app/pounce/CommandLine.h"

#include <charconv>

#include "app/pounce/RunLimits.h"

namespace pounce {
namespace {
// The usage text spells this limit out by hand as "1 to 8", so the two have to change together.
constexpr int kLevels = 8;
}  // namespace

const char* const kUsage =
    "usage: pounce [--headless] [--seconds N] [--script FILE] [--settings FILE] [--set key=value]...\n"
    "              [--content DIR] [--check-content] [--autoplay [--level N] [--lose]] [--help]\n"
    "  --headless        run without a window, at a fixed frame step, as fast as the machine allows\n"
    "                    (without it the game opens a window where there is a display)\n"
    "  --seconds N       how long to run, in seconds of the frame clock (default: 10 headless,\n"
    "                    until the window is closed otherwise)\n"
    "  --script FILE     actions at given times: press, call, key, mouse, drag, wheel, print, pause,\n"
    "                    resume, quit\n"
    "  --settings FILE   the settings file (default: <content>/settings.cfg)\n"
    "  --set key=value   override one setting; may be repeated\n"
    "  --content DIR     the content folder (scenes, prefabs, resources)\n"
    "  --check-content   load every scene and prefab, report problems and exit\n"
    "  --autoplay        a program plays the game through its controls: every level in order from\n"
    "                    the first, one summary line each, then it quits (no time limit unless\n"
    "                    --seconds is given; the seed is game.seed, 1 when it is not set)\n"
    "  --level N         with --autoplay: only level N (1 to 8)\n"
    "  --lose            with --autoplay: stand still and decline the heal offer until the hero dies\n";

std::optional<Options> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes whatever comes next as the value, even if it looks like an option: "--script
        // --headless" gives a script path of "--headless" and leaves headless off. On the last
        // argument it sets the error, and the caller only has to return.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--check-content") {
            options.checkContent = true;
        } else if (argument == "--autoplay") {
            options.autoplay = true;
        } else if (argument == "--lose") {
            options.autoplayLose = true;
        } else if (argument == "--level") {
            const auto text = value();
            if (!text) return std::nullopt;
            int level = 0;
            const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), level);
            // from_chars stops at the first character it can't use, so the end pointer must reach
            // the end of the text: "3x" parses as 3 but is refused because the x is left over.
            if (ec != std::errc() || end != text->data() + text->size() || level < 1 || level > kLevels) {
                error =
                    "--level needs a level from 1 to " + std::to_string(kLevels) + ", got '" + *text + "'";
                return std::nullopt;
            }
            // Stored from 0, so "--level 1" becomes 0 and "--level 8" becomes 7. An engaged 0
            // still counts as given, since the check after the loop tests the optional and not the
            // number.
            options.autoplayLevel = level - 1;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--seconds") {
            const auto text = value();
            if (!text) return std::nullopt;
            // Lets front end selection tell a typed "--seconds 10" from the default of 10, which a
            // window ignores.
            options.secondsGiven = true;
            const auto [end, ec] =
                std::from_chars(text->data(), text->data() + text->size(), options.seconds);
            // The negated range also refuses NaN.
            if (ec != std::errc() || end != text->data() + text->size() ||
                !(options.seconds >= 0 && options.seconds <= kMaxRunSeconds)) {
                error = "--seconds needs a number of seconds from 0 to " +
                        std::to_string(static_cast<long>(kMaxRunSeconds)) + ", got '" + *text + "'";
                return std::nullopt;
            }
        } else if (argument == "--script" || argument == "--settings" || argument == "--content" ||
                   argument == "--set") {
            auto text = value();
            if (!text) return std::nullopt;
            if (argument == "--script") options.scriptPath = *text;
            if (argument == "--settings") options.settingsPath = *text;
            if (argument == "--content") options.contentDir = *text;
            // Overrides pile up in the order given, while a repeated path option keeps only its
            // last value. The key=value form is not checked here but when the settings are loaded.
            if (argument == "--set") options.overrides.push_back(*text);
        } else {
            error = "unknown argument '" + argument + "'";
            return std::nullopt;
        }
    }
    // Checked once everything is read, so "--level 2 --autoplay" is as good as the other order.
    if ((options.autoplayLevel || options.autoplayLose) && !options.autoplay) {
        error = "--level and --lose go with --autoplay";
        return std::nullopt;
    }
    return options;
}

}  // namespace pounce
