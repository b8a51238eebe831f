#pragma once

#include <QCommandLineOption>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

// Quavern's options for drawing a report log into a picture without opening a window.
namespace tarvik::trace {

// The view's size when --view-size is not given: for --image, and for --overview-image.
inline constexpr QSize kDefaultImageViewSize{1280, 600};
inline constexpr QSize kDefaultOverviewImageSize{1280, 300};

// --image FILE, --overview-image FILE and --view-size WxH, for the command line.
QList<QCommandLineOption> ImageOptions();

// A picture to draw: the report log, the file to write (its format follows the extension),
// the view's size, and whether the picture is the log's Overview rather than the view.
struct ImageRequest {
    QString logPath;
    QString imagePath;
    QSize viewSize;
    bool overview = false;
};

// What the options ask for: no request when neither --image nor --overview-image was given,
// else the request, or a problem for a usage error.
struct ImageRequestReading {
    std::optional<ImageRequest> request;
    QString problem;  // empty when the options can be used
};

// `options` as StartProgram hands them back; `logPath` the operand, empty when none was given.
ImageRequestReading ReadImageRequest(const QHash<QString, QString>& options,
                                     const QString& logPath);

}  // namespace tarvik::trace
