#include "sim/simulation_scenario.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/unique_fd.h"
#include "sensor/utf8_text.h"
#include "sim/scenario_checks.h"

// Reading a scenario: the bounded read of its file and the parse of its JSON, whose problems
// are told with the outside text made printable.
namespace tarvik::sim {

namespace {

using nlohmann::json;

// A scenario nests five levels deep at most (a stream triple); deeper text would only cost memory.
constexpr std::size_t kDeepestNesting = 8;

// Characters that would steer a terminal rather than show: C0 and C1 controls, DEL, the line
// and paragraph separators and the bidirectional overrides.
bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Bytes the UTF-8 sequence led by `lead` takes, were it well formed.
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

// `text` with every byte of a control character or of malformed UTF-8 written as \xNN, so that
// a message quoting outside input reads well and cannot steer the terminal.
std::string Printable(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view sequence =
            text.substr(pos, Utf8SequenceLength(static_cast<unsigned char>(text[pos])));
        const auto character = Utf8ToUtf16(sequence);
        // The first UTF-16 unit decides: every character escaped lies in the BMP.
        if (character && !IsControlCharacter(character->front())) {
            out += sequence;
            pos += sequence.size();
            continue;
        }
        const std::size_t length = character ? sequence.size() : 1;
        for (const char byte : text.substr(pos, length)) {
            constexpr char kDigits[] = "0123456789ABCDEF";
            const auto value = static_cast<unsigned char>(byte);
            out += "\\x";
            out += kDigits[value >> 4];
            out += kDigits[value & 0x0F];
        }
        pos += length;
    }
    return out;
}

// Text where and what, for a problem the JSON parser's callback finds.
struct StructureProblem {
    std::string text;
};

// Watches the parse for what the document tree would hide: a key given twice (the tree keeps
// only the last) and nesting no scenario needs. Throws StructureProblem at the first.
class StructureCheck {
  public:
    bool operator()(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                Open(event == json::parse_event_t::object_start);
                break;
            case json::parse_event_t::key:
                TakeKey(parsed.get<std::string>());
                break;
            case json::parse_event_t::value:
                if (!open_.empty() && !open_.back().isObject) {
                    ++open_.back().items;
                }
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                open_.pop_back();
                break;
        }
        return true;
    }

  private:
    struct Container {
        bool isObject = false;
        std::string name;  // as a path shows it: "sensors", ".registers", "[3]"
        std::set<std::string> keys;
        std::string lastKey;
        std::size_t items = 0;
    };

    void Open(bool isObject) {
        if (open_.size() == kDeepestNesting) {
            Throw("nests deeper than " + std::to_string(kDeepestNesting) + " levels");
        }
        Container opened;
        opened.isObject = isObject;
        opened.name = open_.empty() ? "" : NextName();
        open_.push_back(std::move(opened));
    }

    void TakeKey(const std::string& key) {
        Container& object = open_.back();
        if (!object.keys.insert(key).second) {
            Throw("duplicate key \"" + key + "\"");
        }
        object.lastKey = key;
    }

    // The name of the container's next value.
    std::string NextName() {
        Container& parent = open_.back();
        if (!parent.isObject) {
            return "[" + std::to_string(parent.items++) + "]";
        }
        return open_.size() == 1 ? parent.lastKey : "." + parent.lastKey;
    }

    [[noreturn]] void Throw(const std::string& text) const {
        std::string where;
        for (const Container& container : open_) {
            where += container.name;
        }
        throw StructureProblem{where.empty() ? text : where + ": " + text};
    }

    std::vector<Container> open_;
};

// Up to `limit` + 1 bytes of the file, so that the caller sees when it is too large.
std::optional<std::string> ReadAtMost(int fd, std::size_t limit) {
    std::string text;
    char chunk[64 * 1024];
    while (text.size() <= limit) {
        const ssize_t count = ::read(fd, chunk, std::min(sizeof chunk, limit + 1 - text.size()));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(count));
    }
    return text;
}

}  // namespace

std::optional<SimulationScenario> ParseSimulationScenario(std::string_view text,
                                                          std::string_view fileName,
                                                          std::string& error) {
    const std::string prefix = std::string(fileName) + ": ";
    // The parser would take a NUL byte for the end of the text, and no JSON text holds one.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = Printable(prefix + "invalid JSON: a NUL byte at byte " + std::to_string(nul + 1));
        return std::nullopt;
    }
    json root;
    try {
        StructureCheck check;
        root = json::parse(text.begin(), text.end(),
                           [&check](int, json::parse_event_t event, json& parsed) {
                               return check(event, parsed);
                           });
    } catch (const json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string what = e.what();
        if (const auto close = what.find("] "); what.starts_with("[") && close != what.npos) {
            what.erase(0, close + 2);
        }
        error = Printable(prefix + "invalid JSON: " + what);
        return std::nullopt;
    } catch (const StructureProblem& problem) {
        error = Printable(prefix + problem.text);
        return std::nullopt;
    }
    std::string problem;
    std::optional<SimulationScenario> scenario =
        CheckScenario(root, std::filesystem::path(fileName).parent_path(), problem);
    if (!scenario) {
        error = Printable(prefix + problem);
    }
    return scenario;
}

std::optional<SimulationScenario> LoadSimulationScenario(const std::string& path,
                                                         std::string& error) {
    const auto fail = [&](const std::string& problem) {
        error = Printable(path + ": " + problem);
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; the type is checked on the
    // open file so that the path cannot change in between.
    const platform::UniqueFd file(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen()) {
        return fail(std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (S_ISDIR(status.st_mode)) {
        return fail("is a folder, not a scenario file");
    }
    if (!S_ISREG(status.st_mode)) {
        return fail("is not a regular file");
    }
    const std::string tooLarge =
        "is larger than " + std::to_string(kLargestScenarioFileBytes / (1024 * 1024)) + " MiB";
    if (static_cast<std::uint64_t>(status.st_size) > kLargestScenarioFileBytes) {
        return fail(tooLarge);
    }
    // The size may change while reading, and some files tell none.
    const auto text = ReadAtMost(file.Get(), kLargestScenarioFileBytes);
    if (!text) {
        return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (text->size() > kLargestScenarioFileBytes) {
        return fail(tooLarge);
    }
    return ParseSimulationScenario(*text, path, error);
}

}  // namespace tarvik::sim
