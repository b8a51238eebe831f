/*
 * Gets the broker's user name and password from a file or from the environment. For a file, the
 * permissions are checked before the content is read, and the lines are then taken one at a time
 * as views into that content, with the values copied into the result. The environment is a
 * separate way in that shares only the need for a user name.
 */
#include "mqtt/credentials.h"

#include <cstdlib>

#include "system/bounded_file_read.h"

namespace tarvik::mqtt {

namespace {

namespace fs = std::filesystem;

// A carriage return is taken off the back alone, which lets files with CRLF line ends read like
// those with LF.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<Credentials> ReadCredentialsFile(const fs::path& path, std::string& problem) {
    std::error_code error;
    const fs::perms permissions = fs::status(path, error).permissions();
    if (error) {
        problem = "cannot be opened (" + error.message() + ")";
        return std::nullopt;
    }
    // Any group or other bit refuses the file, write and execute included: 0640 leaves 040 after
    // the mask.
    if ((permissions & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none) {
        problem = "may be read by others: make it readable by its owner only (chmod 600)";
        return std::nullopt;
    }
    constexpr std::size_t kLargest = 64 * 1024;
    const std::optional<std::string> content =
        system::ReadBoundedRegularFile(path.string(), kLargest, "credentials file", problem);
    if (!content) {
        return std::nullopt;
    }
    const std::string& text = *content;
    Credentials credentials;
    bool named = false;
    std::size_t lineNumber = 0;
    std::string_view rest = text;
    while (!rest.empty()) {
        // A last line without a newline gives npos: substr then takes all that is left, and `rest`
        // becomes empty to end the loop.
        const std::size_t end = rest.find('\n');
        const std::string_view line = Trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The first '=' splits the line, so a password may hold more of them: "password = a=b"
        // gives "a=b".
        const std::size_t equals = line.find('=');
        const std::string_view key =
            Trimmed(line.substr(0, equals == std::string_view::npos ? line.size() : equals));
        const std::string_view value = equals == std::string_view::npos
                                           ? std::string_view()
                                           : Trimmed(line.substr(equals + 1));
        if (equals == std::string_view::npos || (key != "username" && key != "password")) {
            // The message gives the line's number and not its text, which may hold a password.
            problem = "has line " + std::to_string(lineNumber) +
                      ", which is not \"username = NAME\" or \"password = SECRET\"";
            return std::nullopt;
        }
        if (key == "username") {
            // A key given twice keeps its last value.
            credentials.username = value;
            named = true;
        } else {
            credentials.password = value;
        }
    }
    if (!named || credentials.username.empty()) {
        problem = "names no user (\"username = NAME\")";
        return std::nullopt;
    }
    return credentials;
}

std::optional<Credentials> CredentialsFromEnvironment() {
    const char* username = std::getenv("TARVIK_MQTT_USERNAME");
    // An empty user name counts as unset, and a password alone is then ignored.
    if (username == nullptr || *username == '\0') {
        return std::nullopt;
    }
    const char* password = std::getenv("TARVIK_MQTT_PASSWORD");
    return Credentials{username, password != nullptr ? password : ""};
}

}  // namespace tarvik::mqtt
