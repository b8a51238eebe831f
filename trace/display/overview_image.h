#pragma once

#include <QImage>
#include <QSize>
#include <filesystem>

#include "report_log/report_log_indexing.h"

namespace tarvik::trace {

// The Overview of the whole indexed log, as the window shows it at first, in a picture of
// `size` pixels. Needs a QGuiApplication, as every font does.
QImage DrawOverviewOfLog(const std::filesystem::path& path, const report_log::IndexedLog& log,
                         QSize size);

}  // namespace tarvik::trace
