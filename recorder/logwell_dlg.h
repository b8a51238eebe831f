#pragma once

#include <QString>
#include <QTimer>
#include <string>

#include "platform/device_services.h"
#include "recorder/core/record_line.h"
#include "recorder/core/recording_session.h"
#include "recorder/record_list_model.h"
#include "sensor/discovery.h"
#include "system/periodic_tick.h"
#include "ui/prompts.h"
#include "ui/template_dialog.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::recorder {

// The recorder dialog: finds the attached TRKPRIM sensors, samples the chosen one at the
// interval of its three lists, lists every sample (the newest MAX_LIST_ROWS) and appends each
// to the chosen record file. Controls and menu commands carry their template identifiers as
// object names.
class CLogwellDlg final : public ui::TemplateDialog {
    Q_OBJECT

  public:
    static constexpr int kSearchButtonId = 1000;
    static constexpr int kDeviceListId = 1003;
    static constexpr int kRecordListId = 1004;
    static constexpr int kStartStopButtonId = 1005;
    static constexpr int kResetListButtonId = 1006;
    static constexpr int kMinutesListId = 1009;
    static constexpr int kSecondsListId = 1010;
    static constexpr int kMillisecondsListId = 1011;
    static constexpr int kRecordFileEditId = 1012;
    static constexpr int kSelectFileButtonId = 1013;
    static constexpr int kClockTextId = 1014;  // part 1 of the status bar
    static constexpr int kCreateRecordFileCommand = 32771;
    static constexpr int kExitCommand = 32772;
    static constexpr int kSaveListCommand = 32774;

    // Both must outlive the dialog.
    CLogwellDlg(platform::DeviceServices& services, ui::Prompts& prompts,
                QWidget* parent = nullptr);
    ~CLogwellDlg() override;

    // The sampling period the three interval lists show, in milliseconds; 0 when none is set.
    int SelectedPeriodMs() const;

    // Every way of ending the dialog (Exit, closing, Enter, Escape) ends here: sampling stops
    // and a tick in progress finishes before the record file is closed.
    void done(int result) override;

  private:
    void OnInitDialog();
    void CreateControls();
    void CreateMenu();
    void CreateStatusBar();
    void FillIntervalLists();

    void OnClock();
    void OnSearch();
    void OnDeviceSelected(int index);
    void OnStartStop();
    void StartSampling(int periodMs);
    void StopSampling();
    void ShowSamplingState(bool sampling);
    void OnResetList();
    void ChooseRecordFile();
    void OnExit();

    // Runs on the tick thread; hands what the session's tick shows to the UI thread without
    // waiting.
    void SampleTick();
    void AddRow(const ListCells& cells);
    void ReportWriteFailure(const std::string& reason);
    void ReportSilentSensor();
    void ShowRecordFileWarning(const QString& text);

    platform::DeviceServices& m_services;
    ui::Prompts& m_prompts;

    DeviceConnection m_connection;  // opened only while no tick runs
    QString m_strDevice;
    bool m_bRunning = false;  // UI thread only
    system::PeriodicTick m_tick;
    QString m_strRecordFile;
    bool m_bFileSelected = false;
    // Holds the record file and the last sample; the tick's while sampling runs.
    RecordingSession m_session{m_connection};

    RecordListModel m_rows;
    QTimer m_clock;

    QComboBox* m_deviceList = nullptr;
    QPushButton* m_searchButton = nullptr;
    QLineEdit* m_recordFileEdit = nullptr;
    QPushButton* m_selectFileButton = nullptr;
    QComboBox* m_minutesList = nullptr;
    QComboBox* m_secondsList = nullptr;
    QComboBox* m_millisecondsList = nullptr;
    QPushButton* m_startStopButton = nullptr;
    QTableView* m_recordList = nullptr;
    QPushButton* m_resetListButton = nullptr;
    QLabel* m_clockText = nullptr;
    QAction* m_createRecordFileAction = nullptr;
};

}  // namespace tarvik::recorder
