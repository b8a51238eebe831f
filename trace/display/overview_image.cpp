/*
 * Renders a complete indexed log to an image by gathering its envelope, scales and block starts
 * into one picture for DrawOverview.
 */
#include "trace/display/overview_image.h"

#include <QPainter>

#include "trace/display/overview_drawing.h"
#include "trace/display/overview_envelope.h"

namespace tarvik::trace {

QImage DrawOverviewOfLog(const std::filesystem::path& path, const report_log::IndexedLog& log,
                         QSize size) {
    const std::uint64_t total = log.index.Reports();
    OverviewPicture picture;
    picture.count = total;
    picture.total = total;
    picture.columns = EnvelopeOfLog(path, log, 0, total, OverviewPlotWidth(size.width()));
    // One column over all reports is each axis's full range. At least one column is always
    // returned, so front() has an element.
    picture.whole = EnvelopeOfLog(path, log, 0, total, 1).front();
    for (const report_log::IndexedBlock& block : log.index.Blocks()) {
        picture.blockStarts.push_back(block.first);
    }
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawOverview(painter, size, picture);
    return image;
}

}  // namespace tarvik::trace
