/*
 * Picks one configuration file and parses it into identifiers. The environment's file is taken
 * without a check that it exists; otherwise the first of the user's and the system's that is not
 * absent decides alone, so an error in it does not lead on to the next.
 */
#include "sensor/identifier_loading.h"

#include <filesystem>
#include <optional>

#include "system/bounded_file_read.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"

namespace tarvik {

namespace {

constexpr std::string_view kFileInFolder = "tarvik/sensors.conf";

// Both failure returns leave loaded.configured at its defaults, the built-in identifiers, and fill
// only the error.
LoadedIdentifiers LoadFile(const std::string& path, std::string origin) {
    LoadedIdentifiers loaded;
    std::string problem;
    const std::optional<std::string> text = system::ReadBoundedRegularFile(
        path, kLargestIdentifierFileBytes, "configuration file", problem);
    if (!text) {
        loaded.error = system::Printable(path + ": " + problem);
        return loaded;
    }
    IdentifiersParse parse = ParseSensorIdentifiers(*text, path);
    if (!parse.identifiers) {
        loaded.error = std::move(parse.error);
        return loaded;
    }
    loaded.configured = {*parse.identifiers, std::move(origin)};
    return loaded;
}

// Only a definite not-found counts as absent. When status fails in another way, such as on a
// folder without access, the type differs, so the file is tried rather than silently passed over.
bool Absent(const std::string& path) {
    std::error_code error;
    return path.empty() || std::filesystem::status(system::PathFromUtf8(path), error).type() ==
                               std::filesystem::file_type::not_found;
}

}  // namespace

IdentifierPlaces StandardIdentifierPlaces(const char* sensorsConf, const char* xdgConfigHome,
                                          const char* home) {
    IdentifierPlaces places;
    places.environmentFile = sensorsConf != nullptr ? sensorsConf : "";
    // A relative value falls through to HOME; with neither usable, userFile stays empty, which
    // Absent treats as no file.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        places.userFile = (std::filesystem::path(xdgConfigHome) / kFileInFolder).generic_string();
    } else if (home != nullptr && home[0] != '\0') {
        places.userFile =
            (std::filesystem::path(home) / ".config" / kFileInFolder).generic_string();
    }
    places.systemFile = kSystemIdentifierFile;
    return places;
}

LoadedIdentifiers LoadSensorIdentifiers(const IdentifierPlaces& places) {
    if (!places.environmentFile.empty()) {
        return LoadFile(places.environmentFile, "TARVIK_SENSORS_CONF=" + places.environmentFile);
    }
    for (const std::string& file : {places.userFile, places.systemFile}) {
        if (!Absent(file)) {
            return LoadFile(file, file);
        }
    }
    return {};
}

}  // namespace tarvik
