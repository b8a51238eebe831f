/*
 * Wraps a libmosquitto client whose network thread keeps the connection and receives. Start sets
 * the options and callbacks before that thread runs; the callbacks record connection state,
 * acknowledgements and problems under `mutex_`, where the caller's thread collects them. Messages
 * go straight to the handler on the network thread, without the lock. A caller that wants messages
 * calls SubscribeOnConnect first, then Start, then Publish; Stop or the destructor ends the
 * thread.
 */
#include "mqtt/mqtt_client.h"

#include <mosquitto.h>

#include <algorithm>
#include <utility>

namespace tarvik::mqtt {

namespace {

constexpr int kKeepAliveSeconds = 30;
constexpr unsigned kFirstRetrySeconds = 1;
// A broker back from a restart is found again within seconds.
constexpr unsigned kLongestRetrySeconds = 10;
constexpr int kQos = 1;

// libmosquitto's global set-up, once per program.
void InitialiseLibrary() {
    // A function's static is initialised once even when several threads make clients at the same
    // time, which mosquitto_lib_init itself does not promise.
    static const int initialised = mosquitto_lib_init();
    (void)initialised;
}

}  // namespace

MqttClient::MqttClient(ConnectionSettings settings) : settings_(std::move(settings)) {
    InitialiseLibrary();
    // `this` comes back as `self` in the callbacks, so the object must stay at its address. The
    // library's flag asks for a clean session, the opposite of `persistentSession`. A null result
    // is reported by Start.
    client_ = mosquitto_new(settings_.clientId.c_str(), !settings_.persistentSession, this);
}

MqttClient::~MqttClient() {
    // The network thread must be gone before the client it uses is freed.
    Stop();
    if (client_ != nullptr) {
        mosquitto_destroy(client_);
    }
}

void MqttClient::SubscribeOnConnect(std::string filter, MessageHandler handler) {
    // Both are read on the network thread without the lock, so they must not change once Start has
    // run.
    filter_ = std::move(filter);
    handler_ = std::move(handler);
}

std::optional<std::string> MqttClient::Start() {
    if (client_ == nullptr) {
        return "the MQTT library could not make a client";
    }
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_max_inflight_messages_set(client_, static_cast<unsigned>(settings_.mostInFlight));
    mosquitto_reconnect_delay_set(client_, kFirstRetrySeconds, kLongestRetrySeconds, true);
    mosquitto_connect_callback_set(client_, &MqttClient::OnConnect);
    mosquitto_disconnect_callback_set(client_, &MqttClient::OnDisconnect);
    mosquitto_publish_callback_set(client_, &MqttClient::OnPublish);
    mosquitto_message_callback_set(client_, &MqttClient::OnMessage);
    mosquitto_log_callback_set(client_, &MqttClient::OnLog);
    if (settings_.credentials) {
        const Credentials& credentials = *settings_.credentials;
        // A null password tells the library that there is none, as distinct from an empty one.
        const int result = mosquitto_username_pw_set(
            client_, credentials.username.c_str(),
            credentials.password.empty() ? nullptr : credentials.password.c_str());
        if (result != MOSQ_ERR_SUCCESS) {
            return std::string("the user name cannot be used: ") + mosquitto_strerror(result);
        }
    }
    if (settings_.broker.tls) {
        const TlsFiles& tls = settings_.tls;
        const auto fileOrNull = [](const std::string& file) {
            return file.empty() ? nullptr : file.c_str();
        };
        if (tls.caFile.empty()) {
            mosquitto_int_option(client_, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        }
        // The library needs a CA file or a CA folder, so the system's folder is given when there
        // is no file.
        int result = mosquitto_tls_set(client_, fileOrNull(tls.caFile),
                                       tls.caFile.empty() ? "/etc/ssl/certs" : nullptr,
                                       fileOrNull(tls.certFile), fileOrNull(tls.keyFile), nullptr);
        if (result == MOSQ_ERR_SUCCESS) {
            result = mosquitto_tls_opts_set(client_, 1, nullptr, nullptr);  // verify the peer
        }
        if (result == MOSQ_ERR_SUCCESS) {
            result = mosquitto_tls_insecure_set(client_, false);  // and its name
        }
        if (result != MOSQ_ERR_SUCCESS) {
            return std::string("the TLS files cannot be used: ") + mosquitto_strerror(result);
        }
    }
    // The network thread first: it tries again after a first connection that failed at once
    // (a broker not there yet), which it would not do for one made before it ran.
    const int result = mosquitto_loop_start(client_);
    if (result != MOSQ_ERR_SUCCESS) {
        return std::string("the MQTT network thread cannot start: ") + mosquitto_strerror(result);
    }
    mosquitto_connect_async(client_, settings_.broker.host.c_str(), settings_.broker.port,
                            kKeepAliveSeconds);
    // Set once the thread runs: after a failed Start, Stop has nothing to end and the destructor
    // just frees the client.
    started_ = true;
    return std::nullopt;
}

std::optional<int> MqttClient::Publish(std::string_view topic, std::string_view payload,
                                       bool retain) {
    int messageId = 0;
    // The library wants a zero-terminated topic, which a view does not promise; the payload goes
    // with its length and may hold any bytes.
    const std::string topicText(topic);
    const int result =
        mosquitto_publish(client_, &messageId, topicText.c_str(), static_cast<int>(payload.size()),
                          payload.data(), kQos, retain);
    if (result != MOSQ_ERR_SUCCESS) {
        return std::nullopt;
    }
    // The same number arrives in OnPublish once the broker has acknowledged the message, which is
    // how a caller matches the two.
    return messageId;
}

bool MqttClient::Connected() const {
    const std::lock_guard lock(mutex_);
    return connected_;
}

std::uint64_t MqttClient::Connections() const {
    const std::lock_guard lock(mutex_);
    return connections_;
}

std::vector<int> MqttClient::TakeAcknowledged() {
    const std::lock_guard lock(mutex_);
    // The exchange under the lock hands over the list and leaves an empty one, so no identifier is
    // lost or given twice.
    return std::exchange(acknowledged_, {});
}

std::optional<std::string> MqttClient::TakeRefusal() {
    const std::lock_guard lock(mutex_);
    return std::exchange(refusal_, std::nullopt);
}

std::vector<std::string> MqttClient::TakeProblems() {
    const std::lock_guard lock(mutex_);
    return std::exchange(problems_, {});
}

void MqttClient::Stop() {
    if (!started_) {
        return;
    }
    started_ = false;
    // The order matters: without force, mosquitto_loop_stop waits for the thread to end by itself,
    // which needs the disconnect to have been asked for.
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, false);
}

void MqttClient::OnConnect(mosquitto* client, void* self, int code) {
    auto& me = *static_cast<MqttClient*>(self);
    // A refused connection does not count in `connections_`; just the reason is kept, the latest
    // replacing one not yet taken.
    if (code != 0) {
        const std::lock_guard lock(me.mutex_);
        me.refusal_ = mosquitto_connack_string(code);
        return;
    }
    if (!me.filter_.empty()) {
        // Done at each connection, as a broker that kept no session has forgotten the filter. The
        // lock is taken afterwards: the library may log during the call, and OnLog can take the
        // same mutex.
        mosquitto_subscribe(client, nullptr, me.filter_.c_str(), kQos);
    }
    const std::lock_guard lock(me.mutex_);
    me.connected_ = true;
    ++me.connections_;
}

void MqttClient::OnDisconnect(mosquitto*, void* self, int) {
    auto& me = *static_cast<MqttClient*>(self);
    const std::lock_guard lock(me.mutex_);
    me.connected_ = false;
}

void MqttClient::OnPublish(mosquitto*, void* self, int messageId) {
    auto& me = *static_cast<MqttClient*>(self);
    const std::lock_guard lock(me.mutex_);
    me.acknowledged_.push_back(messageId);
}

void MqttClient::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
    auto& me = *static_cast<MqttClient*>(self);
    // The lock is not held here, so a handler may call Connected or the Take calls. The views
    // point into the library's message and must not be kept after the handler returns.
    if (me.handler_ && message->topic != nullptr) {
        me.handler_(message->topic,
                    std::string_view(static_cast<const char*>(message->payload),
                                     static_cast<std::size_t>(std::max(message->payloadlen, 0))));
    }
}

void MqttClient::OnLog(mosquitto*, void* self, int level, const char* text) {
    if ((level & (MOSQ_LOG_ERR | MOSQ_LOG_WARNING)) == 0 || text == nullptr) {
        return;
    }
    auto& me = *static_cast<MqttClient*>(self);
    const std::lock_guard lock(me.mutex_);
    // A text equal to the one just before is left out: A, A, B, A gives A, B, A. `lastProblem_`
    // outlives TakeProblems, so an unbroken repeat is not reported again after a take.
    if (me.lastProblem_ != text) {
        me.lastProblem_ = text;
        constexpr std::size_t kMostKept = 16;
        // Bounds the list for a caller that seldom takes it; further texts are dropped until the
        // next take.
        if (me.problems_.size() < kMostKept) {
            me.problems_.emplace_back(text);
        }
    }
}

}  // namespace tarvik::mqtt
