/*
 * Answers the program's questions with Qt's modal dialogs. Each call translates the neutral icon,
 * buttons or filter into Qt's form, blocks until the user is done, and translates the result back.
 * Nothing is kept between calls.
 */
#include "ui/qt_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tarvik::ui {

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    // Reached for None; with no default case, compilers can warn when a new icon is left
    // unhandled.
    return QMessageBox::NoIcon;
}

// Qt reads the patterns from the parentheses of the text; make sure they are there.
QString ToQtFilter(const FileFilter& filter) {
    // "CSV (*.csv) " with "*.csv" is trimmed and returned as "CSV (*.csv)", while plain "CSV"
    // gains the parentheses and gives the same text.
    const QString description = filter.description.trimmed();
    if (description.contains(QLatin1Char('(') + filter.pattern + QLatin1Char(')'))) {
        return description;
    }
    return description + QStringLiteral(" (") + filter.pattern + QLatin1Char(')');
}

}  // namespace

MessageAnswer QtPrompts::ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                     MessageButtons buttons, MessageIcon icon) {
    QMessageBox box(ToQtIcon(icon), caption, text,
                    buttons == MessageButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                        : QMessageBox::Ok,
                    owner);
    // Escape counts as Cancel when that button is present; with Ok alone, Qt treats the single
    // button as the escape button, so the answer is Ok.
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

QString QtPrompts::AskSaveFileName(QWidget* owner, const FileFilter& filter) {
    return QFileDialog::getSaveFileName(owner, QString(), QString(), ToQtFilter(filter));
}

QString QtPrompts::AskOpenFileName(QWidget* owner, const FileFilter& filter) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), ToQtFilter(filter));
}

}  // namespace tarvik::ui
