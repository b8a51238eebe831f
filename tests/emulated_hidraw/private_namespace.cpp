/*
 * Moves the process into mount and network namespaces and rebuilds the folders that device
 * discovery looks at. Mount propagation is cut off first, then /sys becomes an empty tmpfs, and
 * /dev and /run are each covered by a tmpfs to which the wanted entries are bound back. The empty
 * udev control file comes last, because only then does it land in the private /run. The first of
 * these mounts to fail ends the sequence.
 */
#include "tests/emulated_hidraw/private_namespace.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

namespace tarvik::testing {

namespace fs = std::filesystem;

namespace {

// unshare also gives ENOSYS or EINVAL where the kernel was built without the call or a namespace
// type, so these count as not allowed too.
bool Refused(int error) {
    return error == EPERM || error == EACCES || error == ENOSYS || error == EINVAL;
}

NamespaceOutcome Failure(std::string& error, const std::string& what) {
    // Kept before the string work below, which may change errno.
    const int cause = errno;
    error = what + ": " + std::strerror(cause);
    return Refused(cause) ? NamespaceOutcome::NotAllowed : NamespaceOutcome::Failed;
}

// Covers `folder` with a tmpfs that shows again, through bind mounts, every entry it had except
// those `hidden` names.
NamespaceOutcome Shadow(const fs::path& folder,
                        const std::function<bool(const std::string&)>& hidden, std::string& error) {
    // Opened before the mount: the descriptor goes on naming the covered folder, while the
    // folder's path leads to the tmpfs from then on.
    const int original = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (original < 0) {
        return Failure(error, "cannot open " + folder.string());
    }
    // The covered folder stays reachable through the descriptor's /proc link.
    const fs::path below = fs::path("/proc/self/fd") / std::to_string(original);
    std::error_code failure;
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(below, failure)) {
        entries.push_back(entry);
    }
    NamespaceOutcome outcome = NamespaceOutcome::Ready;
    if (failure) {
        error = "cannot list " + folder.string();
        outcome = NamespaceOutcome::Failed;
    } else if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID, "mode=0755") != 0) {
        outcome = Failure(error, "cannot cover " + folder.string());
    }
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (outcome != NamespaceOutcome::Ready || hidden(name)) {
            continue;
        }
        const fs::path shown = folder / name;
        // A bind mount would follow the link to its target, and so would the directory test below,
        // so links are handled first and made anew.
        if (entry.is_symlink(failure)) {
            fs::create_symlink(fs::read_symlink(entry.path(), failure), shown, failure);
            continue;
        }
        if (entry.is_directory(failure)) {
            fs::create_directory(shown, failure);
        } else {
            // A bind mount needs a mount point of a matching kind: a directory for a directory, an
            // empty file for the rest, device nodes and sockets included.
            std::ofstream{shown};
        }
        if (mount(entry.path().c_str(), shown.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
            outcome = Failure(error, "cannot show " + shown.string() + " again");
        }
    }
    close(original);
    return outcome;
}

}  // namespace

NamespaceOutcome EnterPrivateDeviceNamespace(std::string& error) {
    if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) {
        return Failure(error, "cannot make private namespaces");
    }
    // Without private propagation, the mounts made here could reach the host's namespace where its
    // root is shared.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("sysfs", "/sys", "tmpfs", MS_NOSUID | MS_NOEXEC, "mode=0755") != 0) {
        return Failure(error, "cannot mount in the private namespace");
    }
    for (const auto& [folder, hidden] :
         {std::pair<const char*, bool (*)(const std::string&)>{
              "/dev", [](const std::string& name) { return name.starts_with("hidraw"); }},
          {"/run", [](const std::string& name) { return name == "udev"; }}}) {
        if (const NamespaceOutcome outcome = Shadow(folder, hidden, error);
            outcome != NamespaceOutcome::Ready) {
            return outcome;
        }
    }
    std::error_code failure;
    fs::create_directories("/run/udev", failure);
    std::ofstream{"/run/udev/control"};
    if (failure || !fs::exists("/run/udev/control")) {
        error = "cannot make /run/udev/control";
        return NamespaceOutcome::Failed;
    }
    return NamespaceOutcome::Ready;
}

}  // namespace tarvik::testing
