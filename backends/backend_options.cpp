#include "backends/backend_options.h"

namespace tarvik::backends {

bool ParseBackendOption(std::string_view arg, BackendOptions& options) {
    constexpr std::string_view kSimulate = "--simulate";
    if (arg == kSimulate) {
        options.simulate = true;
        options.scenarioPath.clear();
        return true;
    }
    if (arg.starts_with(kSimulate) && arg[kSimulate.size()] == '=') {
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
