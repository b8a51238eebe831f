#include "backends/backend_options.h"

namespace tarvik::backends {

bool ParseBackendOption(std::string_view arg, BackendOptions& options) {
    constexpr std::string_view kSimulate = "--simulate";
    if (arg == kSimulate) {
        options.simulate = true;
        options.scenarioPath.clear();
        return true;
    }
    // An empty file name is most likely an unset shell variable: refused rather than taken for
    // the default set.
    if (arg.starts_with(kSimulate) && arg[kSimulate.size()] == '=' &&
        arg.size() > kSimulate.size() + 1) {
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
