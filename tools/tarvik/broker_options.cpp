/*
 * Reads the options that publish and subscribe share and checks how they fit together.
 * TakeBrokerOption handles one option at a time and stores its value in BrokerOptions, while
 * CheckBrokerOptions must run after the last one, since it compares fields with each other.
 * Neither prints: a problem goes back as text for the caller to show.
 */
#include "tools/tarvik/broker_options.h"

#include <charconv>
#include <limits>

#include "system/printable_text.h"

namespace tarvik::cli {

namespace {

// The prefix's levels must not be empty or hold the wildcards, so the topics are exact.
bool IsUsableTopicPrefix(std::string_view prefix) {
    // A slash at either end, or two in a row, would make an empty topic level; "plant/hall2"
    // passes, "plant/" does not.
    if (prefix.empty() || prefix.front() == '/' || prefix.back() == '/' ||
        prefix.find("//") != std::string_view::npos) {
        return false;
    }
    for (const char c : prefix) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
        // and be refused as a control character.
        if (c == '+' || c == '#' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::uint64_t> ParseByteSize(std::string_view text) {
    unsigned shift = 0;
    if (!text.empty()) {
        switch (text.back()) {
            case 'K':
                shift = 10;
                break;
            case 'M':
                shift = 20;
                break;
            case 'G':
                shift = 30;
                break;
            default:
                break;
        }
    }
    if (shift != 0) {
        text.remove_suffix(1);
    }
    std::uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A lone "K" is empty once its suffix is gone and is refused. The limit is shifted down
    // instead of the value up, so the test itself cannot overflow: with G the largest number is
    // 2^34 - 1. "64K" gives 64 << 10 = 65536.
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
        value > (std::numeric_limits<std::uint64_t>::max() >> shift)) {
        return std::nullopt;
    }
    return value << shift;
}

// The outer optional tells whether the name belongs here, the inner one holds the problem.
// Returning Problem() therefore means taken and fine, and a bare std::nullopt means that the
// caller should try elsewhere.
std::optional<std::optional<std::string>> TakeBrokerOption(std::string_view name,
                                                           std::string_view value, bool publishing,
                                                           BrokerOptions& options) {
    using Problem = std::optional<std::string>;
    // Used after the value is stored, so an empty value may already stand in `options` when the
    // problem is returned; the options are not fit for use then.
    const auto needsValue = [&]() -> Problem {
        if (value.empty()) {
            return "option " + std::string(name) + " needs a value";
        }
        return std::nullopt;
    };
    if (name == "--broker") {
        options.url = value;
        return needsValue();
    }
    if (name == "--topic-prefix") {
        if (!IsUsableTopicPrefix(value)) {
            return Problem(
                "--topic-prefix must be topic levels without '+', '#' or empty "
                "levels, not " +
                system::Quoted(value));
        }
        options.topicPrefix = value;
        return Problem();
    }
    if (name == "--client-id") {
        options.clientId = value;
        return needsValue();
    }
    if (name == "--cafile" || name == "--cert" || name == "--key" || name == "--credentials" ||
        name == "--spool-dir" || name == "--output-dir") {
        if (name == "--cafile") {
            options.caFile = value;
        } else if (name == "--cert") {
            options.certFile = value;
        } else if (name == "--key") {
            options.keyFile = value;
        } else if (name == "--credentials") {
            options.credentialsPath = std::string(value);
        } else if (name == "--spool-dir") {
            options.spoolFolder = std::string(value);
        } else {
            options.outputFolder = std::string(value);
        }
        return needsValue();
    }
    if (name == "--spool-limit") {
        const std::optional<std::uint64_t> bytes = ParseByteSize(value);
        if (!bytes || *bytes < kSmallestSpoolLimit) {
            return Problem("--spool-limit must be a size from 64K up (bytes, or K, M or G), not " +
                           system::Quoted(value));
        }
        options.spoolLimit = *bytes;
        return Problem();
    }
    // With `publishing` false the name falls through to the end, which leaves --format to the
    // caller's own csv and wav reading.
    if (name == "--format" && publishing) {
        if (value != "json" && value != "influx") {
            return Problem("--format must be json or influx, not " + system::Quoted(value));
        }
        options.format = value == "json" ? PayloadFormat::Json : PayloadFormat::Influx;
        return Problem();
    }
    return std::nullopt;
}

std::optional<std::string> CheckBrokerOptions(const BrokerOptions& options, bool subscribing) {
    if (options.url.empty()) {
        return std::string("--broker mqtt://HOST[:PORT] or mqtts://HOST[:PORT] is needed");
    }
    if (subscribing && !options.outputFolder) {
        return std::string("'subscribe' needs --output-dir DIR");
    }
    // Differing emptiness means that exactly one of the two was given.
    if (options.certFile.empty() != options.keyFile.empty()) {
        return std::string("--cert and --key go together");
    }
    return std::nullopt;
}

}  // namespace tarvik::cli
