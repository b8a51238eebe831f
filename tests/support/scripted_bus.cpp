/*
 * Plays HID devices for tests. Interfaces added to the bus hold the attributes, answers and
 * failures, and Open hands out a Handle that acts them out. Write may let the interface's
 * `respond` function queue answers, Read takes them in order and Flush drops them. Opens,
 * transfers, flushes and closes are recorded as events for the test to inspect. The bus's mutex
 * guards the scripts, the events and the handle count.
 */
#include "tests/support/scripted_bus.h"

#include <algorithm>
#include <stdexcept>

namespace tarvik::testing {

// Refers to the bus and to one of its interfaces without owning them, so both must outlive the
// handle.
class ScriptedBus::Handle final : public platform::HidInterface {
  public:
    Handle(ScriptedBus& bus, ScriptedInterface& interface) : bus_(bus), interface_(interface) {}
    ~Handle() override {
        // Record locks the mutex itself, so here and in the other methods it is called while the
        // lock is not held; locking a std::mutex twice in one thread would deadlock.
        bus_.Record({BusEvent::Kind::Close, interface_.path, {}});
        std::lock_guard lock(bus_.mutex_);
        --bus_.openHandles_;
    }

    std::optional<platform::HidAttributes> Attributes() override {
        std::lock_guard lock(bus_.mutex_);
        return interface_.attributes;
    }
    std::u16string Serial() override {
        std::lock_guard lock(bus_.mutex_);
        return interface_.serial;
    }
    std::optional<platform::HidCaps> Caps() override {
        std::lock_guard lock(bus_.mutex_);
        return interface_.caps;
    }
    bool Write(std::span<const std::uint8_t> report) override {
        Bytes bytes(report.begin(), report.end());
        // Recorded before failWrite is looked at, so a failed write appears among the events too.
        bus_.Record({BusEvent::Kind::Write, interface_.path, bytes});
        std::lock_guard lock(bus_.mutex_);
        if (interface_.failWrite) {
            return false;
        }
        if (interface_.respond) {
            // Runs with the mutex held, so `respond` must not call back into the bus; it works on
            // the queue it is given.
            interface_.respond(bytes, interface_.answers);
        }
        return true;
    }
    // The time limit is ignored: with no answer queued this returns 0 at once, and with failRead
    // set it returns -1 and leaves the queue alone.
    int Read(std::span<std::uint8_t> report, std::chrono::milliseconds) override {
        Bytes got;
        {
            std::lock_guard lock(bus_.mutex_);
            if (interface_.failRead) {
                got.clear();
            } else if (!interface_.answers.empty()) {
                got = std::move(interface_.answers.front());
                interface_.answers.pop_front();
                // Cut to the caller's buffer: of a 9-byte answer read into 4 bytes, 4 are copied
                // and the rest is lost, since the whole answer has left the queue.
                got.resize(std::min(got.size(), report.size()));
                std::copy(got.begin(), got.end(), report.begin());
            }
        }
        bus_.Record({BusEvent::Kind::Read, interface_.path, got});
        std::lock_guard lock(bus_.mutex_);
        if (interface_.failRead) {
            return -1;
        }
        return static_cast<int>(got.size());
    }
    bool Flush() override {
        bus_.Record({BusEvent::Kind::Flush, interface_.path, {}});
        std::lock_guard lock(bus_.mutex_);
        interface_.answers.clear();
        return true;
    }
    const std::string& Path() const override { return interface_.path; }

  private:
    ScriptedBus& bus_;
    ScriptedInterface& interface_;
};

ScriptedInterface& ScriptedBus::Add(ScriptedInterface interface) {
    std::lock_guard lock(mutex_);
    interfaces_.push_back(std::move(interface));
    // The caller and the handles keep references to elements, so the container must not move them
    // when more are added.
    return interfaces_.back();
}

ScriptedInterface& ScriptedBus::Interface(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (ScriptedInterface& interface : interfaces_) {
        if (interface.path == path) {
            return interface;
        }
    }
    // Open looks its path up here, so opening an unknown path throws instead of returning a
    // refusal.
    throw std::out_of_range("no scripted interface " + path);
}

std::vector<BusEvent> ScriptedBus::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<BusEvent> ScriptedBus::Exchanges() const {
    std::vector<BusEvent> exchanges;
    // Events returns a copy, so moving elements out of it leaves the bus's own record whole.
    for (BusEvent& event : Events()) {
        if (event.kind == BusEvent::Kind::Write || event.kind == BusEvent::Kind::Read ||
            event.kind == BusEvent::Kind::Flush) {
            exchanges.push_back(std::move(event));
        }
    }
    return exchanges;
}

void ScriptedBus::ClearEvents() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

int ScriptedBus::OpenHandles() const {
    std::lock_guard lock(mutex_);
    return openHandles_;
}

std::vector<std::string> ScriptedBus::ListInterfaces() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    for (const ScriptedInterface& interface : interfaces_) {
        paths.push_back(interface.path);
    }
    return paths;
}

platform::OpenResult ScriptedBus::Open(const std::string& path, platform::OpenMode mode) {
    const bool query = mode == platform::OpenMode::Query;
    // Comes before the lookup and the refusals, so failed attempts are recorded as well.
    Record({query ? BusEvent::Kind::OpenQuery : BusEvent::Kind::OpenExchange, path, {}});
    ScriptedInterface& interface = Interface(path);
    std::lock_guard lock(mutex_);
    const auto& refusal = query ? interface.refuseQueryOpen : interface.refuseExchangeOpen;
    if (refusal) {
        return {nullptr, *refusal};
    }
    // Taken back by the Handle's destructor; a count above zero at the end of a test means a
    // handle is still open.
    ++openHandles_;
    return {std::make_unique<Handle>(*this, interface), {}};
}

void ScriptedBus::Record(BusEvent event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

// Makes a `respond` function that acts on registers shared with the caller, who can preset or
// inspect them. An answer has 9 bytes, repeats bytes 1 and 2 of the report and carries data from
// byte 3 on.
std::function<void(const Bytes&, std::deque<Bytes>&)> RegisterResponder(
    std::shared_ptr<std::uint8_t[]> registers) {
    return [registers](const Bytes& report, std::deque<Bytes>& answers) {
        // report[3] is read below; a shorter report gets no answer.
        if (report.size() < 4) {
            return;
        }
        Bytes answer(9, 0);
        answer[1] = report[1];
        answer[2] = report[2];
        // The low seven bits pick the register, so the array needs 128 entries. For 0x82 the top
        // bit means read: 0xA5 reads register 0x25, while 0x25 writes report[3] to it.
        const std::uint8_t address = report[2] & 0x7F;
        switch (report[1]) {
            case 0x82:
                if ((report[2] & 0x80) == 0) {
                    registers[address] = report[3];
                } else {
                    answer[3] = registers[address];
                }
                break;
            case 0x87:
                // Copies the six registers 0x02 to 0x07 into bytes 3 to 8, which fills the answer
                // exactly.
                std::copy(&registers[0x02], &registers[0x08], answer.begin() + 3);
                break;
            // Other values change no register but are still answered, with zeros as data.
            default:
                break;
        }
        answers.push_back(answer);
    };
}

}  // namespace tarvik::testing
