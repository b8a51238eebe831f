#include "trace/display/image_file.h"

#include <QByteArray>
#include <QImageWriter>
#include <QSaveFile>
#include <filesystem>

namespace tarvik::trace {

namespace {

// The extension as std::filesystem sees it, so a screenshot name and a report log name agree
// on what has one: ".jpg", "." for a trailing dot, empty for none (also ".profile").
QString ExtensionOf(const QString& path) {
    return QString::fromStdString(std::filesystem::path(path.toStdString()).extension().string());
}

std::optional<QByteArray> WritableFormatFor(const QString& extension) {
    const QString name = extension.mid(1);
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (QString::fromLatin1(format).compare(name, Qt::CaseInsensitive) == 0) {
            return format;
        }
    }
    return std::nullopt;
}

}  // namespace

QString ScreenshotPath(const QString& chosen) {
    return ExtensionOf(chosen).isEmpty() ? chosen + QStringLiteral(".jpg") : chosen;
}

std::optional<QString> SaveImageByExtension(const QImage& image, const QString& path) {
    const QString extension = ExtensionOf(path);
    const std::optional<QByteArray> format = WritableFormatFor(extension);
    if (!format) {
        return QStringLiteral("No image format for \"%1\"").arg(extension);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    QImageWriter writer(&file, *format);
    if (!writer.write(image)) {
        return writer.errorString();  // the unfinished file goes with `file`
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace tarvik::trace
