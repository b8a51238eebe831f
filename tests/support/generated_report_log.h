#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "report_log/report.h"
#include "tests/support/utf16_bytes.h"

namespace tarvik::testing {

// Writes report logs as the programs do (header, blocks between BEGIN and END, CR LF, UTF-16LE),
// block by block, in bounded memory: for logs of any length.
class GeneratedReportLog {
  public:
    explicit GeneratedReportLog(const std::filesystem::path& path)
        : out_(path, std::ios::binary | std::ios::trunc) {
        Text(
            "---INFO---\r\n---Descriprion of report: Counter;X;Y;Z;Second;---\r\nDevice: 1\r\n"
            "Serial: G1\r\nDate: 14:03:27 05.11.2010\r\nRange: 2 G\r\nBandwidth: 25 Hz\r\n");
    }

    void Begin() { Text("---BEGIN---\r\n"); }
    void End() { Text("---END---\r\n"); }
    // Any line, as it stands.
    void Line(const std::string& line) { Text(line + "\r\n"); }
    // Part of a line, as a writer leaves it between two writes; on disk at once.
    void Part(const std::string& ascii) {
        Text(ascii);
        Flush();
    }
    void Add(const report_log::Report& report) {
        const auto field = [](std::uint16_t count) {
            return std::to_string(static_cast<int>(count) - report_log::kNeutralCount);
        };
        Text(std::to_string(++counter_) + ";\t" + field(report.x) + ";\t" + field(report.y) +
             ";\t" + field(report.z) + ";\t" + std::to_string(report.second) + ";\r\n");
    }
    void Flush() { out_.flush(); }

  private:
    void Text(const std::string& ascii) { out_ << Utf16LeBytes(ascii); }

    std::ofstream out_;
    std::uint64_t counter_ = 0;
};

}  // namespace tarvik::testing
