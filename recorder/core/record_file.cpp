/*
 * Creates record files and opens them for appending, leaving encoding and syncing to the text
 * writer.
 */
#include "recorder/core/record_file.h"

namespace tarvik::recorder {

std::error_code RecordFile::Create(const std::filesystem::path& path, system::ExistingFile existing,
                                   system::FileOps& ops) {
    system::Utf16TextWriter writer(system::SyncPolicy::AtEnd, ops);
    if (std::error_code error = writer.Create(path, kRecordHeader, existing)) {
        return error;
    }
    // Returned rather than ignored, as a failure to store the header may only show on closing.
    return writer.Close();
}

std::error_code RecordFile::OpenForAppend(const std::filesystem::path& path) {
    return writer_.OpenForAppend(path);
}

}  // namespace tarvik::recorder
