/*
 * Turns a broker URL into a host, a port and a TLS flag: the scheme sets the defaults, the host
 * and port are cut apart as views, and both are then checked. A failed check fills `problem` and
 * returns none, so a caller gets a complete address or a reason.
 */
#include "mqtt/broker_address.h"

#include <charconv>

#include "system/printable_text.h"

namespace tarvik::mqtt {

std::optional<BrokerAddress> ParseBrokerAddress(std::string_view url, std::string& problem) {
    BrokerAddress address;
    if (url.starts_with("mqtt://")) {
        url.remove_prefix(7);
    } else if (url.starts_with("mqtts://")) {
        url.remove_prefix(8);
        address.tls = true;
        address.port = 8883;
    } else {
        problem = "the broker must be mqtt://HOST[:PORT] or mqtts://HOST[:PORT]";
        return std::nullopt;
    }
    // One closing slash is dropped; a longer path leaves a '/' behind that is refused further on.
    if (url.ends_with('/')) {
        url.remove_suffix(1);
    }
    std::string_view port;
    if (url.starts_with('[')) {
        const std::size_t close = url.find(']');
        if (close == std::string_view::npos) {
            problem = "the broker's IPv6 address has no closing ']'";
            return std::nullopt;
        }
        // With "[::1]:8883", `close` is 4, so the host is the 3 characters "::1" and the rest is
        // ":8883".
        address.host = url.substr(1, close - 1);
        const std::string_view rest = url.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) {
            problem = "the broker's address goes on after its ']'";
            return std::nullopt;
        }
        port = rest.empty() ? rest : rest.substr(1);
    } else {
        const std::size_t colon = url.find(':');
        address.host = url.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view() : url.substr(colon + 1);
        if (colon != std::string_view::npos && port.empty()) {
            problem = "the broker's port is missing after ':'";
            return std::nullopt;
        }
    }
    // A colon gets this far only in a bracketed host, as the other branch has cut at the first
    // one.
    for (const char c : address.host) {
        const bool allowed =
            system::IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == ':' || c == '_';
        if (!allowed) {
            problem = "the broker's host is not a host name or address";
            return std::nullopt;
        }
    }
    if (address.host.empty()) {
        problem = "the broker's host is missing";
        return std::nullopt;
    }
    if (!port.empty()) {
        int value = 0;
        const auto result = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first character it cannot use, so "1883x" leaves the pointer
        // short of the end; a number too large for int sets `ec`.
        if (result.ec != std::errc{} || result.ptr != port.data() + port.size() || value < 1 ||
            value > 65535) {
            problem = "the broker's port must be a number from 1 to 65535";
            return std::nullopt;
        }
        address.port = value;
    }
    return address;
}

}  // namespace tarvik::mqtt
