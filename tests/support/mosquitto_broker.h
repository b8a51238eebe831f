#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// A real MQTT broker for the tests: Debian's mosquitto on a free loopback port, with a
// configuration of the test's own, started and stopped by the test.
namespace tarvik::testing {

struct BrokerSetup {
    // Lines added to the configuration after the listener's (TLS files, a password file).
    std::string extraConfiguration;
    bool allowAnonymous = true;
};

class MosquittoBroker {
  public:
    // The broker's files (configuration, persistence, log) go into `folder`. Starts it.
    MosquittoBroker(std::filesystem::path folder, BrokerSetup setup = {});
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    // Starts it again on the same port, with what it persisted; true once it listens.
    bool Start();
    // Stops it as a service manager does (SIGTERM), so it keeps its sessions on disk.
    void Stop();

    int Port() const { return port_; }
    // "mqtt://127.0.0.1:PORT", or with `scheme` and `host` another form of the same listener.
    std::string Url(const std::string& scheme = "mqtt",
                    const std::string& host = "127.0.0.1") const;
    // What the broker logged, for a failure's message.
    std::string Log() const;

  private:
    std::filesystem::path folder_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// Runs a command (no shell), its output into `log`; true when it exits with 0.
bool RunCommand(const std::vector<std::string>& command, const std::filesystem::path& log);

// A test CA in `folder` (ca.pem) and a certificate it signed for the name `serverName` only
// (server.pem, server.key), made with openssl; true when all went well.
bool MakeTestCertificates(const std::filesystem::path& folder, const std::string& serverName);

}  // namespace tarvik::testing
