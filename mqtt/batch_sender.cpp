#include "mqtt/batch_sender.h"

namespace tarvik::mqtt {

std::error_code BatchSender::Pump() {
    for (const int messageId : client_.TakeAcknowledged()) {
        const auto found = inFlight_.find(messageId);
        if (found != inFlight_.end()) {
            spool_.Acknowledge(found->second);
            inFlight_.erase(found);
        }
    }
    const std::uint64_t connections = client_.Connections();
    if (connections != connectionsSeen_) {
        connectionsSeen_ = connections;
        // The library may send its own copies again as well; acknowledgements of those find
        // no entry here and are let go.
        spool_.ResendUnacknowledged();
        inFlight_.clear();
    }
    while (inFlight_.size() < window_ && client_.Connected()) {
        std::error_code error;
        const auto message = spool_.NextToSend(error);
        if (error) {
            return error;
        }
        if (!message) {
            break;
        }
        const auto messageId = client_.Publish(message->topic, message->payload, message->retain);
        if (!messageId) {
            // The connection went meanwhile: this one and those behind it go after the next.
            spool_.ResendUnacknowledged();
            inFlight_.clear();
            break;
        }
        inFlight_[*messageId] = message->sequence;
    }
    return {};
}

}  // namespace tarvik::mqtt
