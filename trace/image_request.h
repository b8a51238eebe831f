#pragma once

#include <QCommandLineOption>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

// Quavern's options for drawing a report log into a picture without opening a window.
namespace tarvik::trace {

// The view's size when --view-size is not given.
inline constexpr QSize kDefaultImageViewSize{1280, 600};

// --image FILE and --view-size WxH, for the command line.
QList<QCommandLineOption> ImageOptions();

// A picture to draw: the report log, the file to write (its format follows the extension)
// and the view's size.
struct ImageRequest {
    QString logPath;
    QString imagePath;
    QSize viewSize;
};

// What the options ask for: no request when --image was not given, else the request, or a
// problem for a usage error.
struct ImageRequestReading {
    std::optional<ImageRequest> request;
    QString problem;  // empty when the options can be used
};

// `options` as StartProgram hands them back; `logPath` the operand, empty when none was given.
ImageRequestReading ReadImageRequest(const QHash<QString, QString>& options,
                                     const QString& logPath);

}  // namespace tarvik::trace
