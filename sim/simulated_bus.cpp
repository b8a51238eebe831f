/*
 * Simulates HID sensors in memory: paths are listed and opened, reads and writes are served by
 * simulated sensors, and plugging follows a schedule or a call. The bus and its handles share one
 * State, whose mutex guards the slots, the schedule and the handles' queues. A scheduler thread
 * applies plug events when they fall due, and listing and opening apply due ones too. No thread
 * sends stream reports; a handle works out from the clock which ones it owes when it is read or
 * flushed. A command's answer goes into the queue of the handle that wrote it.
 */
#include "sim/simulated_bus.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "sim/simulated_sensor.h"
#include "system/change_signal.h"

namespace tarvik::sim {

namespace {

using Clock = std::chrono::steady_clock;

// As many reports as a kernel HID device buffers per open file.
constexpr std::size_t kQueueCapacity = 64;

constexpr std::string_view kPathPrefix = "sim:";
constexpr std::string_view kStreamSuffix = ":stream";
constexpr std::string_view kCommandSuffix = ":command";

std::string InterfacePath(std::size_t index, bool command) {
    return std::string(kPathPrefix) + std::to_string(index) +
           std::string(command ? kCommandSuffix : kStreamSuffix);
}

struct ParsedPath {
    std::size_t index = 0;
    bool command = false;
};

std::optional<ParsedPath> ParsePath(std::string_view path) {
    if (!path.starts_with(kPathPrefix)) {
        return std::nullopt;
    }
    const std::string_view rest = path.substr(kPathPrefix.size());
    ParsedPath parsed;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed.index);
    if (ec != std::errc()) {
        return std::nullopt;
    }
    // An unknown suffix passes for a stream here and fails the comparison below, as does a padded
    // index: "sim:01:stream" gives index 1, which is spelled "sim:1:stream".
    parsed.command = std::string_view(end, rest.data() + rest.size()) == kCommandSuffix;
    // Only the exact spelling that ListInterfaces gives names an interface.
    if (InterfacePath(parsed.index, parsed.command) != path) {
        return std::nullopt;
    }
    return parsed;
}

// A full queue keeps what it holds and drops the newer report, as the kernel's does.
void Enqueue(std::deque<InputReport>& queue, const InputReport& report) {
    if (queue.size() < kQueueCapacity) {
        queue.push_back(report);
    }
}

}  // namespace

// Held by shared pointer from the bus and from each handle, so a handle can outlive the bus. The
// slots are filled in the bus constructor and not added to or removed afterwards, so a slot index
// stays valid.
struct SimulatedBus::State {
    struct Slot {
        SimulatedSensor sensor;
        bool present = true;
        std::uint64_t generation = 0;  // counts unplugs; a handle lives in one generation
        bool readsFail = false;
    };
    struct PlugEvent {
        Clock::time_point at;
        std::size_t slot;
        bool plug;
    };

    std::chrono::nanoseconds SinceStart(Clock::time_point now) const { return now - start; }

    // Callers hold `mutex`.
    void SetPresent(Slot& slot, bool present) {
        if (slot.present == present) {
            return;
        }
        slot.present = present;
        if (!present) {
            // A handle opened in generation 0 stays dead after a replug, because the slot is
            // present again but in generation 1.
            ++slot.generation;
            changed.notify_all();
        }
        changes.Raise();
    }

    // Stops at the first event still to come, which is right because the schedule is sorted by
    // time. Needs `mutex` held, and popping each event makes sure that it takes effect once,
    // whichever thread gets here first.
    void ApplyDueEvents(Clock::time_point now) {
        while (!schedule.empty() && schedule.front().at <= now) {
            SetPresent(slots[schedule.front().slot], schedule.front().plug);
            schedule.pop_front();
        }
    }

    // The action runs with `mutex` held, so it may call SetPresent but must not lock again.
    template <typename Action>
    bool ForEachWithSerial(std::u16string_view serial, Action action) {
        std::lock_guard lock(mutex);
        bool found = false;
        for (Slot& slot : slots) {
            if (slot.sensor.Setup().serial == serial) {
                action(slot);
                found = true;
            }
        }
        return found;
    }

    const Clock::time_point start = Clock::now();
    system::ChangeSignal changes;
    std::mutex mutex;
    // Wakes waiting reads when a sensor goes away or its reads start failing, and the
    // scheduler when the bus ends.
    std::condition_variable changed;
    std::vector<Slot> slots;
    std::deque<PlugEvent> schedule;  // by time
    bool stopping = false;
};

class SimulatedBus::Handle final : public platform::HidInterface {
  public:
    // Open constructs this with the mutex held, which reading the slot's generation needs.
    // `state_` and `slot_` must stay declared before `generation_`, because its initialiser goes
    // through Slot().
    Handle(std::shared_ptr<State> state, std::size_t slot, bool command, platform::OpenMode mode,
           std::string path)
        : state_(std::move(state)),
          slot_(slot),
          command_(command),
          exchange_(mode == platform::OpenMode::ReadWrite),
          path_(std::move(path)),
          generation_(Slot().generation) {
        // The stream runs on the sensor's own clock: the first report is the next one due.
        const auto period = Slot().sensor.Setup().streamPeriod;
        const auto elapsed = state_->SinceStart(Clock::now());
        // The division rounds down, so with a 10 ms period and 25 ms elapsed the first report is
        // due at 30 ms; at exactly 20 ms elapsed it is also 30 ms.
        nextDue_ = state_->start + (elapsed / period + 1) * period;
    }

    std::optional<platform::HidAttributes> Attributes() override {
        std::lock_guard lock(state_->mutex);
        if (!Alive()) {
            return std::nullopt;
        }
        const auto& setup = Slot().sensor.Setup();
        return platform::HidAttributes{VendorIdOf(setup), ProductIdOf(setup)};
    }

    std::u16string Serial() override {
        std::lock_guard lock(state_->mutex);
        return Alive() ? Slot().sensor.Setup().serial : std::u16string();
    }

    std::optional<platform::HidCaps> Caps() override {
        std::lock_guard lock(state_->mutex);
        if (!Alive()) {
            return std::nullopt;
        }
        if (command_) {
            return platform::HidCaps{SimulatedSensor::kCommandReportLength,
                                     SimulatedSensor::kCommandReportLength};
        }
        return platform::HidCaps{SimulatedSensor::kStreamReportLength, 0};
    }

    bool Write(std::span<const std::uint8_t> report) override {
        std::lock_guard lock(state_->mutex);
        if (!Alive() || !exchange_ || !command_) {
            return false;
        }
        const auto answer = Slot().sensor.TakeCommand(report, state_->SinceStart(Clock::now()));
        if (!answer) {
            return false;
        }
        Enqueue(queue_, *answer);
        return true;
    }

    // Returns the bytes copied, 0 when the timeout passes, or -1 when the handle is dead, was
    // opened for querying or its reads are set to fail.
    int Read(std::span<std::uint8_t> report, std::chrono::milliseconds timeout) override {
        std::unique_lock lock(state_->mutex);
        auto now = Clock::now();
        const auto deadline = now + timeout;
        for (;;) {
            if (!Alive() || !exchange_ || Slot().readsFail) {
                return -1;
            }
            CatchUpStream(now);
            // The queue is looked at before the deadline, so a zero timeout still delivers a
            // report that is already due.
            if (!queue_.empty()) {
                const InputReport next = queue_.front();
                queue_.pop_front();
                const std::size_t n = std::min(next.length, report.size());
                std::copy_n(next.bytes.begin(), n, report.begin());
                return static_cast<int>(n);
            }
            if (now >= deadline) {
                return 0;
            }
            // A command answer only ever comes from a write, so only the stream is waited for.
            state_->changed.wait_until(lock, command_ ? deadline : std::min(deadline, nextDue_));
            now = Clock::now();
        }
    }

    bool Flush() override {
        std::lock_guard lock(state_->mutex);
        if (!Alive() || !exchange_) {
            return false;
        }
        // Reports already due must be queued first and then thrown away; otherwise the next Read
        // would still deliver them.
        CatchUpStream(Clock::now());
        queue_.clear();
        return true;
    }

    const std::string& Path() const override { return path_; }

  private:
    // Callers hold the state's mutex.
    State::Slot& Slot() const { return state_->slots[slot_]; }
    bool Alive() const { return Slot().present && Slot().generation == generation_; }

    // Queues the stream reports that fell due up to `now`. Those that find the queue full are
    // lost, as the kernel drops them: the queue keeps the oldest.
    void CatchUpStream(Clock::time_point now) {
        if (command_ || now < nextDue_) {
            return;
        }
        const auto period =
            std::chrono::duration_cast<Clock::duration>(Slot().sensor.Setup().streamPeriod);
        // The added 1 is the report due at `nextDue_` itself: with a 10 ms period, `nextDue_` at
        // 30 ms and `now` at 55 ms, 25 / 10 + 1 = 3 reports are owed, for 30, 40 and 50 ms.
        const auto owed = static_cast<std::uint64_t>((now - nextDue_) / period) + 1;
        // Enqueue keeps the queue at 64 or fewer, so the subtraction cannot wrap. It also bounds
        // the loop below, however long the handle went unread.
        const std::uint64_t queued = std::min<std::uint64_t>(owed, kQueueCapacity - queue_.size());
        for (std::uint64_t i = 0; i < queued; ++i) {
            Enqueue(queue_, Slot().sensor.StreamReport(state_->SinceStart(nextDue_), sequence_));
            nextDue_ += period;
            ++sequence_;
        }
        const std::uint64_t dropped = owed - queued;
        // Time and sequence move past the lost reports too, which keeps the stream in phase: of
        // 100 owed to an empty queue, 64 are queued and 36 skipped.
        nextDue_ += static_cast<Clock::rep>(dropped) * period;
        sequence_ += dropped;
    }

    const std::shared_ptr<State> state_;
    const std::size_t slot_;
    const bool command_;
    const bool exchange_;  // opened for reading and writing, not only for querying
    const std::string path_;
    const std::uint64_t generation_;
    // Guarded by the state's mutex, like everything the handle shares with the bus.
    std::deque<InputReport> queue_;
    Clock::time_point nextDue_;
    std::uint64_t sequence_ = 0;  // stream reports made for this handle so far
};

SimulatedBus::SimulatedBus(SimulationScenario scenario) : state_(std::make_shared<State>()) {
    std::vector<State::PlugEvent> events;
    for (std::size_t i = 0; i < scenario.sensors.size(); ++i) {
        SimulatedSensorSetup& setup = scenario.sensors[i];
        const bool presentAtStart = setup.plugAt.count() == 0;
        if (!presentAtStart) {
            events.push_back({state_->start + setup.plugAt, i, true});
        }
        if (setup.unplugAt) {
            events.push_back({state_->start + *setup.unplugAt, i, false});
        }
        // The setup is moved away here, so its plug times have to be read above. The slot index
        // doubles as the sensor's seed.
        state_->slots.push_back(State::Slot{SimulatedSensor(std::move(setup), i), presentAtStart});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    state_->schedule.assign(events.begin(), events.end());
    if (!state_->schedule.empty()) {
        // Started last, because the constructor fills the slots and the schedule without the lock.
        scheduler_ = std::thread([this] { RunSchedule(); });
    }
}

SimulatedBus::~SimulatedBus() {
    {
        std::lock_guard lock(state_->mutex);
        // Set under the mutex so that the scheduler cannot miss the wake-up between its test of
        // `stopping` and its wait.
        state_->stopping = true;
    }
    state_->changed.notify_all();
    if (scheduler_.joinable()) {
        scheduler_.join();
    }
}

void SimulatedBus::RunSchedule() {
    std::unique_lock lock(state_->mutex);
    while (!state_->stopping && !state_->schedule.empty()) {
        state_->ApplyDueEvents(Clock::now());
        if (!state_->schedule.empty()) {
            state_->changed.wait_until(lock, state_->schedule.front().at);
        }
    }
}

std::vector<std::string> SimulatedBus::ListInterfaces() {
    std::lock_guard lock(state_->mutex);
    state_->ApplyDueEvents(Clock::now());
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < state_->slots.size(); ++i) {
        const State::Slot& slot = state_->slots[i];
        if (!slot.present) {
            continue;
        }
        const bool commandFirst = slot.sensor.Setup().commandInterfaceFirst;
        // The index is the slot's, not the place in the list: with sensor 0 away and sensor 1
        // present, the first path starts with "sim:1:".
        paths.push_back(InterfacePath(i, commandFirst));
        paths.push_back(InterfacePath(i, !commandFirst));
    }
    return paths;
}

platform::OpenResult SimulatedBus::Open(const std::string& path, platform::OpenMode mode) {
    const auto parsed = ParsePath(path);
    std::lock_guard lock(state_->mutex);
    state_->ApplyDueEvents(Clock::now());
    if (!parsed || parsed->index >= state_->slots.size() || !state_->slots[parsed->index].present) {
        return {nullptr, {platform::OpenFailure::Kind::NoSuchDevice, "No such device"}};
    }
    return {std::make_unique<Handle>(state_, parsed->index, parsed->command, mode, path), {}};
}

platform::InterfaceDescription SimulatedBus::Describe(const std::string& path) {
    // Judges by the spelling alone, so it also describes an interface whose sensor is away or was
    // not in the scenario.
    const auto parsed = ParsePath(path);
    if (!parsed) {
        return {};
    }
    return {"Tarvik (simulated)", "Simulated sensor", parsed->command ? 1 : 0};
}

int SimulatedBus::ChangeNotificationFd() {
    return state_->changes.Fd();
}

bool SimulatedBus::ConsumeChanges() {
    return state_->changes.Consume();
}

bool SimulatedBus::SetAcceleration(std::u16string_view serial, const AccelSample& counts) {
    return state_->ForEachWithSerial(
        serial, [&](State::Slot& slot) { slot.sensor.SetAcceleration(counts); });
}

// The schedule is left as it is, so a plug event still to come brings the sensor back.
bool SimulatedBus::Unplug(std::u16string_view serial) {
    return state_->ForEachWithSerial(serial,
                                     [&](State::Slot& slot) { state_->SetPresent(slot, false); });
}

bool SimulatedBus::Plug(std::u16string_view serial) {
    return state_->ForEachWithSerial(serial,
                                     [&](State::Slot& slot) { state_->SetPresent(slot, true); });
}

bool SimulatedBus::SetReadsFail(std::u16string_view serial, bool fail) {
    return state_->ForEachWithSerial(serial, [&](State::Slot& slot) {
        slot.readsFail = fail;
        // Without this, a read already waiting would notice the failure only at its next report or
        // its deadline.
        state_->changed.notify_all();
    });
}

}  // namespace tarvik::sim
