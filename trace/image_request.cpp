#include "trace/image_request.h"

#include "trace/display/report_log_image.h"
#include "trace/display/trace_surface.h"

namespace tarvik::trace {

namespace {

const QString kImage = QStringLiteral("image");
const QString kViewSize = QStringLiteral("view-size");

}  // namespace

QList<QCommandLineOption> ImageOptions() {
    return {QCommandLineOption(kImage,
                               QStringLiteral("draw the report log LOGFILE as it would be shown "
                                              "and write the picture to FILE, without opening a "
                                              "window; the format follows FILE's extension"),
                               QStringLiteral("FILE")),
            QCommandLineOption(kViewSize,
                               QStringLiteral("the view's size for --image, default %1x%2")
                                   .arg(kDefaultImageViewSize.width())
                                   .arg(kDefaultImageViewSize.height()),
                               QStringLiteral("WxH"))};
}

ImageRequestReading ReadImageRequest(const QHash<QString, QString>& options,
                                     const QString& logPath) {
    if (!options.contains(kImage)) {
        if (options.contains(kViewSize)) {
            return {std::nullopt, QStringLiteral("--view-size goes with --image")};
        }
        return {};
    }
    const QString imagePath = options.value(kImage);
    if (imagePath.isEmpty()) {
        return {std::nullopt, QStringLiteral("--image needs a file name")};
    }
    if (logPath.isEmpty()) {
        return {std::nullopt, QStringLiteral("--image needs a LOGFILE to draw")};
    }
    QSize viewSize = kDefaultImageViewSize;
    if (options.contains(kViewSize)) {
        const std::optional<QSize> given = ParseViewSize(options.value(kViewSize));
        if (!given) {
            return {std::nullopt,
                    QStringLiteral("--view-size must be WIDTHxHEIGHT within %1x%2, not '%3'")
                        .arg(kTraceSurfaceWidth)
                        .arg(kTraceSurfaceHeight)
                        .arg(options.value(kViewSize))};
        }
        viewSize = *given;
    }
    return {ImageRequest{logPath, imagePath, viewSize}, {}};
}

}  // namespace tarvik::trace
