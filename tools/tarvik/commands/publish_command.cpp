/*
 * Measures several sensors at once and publishes their reports to an MQTT broker by way of a spool
 * on disk. In each round the sensors' ticks hand batches to Publication, which queues them in the
 * spool through a BatchSender and then pumps them towards the client. Publication also tells the
 * console about lost connections, dropped messages and failures. The end has a fixed order: flush
 * the sensors, queue their last status, drain, stop the client, take the outcome and close the
 * spool.
 */
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "mqtt/batch_influx.h"
#include "mqtt/batch_json.h"
#include "mqtt/batch_sender.h"
#include "mqtt/mqtt_client.h"
#include "mqtt/spool.h"
#include "system/file_error_text.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"
#include "tools/tarvik/broker_connection.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/counted_ticks.h"
#include "tools/tarvik/published_sensor.h"
#include "tools/tarvik/sensor_presence.h"
#include "tools/tarvik/spool_place.h"
#include "tools/tarvik/stop_signals.h"

namespace tarvik::cli {

namespace {

// What waits in the spool when the run ends gets this long to reach the broker.
constexpr std::chrono::seconds kDrainLimit{10};
// Keeps the drain loop from spinning; within the ten seconds of kDrainLimit it allows about 1000
// rounds at most.
constexpr std::chrono::milliseconds kDrainPause{10};
// Messages with the client at once: enough to keep a distant broker busy, few enough to hold.
constexpr std::size_t kSendWindow = 100;
// A broker that has not answered by then is told about, once.
constexpr std::chrono::seconds kFirstConnectionPatience{5};

std::string SpoolName(const std::filesystem::path& folder) {
    return "the spool " + system::Quoted(system::Utf8FromPath(folder));
}

// The run's broker side: the spool, the client, and what the console was told about them.
class Publication {
  public:
    // Spool, client, options and console are kept as references and must outlive this object.
    // sender_ is declared before spool_ and client_, so it has to be built from the parameters and
    // not from those members.
    Publication(mqtt::Spool& spool, mqtt::MqttClient& client, const BrokerOptions& options,
                const Console& console)
        : sender_(spool, client, kSendWindow),
          spool_(spool),
          client_(client),
          options_(options),
          console_(console) {}

    void SendBatch(const mqtt::ReportBatch& batch) {
        const std::string payload = options_.format == PayloadFormat::Influx
                                        ? mqtt::BatchInflux(batch)
                                        : mqtt::BatchJson(batch);
        Queue(Topic(batch.serial, "reports"), payload, false);
    }

    // Status is sent retained, unlike reports: an MQTT broker keeps the last retained message of a
    // topic, so a later subscriber still learns it. With the prefix "plant" and the serial "A1"
    // the topic is "plant/A1/status".
    void SendStatus(const std::string& serial, std::string_view status) {
        Queue(Topic(serial, "status"), status, true);
    }

    // One round with the broker; false once the run cannot go on (the broker refused the
    // connection, or the spool failed).
    bool Pump() {
        // The first spool failure sticks: it stops further pumping and queuing, and makes this
        // call and later ones return false.
        if (!spoolFailure_) {
            spoolFailure_ = sender_.Pump();
        }
        dropped_ += spool_.TakeDropped();
        const bool connected = client_.Connected();
        // Holds only before the first connection. Setting lostOnce_ stops a repeat of the message
        // and lets the later connection be announced.
        if (!connected && !lostOnce_ && !wasConnected_ &&
            std::chrono::steady_clock::now() - started_ > kFirstConnectionPatience) {
            Complain(
                console_,
                "the broker has not answered yet; reports wait in " + SpoolName(spool_.Folder()),
                kExitFailure);
            lostOnce_ = true;
        }
        // Only changes are told. A first connection within the five seconds passes in silence, as
        // lostOnce_ is still false; a later loss is told and sets it, so the return is told too.
        if (connected != wasConnected_) {
            if (!connected) {
                Complain(console_, "lost the broker; reports wait in " + SpoolName(spool_.Folder()),
                         kExitFailure);
            } else if (lostOnce_) {
                Complain(console_, "connected to the broker; sending what waited", kExitFailure);
            }
            lostOnce_ = lostOnce_ || !connected;
            wasConnected_ = connected;
        }
        // During an outage the drops add up: 3 in one round and 4 in another are told as 7 once
        // the broker is back, or by Outcome if it stays away.
        if (connected) {
            TellDropped();
        }
        // Once refused_ is set, the short circuit keeps TellBrokerNews from being called again.
        refused_ = refused_ || TellBrokerNews(client_, console_);
        return !refused_ && !spoolFailure_;
    }

    // Until everything is acknowledged or the limit passed.
    void Drain() {
        const auto deadline = std::chrono::steady_clock::now() + kDrainLimit;
        // Pump runs ahead of the other conditions, so there is at least one round, and a refusal
        // or spool failure ends the wait at once.
        while (Pump() && !sender_.AllAcknowledged() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kDrainPause);
        }
    }

    // The run's outcome on the broker's side: 0, or kExitFailure after the reason was told.
    int Outcome() {
        // Drops counted while the broker was away may still be untold, so they come before any
        // return.
        TellDropped();
        if (refused_) {
            return kExitFailure;
        }
        if (spoolFailure_) {
            return FileProblem(console_, "using " + SpoolName(spool_.Folder()) + " failed",
                               spoolFailure_);
        }
        if (!sender_.AllAcknowledged()) {
            return Complain(console_,
                            std::to_string(sender_.Unacknowledged()) +
                                " messages did not reach the broker; they wait in " +
                                SpoolName(spool_.Folder()) + " for the next run",
                            kExitFailure);
        }
        return kExitSuccess;
    }

  private:
    std::string Topic(const std::string& serial, std::string_view kind) const {
        return options_.topicPrefix + "/" + serial + "/" + std::string(kind);
    }

    void Queue(const std::string& topic, std::string_view payload, bool retain) {
        // After a spool failure messages are discarded here without a word; the next Pump returns
        // false and Outcome tells the error.
        if (!spoolFailure_) {
            spoolFailure_ = sender_.Queue(topic, payload, retain);
        }
    }

    // The messages dropped for room, told once for each time the spool ran full.
    void TellDropped() {
        if (dropped_ > 0) {
            Complain(console_,
                     SpoolName(spool_.Folder()) + " was full: the oldest " +
                         std::to_string(dropped_) +
                         " messages (200 ms of reports each) were dropped",
                     kExitFailure);
            dropped_ = 0;
        }
    }

    mqtt::BatchSender sender_;
    mqtt::Spool& spool_;
    mqtt::MqttClient& client_;
    const BrokerOptions& options_;
    const Console& console_;
    std::error_code spoolFailure_;
    std::uint64_t dropped_ = 0;
    // The patience for the first connection counts from construction, which follows directly on
    // the client's start.
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool wasConnected_ = false;
    bool lostOnce_ = false;  // the broker was away once: its return is told
    bool refused_ = false;
};

// The line feed after each serial keeps lists apart that would otherwise join alike: "AB", "C" and
// "A", "BC" give different texts. The order of the serials counts as well.
std::string JoinedSerials(const std::vector<std::string>& serials) {
    std::string joined;
    for (const std::string& serial : serials) {
        joined += serial + '\n';
    }
    return joined;
}

}  // namespace

int PublishCommand(platform::DeviceServices& services, const Invocation& invocation,
                   const Console& console) {
    const BrokerOptions& options = invocation.broker;
    int status = kExitFailure;
    const std::optional<mqtt::ConnectionSettings> settings = BrokerConnectionSettings(
        options, StableClientId("publish", JoinedSerials(invocation.serials)), console, status);
    if (!settings) {
        return status;
    }
    // Taken once, so all sensors of the run carry the same session time.
    const auto session = mqtt::WallClock::now();
    SensorPresence presence(services, invocation.serials);
    std::vector<std::unique_ptr<PublishedSensor>> sensors;
    for (const std::string& serial : invocation.serials) {
        sensors.push_back(
            PublishedSensor::Open(services, presence, serial, session, console, status));
        if (!sensors.back()) {
            return status;
        }
    }

    // The default folder depends on the client id, which is why the connection settings must be
    // ready first.
    const std::optional<std::filesystem::path> folder =
        options.spoolFolder ? system::PathFromUtf8(*options.spoolFolder)
                            : DefaultSpoolFolder(settings->clientId, std::getenv("XDG_STATE_HOME"),
                                                 std::getenv("HOME"));
    if (!folder) {
        return Complain(console,
                        "no place for the spool: neither XDG_STATE_HOME nor HOME is set; give "
                        "--spool-dir DIR",
                        kExitFailure);
    }
    mqtt::Spool spool;
    if (const std::error_code error = spool.Open(*folder, options.spoolLimit)) {
        // This one error means that another process holds the spool, and it gets its own wording.
        return FileProblem(console,
                           error == std::errc::operation_would_block
                               ? SpoolName(*folder) + " is held by another tarvik publish"
                               : "cannot open " + SpoolName(*folder),
                           error);
    }
    // Only the message matters here: the status is ignored and the run goes on.
    if (spool.Unacknowledged() > 0) {
        Complain(console,
                 std::to_string(spool.Unacknowledged()) + " messages of an earlier run wait in " +
                     SpoolName(*folder) + "; they go first",
                 kExitFailure);
    }

    // Before the first report, so that Ctrl+C from now on ends the run properly.
    const StopSignals stopSignals;
    mqtt::MqttClient client(*settings);
    if (const std::optional<std::string> problem = client.Start()) {
        return Complain(console, *problem, kExitFailure);
    }
    Publication publication(spool, client, options, console);
    const auto send = [&](const mqtt::ReportBatch& batch) { publication.SendBatch(batch); };

    const std::int64_t count = invocation.count.value_or(std::numeric_limits<std::int64_t>::max());
    // Borrowed pointers to what `sensors` owns. A sensor that is done leaves this list, but the
    // object lives on to the end of the run.
    std::vector<PublishedSensor*> measuring;
    for (const auto& sensor : sensors) {
        // Queued before the sensor's run begins, so the status stands in the queue ahead of its
        // first reports.
        publication.SendStatus(sensor->Serial(), "measuring");
        sensor->BeginRun();
        measuring.push_back(sensor.get());
    }
    bool anyGone = false;
    const auto step = [&] {
        const auto now = mqtt::WallClock::now();
        // The predicate has side effects, which is sound because erase_if applies it exactly once
        // to each element.
        std::erase_if(measuring, [&](PublishedSensor* sensor) {
            if (!sensor->Tick(count, now, send, console)) {
                publication.SendStatus(sensor->Serial(), "unplugged");
                SensorWentAway(console, sensor->Serial(), sensor->Taken(), "report");
                anyGone = true;
                return true;
            }
            // Flush sends the last, partly filled batch, and "stopped" is queued only after it.
            if (sensor->Taken() >= count) {
                sensor->Flush(send);
                publication.SendStatus(sensor->Serial(), "stopped");
                return true;
            }
            return false;
        });
        // Pump comes first, so the messages queued in this round get a try even when no sensor is
        // left.
        return publication.Pump() && !measuring.empty();
    };
    // The tick limit is out of reach, so the run ends through a false step or a requested stop.
    const bool stopped =
        RunCountedTicks(std::chrono::milliseconds(trace::kTickPeriodMs),
                        std::numeric_limits<std::int64_t>::max(), step, StopSignals::StopRequested);
    // Those still measuring when a stop, a refusal or a spool failure ended the loop; after a run
    // that reached its count the list is empty.
    for (PublishedSensor* sensor : measuring) {
        sensor->Flush(send);
        publication.SendStatus(sensor->Serial(), "stopped");
    }
    publication.Drain();
    client.Stop();
    const int outcome = publication.Outcome();
    // The spool is closed after Outcome has asked what is unacknowledged. Its own error is told
    // only if the run had no failure on the broker's side.
    if (const std::error_code error = spool.Close(); error && outcome == kExitSuccess) {
        return FileProblem(console, "closing " + SpoolName(*folder) + " failed", error);
    }
    // An interrupted run returns this status even after a broker failure or an unplugged sensor,
    // whose messages have been told by now.
    if (stopped) {
        return StopSignals::InterruptedStatus();
    }
    return outcome != kExitSuccess || anyGone ? kExitFailure : kExitSuccess;
}

}  // namespace tarvik::cli
