// publish and subscribe against a real broker: Debian's mosquitto on a free loopback port.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "mqtt/batch_json.h"
#include "mqtt/mqtt_client.h"
#include "tests/support/child_process.h"
#include "tests/support/mosquitto_broker.h"
#include "tests/support/temp_dir.h"

namespace tarvik::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The macro has to be defined by the build as the path of the tarvik program to run.
const std::string kTarvik = TARVIK_EXECUTABLE;

// One run of tarvik in the background, its output in a folder of its own.
class Tool {
  public:
    explicit Tool(const std::vector<std::string>& arguments)
        : pid_(StartProgram(dir_, kTarvik, arguments)) {}
    ~Tool() {
        // Outcome sets pid_ to -1, so this concerns a run whose outcome was not asked for, as when
        // an ASSERT leaves the test early. It is ended here, before dir_ with its output files is
        // destroyed.
        if (pid_ > 0) {
            WaitForExit(pid_, milliseconds(0));
        }
    }
    // A copy would hold the same pid, and both objects would then wait for one process.
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    // Its outcome once it ended within `limit`; status -1 when it had to be killed.
    ToolOutcome Outcome(milliseconds limit = seconds(60)) {
        ToolOutcome outcome;
        outcome.status = WaitForExit(pid_, limit).value_or(-1);
        // The process has been waited for and its pid may be given to another one, so the
        // destructor must not use it again.
        pid_ = -1;
        // Read after the process has ended, since until then the output may be incomplete.
        outcome.out = ReadBytes(dir_ / "stdout.txt");
        outcome.err = ReadBytes(dir_ / "stderr.txt");
        return outcome;
    }

    // Call it before Outcome, which sets pid_ to -1: kill() takes -1 to mean every process the
    // caller may signal.
    void Signal(int number) const { kill(pid_, number); }

  private:
    // Must stay ahead of pid_: members are initialized in the order of their declaration, and
    // StartProgram needs the folder to exist when it yields the pid.
    TempDir dir_;
    pid_t pid_;
};

// What a report log holds: its data lines' Counters in file order and its blocks.
struct LogFacts {
    std::vector<std::int32_t> counters;
    int blocks = 0;
    std::string firstLines;
};

LogFacts ReadLog(const fs::path& path) {
    LogFacts facts;
    const std::string text = ReadUtf16LeAscii(path);
    // Room for the header line with the serial, which a test looks for here. substr() takes less
    // when the log is shorter.
    facts.firstLines = text.substr(0, 200);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        // The closing "---END---" has no line end, so the rest of the text is the last line. start
        // then lands past the end and the loop stops.
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        if (line == "---BEGIN---") {
            ++facts.blocks;
        } else if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
                   line.find(';') != std::string::npos) {
            // stoi stops at the first ';', so "12;\t5;..." gives the Counter 12. Header lines do
            // not get here unless they begin with a digit and hold a ';'.
            facts.counters.push_back(std::stoi(line));
        }
    }
    return facts;
}

std::vector<fs::path> LogsIn(const fs::path& folder) {
    std::vector<fs::path> logs;
    // A subscriber that wrote nothing may not have made the folder. That counts as no logs, where
    // directory_iterator would throw.
    if (fs::exists(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            logs.push_back(entry.path());
        }
    }
    // The order of a directory listing is unspecified. Log names begin with the serial, so after
    // sorting the tests can tell by index which sensor's log they have.
    std::ranges::sort(logs);
    return logs;
}

// Both ends are included: (1, 3) gives 1, 2, 3, and a last below first gives an empty list.
std::vector<std::int32_t> CountersFrom(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> counters;
    for (std::int32_t counter = first; counter <= last; ++counter) {
        counters.push_back(counter);
    }
    return counters;
}

// The retained messages under a topic filter, as a newcomer to the broker sees them.
std::vector<std::pair<std::string, std::string>> Retained(const std::string& host, int port,
                                                          const std::string& filter) {
    mqtt::ConnectionSettings settings;
    settings.broker = {false, host, port};
    settings.clientId = "tarvik-test-reader";
    // A passing reader: the broker need not keep a session with queued messages for it.
    settings.persistentSession = false;
    mqtt::MqttClient client(settings);
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> messages;
    client.SubscribeOnConnect(filter, [&](std::string_view topic, std::string_view payload) {
        const std::lock_guard lock(mutex);
        messages.emplace_back(topic, payload);
    });
    EXPECT_FALSE(client.Start());
    // Nothing marks the last retained message, so the wait is a fixed second. A message that came
    // later would be missing from the result.
    std::this_thread::sleep_for(seconds(1));
    // Has to come before the sort, which reads messages without the lock, and before the return:
    // mutex and messages are declared after client and so are destroyed before it, while the
    // handler refers to both.
    client.Stop();
    std::ranges::sort(messages);
    return messages;
}

// GoogleTest makes a new fixture object for each test, so the broker's files, the logs and the
// spool start out in an empty work_ folder.
class BrokerTest : public ::testing::Test {
  protected:
    fs::path Folder(const std::string& name) {
        const fs::path folder = work_ / name;
        // No error when the folder exists already, so a test may prepare files in it before the
        // broker uses it.
        fs::create_directories(folder);
        return folder;
    }

    // "--count" and its number must stay the last two words: tests that want a subscriber without
    // a count cut them off with resize(size - 2).
    std::vector<std::string> Subscribe(const std::string& url, int count) {
        return {"subscribe", "--broker",           url, "--output-dir", (work_ / "logs").string(),
                "--count",   std::to_string(count)};
    }

    // "--simulate" must stay the first word, as one test replaces publish[0] to name a scenario
    // file. The count applies to each serial, not to their sum.
    std::vector<std::string> Publish(const std::string& url, std::vector<std::string> serials,
                                     int count) {
        std::vector<std::string> arguments{"--simulate", "publish"};
        arguments.insert(arguments.end(), serials.begin(), serials.end());
        for (const std::string& word :
             {std::string("--broker"), url, std::string("--count"), std::to_string(count),
              std::string("--spool-dir"), (work_ / "spool").string()}) {
            arguments.push_back(word);
        }
        return arguments;
    }

    fs::path Logs() const { return work_ / "logs"; }

    TempDir work_;
};

TEST_F(BrokerTest, EveryReportOfARunArrivesInItsLogExactlyOnce) {
    MosquittoBroker broker(Folder("broker"));
    // The subscriber counts the reports of both sensors together, the publisher those of each one:
    // 1000 here against 500 below. Having reached its count, the subscriber ends without a signal.
    Tool subscriber(Subscribe(broker.Url(), 2 * 500));
    std::this_thread::sleep_for(seconds(1));  // subscribed before the first report
    Tool publisher(Publish(broker.Url(), {"TP-0001", "TB-0001"}, 500));
    const ToolOutcome published = publisher.Outcome();
    EXPECT_EQ(published.status, 0) << published.err;
    const ToolOutcome subscribed = subscriber.Outcome(seconds(20));
    EXPECT_EQ(subscribed.status, 0) << subscribed.err << broker.Log();

    const std::vector<fs::path> logs = LogsIn(Logs());
    // One log per sensor and session. "TB" sorts before "TP", which fixes the two indexes below.
    ASSERT_EQ(logs.size(), 2U);
    EXPECT_TRUE(logs[0].filename().string().starts_with("TB-0001_"));
    EXPECT_TRUE(logs[1].filename().string().starts_with("TP-0001_"));
    for (const fs::path& log : logs) {
        const LogFacts facts = ReadLog(log);
        EXPECT_EQ(facts.counters, CountersFrom(1, 500)) << log;
        // A second block would mean that a gap in the Counters or a restart had broken the log in
        // two.
        EXPECT_EQ(facts.blocks, 1) << log;
        EXPECT_TRUE(std::string_view(ReadUtf16LeAscii(log)).ends_with("\r\n---END---")) << log;
    }
    EXPECT_NE(ReadLog(logs[1]).firstLines.find("Serial: TP-0001\r\n"), std::string::npos);

    // The status each sensor left, kept by the broker for whoever comes next.
    const auto statuses = Retained("127.0.0.1", broker.Port(), "tarvik/+/status");
    EXPECT_EQ(statuses,
              (std::vector<std::pair<std::string, std::string>>{
                  {"tarvik/TB-0001/status", "stopped"}, {"tarvik/TP-0001/status", "stopped"}}));
}

TEST_F(BrokerTest, ASensorUnpluggedEndsItsStreamAndSaysSoWhileTheOthersGoOn) {
    MosquittoBroker broker(Folder("broker"));
    const fs::path scenario = work_ / "scenario.json";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the publisher reads it.
    std::ofstream(scenario) << R"({"sensors": [
        {"serial": "GOES", "product": "TRKPRIM", "unplug_ms": 1500},
        {"serial": "STAYS", "product": "TRKPRIM"}]})";
    // More reports than the run can bring, as it is unknown how many GOES will send. The
    // subscriber is therefore ended by the signal further down.
    Tool subscriber(Subscribe(broker.Url(), 1'000'000));
    std::this_thread::sleep_for(seconds(1));
    std::vector<std::string> publish = Publish(broker.Url(), {"GOES", "STAYS"}, 500);
    publish[0] = "--simulate=" + scenario.string();
    const ToolOutcome published = Tool(publish).Outcome();
    // One lost sensor makes the whole run a failure, even though STAYS delivered its 500 reports.
    EXPECT_EQ(published.status, 1);
    EXPECT_NE(published.err.find("GOES"), std::string::npos) << published.err;
    // Gives the last batches time to pass from the broker to the subscriber before it is told to
    // stop.
    std::this_thread::sleep_for(seconds(1));
    subscriber.Signal(SIGTERM);
    subscriber.Outcome(seconds(10));

    const std::vector<fs::path> logs = LogsIn(Logs());
    ASSERT_EQ(logs.size(), 2U);
    const LogFacts gone = ReadLog(logs[0]);
    ASSERT_FALSE(gone.counters.empty());
    // At 125 reports a second, 1500 ms are about 187 reports, well below 500. The exact number
    // depends on timing, so the next check asks for an unbroken run from 1 up to whatever came.
    EXPECT_LT(gone.counters.size(), 500U);
    EXPECT_EQ(gone.counters, CountersFrom(1, static_cast<std::int32_t>(gone.counters.size())));
    EXPECT_EQ(ReadLog(logs[1]).counters, CountersFrom(1, 500));
    EXPECT_EQ(Retained("127.0.0.1", broker.Port(), "tarvik/+/status"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"tarvik/GOES/status", "unplugged"}, {"tarvik/STAYS/status", "stopped"}}));
}

TEST_F(BrokerTest, ABrokerAwayForTwentySecondsLosesNothingAndKeepsTheOrder) {
    MosquittoBroker broker(Folder("broker"));
    // 32 seconds of reports at 125 a second. The broker goes away after about 5 of them and is
    // back after about 25, so reports are made before, during and after the outage.
    const int reports = 125 * 32;
    Tool subscriber(Subscribe(broker.Url(), reports));
    std::this_thread::sleep_for(seconds(1));
    Tool publisher(Publish(broker.Url(), {"TP-0001"}, reports));
    std::this_thread::sleep_for(seconds(5));
    broker.Stop();
    std::this_thread::sleep_for(seconds(20));
    ASSERT_TRUE(broker.Start());

    const ToolOutcome published = publisher.Outcome();
    EXPECT_EQ(published.status, 0) << published.err;
    // Shows that the publisher noticed the outage. Without this the test could pass with a broker
    // that had not really been away.
    EXPECT_NE(published.err.find("lost the broker"), std::string::npos) << published.err;
    const ToolOutcome subscribed = subscriber.Outcome(seconds(30));
    EXPECT_EQ(subscribed.status, 0) << subscribed.err << broker.Log();
    const std::vector<fs::path> logs = LogsIn(Logs());
    ASSERT_EQ(logs.size(), 1U);
    EXPECT_EQ(ReadLog(logs[0]).counters, CountersFrom(1, reports));
}

TEST_F(BrokerTest, ASubscriberRestartedMidRunWritesEveryReportOnce) {
    MosquittoBroker broker(Folder("broker"));
    // 10 seconds of reports. The first subscriber stops after about 3 and the second starts about
    // 2 later, both while the publisher is still running.
    const int reports = 125 * 10;
    // Held by pointer so that the first run can be ended and its folder dropped before the second
    // begins.
    auto first = std::make_unique<Tool>(Subscribe(broker.Url(), reports));
    std::this_thread::sleep_for(seconds(1));
    Tool publisher(Publish(broker.Url(), {"TP-0001"}, reports));
    std::this_thread::sleep_for(seconds(3));
    first->Signal(SIGTERM);
    // The shell's convention for a run ended by a signal: 128 + 15 = 143 for SIGTERM, and 128 + 2
    // = 130 for SIGINT below. It also shows that the count had not been reached.
    EXPECT_EQ(first->Outcome(seconds(10)).status, 128 + SIGTERM);
    first.reset();
    std::this_thread::sleep_for(seconds(2));  // the broker keeps what comes meanwhile
    // How many reports are left for this run depends on when the first one stopped, so no count
    // could be right for it.
    std::vector<std::string> again = Subscribe(broker.Url(), reports);
    again.resize(again.size() - 2);  // without a count: until Ctrl+C
    Tool second(again);
    EXPECT_EQ(publisher.Outcome().status, 0);
    std::this_thread::sleep_for(seconds(2));
    second.Signal(SIGINT);
    const ToolOutcome subscribed = second.Outcome(seconds(10));
    EXPECT_EQ(subscribed.status, 128 + SIGINT) << subscribed.err;

    const std::vector<fs::path> logs = LogsIn(Logs());
    ASSERT_EQ(logs.size(), 1U);
    const LogFacts facts = ReadLog(logs[0]);
    EXPECT_EQ(facts.counters, CountersFrom(1, reports));
    EXPECT_EQ(facts.blocks, 2);  // one per subscriber run, the Counters running on
}

TEST_F(BrokerTest, MessagesThatAreNoBatchAreCountedAndNeverWritten) {
    MosquittoBroker broker(Folder("broker"));
    // 25 is the size of the one good batch below, so the subscriber ends as soon as that is
    // written.
    Tool subscriber(Subscribe(broker.Url(), 25));
    std::this_thread::sleep_for(seconds(1));

    mqtt::ReportBatch batch;
    batch.serial = "TP-0001";
    batch.model = "TRKPRIM";
    batch.device = 1;
    batch.session = mqtt::WallClock::now();
    batch.firstTime = batch.session;
    // firstCounter keeps its default, and the log is expected to begin at Counter 1.
    batch.counts.assign(25, StreamSample{8192, 8192, 8192});
    mqtt::ReportBatch stranger = batch;
    // A well-formed batch that is sent below on the topic of TP-0001, so the serial inside
    // contradicts the one in the topic.
    stranger.serial = "TP-0002";
    mqtt::ConnectionSettings settings;
    settings.broker = {false, "127.0.0.1", broker.Port()};
    settings.clientId = "tarvik-test-writer";
    mqtt::MqttClient client(settings);
    ASSERT_FALSE(client.Start());
    // Start() without an error does not yet mean a connection, so this polls for up to 100 * 20 ms
    // = 2 seconds.
    for (int i = 0; i < 100 && !client.Connected(); ++i) {
        std::this_thread::sleep_for(milliseconds(20));
    }
    // Two payloads that are no batch, one with another serial, one on a topic whose serial part is
    // not accepted, then the good one. The good one must stay last: it completes the subscriber's
    // count, and messages after it might not be counted.
    for (const auto& [topic, payload] : std::vector<std::pair<std::string, std::string>>{
             {"tarvik/TP-0001/reports", "not JSON"},
             {"tarvik/TP-0001/reports", "{\"serial\":\"TP-0001\"}"},
             {"tarvik/TP-0001/reports", mqtt::BatchJson(stranger)},
             {"tarvik/..bad/reports", mqtt::BatchJson(batch)},
             {"tarvik/TP-0001/reports", mqtt::BatchJson(batch)}}) {
        ASSERT_TRUE(client.Publish(topic, payload, false));
    }
    // The client is stopped only after the subscriber has ended, so that messages still on their
    // way can be delivered.
    const ToolOutcome subscribed = subscriber.Outcome(seconds(10));
    client.Stop();
    EXPECT_EQ(subscribed.status, 0) << subscribed.err;
    EXPECT_NE(subscribed.err.find("2 messages were no batch of reports, 1 carried another "
                                  "serial's, 1 came on other topics; none was written"),
              std::string::npos)
        << subscribed.err;
    const std::vector<fs::path> logs = LogsIn(Logs());
    ASSERT_EQ(logs.size(), 1U);
    EXPECT_EQ(ReadLog(logs[0]).counters, CountersFrom(1, 25));
}

TEST_F(BrokerTest, AFullSpoolDropsTheOldestReportsAndSaysHowMany) {
    MosquittoBroker broker(Folder("broker"));
    // 12 seconds of reports from each of the three sensors.
    const int reports = 125 * 12;
    // The subscriber's session exists at the broker before the outage.
    auto subscribe = Subscribe(broker.Url(), reports);
    {
        Tool subscriber(subscribe);
        std::this_thread::sleep_for(seconds(1));
        subscriber.Signal(SIGTERM);
        subscriber.Outcome(seconds(10));
    }
    // The outage begins before the publisher starts, so its first reports can go nowhere but to
    // the spool.
    broker.Stop();
    auto publish = Publish(broker.Url(), {"TP-0001", "TP-0002", "TB-0001"}, reports);
    // 64K is the smallest limit the command line accepts. Three sensors make about 3 * 125 * 10 =
    // 3750 reports during the outage, which leaves some 17 bytes for each, too few to hold them
    // all.
    publish.insert(publish.end(), {"--spool-limit", "64K"});
    Tool publisher(publish);
    // Leaves about 2 of the 12 seconds, so the publisher is still making reports when the broker
    // comes back.
    std::this_thread::sleep_for(seconds(10));
    ASSERT_TRUE(broker.Start());
    // Cuts off the count: with reports dropped, the full number would not be reached, and the
    // signal below ends the run.
    subscribe.resize(subscribe.size() - 2);
    Tool subscriber(subscribe);

    const ToolOutcome published = publisher.Outcome();
    EXPECT_EQ(published.status, 0) << published.err;
    EXPECT_NE(published.err.find("was full: the oldest "), std::string::npos) << published.err;
    std::this_thread::sleep_for(seconds(2));
    subscriber.Signal(SIGTERM);
    subscriber.Outcome(seconds(10));
    const std::vector<fs::path> logs = LogsIn(Logs());
    ASSERT_EQ(logs.size(), 3U);
    for (const fs::path& log : logs) {
        // The newest reports, whole up to the last one; the oldest are gone.
        const LogFacts facts = ReadLog(log);
        ASSERT_FALSE(facts.counters.empty()) << log;
        // A first Counter above 1 shows that the oldest were dropped. The next check then allows
        // no gap from there up to 1500, so nothing was lost in the middle or at the end.
        EXPECT_GT(facts.counters.front(), 1) << log;
        EXPECT_EQ(facts.counters, CountersFrom(facts.counters.front(), reports)) << log;
    }
}

// A credentials file of the test's own, readable by its owner only.
fs::path CredentialsFile(const fs::path& folder, const std::string& password) {
    // The password is part of the name so that the right and the wrong file can lie side by side
    // in one folder.
    const fs::path path = folder / ("credentials-" + password);
    std::ofstream(path) << "username = site\npassword = " << password << "\n";
    // Replaces the mode that the umask left, since the tool refuses a file that others may read.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    return path;
}

TEST_F(BrokerTest, CredentialsAreCheckedBeforeAnythingIsSent) {
    const fs::path folder = Folder("broker");
    // -c creates the password file and -b takes the password from the command line instead of
    // asking for it.
    ASSERT_TRUE(RunCommand(
        {"mosquitto_passwd", "-c", "-b", (folder / "passwords").string(), "site", "right"},
        folder / "passwd.txt"));
    MosquittoBroker broker(folder, {"password_file " + (folder / "passwords").string(), false});

    auto publish = Publish(broker.Url(), {"TP-0001"}, 50);
    // Works on a copy of the arguments, so one attempt's options do not reach the next. It returns
    // once the publisher has ended.
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = publish;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return Tool(arguments).Outcome();
    };
    const std::string right = CredentialsFile(folder, "right").string();
    const std::string wrong = CredentialsFile(folder, "wrong").string();
    // Over plain mqtt:// a password needs the user's word that the network is trusted.
    const ToolOutcome plain = with({"--credentials", right});
    // Status 2, unlike the 1 of the failures below: the tool objects to the options themselves,
    // although the password is the right one.
    EXPECT_EQ(plain.status, 2);
    EXPECT_NE(plain.err.find("in clear"), std::string::npos) << plain.err;

    const ToolOutcome refused = with({"--credentials", wrong, "--insecure-plaintext"});
    // A refused login has to end the run. If the tool kept trying as it does during an outage,
    // Outcome would reach its limit and give -1.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("the broker refused the connection"), std::string::npos)
        << refused.err;

    // add keeps the owner's bits. The password is still right, so the file's mode is the one thing
    // that can cause the failure.
    fs::permissions(right, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    const ToolOutcome open = with({"--credentials", right, "--insecure-plaintext"});
    EXPECT_EQ(open.status, 1);
    EXPECT_NE(open.err.find("may be read by others"), std::string::npos) << open.err;
    // The last attempt uses the same file and would fail the same way if its mode stayed open.
    fs::permissions(right, fs::perms::owner_read | fs::perms::owner_write);

    // Also shows that the broker does accept this user, so the failures above came from what each
    // attempt changed.
    const ToolOutcome accepted = with({"--credentials", right, "--insecure-plaintext"});
    EXPECT_EQ(accepted.status, 0) << accepted.err;
}

TEST_F(BrokerTest, TlsVerifiesTheBrokersCertificateAndName) {
    const fs::path folder = Folder("broker");
    ASSERT_TRUE(MakeTestCertificates(folder, "localhost")) << ReadBytes(folder / "openssl.txt");
    // The certificate is made for "localhost" and signed by the test's own authority, so clients
    // need ca.pem as --cafile to verify it.
    MosquittoBroker broker(folder, {"cafile " + (folder / "ca.pem").string() + "\ncertfile " +
                                    (folder / "server.pem").string() + "\nkeyfile " +
                                    (folder / "server.key").string()});
    const std::string ca = (folder / "ca.pem").string();

    auto subscribe = Subscribe(broker.Url("mqtts", "localhost"), 50);
    subscribe.insert(subscribe.end(), {"--cafile", ca});
    Tool subscriber(subscribe);
    std::this_thread::sleep_for(seconds(1));
    auto publish = Publish(broker.Url("mqtts", "localhost"), {"TP-0001"}, 50);
    publish.insert(publish.end(), {"--cafile", ca});
    const ToolOutcome published = Tool(publish).Outcome();
    EXPECT_EQ(published.status, 0) << published.err << broker.Log();
    EXPECT_EQ(subscriber.Outcome(seconds(10)).status, 0);
    ASSERT_EQ(LogsIn(Logs()).size(), 1U);

    // The same broker by its address, which the certificate does not name: nothing is sent.
    auto elsewhere = Publish(broker.Url("mqtts", "127.0.0.1"), {"TP-0001"}, 50);
    elsewhere.insert(elsewhere.end(), {"--cafile", ca});
    // The port and the authority are the same as in the run that succeeded; the host name is the
    // one difference, so the failure comes from the name check.
    const ToolOutcome refused = Tool(elsewhere).Outcome();
    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_NE(refused.err.find("did not reach the broker"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace tarvik::testing
