#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal went away) ask the running game to quit cleanly: the
// app hears that it quits and the store is closed, as when the player leaves. So does SIGPIPE:
// the reader of the game's output is gone (a pipe to `head` that has had its lines), and the
// write that found it gone fails with EPIPE instead of ending the process on the spot. Installed
// for the lifetime of this object.
#include <atomic>
#include <csignal>
#include <iterator>

namespace pounce {

class QuitSignals {
  public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Set from the signal handler while one is installed; read by the frame loop.
    static const std::atomic<bool>& received();

  private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

    struct sigaction previous_[std::size(kSignals)]{};
    sigset_t previousMask_{};
};

}  // namespace pounce
