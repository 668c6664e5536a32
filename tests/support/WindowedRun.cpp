/*
 * Tries a windowed program on the offscreen driver, then under a virtual X server, and returns the
 * first run whose output shows that a window opened. The displays are chosen through environment
 * variables that the child inherits and that are put back at scope end.
 */
#include "support/WindowedRun.h"

#include <cstdlib>
#include <filesystem>

#include "support/AddressSanitizer.h"

namespace testing_support {
namespace {

constexpr const char* kXvfbRun = "/usr/bin/xvfb-run";

bool WentThroughWindow(const ProcessResult& result) {
    for (const std::string& line : Lines(result.out))
        if (line.starts_with("pounce: window ")) return true;
    return false;
}

// Falls back to the whole of stderr when nothing came on stdout.
std::string FirstWords(const ProcessResult& result) {
    const auto lines = Lines(result.out);
    return lines.empty() ? result.err : lines.front();
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied, since setenv may invalidate the pointer getenv returned. A variable
    // that was not set leaves old_ empty, and the destructor then unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
}

ScopedEnv::~ScopedEnv() {
    Set(old_);
}

void ScopedEnv::Set(const std::optional<std::string>& value) {
    if (value) {
        setenv(name_, value->c_str(), 1);
    } else {
        unsetenv(name_);
    }
}

std::optional<ProcessResult> RunWindowed(const std::vector<std::string>& argv, std::string& whyNot) {
    const ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
#ifdef POUNCE_TEST_ASAN
    // The GL driver keeps allocations past its own unloading, which the leak check can only blame
    // on unknown modules; the game's own leaks are checked by the sanitized headless run.
    const ScopedEnv sanitizer("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
#endif
    {
        // Its block ends before the second attempt, so the two driver settings never overlap.
        const ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
        ProcessResult offscreen = RunProcess(argv);
        // The window line decides, not the exit code: a run that opened its window and then failed
        // is returned for the test to judge.
        if (WentThroughWindow(offscreen)) return offscreen;
        whyNot = "offscreen: " + FirstWords(offscreen);
    }
    if (!std::filesystem::exists(kXvfbRun)) {
        whyNot += "; no " + std::string(kXvfbRun);
        return std::nullopt;
    }
    const ScopedEnv video("SDL_VIDEODRIVER", "x11");
    // The -a option lets xvfb-run pick a free display number, so runs side by side do not collide.
    std::vector<std::string> wrapped = {kXvfbRun, "-a", "-s", "-screen 0 1280x720x24"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    ProcessResult xvfb = RunProcess(wrapped);
    if (WentThroughWindow(xvfb)) return xvfb;
    whyNot += "; xvfb-run: " + FirstWords(xvfb);
    return std::nullopt;
}

}  // namespace testing_support
