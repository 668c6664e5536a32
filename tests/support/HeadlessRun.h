#pragma once
// The command line of a headless run of the pounce executable, and a check of what it printed.
#include <string>
#include <vector>

namespace testing_support {

// Only the first two have to be given.
struct HeadlessRun {
    std::string seconds;    // of frame clock
    std::string storePath;  // the saved progress
    // "http://127.0.0.1:<port>/" of a dev backend to serve the game's three servers; none when empty.
    std::string backendUrl = {};
    // "key=value", each given with --set, in this order; a key given again (or one of the backend's
    // addresses) keeps only its last value.
    std::vector<std::string> settings = {};
    // The script the run follows; none when empty.
    std::string scriptPath = {};
    // More of the game's command line, after the rest ("--autoplay", "--level", "2").
    std::vector<std::string> arguments = {};

    std::vector<std::string> Argv() const;
};

// Each piece appears in `text`, each after the end of the one before; lines of other parts of the
// game may come in between.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces);

}  // namespace testing_support
