#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_services.h"

namespace tarvik::testing {

using Bytes = std::vector<std::uint8_t>;

// One interface of the scripted bus: what it answers and which of its calls fail.
struct ScriptedInterface {
    std::string path;
    std::optional<platform::HidAttributes> attributes;  // none: the attribute query fails
    std::u16string serial;
    std::optional<platform::HidCaps> caps;  // none: the capability query fails
    // When set, opens for querying or for report exchange fail with that reason.
    std::optional<platform::OpenFailure> refuseQueryOpen;
    std::optional<platform::OpenFailure> refuseExchangeOpen;
    bool failWrite = false;
    bool failRead = false;
    std::deque<Bytes> answers;  // input reports, handed out one per read
    // Called with every output report written; may queue answers.
    std::function<void(const Bytes& report, std::deque<Bytes>& answers)> respond;
};

struct BusEvent {
    enum class Kind { OpenQuery, OpenExchange, Close, Write, Read, Flush };
    Kind kind;
    std::string path;
    Bytes bytes;  // the written report, or the bytes a read returned
    friend bool operator==(const BusEvent&, const BusEvent&) = default;
};

// A device-services fake for exact report sequences: every open, close, write, read and flush
// is recorded in order. A read with no queued answer times out at once.
class ScriptedBus final : public platform::DeviceServices {
  public:
    ScriptedInterface& Add(ScriptedInterface interface);
    ScriptedInterface& Interface(const std::string& path);

    std::vector<BusEvent> Events() const;
    // Only the writes, reads and flushes, without opens and closes.
    std::vector<BusEvent> Exchanges() const;
    void ClearEvents();
    int OpenHandles() const;

    std::vector<std::string> ListInterfaces() override;
    platform::OpenResult Open(const std::string& path, platform::OpenMode mode) override;
    int ChangeNotificationFd() override { return -1; }
    bool ConsumeChanges() override { return false; }

  private:
    class Handle;
    void Record(BusEvent event);

    mutable std::mutex mutex_;
    std::deque<ScriptedInterface> interfaces_;
    std::vector<BusEvent> events_;
    int openHandles_ = 0;
};

// A `respond` hook that answers like a sensor's command interface from a register map:
// every output report queues one answer echoing the command and address; a register read
// answers the register in byte 3, a register write stores the value, a burst read answers
// registers 0x02..0x07 in bytes 3..8.
std::function<void(const Bytes&, std::deque<Bytes>&)> RegisterResponder(
    std::shared_ptr<std::uint8_t[]> registers);

}  // namespace tarvik::testing
