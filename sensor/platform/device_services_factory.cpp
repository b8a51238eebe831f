/*
 * Chooses between a simulated bus and the hidapi services, then optionally wraps the choice so
 * that reports are traced to standard error.
 */
#include "sensor/platform/device_services_factory.h"

#include <iostream>

#include "sensor/platform/hidapi_device_services.h"
#include "sensor/platform/report_trace.h"
#include "sensor/platform/simulated_bus.h"

namespace tarvik::platform {

std::unique_ptr<DeviceServices> CreateDeviceServices(const BackendOptions& options,
                                                     std::string& error) {
    std::unique_ptr<DeviceServices> services;
    if (options.simulate) {
        std::optional<SimulationScenario> scenario = DefaultSimulationScenario();
        if (!options.scenarioPath.empty()) {
            // A scenario that fails to load ends the call with null instead of falling back to the
            // default one.
            scenario = LoadSimulationScenario(options.scenarioPath, error);
            if (!scenario) {
                return nullptr;
            }
        }
        services = std::make_unique<SimulatedBus>(std::move(*scenario));
    } else {
        services = std::make_unique<HidapiDeviceServices>();
    }
    if (options.traceReports) {
        // The wrapper takes over the inner services, simulated or not, so the caller still owns a
        // single object.
        services = std::make_unique<ReportTraceServices>(std::move(services), std::cerr);
    }
    return services;
}

}  // namespace tarvik::platform
