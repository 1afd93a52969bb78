#include "app/ShutdownSignals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void noteSignal(int number) {
    receivedSignal = number;
}

}  // namespace

void installShutdownSignals() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read returns, so the script loop sees the signal
    for (int number : {SIGTERM, SIGINT}) sigaction(number, &action, nullptr);
}

int shutdownSignal() {
    return receivedSignal;
}
