#include "app/ShutdownSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t receivedSignal = 0;
int emptyInput = -1;  // /dev/null, opened beforehand: the handler may only make system calls

extern "C" void noteSignal(int number) {
    receivedSignal = number;
    // A script read that starts after this sees the end of its input at once, so no read can miss the
    // signal by starting just after it (a read already waiting is interrupted instead).
    if (emptyInput >= 0) dup2(emptyInput, STDIN_FILENO);
}

}  // namespace

void installShutdownSignals() {
    emptyInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting read returns, so the script loop sees the signal
    for (int number : {SIGTERM, SIGINT}) sigaction(number, &action, nullptr);
}

int shutdownSignal() {
    return receivedSignal;
}
