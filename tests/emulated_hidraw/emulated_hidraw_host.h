#pragma once

#include <atomic>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sim/simulated_bus.h"
#include "tests/emulated_hidraw/sysfs_tree.h"
#include "tests/emulated_hidraw/udev_announcer.h"

namespace tarvik::testing {

// Shows the sensors of a simulation scenario as hidraw interfaces: sysfs entries, and
// /dev/hidrawN as a Unix socket that the preloaded shim connects an open to. Each connection
// is served by its own open handle on the simulated bus, so every open gets its own report
// queue and the emulated device answers report for report as the simulator does. Unnumbered
// input reports lose their ID byte on the way, as hidraw hands them over. Plugging and
// unplugging (from the scenario or from Control) adds and removes the entries and announces it
// to udev monitors; an unplugged sensor's connections are closed.
//
// Meant for a private namespace (EnterPrivateDeviceNamespace): it writes below /sys and /dev.
class EmulatedHidrawHost {
  public:
    // The sensors' interfaces take the nodes from `firstNode` on, two per sensor, in the order
    // the scenario lists them. The nodes numbered in `withoutNodes` are never shown, as for a
    // sensor that lost one of its interfaces.
    EmulatedHidrawHost(sim::SimulationScenario scenario, int firstNode,
                       std::filesystem::path controlPath, const std::set<int>& withoutNodes = {});
    // Closes every connection and stops serving.
    ~EmulatedHidrawHost();
    EmulatedHidrawHost(const EmulatedHidrawHost&) = delete;
    EmulatedHidrawHost& operator=(const EmulatedHidrawHost&) = delete;

    // Shows the present sensors and starts serving; false with `error` set when it cannot.
    bool Start(std::string& error);

    // Answers one request of the control socket:
    //   "unplug SERIAL", "plug SERIAL"  take the sensor away or bring it back: "ok" or "error"
    //   "written /dev/hidrawN"          the reports written to the node so far, one per line in
    //                                   hex, and forgets them
    //   "opens /dev/hidrawN"            how many times the node was opened
    std::string Control(std::string_view request);

  private:
    struct Node;

    void Run();
    void Reconcile();
    void Show(Node& node);
    void Hide(Node& node);
    void Accept(Node& node);
    void Serve(Node& node, int fd);
    void AnswerControl();
    Node* FindNode(std::string_view path);

    sim::SimulatedBus bus_;
    std::filesystem::path controlPath_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::unique_ptr<UdevAnnouncer> announcer_;
    int controlFd_ = -1;
    int wakeFd_ = -1;  // an eventfd that ends the serving loop
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;  // guards the nodes' shown state, logs and counts, and connections_
    std::list<std::thread> connections_;
    std::thread loop_;
};

}  // namespace tarvik::testing
