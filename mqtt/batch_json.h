#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mqtt/report_batch.h"

namespace tarvik::mqtt {

// The JSON form of a batch:
// {"serial":"TP-0001","model":"TRKPRIM","device":1,"range":"2 G","bandwidth":"150 Hz",
//  "session":"2026-12-18T10:15:00.000+01:00","counter":1,"time":"2026-12-18T10:15:00.008+01:00",
//  "period_ms":8,"x":[8192,...],"y":[...],"z":[...]}
std::string BatchJson(const ReportBatch& batch);

// The most reports one message may carry, far above what a publisher sends: a bound for what
// a subscriber takes from outside.
inline constexpr std::size_t kMostReportsPerMessage = 10'000;

// Reads a batch from its JSON form; none, with what is wrong in `problem`, for a payload that is
// not one: malformed JSON, a member missing or of the wrong kind, counts outside 16 bits, arrays
// of different or no length, a period other than 8 ms, a serial or text that is not printable.
std::optional<ReportBatch> ReadBatchJson(std::string_view payload, std::string& problem);

}  // namespace tarvik::mqtt
