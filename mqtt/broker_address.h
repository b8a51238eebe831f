#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik::mqtt {

struct BrokerAddress {
    bool tls = false;  // mqtts://
    std::string host;  // a name, an IPv4 address or an IPv6 address without its brackets
    int port = 1883;
};

// Reads "mqtt://HOST[:PORT]" or "mqtts://HOST[:PORT]" (default ports 1883 and 8883; an IPv6
// address in brackets); none, with what is wrong in `problem`, for anything else.
std::optional<BrokerAddress> ParseBrokerAddress(std::string_view url, std::string& problem);

}  // namespace tarvik::mqtt
