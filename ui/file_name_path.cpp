/*
 * Converts names to paths and back through QFile's byte encoding, which both directions must share
 * to match.
 */
#include "ui/file_name_path.h"

#include <QFile>

namespace tarvik::ui {

std::filesystem::path ToPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString PathText(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

}  // namespace tarvik::ui
