/*
 * Turns parsed broker options into connection settings, derives a repeatable client identifier and
 * passes the client's news to the console. The settings are built in steps: address, TLS files,
 * credentials, then the check on a password in clear, and the first step that fails sets the exit
 * status and ends the work. A caller makes its default identifier with StableClientId first and
 * hands it in.
 */
#include "tools/tarvik/broker_connection.h"

#include <cstdio>

#include "mqtt/broker_address.h"
#include "mqtt/credentials.h"
#include "system/fnv_hash.h"
#include "system/host_name.h"
#include "system/printable_text.h"

namespace tarvik::cli {

std::optional<mqtt::ConnectionSettings> BrokerConnectionSettings(const BrokerOptions& options,
                                                                 const std::string& defaultClientId,
                                                                 const Console& console,
                                                                 int& status) {
    std::string problem;
    const std::optional<mqtt::BrokerAddress> broker =
        mqtt::ParseBrokerAddress(options.url, problem);
    if (!broker) {
        status = Complain(console, problem + ", not " + system::Quoted(options.url), kExitUsage);
        return std::nullopt;
    }
    // No test for the key here: CheckBrokerOptions refuses a key given without a certificate.
    if (!broker->tls && (!options.caFile.empty() || !options.certFile.empty())) {
        status = Complain(console, "--cafile, --cert and --key go with mqtts:// only", kExitUsage);
        return std::nullopt;
    }
    mqtt::ConnectionSettings settings;
    settings.broker = *broker;
    settings.clientId = options.clientId.empty() ? defaultClientId : options.clientId;
    settings.tls = {options.caFile, options.certFile, options.keyFile};
    if (options.credentialsPath) {
        settings.credentials = mqtt::ReadCredentialsFile(*options.credentialsPath, problem);
        if (!settings.credentials) {
            status = Complain(
                console,
                "the credentials file " + system::Quoted(*options.credentialsPath) + " " + problem,
                kExitFailure);
            return std::nullopt;
        }
    } else {
        settings.credentials = mqtt::CredentialsFromEnvironment();
    }
    // Checked after both sources, so a password from the environment is held to the same rule as
    // one from the file. A user name with an empty password passes.
    if (settings.credentials && !settings.credentials->password.empty() && !broker->tls &&
        !options.insecurePlaintext) {
        status = Complain(console,
                          "a password would cross the network in clear over mqtt://; use "
                          "mqtts://, or --insecure-plaintext where the network is trusted",
                          kExitUsage);
        return std::nullopt;
    }
    return settings;
}

std::string StableClientId(std::string_view role, std::string_view what) {
    std::string host;
    for (const char c : system::HostName()) {
        host += system::IsAsciiLetterOrDigit(c) || c == '-' ? c : '-';
    }
    system::FnvHash hash;
    hash.Add(what);
    char digits[17];
    // Sixteen hex digits and the terminator fill the 17 bytes. The zero padding keeps the length
    // fixed, so the eight digits used below are the hash's upper 32 bits.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash.Value()));
    return "tarvik-" + std::string(role) + "-" + (host.empty() ? "host" : host) + "-" +
           std::string(digits, 8);
}

bool TellBrokerNews(mqtt::MqttClient& client, const Console& console) {
    // Reported problems alone leave the result false; the status Complain returns is dropped here.
    for (const std::string& problem : client.TakeProblems()) {
        Complain(console, "broker connection: " + system::Printable(problem), kExitFailure);
    }
    if (const std::optional<std::string> refusal = client.TakeRefusal()) {
        Complain(console, "the broker refused the connection: " + system::Printable(*refusal),
                 kExitFailure);
        return true;
    }
    return false;
}

}  // namespace tarvik::cli
