/*
 * Runs a mosquitto process for a test. The constructor picks a free port, writes mosquitto.conf
 * and calls Start, which spawns the broker and polls the port until a connection succeeds. Stop
 * ends and reaps the process but leaves folder, port and configuration, so a later Start comes
 * back at the same address. RunCommand uses the same spawning helper, and MakeTestCertificates
 * runs openssl through it.
 */
#include "tests/support/mosquitto_broker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace tarvik::testing {

namespace {

// Absolute, since /usr/sbin is often not in an ordinary user's PATH.
constexpr const char* kBroker = "/usr/sbin/mosquitto";

// A port the system had free a moment ago.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // The port in the zeroed address is 0, which asks the kernel to choose one; getsockname then
    // tells which. If either call fails, the result stays 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

// Makes a real TCP connection and drops it at once; a refused one means that nothing listens yet.
bool Listens(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// Starts a command without waiting for it and returns its pid, or -1 when it cannot be started.
// The caller has to waitpid for the child, or it stays a zombie.
pid_t Spawn(const std::vector<std::string>& command, const std::filesystem::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appends, because several commands may share one log, as the openssl calls do, and a
    // restarted broker writes to the same output.txt.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Has to follow the open: the actions run in order, and descriptor 1 must already be the log
    // when it is copied to 2.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The "p" variant looks up a bare name such as openssl in PATH.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

bool RunCommand(const std::vector<std::string>& command, const std::filesystem::path& log) {
    const pid_t pid = Spawn(command, log);
    int status = 0;
    // Checked left to right: a failed spawn is not waited for, and the exit status is read only
    // after a normal exit, so death by a signal counts as failure.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

MosquittoBroker::MosquittoBroker(std::filesystem::path folder, BrokerSetup setup)
    : folder_(std::move(folder)), port_(FreeLoopbackPort()) {
    std::ofstream configuration(folder_ / "mosquitto.conf");
    // Run as root, the broker would take another user's rights and could not read its files.
    const passwd* user = getpwuid(getuid());
    configuration << "user " << (user != nullptr ? user->pw_name : "root") << "\n"
                  << "listener " << port_ << " 127.0.0.1\n"
                  << setup.extraConfiguration << "\n"
                  << "allow_anonymous " << (setup.allowAnonymous ? "true" : "false") << "\n"
                  << "persistence true\n"
                  << "persistence_location " << folder_.string()
                  << "/\n"
                  // A subscriber away for a while gets every message it missed.
                  << "max_queued_messages 0\n"
                  << "log_dest file " << (folder_ / "mosquitto.log").string() << "\n"
                  << "log_type all\n";
    // Writes out the buffered text before Start; otherwise that would happen at the end of the
    // constructor, after the broker had looked for it.
    configuration.close();
    Start();
}

MosquittoBroker::~MosquittoBroker() {
    Stop();
}

bool MosquittoBroker::Start() {
    // A positive pid_ means started and not yet stopped, so a repeated call spawns no second
    // broker for the port.
    if (pid_ > 0) {
        return true;
    }
    pid_ = Spawn({kBroker, "-c", (folder_ / "mosquitto.conf").string()}, folder_ / "output.txt");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Listens(port_)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // pid_ is kept, so Stop and the destructor still end a broker that was too slow.
    return false;
}

void MosquittoBroker::Stop() {
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    // Returns once the process has ended, so its files are written and its port is closed before a
    // restart.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string MosquittoBroker::Url(const std::string& scheme, const std::string& host) const {
    return scheme + "://" + host + ":" + std::to_string(port_);
}

std::string MosquittoBroker::Log() const {
    return ReadBytes(folder_ / "mosquitto.log") + ReadBytes(folder_ / "output.txt");
}

bool MakeTestCertificates(const std::filesystem::path& folder, const std::string& serverName) {
    const auto in = [&](const char* name) { return (folder / name).string(); };
    const std::filesystem::path log = folder / "openssl.txt";
    // The unnamed stream closes at the end of this statement, so the file is complete when openssl
    // reads it as -extfile.
    std::ofstream(folder / "server.ext") << "subjectAltName=DNS:" << serverName << "\n";
    // Each step needs files from those before: first the CA, then the server's key and signing
    // request, then the CA's signature on it. The first failure ends the chain.
    return RunCommand(
               {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                "/CN=Tarvik test CA", "-keyout", in("ca.key"), "-out", in("ca.pem")},
               log) &&
           RunCommand({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj",
                       "/CN=" + serverName, "-keyout", in("server.key"), "-out", in("server.csr")},
                      log) &&
           RunCommand({"openssl", "x509", "-req", "-in", in("server.csr"), "-CA", in("ca.pem"),
                       "-CAkey", in("ca.key"), "-CAcreateserial", "-days", "2", "-extfile",
                       in("server.ext"), "-out", in("server.pem")},
                      log);
}

}  // namespace tarvik::testing
