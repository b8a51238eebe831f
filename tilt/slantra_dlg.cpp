/*
 * Shows the counts and tilt angles of one chosen sensor in a dialog of fixed size. Construction
 * builds the controls and fills the device list; choosing an entry opens that sensor, and the
 * button starts or stops a periodic tick. Each tick reads a sample on its own thread, computes the
 * angles and queues finished texts to the UI thread, which alone touches the labels. The tick
 * works on the dialog's members, so it has to be stopped before they go away.
 */
#include "tilt/slantra_dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <chrono>

#include "tilt/slantra_application_id.h"
#include "ui/dialog_units.h"
#include "ui/open_failure_message.h"
#include "ui/program_icon.h"
#include "ui/requested_font.h"
#include "ui/template_controls.h"

namespace tarvik::tilt {

namespace {

// Both are in dialog units, like the rectangles in CreateControls, and become pixels through the
// dialog's font.
constexpr int kTemplateWidth = 419;
constexpr int kTemplateHeight = 241;
constexpr std::chrono::milliseconds kTickPeriod{100};
const QColor kTitleBackground(255, 133, 50);

QString FaceName() {
    return QStringLiteral("Segoe UI");
}

}  // namespace

CSlantraDlg::CSlantraDlg(platform::DeviceServices& services, ui::Prompts& prompts, QWidget* parent)
    : TemplateDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(services),
      prompts_(prompts),
      icon_(ui::ProgramIcon(QString::fromLatin1(kSlantraApplicationId))) {
    OnInitDialog();
}

// Covers a dialog that is destroyed without passing through done().
CSlantraDlg::~CSlantraDlg() {
    tick_.Stop();
}

void CSlantraDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("Slantra"));
    setWindowIcon(icon_);
    // Must come before CreateControls, which derives its units from font(); set later, the layout
    // would be measured with another font.
    setFont(ui::FontOfPointSize(FaceName(), 8));
    CreateControls();
    FillDeviceList();

    titleFont_ = ui::FontOfCellHeight(FaceName(), 24, QFont::Bold);
    valueFont_ = ui::FontOfCellHeight(FaceName(), 38, QFont::Bold);
    title_->setFont(titleFont_);
    for (QLabel* value : {pitch_, roll_, yaw_, xAxis_, yAxis_, zAxis_}) {
        value->setFont(valueFont_);
    }
}

void CSlantraDlg::CreateControls() {
    const ui::DialogUnits units(font());
    setFixedSize(units.Size(kTemplateWidth, kTemplateHeight));

    title_ = ui::MakeLabel(QStringLiteral("Slantra (Pitch, Roll and Angle)"), kTitleId,
                           units.Rect(7, 7, 405, 36), Qt::AlignCenter, this);
    title_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    title_->setLineWidth(2);
    title_->setAutoFillBackground(true);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::Window, kTitleBackground);
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(titlePalette);

    ui::MakeLabel(QStringLiteral("Tarvik Device:"), units.Rect(32, 57, 62, 12),
                  Qt::AlignLeft | Qt::AlignVCenter, this);
    deviceList_ = ui::MakeDropDownList(kDeviceListId, units.Rect(99, 57, 123, 30), this);
    // activated comes only from a choice by the user, not from setCurrentIndex, so filling the
    // list opens no sensor.
    connect(deviceList_, &QComboBox::activated, this, &CSlantraDlg::OnDeviceSelected);

    runButton_ =
        ui::MakeButton(QStringLiteral("Run"), kRunButtonId, units.Rect(226, 56, 86, 15), this);
    connect(runButton_, &QPushButton::clicked, this, &CSlantraDlg::OnRunStop);

    // Each value sits on its group box as a sibling, as in the template.
    auto valueBox = [&](const QString& caption, QRect boxRect, int id, QRect valueRect,
                        const QString& text) {
        auto* box = new QGroupBox(caption, this);
        box->setGeometry(boxRect);
        // Siblings are stacked in the order they are made, so the value has to be created after
        // its box to be drawn above it.
        QLabel* value = ui::MakeLabel(text, id, valueRect, Qt::AlignCenter, this);
        value->setFrameStyle(QFrame::Box | QFrame::Plain);
        return value;
    };
    const QString noAngle = QStringLiteral("00.00\u00b0");
    const QString noCount = QStringLiteral("0");
    roll_ = valueBox(QStringLiteral("Roll"), units.Rect(7, 78, 133, 74), kRollId,
                     units.Rect(14, 90, 119, 54), noAngle);
    pitch_ = valueBox(QStringLiteral("Pitch"), units.Rect(141, 78, 133, 74), kPitchId,
                      units.Rect(149, 90, 119, 54), noAngle);
    yaw_ = valueBox(QStringLiteral("Yaw"), units.Rect(275, 78, 133, 74), kYawId,
                    units.Rect(283, 90, 119, 54), noAngle);
    xAxis_ = valueBox(QStringLiteral("X Axis"), units.Rect(7, 154, 133, 74), kXAxisId,
                      units.Rect(15, 167, 119, 54), noCount);
    yAxis_ = valueBox(QStringLiteral("Y Axis"), units.Rect(141, 154, 133, 74), kYAxisId,
                      units.Rect(148, 164, 119, 54), noCount);
    zAxis_ = valueBox(QStringLiteral("Z Axis"), units.Rect(276, 154, 133, 74), kZAxisId,
                      units.Rect(284, 164, 119, 54), noCount);
}

void CSlantraDlg::FillDeviceList() {
    SensorList sensors;
    EnumerateSensors(services_, ModelFilter::TrkPrimOnly, sensors);
    for (const SensorListEntry& entry : sensors) {
        // A sensor is opened by the serial shown in the list, so an entry without one could not be
        // chosen.
        if (!entry.serial.empty()) {
            deviceList_->addItem(QString::fromStdU16String(entry.serial));
        }
    }
    // A combo box selects the first item added to it. Clearing that keeps the list from showing a
    // sensor that has not been opened.
    deviceList_->setCurrentIndex(-1);
}

void CSlantraDlg::OnDeviceSelected(int index) {
    selectedSerial_ = deviceList_->itemText(index);
    // Select returns a value only on failure. A running tick is not stopped here, so connection_
    // is used from the UI thread and the tick thread.
    if (const auto failure = connection_.Select(services_, selectedSerial_.toStdU16String())) {
        ui::ShowOpenFailure(prompts_, this, selectedSerial_, *failure);
    }
}

void CSlantraDlg::OnRunStop() {
    if (!connection_.HasCommandInterface()) {
        prompts_.ShowMessage(this, QStringLiteral("Please choose a TarvikPrime device from list."),
                             QStringLiteral("Error"), ui::MessageButtons::Ok,
                             ui::MessageIcon::None);
        return;
    }
    // One button serves both ways: a click while running stops the tick, and otherwise the lines
    // below start it.
    if (running_) {
        StopTicking();
        return;
    }
    static_cast<void>(connection_.SendModeReport(0));  // a silent sensor shows in the readings
    runButton_->setText(QStringLiteral("Stopp"));
    running_ = true;
    tick_.Start(kTickPeriod, [this] { Tick(); });
}

// Does nothing when no tick is running, so done() can call it in either state. Runs on the UI
// thread, as it changes the button and running_.
void CSlantraDlg::StopTicking() {
    if (!running_) {
        return;
    }
    runButton_->setText(QStringLiteral("Run"));
    running_ = false;
    tick_.Stop();
}

void CSlantraDlg::Tick() {
    // A failed read keeps the last sample.
    static_cast<void>(connection_.ReadAcceleration(sample_));
    angles_ = ComputeOrientation(sample_);
    // The texts are made here and captured by value, so the UI thread does not read sample_ or
    // angles_ while a later tick writes them. The call must stay queued: the UI thread waits in
    // Stop for this thread to end, and a blocking call would leave each waiting for the other. One
    // queued just before a stop can still update the labels afterwards, and Qt drops those left
    // when the dialog is destroyed.
    QMetaObject::invokeMethod(
        this, [this, texts = FormatTiltTexts(sample_, angles_)] { ShowTexts(texts); },
        Qt::QueuedConnection);
}

void CSlantraDlg::ShowTexts(const TiltTexts& texts) {
    xAxis_->setText(QString::fromStdString(texts.x));
    yAxis_->setText(QString::fromStdString(texts.y));
    zAxis_->setText(QString::fromStdString(texts.z));
    roll_->setText(QString::fromStdString(texts.roll));
    pitch_->setText(QString::fromStdString(texts.pitch));
    yaw_->setText(QString::fromStdString(texts.yaw));
}

void CSlantraDlg::done(int result) {
    StopTicking();
    QDialog::done(result);
}

}  // namespace tarvik::tilt
