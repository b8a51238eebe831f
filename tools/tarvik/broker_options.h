#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The options of publish and subscribe, which reach sensors through an MQTT broker.
namespace tarvik::cli {

enum class PayloadFormat { Json, Influx };

// About an hour of one sensor in either payload (JSON takes some 12 MB an hour, line protocol
// some 40 MB).
inline constexpr std::uint64_t kDefaultSpoolLimit = 64ULL << 20U;
inline constexpr std::uint64_t kSmallestSpoolLimit = 64ULL << 10U;

struct BrokerOptions {
    std::string url;  // --broker, as typed
    std::string topicPrefix = "tarvik";
    std::string clientId;  // empty: made from the host name and what the run does
    std::string caFile;
    std::string certFile;
    std::string keyFile;
    std::optional<std::string> credentialsPath;
    bool insecurePlaintext = false;
    PayloadFormat format = PayloadFormat::Json;     // publish
    std::uint64_t spoolLimit = kDefaultSpoolLimit;  // publish, in bytes
    std::optional<std::string> spoolFolder;         // publish
    std::optional<std::string> outputFolder;        // subscribe
};

// Takes the value of a broker option into `options`; none when `name` is not one of them, else
// what is wrong with the value, if anything. `publishing` tells --format of publish from export's.
std::optional<std::optional<std::string>> TakeBrokerOption(std::string_view name,
                                                           std::string_view value, bool publishing,
                                                           BrokerOptions& options);

// What publish or subscribe needs beyond each option alone.
std::optional<std::string> CheckBrokerOptions(const BrokerOptions& options, bool subscribing);

// "64M" and the like: a whole number of bytes, or of KiB, MiB or GiB with K, M or G.
std::optional<std::uint64_t> ParseByteSize(std::string_view text);

}  // namespace tarvik::cli
