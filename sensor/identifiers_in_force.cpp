#include "sensor/identifiers_in_force.h"

namespace tarvik {

namespace {

// Set only by main(); see the header.
ConfiguredIdentifiers& Configured() {
    static ConfiguredIdentifiers configured;
    return configured;
}

}  // namespace

const SensorIdentifiers& IdentifiersInForce() {
    return Configured().identifiers;
}

const std::string& OriginOfIdentifiersInForce() {
    return Configured().origin;
}

void PutIdentifiersInForce(const ConfiguredIdentifiers& configured) {
    Configured() = configured;
}

}  // namespace tarvik
