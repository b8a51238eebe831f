#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mqtt/mqtt_client.h"
#include "tools/tarvik/broker_options.h"
#include "tools/tarvik/console.h"

namespace tarvik::cli {

// The connection publish or subscribe asks for: the broker's address, the credentials from the
// file or the environment, the TLS files, the client identifier (`defaultClientId` unless
// --client-id names one). None, with the exit status in `status` after the reason went to the
// console: an address that is no broker's, credentials that cannot be used, a password that
// would cross the network in clear.
std::optional<mqtt::ConnectionSettings> BrokerConnectionSettings(const BrokerOptions& options,
                                                                 const std::string& defaultClientId,
                                                                 const Console& console,
                                                                 int& status);

// "tarvik-ROLE-HOST-HASH": a client identifier that stays the same from run to run for the same
// `what` (the serials, the output folder and prefix) on this machine, so the broker keeps its
// session; made of letters, digits and '-' only, so it names a folder too.
std::string StableClientId(std::string_view role, std::string_view what);

// What the client's library reported and the broker's refusal, each told once on the console;
// true when the broker refused the connection, which trying again would not change.
bool TellBrokerNews(mqtt::MqttClient& client, const Console& console);

}  // namespace tarvik::cli
