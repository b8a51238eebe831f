#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

#include "platform/device_services.h"
#include "sensor/orientation.h"
#include "system/periodic_tick.h"
#include "tilt/switchable_connection.h"
#include "tilt/tilt_texts.h"
#include "ui/prompts.h"
#include "ui/template_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tarvik::tilt {

// The tilt dialog: lists the attached TRKPRIM sensors once, opens the chosen one and, while
// running, shows its counts and tilt angles every 100 ms. Controls carry their template
// identifiers as object names.
class CSlantraDlg final : public ui::TemplateDialog {
    Q_OBJECT

  public:
    static constexpr int kDeviceListId = 1000;
    static constexpr int kRunButtonId = 1002;
    static constexpr int kRollId = 1003;
    static constexpr int kPitchId = 1004;
    static constexpr int kTitleId = 1005;
    static constexpr int kYawId = 1006;
    static constexpr int kXAxisId = 1009;
    static constexpr int kYAxisId = 1010;
    static constexpr int kZAxisId = 1011;

    // Both must outlive the dialog.
    CSlantraDlg(platform::DeviceServices& services, ui::Prompts& prompts,
                QWidget* parent = nullptr);
    ~CSlantraDlg() override;

    // Every way of closing ends here: a running tick is stopped first.
    void done(int result) override;

  private:
    void OnInitDialog();
    void CreateControls();
    void FillDeviceList();
    void OnDeviceSelected(int index);
    void OnRunStop();
    void StopTicking();
    void Tick();
    void ShowTexts(const TiltTexts& texts);

    platform::DeviceServices& services_;
    ui::Prompts& prompts_;

    QComboBox* deviceList_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* roll_ = nullptr;
    QLabel* pitch_ = nullptr;
    QLabel* yaw_ = nullptr;
    QLabel* xAxis_ = nullptr;
    QLabel* yAxis_ = nullptr;
    QLabel* zAxis_ = nullptr;

    QString selectedSerial_;
    SwitchableConnection connection_;
    bool running_ = false;  // UI thread only
    QIcon icon_;
    QFont titleFont_;
    QFont valueFont_;

    // Written by the tick thread only; a restart follows the join of the previous tick thread.
    AccelSample sample_;
    OrientationAngles angles_;

    system::PeriodicTick
        tick_;  // last member: its thread ends before anything the tick uses goes away
};

}  // namespace tarvik::tilt
