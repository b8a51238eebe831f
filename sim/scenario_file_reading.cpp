#include "sim/simulation_scenario.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "sim/scenario_checks.h"
#include "system/bounded_file_read.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"

// Reading a scenario: the bounded read of its file and the parse of its JSON, whose problems
// are told with the outside text made printable.
namespace tarvik::sim {

namespace {

using nlohmann::json;

// A scenario nests five levels deep at most (a stream triple); deeper text would only cost memory.
constexpr std::size_t kDeepestNesting = 8;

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

}  // namespace

std::optional<SimulationScenario> ParseSimulationScenario(std::string_view text,
                                                          std::string_view fileName,
                                                          std::string& error) {
    const std::string prefix = std::string(fileName) + ": ";
    // The parser would take a NUL byte for the end of the text, and no JSON text holds one.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = system::Printable(prefix + "invalid JSON: a NUL byte at byte " +
                                  std::to_string(nul + 1));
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
        error = system::Printable(prefix + "invalid JSON: " + what);
        return std::nullopt;
    } catch (const StructureProblem& problem) {
        error = system::Printable(prefix + problem.text);
        return std::nullopt;
    }
    std::string problem;
    std::optional<SimulationScenario> scenario =
        CheckScenario(root, system::PathFromUtf8(fileName).parent_path(), problem);
    if (!scenario) {
        error = system::Printable(prefix + problem);
    }
    return scenario;
}

std::optional<SimulationScenario> LoadSimulationScenario(const std::string& path,
                                                         std::string& error) {
    std::string problem;
    const auto text =
        system::ReadBoundedRegularFile(path, kLargestScenarioFileBytes, "scenario file", problem);
    if (!text) {
        error = system::Printable(path + ": " + problem);
        return std::nullopt;
    }
    return ParseSimulationScenario(*text, path, error);
}

}  // namespace tarvik::sim
