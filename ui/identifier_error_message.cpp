#include "ui/identifier_error_message.h"

#include <QTimer>

namespace tarvik::ui {

void ShowIdentifierErrorWhenShown(Prompts& prompts, QWidget& window, const std::string& error) {
    if (error.empty()) {
        return;
    }
    const QString text = QStringLiteral(
                             "The sensor identifiers could not be read:\n%1\n\nThe built-in "
                             "identifiers are used; run \"tarvik devices\" to see the sensors.")
                             .arg(QString::fromStdString(error));
    // After the window shows, so that the message has its owner on screen.
    QTimer::singleShot(0, &window, [&prompts, &window, text] {
        prompts.ShowMessage(&window, text, QStringLiteral("Tarvik Sensors"), MessageButtons::Ok,
                            MessageIcon::Warning);
    });
}

}  // namespace tarvik::ui
