#pragma once

#include <string>

namespace tarvik::testing {

// The control socket of the emulated-hidraw host this test runs under; empty when it runs
// without one.
std::string EmulatedHidrawControlPath();

// Sends one request to the host (see EmulatedHidrawHost::Control) and returns its answer;
// "error: ..." when the host cannot be reached.
std::string AskEmulatedHidrawHost(const std::string& request);

}  // namespace tarvik::testing
