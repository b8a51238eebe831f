#include "report_log/report_log_save.h"

#include <string>

#include "report_log/whole_file_write.h"
#include "system/utf16_text_writer.h"

namespace tarvik::report_log {

namespace {

// Lines are handed to the writer in pieces of about this many characters.
constexpr std::size_t kPieceChars = 32 * 1024;

std::error_code WriteReportLog(const std::filesystem::path& temporary,
                               const ReportLogHeader& header, const ReportArray& reports,
                               system::FileOps& ops) {
    system::Utf16TextWriter writer(system::SyncPolicy::AtEnd, ops);
    if (std::error_code error =
            writer.Create(temporary, BuildReportLogHeader(header) + std::string(kBeginMarker) +
                                         std::string(kLineEnd))) {
        return error;
    }
    std::string piece;
    piece.reserve(kPieceChars + 64);
    for (std::size_t index = 0; index < reports.size(); ++index) {
        const Report& report = reports[index];
        AppendReportLine(piece, static_cast<std::int32_t>(index), {report.x, report.y, report.z},
                         report.second);
        if (piece.size() >= kPieceChars) {
            if (std::error_code error = writer.Append(piece)) {
                writer.Close();
                return error;
            }
            piece.clear();
        }
    }
    piece += kEndMarker;
    if (std::error_code error = writer.Append(piece)) {
        writer.Close();
        return error;
    }
    return writer.Close();
}

}  // namespace

std::error_code SaveReportLog(const std::filesystem::path& path, const ReportLogHeader& header,
                              const ReportArray& reports, system::FileOps& ops) {
    return WriteWholeFile(path, system::ExistingFile::Replace,
                          [&](const std::filesystem::path& file) {
                              return WriteReportLog(file, header, reports, ops);
                          });
}

}  // namespace tarvik::report_log
