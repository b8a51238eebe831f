/*
 * Converts batches to JSON and back. Writing fills one object and dumps it as compact text;
 * reading parses without exceptions, then checks the members one after another and copies each
 * into the batch only once it has passed. The first check that fails ends the reading with a
 * message in `problem` and no batch, so a caller never receives a partly filled one. The type
 * checks come before the typed reads because the JSON library throws when a value is read as the
 * wrong type.
 */
#include "mqtt/batch_json.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "mqtt/iso_time.h"
#include "mqtt/serial_names.h"

namespace tarvik::mqtt {

namespace {

using nlohmann::json;

// The longest range or bandwidth text accepted from outside.
constexpr std::size_t kLongestText = 64;

// The member pointer picks the axis, so one loop serves x, y and z and keeps the reports' order.
json Axis(const std::vector<StreamSample>& counts, std::uint16_t StreamSample::*axis) {
    json values = json::array();
    for (const StreamSample& sample : counts) {
        values.push_back(sample.*axis);
    }
    return values;
}

// Length and characters are judged byte by byte: bytes from 0x80 up pass, so UTF-8 text is
// accepted, and so is an empty string. `text` is already overwritten when a later check fails, so
// use it only after true.
bool PlainText(const json& value, std::string& text) {
    if (!value.is_string()) {
        return false;
    }
    text = value.get<std::string>();
    if (text.size() > kLongestText) {
        return false;
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// The parser stores non-negative whole numbers as unsigned, and is_number_integer() is true for
// those too, so the unsigned case must come first to catch values above the signed maximum. A
// number written as 8.0 is a float and gives none.
std::optional<std::int64_t> Whole(const json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    return std::nullopt;
}

std::optional<ReportBatch> Read(const json& document, std::string& problem) {
    if (!document.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    // Every lookup runs before the results are tested, so with several members absent `problem`
    // names the last one looked up: an empty object reports "z".
    const auto member = [&](const char* name) -> const json* {
        const auto found = document.find(name);
        if (found == document.end()) {
            problem = std::string("no \"") + name + "\"";
            return nullptr;
        }
        return &*found;
    };
    ReportBatch batch;
    const json* serial = member("serial");
    const json* model = member("model");
    const json* device = member("device");
    const json* range = member("range");
    const json* bandwidth = member("bandwidth");
    const json* session = member("session");
    const json* counter = member("counter");
    const json* time = member("time");
    const json* period = member("period_ms");
    const json* x = member("x");
    const json* y = member("y");
    const json* z = member("z");
    if (!serial || !model || !device || !range || !bandwidth || !session || !counter || !time ||
        !period || !x || !y || !z) {
        return std::nullopt;
    }
    if (!serial->is_string() || !IsUsableSerial(serial->get<std::string>())) {
        problem = "\"serial\" is not a serial of letters, digits, '-', '_' and '.'";
        return std::nullopt;
    }
    batch.serial = serial->get<std::string>();
    if (!PlainText(*model, batch.model) || !PlainText(*range, batch.rangeText) ||
        !PlainText(*bandwidth, batch.bandwidthText)) {
        problem = "\"model\", \"range\" or \"bandwidth\" is not a short printable text";
        return std::nullopt;
    }
    const auto deviceId = Whole(*device);
    if (!deviceId || *deviceId < 0 || *deviceId > 0xffff) {
        problem = "\"device\" is not a product identifier from 0 to 65535";
        return std::nullopt;
    }
    batch.device = static_cast<std::uint16_t>(*deviceId);
    const auto first = Whole(*counter);
    if (!first || *first < 0 || *first > std::numeric_limits<std::int32_t>::max()) {
        problem = "\"counter\" is not a Counter from 0 to 2147483647";
        return std::nullopt;
    }
    batch.firstCounter = static_cast<std::int32_t>(*first);
    // The is_string() test guards get(), which would throw for a number or null; such a value ends
    // up in the same refusal as a malformed time.
    const auto started =
        session->is_string() ? ParseIsoTime(session->get<std::string>()) : std::nullopt;
    const auto taken = time->is_string() ? ParseIsoTime(time->get<std::string>()) : std::nullopt;
    if (!started || !taken) {
        problem = "\"session\" or \"time\" is not an ISO 8601 time with its offset";
        return std::nullopt;
    }
    batch.session = started->moment;
    batch.firstTime = taken->moment;
    // An empty optional compares unequal to any number, so a period that is text or a fraction is
    // refused here as well.
    if (Whole(*period) != kReportPeriodMs) {
        problem = "\"period_ms\" is not 8";
        return std::nullopt;
    }
    // The array tests stand first because size() also answers for other kinds, giving 1 for a
    // plain number. The upper bound has to hold before the resize below allocates memory for the
    // counts.
    if (!x->is_array() || !y->is_array() || !z->is_array() || x->size() != y->size() ||
        x->size() != z->size() || x->empty() || x->size() > kMostReportsPerMessage) {
        problem = "\"x\", \"y\" and \"z\" are not arrays of one length from 1 to " +
                  std::to_string(kMostReportsPerMessage);
        return std::nullopt;
    }
    batch.counts.resize(x->size());
    for (std::size_t i = 0; i < x->size(); ++i) {
        const auto a = Whole((*x)[i]), b = Whole((*y)[i]), c = Whole((*z)[i]);
        if (!a || !b || !c || *a < 0 || *b < 0 || *c < 0 || *a > 0xffff || *b > 0xffff ||
            *c > 0xffff) {
            problem = "a count is not a whole number from 0 to 65535";
            return std::nullopt;
        }
        batch.counts[i] = {static_cast<std::uint16_t>(*a), static_cast<std::uint16_t>(*b),
                           static_cast<std::uint16_t>(*c)};
    }
    // The last report's Counter is one below the next batch's first. A batch starting at
    // 2147483647 therefore passes with one report and is refused with two.
    if (NextCounter(batch) - 1 > std::numeric_limits<std::int32_t>::max()) {
        problem = "the Counters run past 2147483647";
        return std::nullopt;
    }
    return batch;
}

}  // namespace

// The library's default object sorts its members by name, so the text starts with "bandwidth", not
// "serial"; the reader looks members up by name and does not depend on order.
std::string BatchJson(const ReportBatch& batch) {
    const json document = {
        {"serial", batch.serial},
        {"model", batch.model},
        {"device", batch.device},
        {"range", batch.rangeText},
        {"bandwidth", batch.bandwidthText},
        {"session", FormatIsoTime(batch.session)},
        {"counter", batch.firstCounter},
        {"time", FormatIsoTime(batch.firstTime)},
        {"period_ms", batch.periodMs},
        {"x", Axis(batch.counts, &StreamSample::x)},
        {"y", Axis(batch.counts, &StreamSample::y)},
        {"z", Axis(batch.counts, &StreamSample::z)},
    };
    // A serial or text that is not UTF-8 is written with replacement characters, never thrown.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

// With exceptions switched off, malformed input yields a discarded value, tested first so that it
// is reported as "not JSON" and not as a wrong kind of document.
std::optional<ReportBatch> ReadBatchJson(std::string_view payload, std::string& problem) {
    const json document = json::parse(payload, nullptr, false);
    if (document.is_discarded()) {
        problem = "not JSON";
        return std::nullopt;
    }
    return Read(document, problem);
}

}  // namespace tarvik::mqtt
