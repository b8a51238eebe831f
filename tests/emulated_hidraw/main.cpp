// emulated-hidraw: runs a program beside emulated sensors that the hidapi backend reaches
// through hidraw and udev as it reaches real ones, in private namespaces of its own.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim/simulation_scenario.h"
#include "tests/emulated_hidraw/emulated_hidraw_host.h"
#include "tests/emulated_hidraw/private_namespace.h"

extern char** environ;

namespace {

// What CTest's SKIP_RETURN_CODE names for the tests that run through this program.
constexpr int kExitNotAllowed = 77;
constexpr int kExitFailure = 125;
constexpr char kControlFolder[] = "/run/tarvik-emulated-hidraw";
constexpr char kUsage[] =
    "usage: emulated-hidraw [--scenario=FILE] [--first-node=N] [--without-node=N]... [--] PROGRAM\n"
    "       [ARGUMENT...]\n"
    "Runs PROGRAM in private mount and network namespaces where the sensors of the simulation\n"
    "scenario (the default one without FILE) are hidraw interfaces /dev/hidrawN, N from the\n"
    "first node on (0 without one), except the nodes --without-node names. Needs root. Exits\n"
    "with PROGRAM's status, 77 when namespaces are not allowed here.\n";

// Written by the main flow and read in a signal handler, hence the type. It is zero until the
// program has been spawned.
volatile sig_atomic_t childPid = 0;

void ForwardSignal(int signal) {
    // A pid of 0 would make kill signal the whole process group, this process included.
    if (childPid > 0) {
        kill(childPid, signal);
    }
}

struct Options {
    std::string scenarioPath;
    int firstNode = 0;
    std::set<int> withoutNodes;
    std::vector<std::string> program;
};

// The number after the option's "=", from 0 to 200.
bool ParseNodeNumber(std::string_view option, int& number) {
    const std::string_view text = option.substr(option.find('=') + 1);
    // from_chars stops at the first character that is no digit, so the comparison with the end of
    // the text refuses "12x". Empty text gives an error code, and "-1" parses but falls to the
    // range check.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end == text.data() + text.size() && number >= 0 && number <= 200;
}

// Reads options up to the first argument that is none of them, or just past a "--", and takes the
// rest untouched as the program and its arguments. An empty result makes main print the usage
// text.
std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.starts_with("--scenario=")) {
            options.scenarioPath = arg.substr(arg.find('=') + 1);
        } else if (arg.starts_with("--first-node=")) {
            if (!ParseNodeNumber(arg, options.firstNode)) {
                return std::nullopt;
            }
        } else if (arg.starts_with("--without-node=")) {
            int node = 0;
            if (!ParseNodeNumber(arg, node)) {
                return std::nullopt;
            }
            options.withoutNodes.insert(node);
        } else if (arg.starts_with("-")) {
            return std::nullopt;
        } else {
            break;
        }
    }
    options.program.assign(argv + i, argv + argc);
    if (options.program.empty()) {
        return std::nullopt;
    }
    return options;
}

// The environment of the program: the shim preloaded, the control socket named.
std::vector<std::string> ProgramEnvironment(const std::string& controlPath) {
    std::vector<std::string> environment;
    std::string preload = TARVIK_HIDRAW_SHIM;
    std::string asanOptions = "verify_asan_link_order=0";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        if (variable.starts_with("LD_PRELOAD=")) {
            // The shim stays ahead of libraries already preloaded, so its open and ioctl are found
            // before theirs: LD_PRELOAD=a.so turns into the shim's path followed by ":a.so".
            preload += ":" + std::string(variable.substr(11));
        } else if (variable.starts_with("ASAN_OPTIONS=")) {
            // Sanitized programs would otherwise refuse to run after a library preloaded
            // ahead of their runtime.
            asanOptions = std::string(variable.substr(13)) + ":" + asanOptions;
        } else if (!variable.starts_with("TARVIK_EMULATED_HIDRAW_CONTROL=") &&
                   !variable.starts_with("SYSTEMD_DEVICE_VERIFY_SYSFS=")) {
            // Variables set anew below are left out of the copy, so that the program finds one
            // entry for each of those names.
            environment.emplace_back(variable);
        }
    }
    environment.push_back("LD_PRELOAD=" + preload);
    // The setting added here comes last in the list, where it overrides an earlier value of the
    // same flag.
    environment.push_back("ASAN_OPTIONS=" + asanOptions);
    environment.push_back("TARVIK_EMULATED_HIDRAW_CONTROL=" + controlPath);
    // udev takes devices only from a real sysfs unless told otherwise; ours is a tmpfs.
    environment.push_back("SYSTEMD_DEVICE_VERIFY_SYSFS=0");
    return environment;
}

int RunProgram(const std::vector<std::string>& program, const std::string& controlPath) {
    std::vector<std::string> environment = ProgramEnvironment(controlPath);
    // Both pointer arrays borrow the characters of strings that must stay unchanged until the
    // spawn, and each ends in the null pointer that exec expects.
    std::vector<char*> argv;
    for (const std::string& arg : program) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    // The terminal's interrupt reaches the program; this process only waits for it.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    // A signal sent to this process alone is passed on to the program, and this process goes on
    // waiting, so that the host outlives the program.
    signal(SIGTERM, ForwardSignal);
    signal(SIGHUP, ForwardSignal);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Ignored signals stay ignored across exec, so without this reset the program would not react
    // to an interrupt or quit from the terminal.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // posix_spawnp looks the name up in PATH and returns the error number itself instead of
    // setting errno.
    const int spawned = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        std::cerr << "emulated-hidraw: cannot run " << program[0] << "\n";
        return kExitFailure;
    }
    childPid = pid;
    int status = 0;
    // A forwarded signal can interrupt the wait, which then has to be taken up again; other errors
    // end it.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return kExitFailure;
        }
    }
    // Follows the shell's convention for a program ended by a signal: SIGKILL, number 9, gives
    // 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// The order matters: options and scenario are read in the file system the caller sees, then the
// namespaces are entered, then the host starts, and the program runs only if all of that worked.
int main(int argc, char** argv) {
    using namespace tarvik;
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return kExitFailure;
    }
    std::string error;
    std::optional<sim::SimulationScenario> scenario =
        options->scenarioPath.empty() ? sim::DefaultSimulationScenario()
                                      : sim::LoadSimulationScenario(options->scenarioPath, error);
    if (!scenario) {
        std::cerr << "emulated-hidraw: " << error << "\n";
        return kExitFailure;
    }
    // Before any thread starts: a process with threads cannot enter a mount namespace.
    switch (testing::EnterPrivateDeviceNamespace(error)) {
        case testing::NamespaceOutcome::Ready:
            break;
        case testing::NamespaceOutcome::NotAllowed:
            std::cerr << "emulated-hidraw: " << error << " (not allowed here)\n";
            return kExitNotAllowed;
        case testing::NamespaceOutcome::Failed:
            std::cerr << "emulated-hidraw: " << error << "\n";
            return kExitFailure;
    }
    // /run is covered by a tmpfs by now, so a folder created here goes away with the namespace.
    mkdir(kControlFolder, 0700);
    const std::string controlPath = std::string(kControlFolder) + "/control";
    int status = kExitFailure;
    {
        // The block keeps the host alive for as long as the program runs and destroys it before
        // main returns the status. The scenario is moved from and must not be used afterwards.
        testing::EmulatedHidrawHost host(std::move(*scenario), options->firstNode, controlPath,
                                         options->withoutNodes);
        if (!host.Start(error)) {
            std::cerr << "emulated-hidraw: " << error << "\n";
            return kExitFailure;
        }
        status = RunProgram(options->program, controlPath);
    }
    return status;
}
