#include "platform/services/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "platform/services/Printable.h"
#include "platform/services/Services.h"

extern char** environ;

namespace services {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) return false;
    }
    return true;
}

// Spaces and control characters have no place in a well-formed link; refusing them keeps a
// crafted link from splitting into several arguments or lines anywhere downstream.
bool HasForbiddenCharacter(std::string_view url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || byte == ' ') return true;
    }
    return false;
}

// A refused link may hold line breaks or escape codes, and be of any length: the log shows them
// escaped and cut, so one refusal stays one line.
constexpr std::size_t kShownUrlBytes = 2048;

bool RefuseUnlessOpenable(std::string_view url) {
    if (IsOpenableUrl(url)) return false;
    LogError("UrlOpener: refused to open '" + Printable(url, kShownUrlBytes) +
             "': only http, https and market links are opened");
    return true;
}

// Closes the file actions whatever way the spawn goes.
class SpawnFileActions {
  public:
    SpawnFileActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    // The opener must neither read the game's input nor write into its logs, and should not hold
    // the game's files or sockets open for as long as the browser runs.
    int SilenceStandardStreams() {
        if (int error = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0))
            return error;
        if (int error = posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0))
            return error;
        if (int error = posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0))
            return error;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        if (int error = posix_spawn_file_actions_addclosefrom_np(&actions_, 3)) return error;
#endif
        return 0;
    }
    const posix_spawn_file_actions_t* Get() const {
        return &actions_;
    }

  private:
    posix_spawn_file_actions_t actions_;
};

void WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
}

// xdg-open may stay until the browser has the link, so the game does not wait for it; a
// background waiter collects its exit so no zombie is left behind.
void ReapInBackground(pid_t child) {
    try {
        std::thread(WaitFor, child).detach();
    } catch (const std::system_error&) {
        // Without a thread to spare, a short stall beats a zombie that lives as long as the game.
        WaitFor(child);
    }
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    static constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "market://"};
    if (HasForbiddenCharacter(url)) return false;
    for (const std::string_view scheme : kSchemes) {
        if (StartsWithIgnoringCase(url, scheme)) return url.size() > scheme.size();
    }
    return false;
}

bool SystemUrlOpener::Open(std::string_view url) {
    if (RefuseUnlessOpenable(url)) return false;

    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};

    SpawnFileActions actions;
    pid_t child = 0;
    int error = actions.SilenceStandardStreams();
    if (error == 0) error = posix_spawnp(&child, program.c_str(), actions.Get(), nullptr, argv, environ);
    if (error != 0) {
        LogError("UrlOpener: cannot start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    ReapInBackground(child);
    return true;
}

bool RecordingUrlOpener::Open(std::string_view url) {
    if (RefuseUnlessOpenable(url)) return false;
    opened_.emplace_back(url);
    LogInfo("UrlOpener: opened " + Printable(url));
    return true;
}

}  // namespace services
