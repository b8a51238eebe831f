/*
 * Lets the user pick a sensor, a record file and an interval, then samples until stopped. Choosing
 * a device opens the connection and enables Start; starting opens the record file and then the
 * periodic tick; stopping ends the tick before closing the file. The tick thread runs SampleTick,
 * which touches no widget but queues closures that add rows and show messages on the UI thread.
 * The session and its connection belong to the tick thread during a run, so the controls that
 * could change them are disabled meanwhile.
 */
#include "recorder/logwell_dlg.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <ctime>

#include "recorder/core/record_file.h"
#include "recorder/core/sampling_interval.h"
#include "recorder/logwell_application_id.h"
#include "recorder/logwell_bitmaps.h"
#include "sensor/identifiers_in_force.h"
#include "sensor/protocol.h"
#include "system/file_error_text.h"
#include "ui/dialog_units.h"
#include "ui/file_name_path.h"
#include "ui/open_failure_message.h"
#include "ui/program_icon.h"
#include "ui/requested_font.h"
#include "ui/template_controls.h"

namespace tarvik::recorder {

namespace {

// In dialog units, which ui::DialogUnits turns into pixels from the dialog's font.
constexpr int kTemplateWidth = 415;
constexpr int kTemplateHeight = 296;
constexpr std::chrono::milliseconds kClockPeriod{1000};
constexpr int kTimePartRight = 80;  // pixels
constexpr int kClockPartRight = 200;
// Pixels, in the order of ListCells. A column added there needs a width here, since a missing
// initialiser would be 0 and hide the column.
constexpr std::array<int, kListColumnCount> kColumnWidths = {75, 50, 50, 50, 75, 75, 75};

constexpr const char* kRecordFileCaption = "Record File";

using ui::IdName;
using ui::MakeButton;
using ui::MakeDropDownList;
using ui::ToPath;

// A chosen name without an extension gets ".csv"; any extension the user typed is kept.
QString RecordFileName(const QString& chosen) {
    // "run" becomes "run.csv" and "run.txt" stays. Whatever follows the last full stop counts as
    // the extension, so "run.1" stays as well.
    if (QFileInfo(chosen).suffix().isEmpty()) {
        return chosen + QStringLiteral(".csv");
    }
    return chosen;
}

// A substitute for the template's face may be wider than the template's text; a label that is
// not centred grows to keep its text whole.
QLabel* MakeWholeLabel(const QString& text, const QRect& rect, Qt::Alignment alignment,
                       QWidget* parent) {
    QLabel* label = ui::MakeLabel(text, rect, alignment, parent);
    // A centred label keeps its rectangle, because growing to the right would move its text off
    // centre.
    if (!(alignment & Qt::AlignHCenter)) {
        label->resize(std::max(rect.width(), label->sizeHint().width()), rect.height());
    }
    return label;
}

// Sorted as the user reads the serial numbers, ignoring case.
void InsertSorted(QComboBox* list, const QString& text) {
    // Expects a list already in this order, which holds because OnSearch empties it and fills it
    // only through here. With "A1" and "B2" listed, "a3" passes "A1", stops at "B2" and goes in at
    // position 1. An equal text goes after the one already there.
    int position = 0;
    while (position < list->count() &&
           QString::compare(list->itemText(position), text, Qt::CaseInsensitive) <= 0) {
        ++position;
    }
    list->insertItem(position, text);
}

}  // namespace

// The window flags are given one by one, which leaves out a maximise button. The controls are
// built in the body, when the members they use, such as m_rows and m_clock, already exist.
CLogwellDlg::CLogwellDlg(platform::DeviceServices& services, ui::Prompts& prompts, QWidget* parent)
    : TemplateDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                 Qt::WindowCloseButtonHint),
      m_services(services),
      m_prompts(prompts) {
    OnInitDialog();
}

CLogwellDlg::~CLogwellDlg() {
    // Stopped by hand because members are destroyed in reverse order: m_session is declared after
    // m_tick and would be gone while a tick could still use it.
    m_tick.Stop();
    // Nobody is left to tell of a failure.
    static_cast<void>(m_session.CloseRecordFile());
}

// The order matters. The font comes before the controls, whose positions are computed from it; the
// status bar needs the record list's parent; the interval lists must exist before they are filled;
// and the menu is attached to the layout made in CreateControls.
void CLogwellDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("Logwell"));
    setWindowIcon(ui::ProgramIcon(QString::fromLatin1(kLogwellApplicationId)));
    setFont(ui::FontOfPointSize(QStringLiteral("MS Shell Dlg"), 8));
    CreateControls();
    CreateStatusBar();
    FillIntervalLists();
    m_recordFileEdit->setText(QStringLiteral("No file selected"));
    CreateMenu();

    connect(&m_clock, &QTimer::timeout, this, &CLogwellDlg::OnClock);
    // The first timeout comes one period after this, so the clock part is empty for the first
    // second.
    m_clock.start(kClockPeriod);
}

void CLogwellDlg::CreateControls() {
    const ui::DialogUnits units(font());
    auto* client = new QWidget(this);
    // The fixed client size together with the SetFixedSize constraint ties the dialog to its
    // template, so the user cannot resize it.
    client->setFixedSize(units.Size(kTemplateWidth, kTemplateHeight));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(client);

    MakeWholeLabel(QStringLiteral("Device:"), units.Rect(7, 10, 22, 14),
                   Qt::AlignLeft | Qt::AlignTop, client);
    m_deviceList = MakeDropDownList(kDeviceListId, units.Rect(39, 10, 135, 30), client);
    // QComboBox emits activated only for a choice by the user, so filling or clearing the list in
    // OnSearch opens no sensor.
    connect(m_deviceList, &QComboBox::activated, this, &CLogwellDlg::OnDeviceSelected);
    m_searchButton =
        MakeButton(QStringLiteral("Search"), kSearchButtonId, units.Rect(175, 9, 50, 14), client);
    connect(m_searchButton, &QPushButton::clicked, this, &CLogwellDlg::OnSearch);

    MakeWholeLabel(QStringLiteral("File:"), units.Rect(7, 31, 14, 8), Qt::AlignLeft | Qt::AlignTop,
                   client);
    m_recordFileEdit = new QLineEdit(client);
    m_recordFileEdit->setObjectName(IdName(kRecordFileEditId));
    m_recordFileEdit->setGeometry(units.Rect(39, 28, 225, 14));
    // Shows the choice only; ChooseRecordFile sets the text once the file has been created.
    m_recordFileEdit->setReadOnly(true);
    m_selectFileButton = MakeButton(QStringLiteral("Select file"), kSelectFileButtonId,
                                    units.Rect(267, 28, 50, 14), client);
    connect(m_selectFileButton, &QPushButton::clicked, this, &CLogwellDlg::ChooseRecordFile);

    auto* picture = new QLabel(client);
    picture->setPixmap(ui::ProgramIcon(QString::fromLatin1(kLogwellApplicationId)).pixmap(96, 96));
    picture->setGeometry(units.Rect(344, 7, 64, 59));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The group box comes first so that the lists inside it lie on top of it.
    auto* interval = new QGroupBox(QStringLiteral("Interval"), client);
    interval->setGeometry(units.Rect(7, 58, 164, 47));
    MakeWholeLabel(QStringLiteral("Minutes"), units.Rect(8, 68, 48, 14),
                   Qt::AlignHCenter | Qt::AlignTop, client);
    MakeWholeLabel(QStringLiteral("Seconds"), units.Rect(60, 68, 48, 14),
                   Qt::AlignHCenter | Qt::AlignTop, client);
    MakeWholeLabel(QStringLiteral("mSeconds"), units.Rect(111, 68, 48, 14),
                   Qt::AlignHCenter | Qt::AlignTop, client);
    m_minutesList = MakeDropDownList(kMinutesListId, units.Rect(7, 84, 48, 30), client);
    m_secondsList = MakeDropDownList(kSecondsListId, units.Rect(59, 84, 48, 30), client);
    m_millisecondsList = MakeDropDownList(kMillisecondsListId, units.Rect(112, 84, 48, 30), client);

    m_startStopButton = MakeButton(QStringLiteral("Start"), kStartStopButtonId,
                                   units.Rect(175, 66, 86, 32), client);
    // Nothing can be sampled before OnDeviceSelected has run, which enables the button.
    m_startStopButton->setEnabled(false);
    connect(m_startStopButton, &QPushButton::clicked, this, &CLogwellDlg::OnStartStop);

    m_recordList = new QTableView(client);
    m_recordList->setObjectName(IdName(kRecordListId));
    m_recordList->setGeometry(units.Rect(7, 106, 401, 152));
    // The view does not own its model. Setting it here also gives the header its columns, without
    // which the widths set below would have no effect.
    m_recordList->setModel(&m_rows);
    m_recordList->setShowGrid(true);
    m_recordList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_recordList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_recordList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_recordList->setWordWrap(false);
    m_recordList->verticalHeader()->hide();
    m_recordList->verticalHeader()->setDefaultSectionSize(m_recordList->fontMetrics().height() + 4);
    m_recordList->horizontalHeader()->setHighlightSections(false);
    for (std::size_t column = 0; column < kListColumnCount; ++column) {
        m_recordList->setColumnWidth(static_cast<int>(column), kColumnWidths[column]);
    }

    m_resetListButton = MakeButton(QStringLiteral("Reset List"), kResetListButtonId,
                                   units.Rect(341, 259, 64, 14), client);
    connect(m_resetListButton, &QPushButton::clicked, this, &CLogwellDlg::OnResetList);

    // Enter ends the dialog instead of pressing the focused button.
    for (QPushButton* button :
         {m_searchButton, m_selectFileButton, m_startStopButton, m_resetListButton}) {
        button->setAutoDefault(false);
    }
}

// Three parts along the bottom edge: "Time:" without a border, the clock, and an empty part
// up to the right border.
void CLogwellDlg::CreateStatusBar() {
    // The bar lies inside the same client widget as the record list, so CreateControls must have
    // run.
    QWidget* client = m_recordList->parentWidget();
    const int height = fontMetrics().height() + 6;
    auto* bar = new QWidget(client);
    // The parts adjoin without gaps: pixels 0 to 80, 80 to 200, and 200 to the client's right
    // edge.
    bar->setGeometry(0, client->height() - height, client->width(), height);

    auto* timePart = new QLabel(QStringLiteral("Time:"), bar);
    timePart->setGeometry(0, 0, kTimePartRight, height);
    timePart->setIndent(4);
    m_clockText = new QLabel(bar);
    m_clockText->setObjectName(IdName(kClockTextId));
    m_clockText->setGeometry(kTimePartRight, 0, kClockPartRight - kTimePartRight, height);
    m_clockText->setIndent(4);
    auto* lastPart = new QLabel(bar);
    lastPart->setGeometry(kClockPartRight, 0, client->width() - kClockPartRight, height);
    for (QLabel* part : {m_clockText, lastPart}) {
        part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
}

void CLogwellDlg::FillIntervalLists() {
    // Each entry's index equals its number, and SelectedPeriodMs relies on that.
    for (int n = 0; n < kMinuteOrSecondChoices; ++n) {
        m_minutesList->addItem(QString::number(n));
        m_secondsList->addItem(QString::number(n));
    }
    for (const int ms : MillisecondChoices()) {
        m_millisecondsList->addItem(QString::number(ms));
    }
    // Three zeros add up to a period of 0, which OnStartStop refuses, so the user has to choose an
    // interval first.
    for (QComboBox* list : {m_minutesList, m_secondsList, m_millisecondsList}) {
        list->setCurrentIndex(0);
    }
}

void CLogwellDlg::CreateMenu() {
    auto* menuBar = new QMenuBar(this);
    // As the layout's menu bar it sits above the client area and adds its height to the dialog, so
    // the template's coordinates stay valid.
    layout()->setMenuBar(menuBar);
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));

    // Kept in a member because ShowSamplingState disables it during a run; the other commands are
    // not needed again.
    m_createRecordFileAction =
        file->addAction(QIcon(DrawDiskBitmap()), QStringLiteral("Create record file"), this,
                        &CLogwellDlg::ChooseRecordFile);
    m_createRecordFileAction->setObjectName(IdName(kCreateRecordFileCommand));
    // The list is never written out; the command stays unavailable.
    QAction* saveList = file->addAction(QIcon(DrawListDiskBitmap()), QStringLiteral("Save list"));
    saveList->setObjectName(IdName(kSaveListCommand));
    saveList->setEnabled(false);
    file->addSeparator();
    QAction* exitCommand = file->addAction(QIcon(DrawCrossBitmap()), QStringLiteral("Exit"), this,
                                           &CLogwellDlg::OnExit);
    exitCommand->setObjectName(IdName(kExitCommand));
}

void CLogwellDlg::OnClock() {
    // Reads the system time at each timeout instead of counting timeouts, so late timer events do
    // not add up to an error.
    m_clockText->setText(
        QString::fromStdString(FormatClockTime(LocalClockTime(std::time(nullptr)))));
}

void CLogwellDlg::OnSearch() {
    m_deviceList->clear();
    SensorList sensors;
    EnumerateSensors(m_services, ModelFilter::TrkPrimOnly, sensors);
    for (const SensorListEntry& entry : sensors) {
        // The serial number is both the entry's text and the key that OnDeviceSelected opens the
        // sensor with, so a sensor without one cannot be offered.
        if (!entry.serial.empty()) {
            InsertSorted(m_deviceList, QString::fromStdU16String(entry.serial));
        }
    }
    // Nothing is chosen until the user picks an entry.
    m_deviceList->setCurrentIndex(-1);
}

void CLogwellDlg::OnDeviceSelected(int index) {
    // Kept for the messages that name the sensor. The device list is disabled while sampling, so
    // the connection is not reopened under a running tick.
    m_strDevice = m_deviceList->itemText(index);
    if (const auto failure =
            OpenSensor(m_services, m_connection, m_strDevice.toStdU16String(),
                       IdentifiersInForce().trkprim, Placement::ByOutputReportLength)) {
        ui::ShowOpenFailure(m_prompts, this, m_strDevice, *failure);
    }
    // A sensor that does not answer shows up in the list's rows, not here.
    static_cast<void>(SendModeReport(m_connection.Command(), 0));
    m_startStopButton->setEnabled(true);
}

int CLogwellDlg::SelectedPeriodMs() const {
    // Minutes and seconds are read as indexes, but the millisecond entries are unevenly spaced and
    // must be read as text: index 2 there means 16. Indexes 1 and 30 with the text "250" give
    // 60000 + 30000 + 250 = 90250.
    return SamplingPeriodMs(m_minutesList->currentIndex(), m_secondsList->currentIndex(),
                            m_millisecondsList->currentText().toInt());
}

void CLogwellDlg::OnStartStop() {
    // Checked before stopping too, which cannot block a stop: the lists are disabled during a run
    // and still show the period it started with.
    const int period = SelectedPeriodMs();
    if (period < 1) {
        m_prompts.ShowMessage(this, QStringLiteral("No time interval was specified."),
                              QStringLiteral("Error"), ui::MessageButtons::Ok,
                              ui::MessageIcon::Stop);
        return;
    }
    if (m_bRunning) {
        StopSampling();
    } else {
        StartSampling(period);
    }
}

void CLogwellDlg::StartSampling(int periodMs) {
    // The file is opened before the tick starts, because afterwards the session belongs to the
    // tick thread. It is opened for appending, so stopping and starting again continues the same
    // file. If opening fails, the run goes ahead and the session, finding no open file, writes no
    // lines.
    if (!m_strRecordFile.isEmpty()) {
        if (const std::error_code error = m_session.OpenRecordFile(ToPath(m_strRecordFile))) {
            ShowRecordFileWarning(QStringLiteral("The record file could not be opened:\n%1\n%2\n"
                                                 "The data is only displayed in the list.")
                                      .arg(m_strRecordFile, QString::fromStdString(
                                                                system::DescribeFileError(error))));
        }
    }
    // ChooseRecordFile sets this flag together with the file name, so a start shows either this
    // message or, at most, the warning above.
    if (!m_bFileSelected) {
        m_prompts.ShowMessage(
            this, QStringLiteral("No file was selected. The data is only displayed in the list."),
            QStringLiteral("No File"), ui::MessageButtons::Ok, ui::MessageIcon::Information);
    }
    // The callback runs on the tick thread and holds a plain pointer to the dialog, so the tick
    // must be stopped before the dialog goes away.
    m_tick.Start(std::chrono::milliseconds(periodMs), [this] { SampleTick(); });
    m_bRunning = true;
    ShowSamplingState(true);
}

void CLogwellDlg::StopSampling() {
    // Waits for a tick in progress, so the file is never closed under its write.
    m_tick.Stop();
    // Rows queued by the last tick may still be waiting in the event queue and are added after
    // this method has returned.
    const std::error_code closeFailure = m_session.CloseRecordFile();
    m_bRunning = false;
    ShowSamplingState(false);
    // Reported last, so that the controls already show the stopped state when the message appears.
    // A failure found during a tick was told then and is not repeated here.
    if (closeFailure) {
        ReportWriteFailure(system::DescribeFileError(closeFailure));
    }
}

void CLogwellDlg::ShowSamplingState(bool sampling) {
    m_startStopButton->setText(sampling ? QStringLiteral("Stop") : QStringLiteral("Start"));
    m_createRecordFileAction->setEnabled(!sampling);
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_searchButton, m_selectFileButton, m_deviceList,
                                         m_minutesList, m_secondsList, m_millisecondsList}) {
        control->setEnabled(!sampling);
    }
}

void CLogwellDlg::OnResetList() {
    // Needs no lock even during a run, because rows are added on this same thread. The record file
    // keeps its lines.
    m_rows.Clear();
}

void CLogwellDlg::ChooseRecordFile() {
    const QString chosen =
        m_prompts.AskSaveFileName(this, {QStringLiteral("CSV (*.csv) "), QStringLiteral("*.csv")});
    // An empty name means that the user cancelled; the earlier choice then stays in force.
    if (chosen.isEmpty()) {
        return;
    }
    const QString name = RecordFileName(chosen);
    // The previous choice stands until the new file exists with its header.
    if (const std::error_code error = RecordFile::Create(ToPath(name))) {
        ShowRecordFileWarning(
            QStringLiteral("The record file could not be created:\n%1\n%2")
                .arg(name, QString::fromStdString(system::DescribeFileError(error))));
        return;
    }
    // Name, flag and displayed text change together, and only after the file was created, so a
    // failed attempt leaves the three in agreement.
    m_strRecordFile = name;
    m_bFileSelected = true;
    m_recordFileEdit->setText(m_strRecordFile);
}

void CLogwellDlg::OnExit() {
    // Goes through the override below, so a running recording is stopped first.
    done(QDialog::Rejected);
}

void CLogwellDlg::done(int result) {
    // Stopping comes before QDialog::done so that a failure in closing the file is still reported
    // over a visible dialog.
    if (m_bRunning) {
        StopSampling();
    }
    QDialog::done(result);
}

void CLogwellDlg::SampleTick() {
    // A silent tick has no row and a write failure needs a sample, so a tick posts at most two
    // closures: a row, then a failure. Qt delivers them in the order of posting. If two reads in a
    // row fail, only the first has silenceBegan set, so one message is posted.
    RecordingTick tick = m_session.Tick();
    if (tick.silenceBegan) {
        // Queued rather than blocking: StopSampling waits on the UI thread for this tick, and a
        // tick that waited for the UI thread in turn would deadlock. With the dialog as context
        // object, Qt drops closures still pending when it is destroyed.
        QMetaObject::invokeMethod(
            this, [this] { ReportSilentSensor(); }, Qt::QueuedConnection);
    }
    if (tick.sampled) {
        // The closure owns the cells, since the tick that held them ends with this method.
        QMetaObject::invokeMethod(
            this, [this, cells = std::move(tick.cells)] { AddRow(cells); }, Qt::QueuedConnection);
    }
    if (tick.writeFailure) {
        QMetaObject::invokeMethod(
            this,
            [this, reason = system::DescribeFileError(tick.writeFailure)] {
                ReportWriteFailure(reason);
            },
            Qt::QueuedConnection);
    }
}

void CLogwellDlg::AddRow(const ListCells& cells) {
    m_rows.Append(cells);
    // The row count is read after appending, so the index names the newest row even when the model
    // has dropped older ones. EnsureVisible scrolls only as far as needed.
    m_recordList->scrollTo(m_rows.index(m_rows.rowCount() - 1, 0),
                           QAbstractItemView::EnsureVisible);
}

void CLogwellDlg::ReportWriteFailure(const std::string& reason) {
    // Reached from a failed tick and from a failed close in StopSampling; in both cases the
    // session has already closed the file.
    ShowRecordFileWarning(QStringLiteral("Writing the record file failed:\n%1\n"
                                         "Recording to the file has stopped; the list goes on.")
                              .arg(QString::fromStdString(reason)));
}

// Once per silence: rows and record lines go on by themselves when the sensor answers again.
void CLogwellDlg::ReportSilentSensor() {
    // The tick carries no sensor name, so the message takes it from the last device chosen.
    m_prompts.ShowMessage(this,
                          QStringLiteral("The sensor %1 does not answer.\n"
                                         "No samples are listed or recorded until it answers "
                                         "again.")
                              .arg(m_strDevice),
                          QStringLiteral("Malfunction"), ui::MessageButtons::Ok,
                          ui::MessageIcon::Warning);
}

void CLogwellDlg::ShowRecordFileWarning(const QString& text) {
    // One caption and icon for failures in creating, opening and writing the record file; the
    // callers supply only the text.
    m_prompts.ShowMessage(this, text, QString::fromLatin1(kRecordFileCaption),
                          ui::MessageButtons::Ok, ui::MessageIcon::Warning);
}

}  // namespace tarvik::recorder
