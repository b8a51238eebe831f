#pragma once

namespace tarvik::cli {

// While it lives, Ctrl+C (SIGINT) and SIGTERM only ask the running command to stop, so it can
// close its files properly; afterwards the signals act as before. The handler just sets a flag.
// One at a time.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether one of the signals came since this object was made.
    bool StopRequested() const;
};

}  // namespace tarvik::cli
