#pragma once
// SIGINT and SIGTERM ask the running game to quit cleanly: the app hears that it quits and the
// store is closed, as when the player leaves. Installed for the lifetime of this object.
#include <atomic>
#include <csignal>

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
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};

}  // namespace pounce
