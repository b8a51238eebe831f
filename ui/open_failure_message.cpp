/*
 * Words a failed opening of a sensor and shows it with a stop icon.
 */
#include "ui/open_failure_message.h"

#include "sensor/open_failure_text.h"

namespace tarvik::ui {

void ShowOpenFailure(Prompts& prompts, QWidget* owner, const QString& serial,
                     const platform::OpenFailure& failure) {
    // Both values go into one arg() call, so a "%2" within the serial is not taken for a
    // placeholder.
    const QString text = QStringLiteral("The Device %1 cannot be opened:\n%2")
                             .arg(serial, QString::fromStdString(DescribeOpenFailure(failure)));
    prompts.ShowMessage(owner, text, QStringLiteral("Tarvik Device"), MessageButtons::Ok,
                        MessageIcon::Stop);
}

}  // namespace tarvik::ui
