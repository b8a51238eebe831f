/*
 * Serves the sensors of a simulated bus to other programs as hidraw nodes, each made of sysfs
 * entries and a listening Unix socket. The constructor only plans the nodes; Start shows those
 * whose sensors are present and then launches the loop thread. That thread polls the bus, the
 * control socket and the nodes, shows and hides nodes as the bus changes, and accepts connections.
 * Each connection gets a thread that carries reports to and from its own bus handle. Those threads
 * share the logs, open counts and connection list under one mutex.
 */
#include "tests/emulated_hidraw/emulated_hidraw_host.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>

#include "system/utf8_text.h"
#include "tests/emulated_hidraw/sensor_descriptors.h"

namespace tarvik::testing {

namespace {

constexpr char kSysRoot[] = "/sys";
// Bounds each wait of a connection thread, and so how late it notices a stop or an unplugged
// sensor.
constexpr std::chrono::milliseconds kServeWait{20};
// The loop thread itself waits for a control request, so a silent client may hold up the other
// nodes for one second at most.
constexpr int kControlWaitMs = 1000;
constexpr std::size_t kLargestReport = 64;

std::string NodePath(int node) {
    return "/dev/hidraw" + std::to_string(node);
}

// A listening SOCK_SEQPACKET socket at `path`, which keeps report boundaries as hidraw does;
// -1 when it cannot be made.
int Listen(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    // Non-blocking, because Accept takes connections until accept4 fails; a blocking socket would
    // hang the loop thread there.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // A socket file left at this path would make bind fail.
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Bytes 0x00 0x82 0xB5 give "00 82 b5": two lower-case digits each, with blanks only in between.
// An empty report gives an empty line.
std::string HexLine(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        if (i > 0) {
            line.push_back(' ');
        }
        line.push_back(kDigits[bytes[i] >> 4]);
        line.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return line;
}

}  // namespace

// One interface of one sensor. The nodes are created in the constructor and live on the heap until
// the host goes, so the loop and the connection threads can keep pointers and references to them.
struct EmulatedHidrawHost::Node {
    SysfsInterface sysfs;
    std::string simPath;  // the interface on the simulated bus
    // Being non-empty is what marks the node as shown: Show fills it, Hide clears it.
    std::string devpath;  // below /sys, while shown
    int listenFd = -1;    // while shown
    // Guarded by the host's mutex:
    std::vector<std::string> written;
    int opens = 0;
};

EmulatedHidrawHost::EmulatedHidrawHost(sim::SimulationScenario scenario, int firstNode,
                                       std::filesystem::path controlPath,
                                       const std::set<int>& withoutNodes)
    : bus_(scenario), controlPath_(std::move(controlPath)), announcer_(UdevAnnouncer::Create()) {
    for (std::size_t i = 0; i < scenario.sensors.size(); ++i) {
        const sim::SimulatedSensorSetup& setup = scenario.sensors[i];
        for (const bool command : {false, true}) {
            // The interface the bus lists first gets the lower number and interface number.
            const int position = command == setup.commandInterfaceFirst ? 0 : 1;
            // With firstNode 9 the second sensor (i = 1) owns nodes 11 and 12. If its command
            // interface comes first, that one gets 9 + 2 + 0 = 11 and the stream interface 12.
            const int number = firstNode + static_cast<int>(2 * i) + position;
            // The number stays unused, so leaving out a node does not shift the ones after it.
            if (withoutNodes.count(number) > 0) {
                continue;
            }
            auto node = std::make_unique<Node>();
            node->sysfs.node = number;
            // Both interfaces of a sensor get the same port, counted from 1.
            node->sysfs.usbPort = static_cast<int>(i) + 1;
            node->sysfs.interfaceNumber = position;
            node->sysfs.vendorId = sim::VendorIdOf(setup);
            node->sysfs.productId = sim::ProductIdOf(setup);
            node->sysfs.serial = system::Utf16ToUtf8(setup.serial);
            node->sysfs.reportDescriptor =
                command ? CommandInterfaceDescriptor() : StreamInterfaceDescriptor();
            // Has to match the name the bus lists, since Reconcile compares the two. Serve tells
            // the kind of interface from the ending.
            node->simPath = "sim:" + std::to_string(i) + (command ? ":command" : ":stream");
            nodes_.push_back(std::move(node));
        }
    }
}

EmulatedHidrawHost::~EmulatedHidrawHost() {
    // Set before the wake-up, so that the loop finds it set when poll returns.
    stopping_ = true;
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
    }
    // The loop thread goes first because it adds to connections_; once it has ended, the list can
    // be walked without the lock. It is not joinable when Start failed or was not called.
    if (loop_.joinable()) {
        loop_.join();
    }
    // Must end before the bus and the nodes are destroyed, as these threads use both.
    for (std::thread& connection : connections_) {
        connection.join();
    }
    for (const auto& node : nodes_) {
        if (node->listenFd >= 0) {
            close(node->listenFd);
        }
    }
    for (const int fd : {controlFd_, wakeFd_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

bool EmulatedHidrawHost::Start(std::string& error) {
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    controlFd_ = Listen(controlPath_.string());
    if (wakeFd_ < 0 || controlFd_ < 0) {
        error = "cannot listen on " + controlPath_.string() + ": " + std::strerror(errno);
        return false;
    }
    // Done before the thread exists, so the present sensors are visible when Start returns and
    // nothing else touches the nodes meanwhile.
    Reconcile();
    for (const auto& node : nodes_) {
        // Show fills devpath even when the socket could not be made, so this pair of conditions
        // picks out a node that is shown but cannot be opened. Absent sensors are not an error.
        if (!node->devpath.empty() && node->listenFd < 0) {
            error = "cannot serve " + NodePath(node->sysfs.node);
            return false;
        }
    }
    loop_ = std::thread([this] { Run(); });
    return true;
}

void EmulatedHidrawHost::Run() {
    while (!stopping_) {
        // Rebuilt on every round, because showing and hiding nodes changes the set of sockets.
        // Slots 0 to 2 are fixed; entry i of `listening` belongs to slot 3 + i.
        std::vector<pollfd> watched = {{wakeFd_, POLLIN, 0},
                                       {bus_.ChangeNotificationFd(), POLLIN, 0},
                                       {controlFd_, POLLIN, 0}};
        std::vector<Node*> listening;
        for (const auto& node : nodes_) {
            if (node->listenFd >= 0) {
                watched.push_back({node->listenFd, POLLIN, 0});
                listening.push_back(node.get());
            }
        }
        // Waits without a time limit, so stopping relies on wakeFd_. After an interrupting signal
        // no events are set and the round passes without effect.
        if (poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) {
            return;
        }
        if (watched[1].revents != 0 && bus_.ConsumeChanges()) {
            Reconcile();
        }
        for (std::size_t i = 0; i < listening.size(); ++i) {
            // A node hidden above has closed its socket; its entry here is stale.
            if (watched[3 + i].revents != 0 && listening[i]->listenFd == watched[3 + i].fd) {
                Accept(*listening[i]);
            }
        }
        // Comes last because a request may plug or unplug a sensor, after which the sockets in
        // `watched` may be out of date.
        if (watched[2].revents != 0) {
            AnswerControl();
        }
    }
}

// Shows the interfaces the bus lists and hides the others.
void EmulatedHidrawHost::Reconcile() {
    // Compares the bus with what is shown and acts only on differences, so an extra call does no
    // harm.
    const std::vector<std::string> listed = bus_.ListInterfaces();
    const std::set<std::string> present(listed.begin(), listed.end());
    for (const auto& node : nodes_) {
        const bool shown = !node->devpath.empty();
        const bool wanted = present.count(node->simPath) > 0;
        if (wanted && !shown) {
            Show(*node);
        } else if (!wanted && shown) {
            Hide(*node);
        }
    }
}

void EmulatedHidrawHost::Show(Node& node) {
    node.devpath = AddSysfsInterface(kSysRoot, node.sysfs);
    node.listenFd = Listen(NodePath(node.sysfs.node));
    // Announced last: a program that hears "add" may open the node at once and needs the entries
    // and the socket in place.
    if (announcer_) {
        announcer_->Announce("add", node.devpath, node.sysfs.node);
    }
}

void EmulatedHidrawHost::Hide(Node& node) {
    if (node.listenFd >= 0) {
        close(node.listenFd);
        // Lets Run recognise that its polled entry for this node no longer holds. Connections
        // already accepted are not closed here; they end in Serve.
        node.listenFd = -1;
    }
    // Closing a Unix socket leaves its file behind, so the node has to be removed separately.
    unlink(NodePath(node.sysfs.node).c_str());
    RemoveSysfsInterface(kSysRoot, node.sysfs);
    if (announcer_) {
        announcer_->Announce("remove", node.devpath, node.sysfs.node);
    }
    // Cleared only now, since the announcement still needs the path.
    node.devpath.clear();
}

// Takes every connection waiting on the node.
void EmulatedHidrawHost::Accept(Node& node) {
    for (int fd; (fd = accept4(node.listenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        // Covers the count and the list together; Control reads the count under the same lock.
        std::lock_guard lock(mutex_);
        ++node.opens;
        connections_.emplace_back([this, &node, fd] { Serve(node, fd); });
    }
}

// Carries reports between one connection and one handle on the bus until either side ends.
void EmulatedHidrawHost::Serve(Node& node, int fd) {
    platform::OpenResult opened = bus_.Open(node.simPath, platform::OpenMode::ReadWrite);
    const bool command = node.simPath.ends_with(":command");
    std::array<std::uint8_t, kLargestReport> report{};
    // When the bus refuses the open, the loop is skipped and the program sees its connection
    // closed.
    while (opened.handle && !stopping_) {
        pollfd wanted{fd, POLLIN, 0};
        // Each kind of connection waits where its traffic starts. A command connection waits here
        // for a request and then reads the bus without waiting; a stream connection only glances
        // here and waits in the read below. Either way an idle round takes about 20 ms instead of
        // spinning.
        if (poll(&wanted, 1, command ? static_cast<int>(kServeWait.count()) : 0) < 0 &&
            errno != EINTR) {
            break;
        }
        if ((wanted.revents & POLLIN) != 0) {
            const ssize_t size = recv(fd, report.data(), report.size(), MSG_DONTWAIT);
            if (size <= 0) {
                break;  // the program closed its end
            }
            {
                // Logged before the device gets the report, so a program that has seen the answer
                // finds its request in the log.
                std::lock_guard lock(mutex_);
                node.written.push_back(HexLine(report.data(), static_cast<std::size_t>(size)));
            }
            opened.handle->Write(std::span(report.data(), static_cast<std::size_t>(size)));
        } else if ((wanted.revents & (POLLHUP | POLLERR)) != 0) {
            // Reached only without readable data, so reports sent just before the hang-up are
            // still delivered.
            break;
        }
        int received =
            opened.handle->Read(report, command ? std::chrono::milliseconds{0} : kServeWait);
        // Empties the handle's queue in one go. A report of 9 bytes leaves as 8, starting at index
        // 1.
        while (received > 0) {
            // The sensor's reports are unnumbered: hidraw hands them over without the ID byte.
            // A full queue drops the newest report, as hidraw's does.
            send(fd, report.data() + 1, static_cast<std::size_t>(received) - 1,
                 MSG_DONTWAIT | MSG_NOSIGNAL);
            received = opened.handle->Read(report, std::chrono::milliseconds{0});
        }
        if (received < 0) {
            break;  // unplugged: the node's connections end as a removed device's do
        }
    }
    close(fd);
}

void EmulatedHidrawHost::AnswerControl() {
    const int fd = accept4(controlFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // A program that opened a node before it asked must find its open counted.
    for (const auto& node : nodes_) {
        if (node->listenFd >= 0) {
            // A connect succeeds once it is queued, so the program may have gone on before its
            // connection was accepted and counted.
            Accept(*node);
        }
    }
    pollfd wanted{fd, POLLIN, 0};
    std::array<char, 256> request{};
    if (poll(&wanted, 1, kControlWaitMs) > 0) {
        const ssize_t size = recv(fd, request.data(), request.size(), 0);
        if (size > 0) {
            const std::string answer =
                Control(std::string_view(request.data(), static_cast<std::size_t>(size)));
            send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
    }
    close(fd);
}

// Finds hidden nodes as well, so log and count of an unplugged sensor can still be asked for.
// Returns null when no node has that path.
EmulatedHidrawHost::Node* EmulatedHidrawHost::FindNode(std::string_view path) {
    for (const auto& node : nodes_) {
        if (NodePath(node->sysfs.node) == path) {
            return node.get();
        }
    }
    return nullptr;
}

std::string EmulatedHidrawHost::Control(std::string_view request) {
    const std::size_t space = request.find(' ');
    // Without a blank the whole request is the verb and the argument is empty.
    const std::string_view verb = request.substr(0, space);
    const std::string_view argument =
        space == std::string_view::npos ? std::string_view() : request.substr(space + 1);
    if (verb == "unplug" || verb == "plug") {
        const std::optional<std::u16string> serial = system::Utf8ToUtf16(argument);
        // A serial that cannot be converted is answered like an unknown one.
        const bool found = serial && (verb == "plug" ? bus_.Plug(*serial) : bus_.Unplug(*serial));
        if (found && bus_.ConsumeChanges()) {
            Reconcile();  // before the answer, so the caller sees the change done
        }
        return found ? "ok" : "error: no sensor has that serial";
    }
    Node* node = FindNode(argument);
    // The node is looked up before the verb is checked, so an unknown verb gets this answer too
    // unless a valid node follows it.
    if (node == nullptr) {
        return "error: unknown request or node";
    }
    std::lock_guard lock(mutex_);
    if (verb == "opens") {
        return std::to_string(node->opens);
    }
    if (verb == "written") {
        std::string lines;
        for (const std::string& line : node->written) {
            lines += line + "\n";
        }
        // Copied and cleared under one lock, so a report arriving meanwhile is neither lost nor
        // handed out twice.
        node->written.clear();
        return lines;
    }
    return "error: unknown request";
}

}  // namespace tarvik::testing
