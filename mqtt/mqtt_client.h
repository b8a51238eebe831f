#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mqtt/broker_address.h"
#include "mqtt/credentials.h"

struct mosquitto;
struct mosquitto_message;

namespace tarvik::mqtt {

// The files of a TLS connection; without a CA file the system's certificates are trusted.
struct TlsFiles {
    std::string caFile;
    std::string certFile;  // with keyFile: the client's own certificate
    std::string keyFile;
};

struct ConnectionSettings {
    BrokerAddress broker;
    std::string clientId;
    // Kept by the broker across connections: QoS 1 messages wait there while a client is away.
    bool persistentSession = true;
    std::optional<Credentials> credentials;
    TlsFiles tls;
    // Messages handed to the library and not yet acknowledged, at most.
    int mostInFlight = 100;
};

// One client of the broker on libmosquitto's own network thread, which connects, and connects
// again with growing delays (1 s, 4 s, 9 s, then every 10 s) whenever the connection is lost. The
// broker's name is verified against its certificate over TLS.
//
// Publish and the Take calls come from the caller's thread; what arrives comes in through the
// callbacks on the network thread and is handed over under a lock.
class MqttClient {
  public:
    // Messages, for a subscriber: called on the network thread, one at a time.
    using MessageHandler = std::function<void(std::string_view topic, std::string_view payload)>;

    explicit MqttClient(ConnectionSettings settings);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    // For a subscriber, before Start: the topic filter to subscribe to (QoS 1) at every
    // connection, and what to do with each message.
    void SubscribeOnConnect(std::string filter, MessageHandler handler);

    // Starts the network thread and the first connection; none, or what is wrong (a TLS file
    // the library cannot use, say).
    std::optional<std::string> Start();

    // Hands a message to the library (QoS 1); its message identifier, or none when the library
    // refused it (not connected, say).
    std::optional<int> Publish(std::string_view topic, std::string_view payload, bool retain);

    bool Connected() const;
    // Connections made so far: a change tells of a connection lost and made again.
    std::uint64_t Connections() const;
    // The identifiers the broker acknowledged since the last call.
    std::vector<int> TakeAcknowledged();
    // Why the broker refused the connection (bad credentials, say), once; none while it did not.
    std::optional<std::string> TakeRefusal();
    // The library's error and warning messages since the last call, each once in a row.
    std::vector<std::string> TakeProblems();

    // Disconnects cleanly and stops the network thread.
    void Stop();

  private:
    static void OnConnect(mosquitto* client, void* self, int code);
    static void OnDisconnect(mosquitto* client, void* self, int code);
    static void OnPublish(mosquitto* client, void* self, int messageId);
    static void OnMessage(mosquitto* client, void* self, const mosquitto_message* message);
    static void OnLog(mosquitto* client, void* self, int level, const char* text);

    ConnectionSettings settings_;
    mosquitto* client_ = nullptr;
    std::string filter_;
    MessageHandler handler_;
    bool started_ = false;

    mutable std::mutex mutex_;
    bool connected_ = false;
    std::uint64_t connections_ = 0;
    std::vector<int> acknowledged_;
    std::optional<std::string> refusal_;
    std::vector<std::string> problems_;
    std::string lastProblem_;
};

}  // namespace tarvik::mqtt
