#include "sensor/identifiers_in_force.h"

#include <atomic>
#include <cassert>

namespace tarvik {

namespace {

// Set only by main(); see the header.
ConfiguredIdentifiers& Configured() {
    static ConfiguredIdentifiers configured;
    return configured;
}

// What has happened to the value so far, for the checks of PutIdentifiersInForce. Any thread
// may read, so the marks are atomics.
std::atomic<bool> everRead{false};
std::atomic<bool> everPut{false};

}  // namespace

const SensorIdentifiers& IdentifiersInForce() {
    everRead.store(true, std::memory_order_relaxed);
    return Configured().identifiers;
}

const std::string& OriginOfIdentifiersInForce() {
    everRead.store(true, std::memory_order_relaxed);
    return Configured().origin;
}

void PutIdentifiersInForce(const ConfiguredIdentifiers& configured) {
    [[maybe_unused]] const bool putBefore = everPut.exchange(true);
    [[maybe_unused]] const bool readBefore = everRead.load();
    assert(!putBefore && "the identifiers in force are put in force twice");
    assert(!readBefore && "the identifiers in force are put in force after being read");
    Configured() = configured;
}

}  // namespace tarvik
