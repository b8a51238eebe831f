#pragma once

#include <string>

#include "sensor/identifier_loading.h"
#include "sensor/sensor_identifiers.h"

namespace tarvik {

// The identifiers that every comparison of the programs uses (discovery, the models, the
// simulator's defaults): the built-in ones until the program's main() puts those it loaded in
// force. main() does that once, before it starts device services or any thread, so the value
// never changes while anything reads it.
const SensorIdentifiers& IdentifiersInForce();
// Where they came from, as ConfiguredIdentifiers::origin.
const std::string& OriginOfIdentifiersInForce();

// Once, before anything reads them: a second call, or one after a read, is a mistake that a
// debug build stops at with an assertion (something would have compared with other identifiers).
void PutIdentifiersInForce(const ConfiguredIdentifiers& configured);

}  // namespace tarvik
