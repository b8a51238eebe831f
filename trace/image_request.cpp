/*
 * Defines the command line's picture options and turns their values into one checked ImageRequest.
 * ImageOptions and ReadImageRequest share the name constants, so the names offered to the parser
 * and the keys looked up in the hash stay the same. A reading has three forms: empty when no
 * picture is asked for, an error text without a request, or a request with an empty text.
 */
#include "trace/image_request.h"

#include "trace/display/report_log_image.h"
#include "trace/display/trace_surface.h"

namespace tarvik::trace {

namespace {

// Written without dashes, as QCommandLineOption takes its names; the error texts below spell the
// dashes out themselves and must be changed along with these.
const QString kImage = QStringLiteral("image");
const QString kOverviewImage = QStringLiteral("overview-image");
const QString kViewSize = QStringLiteral("view-size");

}  // namespace

// The last argument of each option names its value, which is what makes the parser demand one.
QList<QCommandLineOption> ImageOptions() {
    return {QCommandLineOption(kImage,
                               QStringLiteral("draw the report log LOGFILE as it would be shown "
                                              "and write the picture to FILE, without opening a "
                                              "window; the format follows FILE's extension"),
                               QStringLiteral("FILE")),
            QCommandLineOption(kOverviewImage,
                               QStringLiteral("draw the Overview of the whole report log LOGFILE "
                                              "and write the picture to FILE, without opening a "
                                              "window; the format follows FILE's extension"),
                               QStringLiteral("FILE")),
            QCommandLineOption(kViewSize,
                               QStringLiteral("the picture's size, default %1x%2 for --image and "
                                              "%3x%4 for --overview-image")
                                   .arg(kDefaultImageViewSize.width())
                                   .arg(kDefaultImageViewSize.height())
                                   .arg(kDefaultOverviewImageSize.width())
                                   .arg(kDefaultOverviewImageSize.height()),
                               QStringLiteral("WxH"))};
}

ImageRequestReading ReadImageRequest(const QHash<QString, QString>& options,
                                     const QString& logPath) {
    // Presence decides here, not the value, so an option given with an empty file name reaches the
    // error below instead of passing for no request.
    const bool overview = options.contains(kOverviewImage);
    if (!options.contains(kImage) && !overview) {
        if (options.contains(kViewSize)) {
            return {std::nullopt, QStringLiteral("--view-size goes with --image")};
        }
        return {};
    }
    if (options.contains(kImage) && overview) {
        return {std::nullopt, QStringLiteral("--image and --overview-image exclude each other")};
    }
    const QString option =
        overview ? QStringLiteral("--overview-image") : QStringLiteral("--image");
    const QString imagePath = options.value(overview ? kOverviewImage : kImage);
    // The checks run in a fixed order and the first that fails gives the only message: an empty
    // file name is told before a missing log, and that before a bad size.
    if (imagePath.isEmpty()) {
        return {std::nullopt, QStringLiteral("%1 needs a file name").arg(option)};
    }
    if (logPath.isEmpty()) {
        return {std::nullopt, QStringLiteral("%1 needs a LOGFILE to draw").arg(option)};
    }
    QSize viewSize = overview ? kDefaultOverviewImageSize : kDefaultImageViewSize;
    if (options.contains(kViewSize)) {
        const std::optional<QSize> given = ParseViewSize(options.value(kViewSize));
        if (!given) {
            // The user's own text is filled in last, so a "%1" inside it is not taken for a place
            // still to fill.
            return {std::nullopt,
                    QStringLiteral("--view-size must be WIDTHxHEIGHT within %1x%2, not '%3'")
                        .arg(kTraceSurfaceWidth)
                        .arg(kTraceSurfaceHeight)
                        .arg(options.value(kViewSize))};
        }
        viewSize = *given;
    }
    return {ImageRequest{logPath, imagePath, viewSize, overview}, {}};
}

}  // namespace tarvik::trace
