#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvik::mqtt {

struct Credentials {
    std::string username;
    std::string password;  // may be empty: a user name alone
};

// Reads a credentials file of "username = NAME" and "password = SECRET" lines (blank lines and
// lines beginning with '#' aside). The file must be readable by its owner only (mode 0600 or
// 0400); any other is refused, as others could have read the password. None, with what is wrong
// in `problem` (to follow the file's name), for a file that cannot be used.
std::optional<Credentials> ReadCredentialsFile(const std::filesystem::path& path,
                                               std::string& problem);

// TARVIK_MQTT_USERNAME and TARVIK_MQTT_PASSWORD; none when the user name is not set.
std::optional<Credentials> CredentialsFromEnvironment();

}  // namespace tarvik::mqtt
