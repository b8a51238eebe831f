#include "ui/file_name_path.h"

#include <QFile>

namespace tarvik::ui {

std::filesystem::path ToPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

}  // namespace tarvik::ui
