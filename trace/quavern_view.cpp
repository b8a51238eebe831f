#include "trace/quavern_view.h"

#include <QPainter>

#include "sensor/protocol.h"
#include "sensor/sensor_model.h"
#include "trace/about_dlg.h"
#include "trace/main_frame.h"
#include "trace/main_toolbar.h"
#include "trace/sensor_settings.h"
#include "ui/open_failure_message.h"

namespace tarvik::trace {

CQuavern10View::CQuavern10View(platform::DeviceServices& services, ui::Prompts& prompts,
                               CMainFrame& frame)
    : QWidget(&frame), services_(services), prompts_(prompts), frame_(frame) {}

void CQuavern10View::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void CQuavern10View::OnSetDevice(int index) {
    const std::optional<SensorIdentity> sensor = frame_.SensorAt(index);
    if (!sensor) {
        return;
    }
    modelId_ = sensor->product;
    serial_ = QString::fromStdU16String(sensor->serial);
    if (const auto failure = OpenSensor(services_, connection_, sensor->serial, sensor->product,
                                        Placement::EnumerationOrder)) {
        ui::ShowOpenFailure(prompts_, &frame_, serial_, *failure);
    }
    // Another product of the vendor is measured as it is set.
    if (const auto choices = ReadSettingChoices(connection_.Command(), modelId_)) {
        frame_.ToolBar().ShowSettings(*choices);
    }
    Apply(ViewEvent::SensorSelected);
    frame_.SetSelection(*sensor);
}

void CQuavern10View::OnSetRange(int index) {
    const std::optional<SensorModel> model = ModelOfProduct(modelId_);
    if (model && index >= 0 && frame_.ToolBar().ListsSettings()) {
        WriteRangeCode(connection_.Command(), *model, index);
    }
}

void CQuavern10View::OnSetBandwidth(int index) {
    const std::optional<SensorModel> model = ModelOfProduct(modelId_);
    if (model && index >= 0 && frame_.ToolBar().ListsSettings()) {
        WriteBandwidthCode(connection_.Command(), *model, index);
    }
}

void CQuavern10View::OnStartStop() {
    if (frame_.DeviceUnavailable()) {
        prompts_.ShowMessage(&frame_,
                             QStringLiteral("The Device is not available or not connected.\n"
                                            "Please choose an other or try again."),
                             QStringLiteral("Malfunction"), ui::MessageButtons::Ok,
                             ui::MessageIcon::Stop);
        return;
    }
    const bool start = !measuring_.load();
    measuring_ = start;
    Apply(start ? ViewEvent::MeasuringStarted : ViewEvent::MeasuringStopped);
}

void CQuavern10View::OnAppAbout() {
    CAboutDlg about(&frame_);
    about.exec();
}

void CQuavern10View::Apply(ViewEvent event) {
    states_.Apply(event);
    frame_.ShowCommandStates(states_);
}

}  // namespace tarvik::trace
