#include "app/pounce/QuitSignals.h"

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
    sigaction(SIGINT, &action, &previousInterrupt_);
    sigaction(SIGTERM, &action, &previousTerminate_);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
}

const std::atomic<bool>& QuitSignals::received() {
    return quitSignalled;
}

}  // namespace pounce
