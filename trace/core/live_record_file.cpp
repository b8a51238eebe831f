/*
 * Writes the live report log through a Utf16TextWriter that is replaced whenever another file is
 * opened. Two flags remember whether a block is open and whether the text ends in an END marker,
 * and so decide what the marker calls write. The mutex keeps the tick's lines apart from the calls
 * that swap or close the writer.
 */
#include "trace/core/live_record_file.h"

namespace tarvik::trace {

std::error_code LiveRecordFile::Create(const std::filesystem::path& path,
                                       const report_log::ReportLogHeader& header,
                                       system::ExistingFile existing) {
    // The open file itself is to be replaced, and its own lock would refuse that.
    std::error_code ignored;
    // A path that does not exist yet makes equivalent report an error and return false, so the
    // open file is kept for now.
    if (existing == system::ExistingFile::Replace && IsOpen() &&
        std::filesystem::equivalent(path, path_, ignored)) {
        Close();
    }
    // The new writer stays local until its header is written, so an error return leaves writer_
    // untouched.
    auto created = std::make_unique<system::Utf16TextWriter>(system::SyncPolicy::EveryLine, ops_);
    if (std::error_code error =
            created->Create(path, report_log::BuildReportLogHeader(header), existing)) {
        return error;
    }
    // The earlier file's failure was its own; this call reports only the new one's.
    Close();
    // Taken only after Close, which locks the same non-recursive mutex itself. Close has also
    // reset both block flags for the new file.
    std::lock_guard lock(mutex_);
    writer_ = std::move(created);
    path_ = path;
    return {};
}

std::error_code LiveRecordFile::OpenForAppend(const std::filesystem::path& path, Ending ending) {
    auto opened = std::make_unique<system::Utf16TextWriter>(system::SyncPolicy::EveryLine, ops_);
    if (std::error_code error = opened->OpenForAppend(path)) {
        return error;
    }
    Close();
    std::lock_guard lock(mutex_);
    writer_ = std::move(opened);
    path_ = path;
    // With InsideBlock the next BeginBlock writes nothing and EndBlock can close the inherited
    // block.
    blockOpen_ = ending == Ending::InsideBlock;
    endsInEndMarker_ = ending == Ending::AfterEndMarker;
    return {};
}

std::error_code LiveRecordFile::BeginBlock() {
    std::lock_guard lock(mutex_);
    if (blockOpen_ || !writer_->IsOpen()) {
        return {};
    }
    blockOpen_ = true;
    // The END before has no line end of its own.
    std::string marker = endsInEndMarker_ ? std::string(report_log::kLineEnd) : std::string();
    // After an earlier block this appends a line end, the BEGIN marker and another line end; right
    // after the header the first line end is left out.
    marker.append(report_log::kBeginMarker).append(report_log::kLineEnd);
    const std::error_code error = writer_->Append(marker);
    endsInEndMarker_ = false;
    return error;
}

std::error_code LiveRecordFile::AppendReport(std::int32_t counter, StreamSample counts,
                                             std::int32_t second) {
    // If another call holds the mutex, the line is dropped and success returned, so the tick is
    // not held up.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || !writer_->IsOpen()) {
        return {};
    }
    line_.clear();
    report_log::AppendReportLine(line_, counter, counts, second);
    return writer_->Append(line_);
}

std::error_code LiveRecordFile::AppendReportLines(std::string_view lines) {
    std::lock_guard lock(mutex_);
    if (!writer_->IsOpen()) {
        return {};
    }
    return writer_->Append(lines);
}

std::error_code LiveRecordFile::EndBlock() {
    std::lock_guard lock(mutex_);
    if (!blockOpen_ || !writer_->IsOpen()) {
        return {};
    }
    blockOpen_ = false;
    // Tells the next BeginBlock to finish this marker's line first.
    endsInEndMarker_ = true;
    return writer_->Append(report_log::kEndMarker);
}

std::error_code LiveRecordFile::Close() {
    std::lock_guard lock(mutex_);
    blockOpen_ = false;
    endsInEndMarker_ = false;
    path_.clear();
    return writer_->Close();
}

}  // namespace tarvik::trace
