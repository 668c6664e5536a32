#pragma once
// pounce [--headless] [--seconds N] [--script FILE] [--settings FILE] [--set key=value]...
//        [--content DIR] [--check-content] [--autoplay [--level N] [--lose]] [--help]
#include <optional>
#include <string>
#include <vector>

namespace pounce {

struct Options {
    bool headless = false;
    bool checkContent = false;
    bool help = false;
    double seconds = 10.0;
    bool secondsGiven = false;  // a window runs until it is closed unless told otherwise
    std::optional<std::string> scriptPath;
    std::optional<std::string> settingsPath;  // default: <content>/settings.cfg
    std::optional<std::string> contentDir;
    std::vector<std::string> overrides;  // "key=value", applied over the settings file
    bool autoplay = false;
    std::optional<int> autoplayLevel;  // from 0; nothing: every level
    bool autoplayLose = false;
};

std::optional<Options> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error);
extern const char* const kUsage;

}  // namespace pounce
