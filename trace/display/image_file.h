#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace tarvik::trace {

// The file a screenshot name chosen in a file dialog stands for: ".jpg" appended when its last
// component has no extension.
QString ScreenshotPath(const QString& chosen);

// Writes `image` to `path` in the format its extension names, compared without regard to case
// against the writable formats of Qt and its plug-ins, the first match winning. The file is
// written under a temporary name and renamed over `path` once whole, so a failed write leaves
// no partial file and an earlier file of that name as it was; a symbolic link is followed.
// Returns nothing on success, else the reason: "No image format for ".ext"" (nothing written)
// or the system's or the encoder's text.
std::optional<QString> SaveImageByExtension(const QImage& image, const QString& path);

}  // namespace tarvik::trace
