#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <system_error>

#include "mqtt/mqtt_client.h"
#include "mqtt/spool.h"

namespace tarvik::mqtt {

// Moves messages from the spool to the broker: every message goes into the spool first, and at
// most a window of them is with the client, unacknowledged, at any time, so memory stays bounded
// however long the broker is away. After a connection was lost and made again, everything the
// broker had not acknowledged goes again in order: a subscriber may see a message twice (QoS 1),
// never out of order. One thread.
class BatchSender {
  public:
    BatchSender(Spool& spool, MqttClient& client, std::size_t window)
        : spool_(spool), client_(client), window_(window) {}

    // Puts a message behind all others; it goes at the next Pump that the window allows.
    std::error_code Queue(std::string_view topic, std::string_view payload, bool retain = false) {
        return spool_.Append(topic, payload, retain);
    }

    // Takes the acknowledgements, notices a new connection and hands out what the window allows.
    std::error_code Pump();

    bool AllAcknowledged() const { return spool_.Unacknowledged() == 0; }
    std::uint64_t Unacknowledged() const { return spool_.Unacknowledged(); }

  private:
    Spool& spool_;
    MqttClient& client_;
    const std::size_t window_;
    std::map<int, std::uint64_t> inFlight_;  // message identifier to spool sequence
    std::uint64_t connectionsSeen_ = 0;
};

}  // namespace tarvik::mqtt
