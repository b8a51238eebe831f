#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/hidapi/interface_reports.h"
#include "platform/hidapi/report_descriptor.h"

namespace tarvik::platform {

// From the report descriptor the kernel exposes in sysfs, readable without access to the node.
std::optional<InterfaceReports> ReadInterfaceReports(const std::string& path) {
    const std::filesystem::path file = std::filesystem::path("/sys/class/hidraw") /
                                       std::filesystem::path(path).filename() / "device" /
                                       "report_descriptor";
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> descriptor{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
    return ParseReportDescriptor(descriptor);
}

}  // namespace tarvik::platform
