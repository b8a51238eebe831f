/*
 * Checks the two text forms of a report batch, JSON and InfluxDB line protocol, and the ISO times
 * the JSON carries. Most tests start from the same sample batch: it is written and read back, its
 * JSON is inspected member by member, or one member is spoilt to see the reader refuse it. The
 * time tests compare moments, so that different spellings of one instant must agree.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "mqtt/batch_influx.h"
#include "mqtt/batch_json.h"
#include "mqtt/iso_time.h"

namespace tarvik::mqtt {
namespace {

using std::chrono::milliseconds;

// Three reports whose counts include both ends of the 16-bit range, 0 and 65535, so that a reader
// with too narrow a limit fails the round trip.
ReportBatch SampleBatch() {
    ReportBatch batch;
    batch.serial = "TP-0001";
    batch.model = "TRKPRIM";
    batch.device = 0x0001;
    batch.rangeText = "2 G";
    batch.bandwidthText = "150 Hz";
    batch.session = WallClock::time_point(milliseconds(1'766'052'900'000));
    batch.firstCounter = 126;
    // 1000 ms is 125 periods of 8 ms, and differs from the session's start so that mixing up the
    // two times shows.
    batch.firstTime = batch.session + milliseconds(1000);
    batch.counts = {{8192, 8100, 9000}, {0, 65535, 8192}, {1, 2, 3}};
    return batch;
}

TEST(BatchJsonTest, ABatchReadsBackAsItWasWritten) {
    const ReportBatch batch = SampleBatch();
    std::string problem;
    const auto read = ReadBatchJson(BatchJson(batch), problem);
    // Stops here on failure, since the checks below dereference the result.
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->serial, batch.serial);
    EXPECT_EQ(read->model, batch.model);
    EXPECT_EQ(read->device, batch.device);
    EXPECT_EQ(read->rangeText, batch.rangeText);
    EXPECT_EQ(read->bandwidthText, batch.bandwidthText);
    EXPECT_EQ(read->session, batch.session);
    EXPECT_EQ(read->firstCounter, 126);
    EXPECT_EQ(read->firstTime, batch.firstTime);
    EXPECT_EQ(read->counts, batch.counts);
}

TEST(BatchJsonTest, NamesTheMembersOthersRead) {
    const auto document = nlohmann::json::parse(BatchJson(SampleBatch()));
    EXPECT_EQ(document["serial"], "TP-0001");
    EXPECT_EQ(document["period_ms"], 8);
    EXPECT_EQ(document["counter"], 126);
    // The JSON is laid out by axis, not by report: x gathers the first count of each of the three
    // triples, z the third.
    EXPECT_EQ(document["x"], nlohmann::json::parse("[8192,0,1]"));
    EXPECT_EQ(document["z"], nlohmann::json::parse("[9000,8192,3]"));
    // ISO 8601 with the offset, to the millisecond.
    EXPECT_TRUE(ParseIsoTime(document["time"].get<std::string>()));
}

TEST(BatchJsonTest, WhatIsNotABatchIsRefusedWithTheReason) {
    const std::string good = BatchJson(SampleBatch());
    // Both helpers parse a fresh copy of the good batch, so each case differs from it in one
    // member only and the refusal can be put down to that member.
    const auto with = [&](const char* member, const nlohmann::json& value) {
        auto document = nlohmann::json::parse(good);
        document[member] = value;
        return document.dump();
    };
    const auto without = [&](const char* member) {
        auto document = nlohmann::json::parse(good);
        document.erase(member);
        return document.dump();
    };
    // Each payload is paired with a part of the message expected for it. Counter 2147483647 is
    // itself a valid int, but the two reports after the first would need counters beyond the
    // largest one. An x of two counts clashes with the three in y and z, and 65536 is one above
    // the highest count.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not JSON"},
        {"{\"serial\":", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {without("counter"), "no \"counter\""},
        {with("serial", "../etc"), "\"serial\" is not a serial"},
        {with("serial", 7), "\"serial\" is not a serial"},
        {with("range", "2 G\r\nSerial: x"), "is not a short printable text"},
        {with("device", 70000), "\"device\""},
        {with("counter", -1), "\"counter\""},
        {with("counter", 2147483647), "run past"},
        {with("time", "yesterday"), "ISO 8601"},
        {with("period_ms", 10), "\"period_ms\" is not 8"},
        {with("x", nlohmann::json::parse("[1,2]")), "one length"},
        {with("x", nlohmann::json::array()), "one length"},
        {with("y", nlohmann::json::parse("[1,65536,3]")), "from 0 to 65535"},
        {with("z", nlohmann::json::parse("[1,2.5,3]")), "from 0 to 65535"},
    };
    for (const auto& [payload, reason] : cases) {
        std::string problem;
        EXPECT_FALSE(ReadBatchJson(payload, problem)) << payload;
        EXPECT_NE(problem.find(reason), std::string::npos) << payload << ": " << problem;
    }
}

TEST(BatchInfluxTest, OneLinePerReportWithRawCountsAndNanosecondTimes) {
    ReportBatch batch = SampleBatch();
    // Space, comma and equals sign separate parts of a line, so each must come out with a
    // backslash before it.
    batch.serial = "a b,c=d";
    // The first time is the session's 1766052900000 ms plus 1000 ms, written in nanoseconds; each
    // later line adds 8 ms, or 8000000 ns.
    EXPECT_EQ(BatchInflux(batch),
              "tarvik,serial=a\\ b\\,c\\=d,model=TRKPRIM x=8192i,y=8100i,z=9000i "
              "1766052901000000000\n"
              "tarvik,serial=a\\ b\\,c\\=d,model=TRKPRIM x=0i,y=65535i,z=8192i "
              "1766052901008000000\n"
              "tarvik,serial=a\\ b\\,c\\=d,model=TRKPRIM x=1i,y=2i,z=3i 1766052901016000000\n");
}

TEST(IsoTimeTest, ReadsOffsetsAndFractionsAndRefusesWhatIsNoTime) {
    // All three are 10:15 UTC: 11:15 less one hour, and 05:45 plus four and a half hours.
    const auto utc = ParseIsoTime("2026-12-18T10:15:00.125Z");
    const auto east = ParseIsoTime("2026-12-18T11:15:00.125+01:00");
    const auto west = ParseIsoTime("2026-12-18T05:45:00.125-04:30");
    ASSERT_TRUE(utc && east && west);
    EXPECT_EQ(utc->moment, east->moment);
    EXPECT_EQ(utc->moment, west->moment);
    // The hour stays as written, 11, although the moment is in UTC.
    EXPECT_EQ(east->hour, 11);
    EXPECT_EQ(east->millisecond, 125);
    // The digits are a decimal fraction, so .1 is 100 ms and not 1 ms; digits past the third are
    // cut off.
    EXPECT_EQ(ParseIsoTime("2026-12-18T10:15:00.1Z")->millisecond, 100);
    EXPECT_EQ(ParseIsoTime("2026-12-18T10:15:00.123456789Z")->millisecond, 123);
    // Among these are a day February lacks, hour 24, a missing offset, a point with no digits
    // after it, a one-digit offset hour, trailing text and a moment just before the epoch.
    for (const char* text :
         {"2026-02-30T10:15:00Z", "2026-12-18T24:00:00Z", "2026-12-18T10:15:00",
          "2026-12-18 10:15:00Z", "2026-12-18T10:15:00.Z", "2026-12-18T10:15:00+1:00",
          "2026-12-18T10:15:00Zjunk", "9461-12-18T10:15:00Z", "1969-12-31T23:59:59Z"}) {
        EXPECT_FALSE(ParseIsoTime(text)) << text;
    }
    // What is written reads back as the same moment, to the millisecond.
    const auto now = std::chrono::floor<milliseconds>(WallClock::now());
    // The clock may tick finer than the text can hold, so the moment was floored to whole
    // milliseconds first; otherwise the comparison could fail.
    EXPECT_EQ(ParseIsoTime(FormatIsoTime(now))->moment, now);
}

}  // namespace
}  // namespace tarvik::mqtt
