#include "backends/backend_options.h"

namespace tarvik::backends {

bool ParseBackendOption(std::string_view arg, BackendOptions& options, std::string& error) {
    constexpr std::string_view kSimulate = "--simulate";
    if (arg == kSimulate) {
        options.simulate = true;
        options.scenarioPath.clear();
        return true;
    }
    if (arg.starts_with(kSimulate) && arg.size() > kSimulate.size() &&
        arg[kSimulate.size()] == '=') {
        // An empty file name is most likely an unset shell variable: refused rather than taken
        // for the default set.
        if (arg.size() == kSimulate.size() + 1) {
            error = "--simulate= needs a scenario file name";
            return true;
        }
        options.simulate = true;
        options.scenarioPath = std::string(arg.substr(kSimulate.size() + 1));
        return true;
    }
    if (arg == "--trace-reports") {
        options.traceReports = true;
        return true;
    }
    return false;
}

}  // namespace tarvik::backends
