#include "trace/image_request.h"

#include <QRegularExpression>

namespace tarvik::trace {

namespace {

const QString kImage = QStringLiteral("image");
const QString kViewSize = QStringLiteral("view-size");

// "WxH" with whole numbers from 1 to kLargestImageSide; none otherwise.
std::optional<QSize> ParseViewSize(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    const auto usable = [](int side) { return side >= 1 && side <= kLargestImageSide; };
    if (!usable(size.width()) || !usable(size.height())) {
        return std::nullopt;
    }
    return size;
}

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
                    QStringLiteral("--view-size must be WIDTHxHEIGHT, each from 1 to %1, not '%2'")
                        .arg(kLargestImageSide)
                        .arg(options.value(kViewSize))};
        }
        viewSize = *given;
    }
    return {ImageRequest{logPath, imagePath, viewSize}, {}};
}

}  // namespace tarvik::trace
