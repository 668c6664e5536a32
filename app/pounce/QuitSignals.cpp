#include "app/pounce/QuitSignals.h"

#include <pthread.h>

namespace pounce {
namespace {

std::atomic<bool> quitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnQuitSignal(int) {
    quitSignalled.store(true);
}

}  // namespace

QuitSignals::QuitSignals() {
    quitSignalled.store(false);
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigset_t quit;
    sigemptyset(&quit);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &action, &previous_[i]);
        sigaddset(&quit, kSignals[i]);
    }
    // A parent may have started the game with them blocked; a blocked SIGPIPE would leave a closed
    // output unheard.
    pthread_sigmask(SIG_UNBLOCK, &quit, &previousMask_);
}

QuitSignals::~QuitSignals() {
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &previous_[i], nullptr);
}

const std::atomic<bool>& QuitSignals::received() {
    return quitSignalled;
}

}  // namespace pounce
