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

namespace tarvik::testing {

namespace fs = std::filesystem;

namespace {

bool Refused(int error) {
    return error == EPERM || error == EACCES || error == ENOSYS || error == EINVAL;
}

std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Covers `folder` with a tmpfs that shows again, through bind mounts, every entry it had except
// those `hidden` names.
bool Shadow(const fs::path& folder, const std::function<bool(const std::string&)>& hidden,
            std::string& error) {
    const int original = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (original < 0) {
        error = Reason("cannot open " + folder.string());
        return false;
    }
    // The covered folder stays reachable through the descriptor's /proc link.
    const fs::path below = fs::path("/proc/self/fd") / std::to_string(original);
    std::error_code failure;
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(below, failure)) {
        entries.push_back(entry);
    }
    bool ok = !failure && mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID, "mode=0755") == 0;
    if (!ok) {
        error =
            failure ? "cannot list " + folder.string() : Reason("cannot cover " + folder.string());
    }
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!ok || hidden(name)) {
            continue;
        }
        const fs::path shown = folder / name;
        if (entry.is_symlink(failure)) {
            fs::create_symlink(fs::read_symlink(entry.path(), failure), shown, failure);
            continue;
        }
        if (entry.is_directory(failure)) {
            fs::create_directory(shown, failure);
        } else {
            std::ofstream{shown};
        }
        if (mount(entry.path().c_str(), shown.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
            error = Reason("cannot show " + shown.string() + " again");
            ok = false;
        }
    }
    close(original);
    return ok;
}

}  // namespace

NamespaceOutcome EnterPrivateDeviceNamespace(std::string& error) {
    if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) {
        error = Reason("cannot make private namespaces");
        return Refused(errno) ? NamespaceOutcome::NotAllowed : NamespaceOutcome::Failed;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("sysfs", "/sys", "tmpfs", MS_NOSUID | MS_NOEXEC, "mode=0755") != 0) {
        error = Reason("cannot mount in the private namespace");
        return Refused(errno) ? NamespaceOutcome::NotAllowed : NamespaceOutcome::Failed;
    }
    const bool shadowed =
        Shadow(
            "/dev", [](const std::string& name) { return name.starts_with("hidraw"); }, error) &&
        Shadow(
            "/run", [](const std::string& name) { return name == "udev"; }, error);
    if (!shadowed) {
        return NamespaceOutcome::Failed;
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
