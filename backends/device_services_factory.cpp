/*
 * Turns parsed options into one owned services object: the source is chosen first, simulated or
 * hidapi, and the report trace is put around it if asked. A scenario file that cannot be loaded
 * ends the call before anything is built.
 */
#include "backends/device_services_factory.h"

#include <iostream>

#include "platform/hidapi/hidapi_device_services.h"
#include "platform/report_trace.h"
#include "sim/simulated_bus.h"

namespace tarvik::backends {

using platform::ReportTraceServices;
using sim::DefaultSimulationScenario;
using sim::LoadSimulationScenario;
using sim::SimulatedBus;
using sim::SimulationScenario;

std::unique_ptr<platform::DeviceServices> CreateDeviceServices(const BackendOptions& options,
                                                               std::string& error) {
    std::unique_ptr<platform::DeviceServices> services;
    if (options.simulate) {
        std::optional<SimulationScenario> scenario = DefaultSimulationScenario();
        if (!options.scenarioPath.empty()) {
            scenario = LoadSimulationScenario(options.scenarioPath, error);
            if (!scenario) {
                return nullptr;
            }
        }
        services = std::make_unique<SimulatedBus>(std::move(*scenario));
    } else {
        services = std::make_unique<platform::HidapiDeviceServices>();
    }
    if (options.traceReports) {
        // Has to come last: the chosen services are moved into the wrapper, which then takes their
        // place in the same pointer.
        services = std::make_unique<ReportTraceServices>(std::move(services), std::cerr);
    }
    return services;
}

}  // namespace tarvik::backends
