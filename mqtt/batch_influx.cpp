/*
 * Turns a batch into text by building the measurement and tags once, then putting them before each
 * sample's counts and time. A batch without counts gives an empty string.
 */
#include "mqtt/batch_influx.h"

namespace tarvik::mqtt {

namespace {

// A tag value with the characters that line protocol gives a meaning escaped.
void AppendTagValue(std::string& line, std::string_view value) {
    for (const char c : value) {
        if (c == ',' || c == '=' || c == ' ' || c == '\\') {
            line += '\\';
        }
        line += c;
    }
}

}  // namespace

std::string BatchInflux(const ReportBatch& batch) {
    std::string prefix = "tarvik,serial=";
    AppendTagValue(prefix, batch.serial);
    prefix += ",model=";
    AppendTagValue(prefix, batch.model);
    prefix += ' ';
    const auto first =
        std::chrono::duration_cast<std::chrono::nanoseconds>(batch.firstTime.time_since_epoch());
    std::string text;
    // Beyond the prefix a line needs at most 27 characters for three five-digit counts with their
    // names, 19 for a present-day nanosecond time and a newline: 47, so 48 avoids regrowth.
    text.reserve(batch.counts.size() * (prefix.size() + 48));
    for (std::size_t i = 0; i < batch.counts.size(); ++i) {
        const StreamSample& counts = batch.counts[i];
        const auto time = first + std::chrono::milliseconds(batch.periodMs) * static_cast<long>(i);
        text += prefix;
        text += "x=" + std::to_string(counts.x) + "i,y=" + std::to_string(counts.y) +
                "i,z=" + std::to_string(counts.z) + "i " + std::to_string(time.count()) + '\n';
    }
    return text;
}

}  // namespace tarvik::mqtt
