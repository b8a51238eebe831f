/*
 * Streams a store to disk as report log text. SaveReportLog leaves the choice of file and its
 * replacement to WriteWholeFile, which calls back with the path to write. WriteReportLog then
 * creates that file with the header and first BEGIN, appends the lines in pieces and closes it,
 * passing on the first error.
 */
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
                               std::span<const std::size_t> blockStarts, system::FileOps& ops) {
    system::Utf16TextWriter writer(system::SyncPolicy::AtEnd, ops);
    if (std::error_code error =
            writer.Create(temporary, BuildReportLogHeader(header) + std::string(kBeginMarker) +
                                         std::string(kLineEnd))) {
        return error;
    }
    std::string piece;
    piece.reserve(kPieceChars + 64);
    // Without starts the loop below is skipped, leaving a BEGIN directly followed by its END.
    const std::size_t first = blockStarts.empty() ? reports.size() : blockStarts.front();
    std::size_t nextStart = 1;  // the first start opened the first block above
    for (std::size_t index = first; index < reports.size(); ++index) {
        if (nextStart < blockStarts.size() && blockStarts[nextStart] == index) {
            // Every reader sees the gap, as between two runs of a live record file.
            piece += kEndMarker;
            piece += kLineEnd;
            piece += kBeginMarker;
            piece += kLineEnd;
            ++nextStart;
        }
        const Report& report = reports[index];
        AppendReportLine(piece, static_cast<std::int32_t>(index), {report.x, report.y, report.z},
                         report.second);
        if (piece.size() >= kPieceChars) {
            if (std::error_code error = writer.Append(piece)) {
                // The append's error is the one reported, so the result of closing is dropped.
                writer.Close();
                return error;
            }
            piece.clear();
        }
    }
    // No line end follows: ReadReportLogTail sets endsInEndMarker only when the marker is the very
    // last text.
    piece += kEndMarker;
    if (std::error_code error = writer.Append(piece)) {
        writer.Close();
        return error;
    }
    // Closing can still fail, so its result decides whether the write succeeded.
    return writer.Close();
}

}  // namespace

std::error_code SaveReportLog(const std::filesystem::path& path, const ReportLogHeader& header,
                              const ReportArray& reports, std::span<const std::size_t> blockStarts,
                              system::FileOps& ops) {
    return WriteWholeFile(path, system::ExistingFile::Replace,
                          [&](const std::filesystem::path& file) {
                              return WriteReportLog(file, header, reports, blockStarts, ops);
                          });
}

std::error_code SaveReportLog(const std::filesystem::path& path, const ReportLogHeader& header,
                              const ReportArray& reports, system::FileOps& ops) {
    // One block from index 0 on, so neutral entries at the front are written as well.
    const std::size_t whole[] = {0};
    return SaveReportLog(path, header, reports, whole, ops);
}

}  // namespace tarvik::report_log
