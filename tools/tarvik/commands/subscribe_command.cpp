/*
 * Receives batches of reports from an MQTT broker and writes them into session logs in a folder.
 * The client's network thread calls Subscription::Take for each message, while the main thread
 * watches for a signal, a finished count, a failed write or a refusal by the broker. The two
 * threads share the written count and the failure under a mutex. The other counters, the delays
 * and the logs belong to the network thread until client.Stop() returns, and only then may Outcome
 * read them and close the logs.
 */
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

#include "mqtt/batch_json.h"
#include "mqtt/mqtt_client.h"
#include "mqtt/serial_names.h"
#include "system/file_error_text.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"
#include "tools/tarvik/broker_connection.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/delay_statistics.h"
#include "tools/tarvik/session_logs.h"
#include "tools/tarvik/stop_signals.h"

namespace tarvik::cli {

namespace {

// The main thread sleeps this long between looks, so the end of the run is noticed up to about 20
// ms late.
constexpr std::chrono::milliseconds kWatchPause{20};
// Messages that are no batch are told one by one up to this many, then only counted.
constexpr std::uint64_t kMostToldOneByOne = 10;

// What arrives, on the client's network thread: checked, then written into the session logs.
class Subscription {
  public:
    // The slash is stored with the prefix, so that "plant" matches "plant/A7/reports" but not
    // "plants/A7/reports". The logs and the console are held by reference and must outlive this
    // object.
    Subscription(const std::string& prefix, std::int64_t count, SessionLogs& logs,
                 const Console& console)
        : prefix_(prefix + "/"), count_(count), logs_(logs), console_(console) {}

    // A message must pass three checks: its topic names a usable serial, its payload is a batch,
    // and the batch carries that same serial. One that fails is counted and dropped, and the run
    // goes on.
    void Take(std::string_view topic, std::string_view payload) {
        // Messages can still arrive between the end of the count and the stopping of the client;
        // they are dropped here.
        if (Finished()) {
            return;
        }
        const std::optional<std::string> serial = SerialOfTopic(topic);
        if (!serial) {
            Refuse(outsidePattern_,
                   "a message on " + system::Quoted(topic) + " is outside PREFIX/SERIAL/reports");
            return;
        }
        std::string problem;
        const std::optional<mqtt::ReportBatch> batch = mqtt::ReadBatchJson(payload, problem);
        if (!batch) {
            Refuse(malformed_,
                   "a message on " + system::Quoted(topic) + " is no batch of reports: " + problem);
            return;
        }
        if (batch->serial != *serial) {
            Refuse(unknownSerial_, "a message on " + system::Quoted(topic) +
                                       " carries the reports of another serial, " +
                                       system::Quoted(batch->serial));
            return;
        }
        std::error_code error;
        std::filesystem::path path;
        // Write may take fewer reports than the batch holds, so its result, not the batch size,
        // feeds the count and the delays.
        const std::size_t written = logs_.Write(*batch, error, path);
        if (error) {
            // Storing the failure makes Finished true, which ends the main thread's loop.
            const std::lock_guard lock(mutex_);
            failure_ = error;
            failedPath_ = path;
            return;
        }
        // The written reports are the batch's last ones.
        const auto now = mqtt::WallClock::now();
        const std::size_t reports = batch->counts.size();
        // With 5 reports of which 2 were written, i runs over 3 and 4; at a period of 10 ms they
        // were made 30 and 40 ms after firstTime.
        for (std::size_t i = reports - written; i < reports; ++i) {
            const auto made = batch->firstTime +
                              std::chrono::milliseconds(batch->periodMs) * static_cast<long>(i);
            delays_.Add(std::chrono::duration_cast<std::chrono::milliseconds>(now - made));
        }
        // The count grows by whole batches, so the run can end above the number asked for: with 90
        // of 100 written, a batch of 20 gives 110.
        const std::lock_guard lock(mutex_);
        written_ += static_cast<std::int64_t>(written);
    }

    // Called from both threads, hence the lock. The mutex is not recursive, so a caller must not
    // already hold it.
    bool Finished() const {
        const std::lock_guard lock(mutex_);
        return failure_ || written_ >= count_;
    }

    // Closes the logs and tells the counts: the exit status, before a signal's.
    int Outcome() {
        // From here on the members are read without the lock, which is right only once the network
        // thread has ended.
        const std::size_t logs = logs_.LogCount();
        const std::error_code closed = logs_.CloseAll();
        std::string summary = "wrote " + std::to_string(written_) + " reports into " +
                              std::to_string(logs) + " report logs";
        if (delays_.Count() > 0) {
            summary += "; from a report's time to its line: " + delays_.Summary();
        }
        Complain(console_, summary, kExitSuccess);
        // Refused messages are told but leave the exit status alone, as the result of Complain is
        // dropped.
        if (malformed_ + unknownSerial_ + outsidePattern_ > 0) {
            Complain(console_,
                     std::to_string(malformed_) + " messages were no batch of reports, " +
                         std::to_string(unknownSerial_) + " carried another serial's, " +
                         std::to_string(outsidePattern_) +
                         " came on other topics; none was written",
                     kExitFailure);
        }
        // A failed write is reported ahead of a failed close, since only one status can be
        // returned.
        if (failure_) {
            return FileProblem(console_,
                               "writing the report log " +
                                   system::Quoted(system::Utf8FromPath(failedPath_)) + " failed",
                               failure_);
        }
        if (closed) {
            return FileProblem(console_, "closing the report logs failed", closed);
        }
        return kExitSuccess;
    }

  private:
    // The SERIAL of PREFIX/SERIAL/reports; none for another topic or a serial that could name no
    // file.
    std::optional<std::string> SerialOfTopic(std::string_view topic) const {
        // For the stored prefix "plant/" and the topic "plant/A7/reports" the length is 16 - 6 - 8
        // = 2, which gives "A7". The size test matters for "plant/reports": it passes both other
        // tests by sharing one slash, yet its 13 characters are fewer than 14, and the unsigned
        // subtraction would wrap.
        constexpr std::string_view kReports = "/reports";
        if (!topic.starts_with(prefix_) || !topic.ends_with(kReports) ||
            topic.size() < prefix_.size() + kReports.size()) {
            return std::nullopt;
        }
        const std::string_view serial =
            topic.substr(prefix_.size(), topic.size() - prefix_.size() - kReports.size());
        if (!mqtt::IsUsableSerial(serial)) {
            return std::nullopt;
        }
        return std::string(serial);
    }

    // The limit covers the three kinds together. The counter is raised after the test, so exactly
    // the first ten refusals are told one by one.
    void Refuse(std::uint64_t& counted, const std::string& message) {
        if (malformed_ + unknownSerial_ + outsidePattern_ < kMostToldOneByOne) {
            Complain(console_, message, kExitFailure);
        }
        ++counted;
    }

    const std::string prefix_;
    const std::int64_t count_;
    SessionLogs& logs_;
    const Console& console_;
    std::uint64_t malformed_ = 0;
    std::uint64_t unknownSerial_ = 0;
    std::uint64_t outsidePattern_ = 0;
    DelayStatistics delays_;
    mutable std::mutex mutex_;
    std::int64_t written_ = 0;  // guarded by mutex_, as are the two below
    std::error_code failure_;
    std::filesystem::path failedPath_;
};

}  // namespace

int SubscribeCommand(const Invocation& invocation, const Console& console) {
    const BrokerOptions& options = invocation.broker;
    const std::filesystem::path folder = system::PathFromUtf8(*options.outputFolder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return FileProblem(
            console, "cannot make the folder " + system::Quoted(*options.outputFolder), error);
    }
    // The client id is built from the absolute path, so that the same relative name used in two
    // working directories gives different text. The line break keeps folder and prefix apart:
    // without it "ab" with "c" would read like "a" with "bc".
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    int status = kExitFailure;
    const std::optional<mqtt::ConnectionSettings> settings = BrokerConnectionSettings(
        options,
        StableClientId("subscribe", system::Utf8FromPath(absolute) + '\n' + options.topicPrefix),
        console, status);
    if (!settings) {
        return status;
    }

    const StopSignals stopSignals;
    SessionLogs logs(folder);
    // Without a count the limit is the largest 64-bit number, so in practice the run lasts until a
    // signal or a failure.
    Subscription subscription(options.topicPrefix,
                              invocation.count.value_or(std::numeric_limits<std::int64_t>::max()),
                              logs, console);
    // Declared after the subscription and the logs, so it is destroyed before them; its callback
    // refers to the subscription. The subscription is registered before Start, so it is in place
    // for the first connection. In MQTT a + stands for exactly one topic level.
    mqtt::MqttClient client(*settings);
    client.SubscribeOnConnect(options.topicPrefix + "/+/reports",
                              [&](std::string_view topic, std::string_view payload) {
                                  subscription.Take(topic, payload);
                              });
    if (const std::optional<std::string> problem = client.Start()) {
        return Complain(console, *problem, kExitFailure);
    }
    bool refused = false;
    while (!StopSignals::StopRequested() && !subscription.Finished() && !refused) {
        std::this_thread::sleep_for(kWatchPause);
        refused = TellBrokerNews(client, console);
    }
    // The network thread ends here: the logs are the caller's again.
    client.Stop();
    // Called even after a refusal, so the logs are closed and the summary is told in every case
    // that got this far.
    const int outcome = subscription.Outcome();
    if (refused) {
        return kExitFailure;
    }
    if (outcome != kExitSuccess) {
        return outcome;
    }
    // A signal's status is given only when nothing else went wrong, so a failed write is not
    // hidden by Ctrl+C.
    return StopSignals::StopRequested() ? StopSignals::InterruptedStatus() : kExitSuccess;
}

}  // namespace tarvik::cli
