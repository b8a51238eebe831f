/*
 * Draws the newest reports of a log off screen and saves the picture, and parses the size text
 * such a picture is asked for with. WriteReportLogImage checks the view, cuts out the reports a
 * live view of that width walks, fills a TracePass and passes the drawn surface on to be saved.
 * Failures come back as text, success as an empty optional.
 */
#include "trace/display/report_log_image.h"

#include <QStringList>
#include <span>

#include "trace/display/image_file.h"
#include "trace/display/label_font.h"
#include "trace/display/shown_reports.h"
#include "trace/display/trace_drawing.h"
#include "trace/display/trace_surface.h"

namespace tarvik::trace {

namespace {

// Four digits hold every size the surface allows, and keep the number far from overflow.
constexpr qsizetype kMostSizeDigits = 4;

std::optional<int> ParseSide(const QString& text, int largest) {
    if (text.isEmpty() || text.size() > kMostSizeDigits) {
        return std::nullopt;
    }
    // Checked digit by digit because toInt alone would also take a sign, as in "+5". Leading zeros
    // pass within the four digits: "0600" gives 600.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    const int side = text.toInt();
    if (side < 1 || side > largest) {
        return std::nullopt;
    }
    return side;
}

bool FitsSurface(QSize view) {
    return view.width() >= 1 && view.width() <= kTraceSurfaceWidth && view.height() >= 1 &&
           view.height() <= kTraceSurfaceHeight;
}

}  // namespace

std::optional<QSize> ParseViewSize(const QString& text) {
    const QStringList sides = text.split(u'x');
    // One x gives two parts; "640x480x2" gives three and is refused here, while "640x" leaves an
    // empty second side, which ParseSide refuses.
    if (sides.size() != 2) {
        return std::nullopt;
    }
    const std::optional<int> width = ParseSide(sides[0], kTraceSurfaceWidth);
    const std::optional<int> height = ParseSide(sides[1], kTraceSurfaceHeight);
    if (!width || !height) {
        return std::nullopt;
    }
    return QSize(*width, *height);
}

std::optional<QString> WriteReportLogImage(const report_log::ReportArray& reports,
                                           const QString& out, QSize view) {
    if (!FitsSurface(view)) {
        return QStringLiteral("View size %1x%2 is outside 1x1 to %3x%4")
            .arg(view.width())
            .arg(view.height())
            .arg(kTraceSurfaceWidth)
            .arg(kTraceSurfaceHeight);
    }
    // The range holds store indexes, so reports must reach at least to firstIndex + count: subspan
    // does not check its bounds.
    const StoreIndexRange shown = ReportsToCopy(LiveShownReports(view.width()));
    TracePass pass;
    pass.reports =
        std::span<const report_log::Report>(reports).subspan(shown.firstIndex, shown.count);
    pass.view = view;
    // As the view's first size change moves the baselines.
    for (std::int32_t AxisDisplaySettings::*row :
         {&AxisDisplaySettings::posX, &AxisDisplaySettings::posY, &AxisDisplaySettings::posZ}) {
        pass.settings.*row = FollowHeight(pass.settings.*row, kInitialRowRange, view.height());
    }
    QImage surface = MakeTraceSurface();
    SecondMarkLabels labels(MakeLabelFont());
    DrawTracePass(surface, pass, labels);
    if (std::optional<QString> failure = SaveImageByExtension(surface, out)) {
        return QStringLiteral("Cannot save %1: %2").arg(out, *failure);
    }
    return std::nullopt;
}

}  // namespace tarvik::trace
