#pragma once

namespace tarvik::cli {

// While it lives, Ctrl+C (SIGINT), SIGTERM and SIGHUP (the terminal closed) only ask the running
// command to stop, so it can close its files properly; afterwards the signals act as before. The
// handler just notes the signal. One at a time.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether one of the signals came since the last StopSignals was made; safe on any thread.
    static bool StopRequested();

    // The exit status of a run a signal cut short, as a shell reports one: 128 plus the
    // signal's number.
    static int InterruptedStatus();
};

}  // namespace tarvik::cli
