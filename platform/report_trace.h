#pragma once

#include <memory>
#include <mutex>
#include <ostream>

#include "platform/device_services.h"

namespace tarvik::platform {

// Device services that write every report passing through another's handles to a text
// stream, one whole line each: "> PATH 00 82 b5 ..." for a written output report, "< PATH ..."
// for a read input report (the bytes the read returned), "flush PATH" for a flush. Failed
// writes, reads and flushes, and reads that timed out, write nothing; a failed open is passed
// on with its reason. Lines from several threads never mix.
class ReportTraceServices final : public DeviceServices {
  public:
    // `out` must outlive these services and every handle they open.
    ReportTraceServices(std::unique_ptr<DeviceServices> traced, std::ostream& out);

    std::vector<std::string> ListInterfaces() override;
    OpenResult Open(const std::string& path, OpenMode mode) override;
    InterfaceDescription Describe(const std::string& path) override;
    int ChangeNotificationFd() override;
    bool ConsumeChanges() override;

  private:
    class Handle;
    // The stream shared by the handles; one line is written under the lock.
    struct Sink {
        explicit Sink(std::ostream& stream) : out(stream) {}
        void WriteLine(const std::string& line);

        std::mutex mutex;
        std::ostream& out;
    };

    std::unique_ptr<DeviceServices> traced_;
    std::shared_ptr<Sink> sink_;
};

}  // namespace tarvik::platform
