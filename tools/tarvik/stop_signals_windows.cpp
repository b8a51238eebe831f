#include <windows.h>

#include <atomic>
#include <csignal>

#include "tools/tarvik/stop_signals.h"

namespace tarvik::cli {

namespace {

std::atomic<int> stopSignal{0};  // the signal a console event stands for, 0 before any

// How long a closing console waits for the command to finish its files; Windows ends the
// process once the handler returns, and after about five seconds in any case.
constexpr DWORD kCloseGraceMs = 4000;

// Runs on a thread the system starts. Ctrl+C and Ctrl+Break count as SIGINT; the console's
// close, the logoff and the shutdown as SIGTERM, as Linux sends SIGHUP or SIGTERM for them.
BOOL WINAPI RequestStop(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        stopSignal.store(SIGINT);
        return TRUE;
    }
    stopSignal.store(SIGTERM);
    // The process ends when main returns, which ends this wait too.
    ::Sleep(kCloseGraceMs);
    return TRUE;
}

}  // namespace

StopSignals::StopSignals() {
    stopSignal.store(0);
    ::SetConsoleCtrlHandler(RequestStop, TRUE);
}

StopSignals::~StopSignals() {
    ::SetConsoleCtrlHandler(RequestStop, FALSE);
}

bool StopSignals::StopRequested() {
    return stopSignal.load() != 0;
}

int StopSignals::InterruptedStatus() {
    return 128 + stopSignal.load();
}

}  // namespace tarvik::cli
