/*
 * Wraps another set of device services so that successful traffic through their handles is also
 * written out as text. Open replaces the handle it gets with a wrapper that forwards each call
 * first and then logs by its outcome; the remaining service calls pass straight through. The
 * wrappers share one sink, whose lock keeps lines whole.
 */
#include "platform/report_trace.h"

namespace tarvik::platform {

namespace {

std::string TraceLine(std::string_view direction, const std::string& path,
                      std::span<const std::uint8_t> bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string line;
    // Each byte takes three characters, a space and two hex digits; the extra 2 covers the space
    // after the direction and the newline.
    line.reserve(direction.size() + path.size() + 3 * bytes.size() + 2);
    line.append(direction).append(" ").append(path);
    for (const std::uint8_t byte : bytes) {
        line.push_back(' ');
        // The high half comes first: 0xb5 gives 'b', then '5'.
        line.push_back(kHex[byte >> 4]);
        line.push_back(kHex[byte & 0x0F]);
    }
    line.push_back('\n');
    return line;
}

}  // namespace

void ReportTraceServices::Sink::WriteLine(const std::string& line) {
    std::lock_guard lock(mutex);
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    // Flushing under the same lock hands each line on before another thread can start the next.
    out.flush();
}

// Owns the traced handle and a share of the sink, so the sink lives on even if the services object
// goes before its handles. The stream itself is only referenced.
class ReportTraceServices::Handle final : public HidInterface {
  public:
    Handle(std::unique_ptr<HidInterface> traced, std::shared_ptr<Sink> sink)
        : traced_(std::move(traced)), sink_(std::move(sink)) {}

    std::optional<HidAttributes> Attributes() override { return traced_->Attributes(); }
    std::u16string Serial() override { return traced_->Serial(); }
    std::optional<HidCaps> Caps() override { return traced_->Caps(); }

    bool Write(std::span<const std::uint8_t> report) override {
        const bool written = traced_->Write(report);
        if (written) {
            sink_->WriteLine(TraceLine(">", Path(), report));
        }
        return written;
    }

    int Read(std::span<std::uint8_t> report, std::chrono::milliseconds timeout) override {
        const int n = traced_->Read(report, timeout);
        // Zero and negative results must not reach the cast below; a positive n says how much of
        // the buffer the read filled, and only that part is logged.
        if (n > 0) {
            sink_->WriteLine(TraceLine("<", Path(), report.first(static_cast<std::size_t>(n))));
        }
        return n;
    }

    bool Flush() override {
        const bool flushed = traced_->Flush();
        if (flushed) {
            sink_->WriteLine("flush " + Path() + "\n");
        }
        return flushed;
    }

    const std::string& Path() const override { return traced_->Path(); }

  private:
    std::unique_ptr<HidInterface> traced_;
    std::shared_ptr<Sink> sink_;
};

ReportTraceServices::ReportTraceServices(std::unique_ptr<DeviceServices> traced, std::ostream& out)
    : traced_(std::move(traced)), sink_(std::make_shared<Sink>(out)) {}

std::vector<std::string> ReportTraceServices::ListInterfaces() {
    return traced_->ListInterfaces();
}

OpenResult ReportTraceServices::Open(const std::string& path, OpenMode mode) {
    OpenResult opened = traced_->Open(path, mode);
    if (opened.handle) {
        // The wrapper takes over the original handle, and the rest of the result stays as the
        // traced services gave it.
        opened.handle = std::make_unique<Handle>(std::move(opened.handle), sink_);
    }
    return opened;
}

InterfaceDescription ReportTraceServices::Describe(const std::string& path) {
    return traced_->Describe(path);
}

int ReportTraceServices::ChangeNotificationFd() {
    return traced_->ChangeNotificationFd();
}

bool ReportTraceServices::ConsumeChanges() {
    return traced_->ConsumeChanges();
}

}  // namespace tarvik::platform
