/*
 * Operates the recorder dialog as a user would, through its real widgets, against a simulated bus
 * and scripted answers to its prompts. The usual path is to search, pick a sensor, set an
 * interval, perhaps choose a file, and press Start; ticks then run on the Qt event loop, so a test
 * has to wait for rows. Results are read back from the list, the recorded messages and the file on
 * disk, and the list and the file must tell the same story. A last test swaps in a scripted bus to
 * have an open refused.
 */
#include "recorder/logwell_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "recorder/core/record_file.h"
#include "sensor/identifiers.h"
#include "sim/simulated_bus.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/scripted_sensor.h"
#include "tests/support/simulated_sensors.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_application.h"

namespace tarvik::recorder {
namespace {

using sim::SimulatedBus;
using sim::SimulationScenario;
using testing::FixedSensor;
using testing::ReadBytes;
using testing::ReadUtf16LeAscii;

// An upper bound for slow machines: qWaitFor returns as soon as its condition holds.
constexpr int kWaitMs = 10000;
constexpr const char* kHeader = "Zeit;X;Y;Z;Roll;Pitch;Angle;\r\n";
const std::u16string kSerial = u"TP-0042";

// The record file's lines without their line ends, the header first.
QStringList FileLines(const std::filesystem::path& path) {
    QStringList lines =
        QString::fromStdString(ReadUtf16LeAscii(path)).split(QStringLiteral("\r\n"));
    // The text ends in a line end, so split leaves an empty last piece. Without it the size is one
    // header plus the recorded lines, which the tests compare with the row count. A cut-off last
    // line is not empty and would still be counted.
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// A list row as the file line of the same tick must read: fields closed by ';', decimal
// commas, no degree signs.
QString AsFileLine(const QStringList& cells) {
    // The cells "12:00:00", "1000", "-15.793°" become "12:00:00;1000;-15,793;". Replacing every
    // full stop is fine because the time cell has none.
    QString line;
    for (const QString& cell : cells) {
        line += cell + QLatin1Char(';');
    }
    return line.replace(QLatin1Char('.'), QLatin1Char(',')).remove(QChar(0x00B0));
}

// Gives each test a shown dialog on three simulated sensors. The helpers go through the controls
// rather than the dialog's methods, so the signal wiring is tested too.
class LogwellDlgTest : public ::testing::Test {
  protected:
    // Qt needs the application object before the first widget is built.
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    void SetUp() override {
        SimulationScenario scenario;
        // TP-0099 stands before TP-0042 so that a sorted list differs from the bus order, and the
        // TRKBAS sensor is there to be left out of the search.
        scenario.sensors = {FixedSensor(u"TP-0099", PRODUCT_ID_TRKPRIM, {0, 0, 8191}),
                            FixedSensor(u"TB-0001", PRODUCT_ID_TRKBAS, {0, 0, 500}),
                            FixedSensor(kSerial, PRODUCT_ID_TRKPRIM, {1000, -2000, 7000})};
        bus = std::make_unique<SimulatedBus>(std::move(scenario));
        dialog = std::make_unique<CLogwellDlg>(*bus, prompts);
        dialog->show();
    }

    template <typename T>
    T* Control(int id) {
        // The dialog's controls carry their numeric id as object name. T must match the control's
        // class, or findChild returns null.
        T* control = dialog->findChild<T*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    QComboBox* DeviceList() { return Control<QComboBox>(CLogwellDlg::kDeviceListId); }
    QPushButton* StartStop() { return Control<QPushButton>(CLogwellDlg::kStartStopButtonId); }
    QAbstractItemModel* Rows() { return Control<QTableView>(CLogwellDlg::kRecordListId)->model(); }
    QString RecordFileText() { return Control<QLineEdit>(CLogwellDlg::kRecordFileEditId)->text(); }

    void SearchAndPick(std::u16string_view serial) {
        Control<QPushButton>(CLogwellDlg::kSearchButtonId)->click();
        const int index = DeviceList()->findText(QString::fromStdU16String(std::u16string(serial)));
        ASSERT_GE(index, 0);
        DeviceList()->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the
        // user, so the signal is sent by hand.
        Q_EMIT DeviceList()->activated(index);
    }
    void SetInterval(int minutes, int seconds, const QString& milliseconds) {
        // For minutes and seconds the index equals the value, as both lists run from 0 to 59. The
        // millisecond list has uneven steps, so its entry is looked up by text.
        Control<QComboBox>(CLogwellDlg::kMinutesListId)->setCurrentIndex(minutes);
        Control<QComboBox>(CLogwellDlg::kSecondsListId)->setCurrentIndex(seconds);
        QComboBox* ms = Control<QComboBox>(CLogwellDlg::kMillisecondsListId);
        ms->setCurrentIndex(ms->findText(milliseconds));
    }
    void ChooseFile(const QString& answer) {
        // The answer must be queued before the click, because the dialog asks for the file while
        // the click is being handled.
        prompts.fileAnswers.push_back(answer);
        Control<QPushButton>(CLogwellDlg::kSelectFileButtonId)->click();
    }
    std::filesystem::path ChooseFileIn(const std::string& name) {
        const auto path = dir / name;
        ChooseFile(QString::fromStdString(path.string()));
        return path;
    }
    bool WaitForRows(int count) {
        // Waiting runs the event loop, which lets the sampling ticks happen. The test is "at
        // least", as several rows may arrive between two looks. The list is capped at
        // MAX_LIST_ROWS, so a higher count would run into the timeout.
        return QTest::qWaitFor([&] { return Rows()->rowCount() >= count; }, kWaitMs);
    }
    QStringList Row(int row) {
        QStringList cells;
        for (int column = 0; column < Rows()->columnCount(); ++column) {
            cells << Rows()->index(row, column).data().toString();
        }
        return cells;
    }
    // Stops and lets the rows of the last ticks arrive.
    void Stop() {
        // The same button starts and stops, so a click while idle would start a run instead of
        // ending one.
        ASSERT_EQ(StartStop()->text(), "Stop");
        StartStop()->click();
        QTest::qWait(30);
    }
    // Picks the sensor, sets 8 ms and starts.
    void StartFast(std::u16string_view serial = kSerial) {
        SearchAndPick(serial);
        // 8 ms is the shortest interval in the list above zero, which keeps the tests quick.
        SetInterval(0, 0, QStringLiteral("8"));
        StartStop()->click();
    }
    QStringList MessageTexts() const {
        // Joins caption and text of the recorded messages, to show them when a count is wrong.
        QStringList texts;
        for (const auto& message : prompts.messages) {
            texts << message.caption + QStringLiteral(": ") + message.text;
        }
        return texts;
    }

    // Members are destroyed in reverse order: the dialog goes first, while the bus and prompts it
    // was given and the folder with its record file still exist.
    testing::TempDir dir;
    testing::ScriptedPrompts prompts;
    std::unique_ptr<SimulatedBus> bus;
    std::unique_ptr<CLogwellDlg> dialog;
};

TEST_F(LogwellDlgTest, OpensIdleWithItsListsMenuAndColumns) {
    EXPECT_EQ(dialog->windowTitle(), "Logwell");
    EXPECT_EQ(dialog->windowIcon().pixmap(256, 256).size(), QSize(256, 256));  // from the SVG
    EXPECT_FALSE(StartStop()->isEnabled());
    EXPECT_EQ(StartStop()->text(), "Start");
    EXPECT_EQ(RecordFileText(), "No file selected");
    EXPECT_EQ(Control<QLabel>(CLogwellDlg::kClockTextId)->text(), "");

    QComboBox* ms = Control<QComboBox>(CLogwellDlg::kMillisecondsListId);
    QStringList msTexts;
    for (int i = 0; i < ms->count(); ++i) {
        msTexts << ms->itemText(i);
    }
    EXPECT_EQ(msTexts.mid(0, 6), QStringList({"0", "8", "16", "25", "50", "100"}));
    // The count fits 0, 8, 16, 25 and 50 followed by steps of 50 from 100 to 950: 5 + 18 = 23.
    EXPECT_EQ(msTexts.size(), 23);
    EXPECT_EQ(msTexts.back(), "950");
    for (const int id : {CLogwellDlg::kMinutesListId, CLogwellDlg::kSecondsListId}) {
        QComboBox* list = Control<QComboBox>(id);
        EXPECT_EQ(list->count(), 60);
        EXPECT_EQ(list->itemText(59), "59");
        EXPECT_EQ(list->currentText(), "0");
    }
    EXPECT_EQ(ms->currentText(), "0");

    EXPECT_TRUE(Control<QAction>(CLogwellDlg::kCreateRecordFileCommand)->isEnabled());
    EXPECT_FALSE(Control<QAction>(CLogwellDlg::kSaveListCommand)->isEnabled());
    EXPECT_TRUE(Control<QAction>(CLogwellDlg::kExitCommand)->isEnabled());

    QStringList headings;
    for (int c = 0; c < Rows()->columnCount(); ++c) {
        headings << Rows()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headings, QStringList({"Time", "X", "Y", "Z", "Roll", "Pitch", "Angle"}));
    // Column 4 is Roll.
    EXPECT_EQ(Control<QTableView>(CLogwellDlg::kRecordListId)->columnWidth(4), 75);
}

TEST_F(LogwellDlgTest, SearchListsTheTrkPrimSensorsSortedAndPickingOneEnablesStart) {
    Control<QPushButton>(CLogwellDlg::kSearchButtonId)->click();
    // Two of the three sensors: TB-0001 has another product ID.
    ASSERT_EQ(DeviceList()->count(), 2);
    EXPECT_EQ(DeviceList()->itemText(0), "TP-0042");
    EXPECT_EQ(DeviceList()->itemText(1), "TP-0099");
    // A search selects nothing by itself, so Start has to wait for the user's choice.
    EXPECT_EQ(DeviceList()->currentIndex(), -1);
    EXPECT_FALSE(StartStop()->isEnabled());

    SearchAndPick(kSerial);
    EXPECT_TRUE(StartStop()->isEnabled());
    // A search that finds nothing empties the list and leaves Start as it was.
    bus->Unplug(u"TP-0099");
    bus->Unplug(kSerial);
    Control<QPushButton>(CLogwellDlg::kSearchButtonId)->click();
    EXPECT_EQ(DeviceList()->count(), 0);
    EXPECT_TRUE(StartStop()->isEnabled());
}

TEST_F(LogwellDlgTest, PeriodIsMinutesSecondsAndMillisecondsAndZeroIsRefused) {
    SearchAndPick(kSerial);
    struct Case {
        int minutes;
        int seconds;
        const char* ms;
        int period;
    };
    // 1 min 30 s is 60'000 + 30'000 = 90'000 ms, and the longest choice is 3'540'000 + 59'000 +
    // 950 = 3'599'950 ms. The zero case must stay last: it leaves the interval at zero for the
    // Start click below.
    for (const Case& c : {Case{0, 0, "8", 8}, Case{1, 30, "0", 90'000},
                          Case{59, 59, "950", 3'599'950}, Case{0, 0, "0", 0}}) {
        SetInterval(c.minutes, c.seconds, QString::fromLatin1(c.ms));
        EXPECT_EQ(dialog->SelectedPeriodMs(), c.period) << c.minutes << ":" << c.seconds;
    }

    StartStop()->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "No time interval was specified.");
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_EQ(prompts.messages[0].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(StartStop()->text(), "Start");
    // Gives a timer started by mistake time to add a row.
    QTest::qWait(50);
    EXPECT_EQ(Rows()->rowCount(), 0);
}

TEST_F(LogwellDlgTest, SamplingDisablesWhatTheTickUsesUntilStop) {
    // These choose the sensor, the file and the period. Changing one during a run would pull it
    // from under the tick.
    const std::vector<QWidget*> locked = {Control<QPushButton>(CLogwellDlg::kSearchButtonId),
                                          DeviceList(),
                                          Control<QPushButton>(CLogwellDlg::kSelectFileButtonId),
                                          Control<QComboBox>(CLogwellDlg::kMinutesListId),
                                          Control<QComboBox>(CLogwellDlg::kSecondsListId),
                                          Control<QComboBox>(CLogwellDlg::kMillisecondsListId)};
    QAction* createFile = Control<QAction>(CLogwellDlg::kCreateRecordFileCommand);

    // No file is chosen, so Start also records a message in prompts; it does not hold up the test.
    StartFast();
    EXPECT_EQ(StartStop()->text(), "Stop");
    for (QWidget* control : locked) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_FALSE(createFile->isEnabled());
    // Emptying the list and leaving stay possible during a run.
    EXPECT_TRUE(Control<QPushButton>(CLogwellDlg::kResetListButtonId)->isEnabled());
    EXPECT_TRUE(Control<QAction>(CLogwellDlg::kExitCommand)->isEnabled());

    Stop();
    EXPECT_EQ(StartStop()->text(), "Start");
    for (QWidget* control : locked) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_TRUE(createFile->isEnabled());
}

TEST_F(LogwellDlgTest, StartWithoutAFileSaysSoEveryTimeThenListsTheSamples) {
    StartFast();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "No file was selected. The data is only displayed in the list.");
    EXPECT_EQ(prompts.messages[0].caption, "No File");
    EXPECT_EQ(prompts.messages[0].icon, ui::MessageIcon::Information);

    // Stops the test if no row came, as Row(0) is indexed below.
    ASSERT_TRUE(WaitForRows(1));
    const QStringList row = Row(0);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(row[0]).hasMatch())
        << row[0].toStdString();
    EXPECT_EQ(row.mid(1), QStringList({"1000", "-2000", "7000", "-15.793°", "7.821°", "-17.715°"}));
    Stop();

    // Sensor and interval are still set from StartFast, so the button alone begins the second run.
    StartStop()->click();
    EXPECT_EQ(prompts.messages.size(), 2u) << "asked again at every Start";
    Stop();
}

TEST_F(LogwellDlgTest, ChosenNamesGetCsvOnlyWhenTheyHaveNoExtension) {
    {
        // Longer or shorter, the earlier content must be gone once the name is chosen; the size
        // check of 60 bytes shows that just the header is left.
        std::ofstream old(dir / "old.csv");
        old << "rows of an earlier recording";
    }
    struct Case {
        const char* chosen;
        const char* stored;
    };
    // "plain" gains .csv, "data.csv" is not doubled to "data.csv.csv", and "notes.txt" keeps its
    // own extension.
    for (const Case& c : {Case{"plain", "plain.csv"}, Case{"data.csv", "data.csv"},
                          Case{"notes.txt", "notes.txt"}, Case{"old.csv", "old.csv"}}) {
        ChooseFileIn(c.chosen);
        const auto stored = dir / c.stored;
        EXPECT_EQ(RecordFileText().toStdString(), stored.string());
        EXPECT_EQ(ReadBytes(stored).size(), 60u) << c.chosen;
        EXPECT_EQ(ReadUtf16LeAscii(stored), kHeader) << c.chosen;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "data.csv.csv"));
    ASSERT_FALSE(prompts.fileQuestions.empty());
    EXPECT_TRUE(prompts.fileQuestions[0].save);
    EXPECT_EQ(prompts.fileQuestions[0].filter.description, "CSV (*.csv) ");
    EXPECT_EQ(prompts.fileQuestions[0].filter.pattern, "*.csv");

    // Cancelling the file dialog keeps the choice; so does the menu command's way in.
    Control<QAction>(CLogwellDlg::kCreateRecordFileCommand)->trigger();
    EXPECT_EQ(RecordFileText().toStdString(), (dir / "old.csv").string());
    // Four choices in the loop and the menu command make five questions.
    EXPECT_EQ(prompts.fileQuestions.size(), 5u);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LogwellDlgTest, TwoRunsAppendUnderOneHeaderLineForRowExactlyAsListed) {
    const auto path = ChooseFileIn("runs.csv");
    StartFast();
    ASSERT_TRUE(WaitForRows(3));
    Stop();
    // Counted after Stop, so rows of the last ticks are included.
    const int firstRun = Rows()->rowCount();
    StartStop()->click();
    // The rows of the first run stay listed, so the second run is awaited on top of them.
    ASSERT_TRUE(WaitForRows(firstRun + 3));
    Stop();

    EXPECT_TRUE(prompts.messages.empty());
    const QStringList lines = FileLines(path);
    // One more line than rows, for the single header. A second header written at the second Start
    // would break this count.
    ASSERT_EQ(lines.size(), Rows()->rowCount() + 1) << "every tick's line is in the file";
    // FileLines strips the line ends, so one is put back for the comparison.
    EXPECT_EQ(lines[0] + "\r\n", kHeader);
    for (int row = 0; row < Rows()->rowCount(); ++row) {
        EXPECT_EQ(lines[row + 1], AsFileLine(Row(row))) << "row " << row;
    }
    EXPECT_TRUE(lines[1].endsWith(";1000;-2000;7000;-15,793;7,821;-17,715;"))
        << lines[1].toStdString();
}

TEST_F(LogwellDlgTest, TheListKeepsTheNewestTwoHundredFiftyRowsInView) {
    const auto path = ChooseFileIn("long.csv");
    StartFast();
    ASSERT_TRUE(WaitForRows(120));
    // Changes the sample in mid-run, so that older and newer rows differ in their values and a
    // wrongly placed window of rows shows up.
    bus->SetAcceleration(kSerial, {0, 0, -8191});
    // The list stops growing at its limit, so progress is read from the file. With 250 rows the
    // wait ends at 257 lines or more: the header and at least 256 samples, of which 6 or more have
    // left the list.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return FileLines(path).size() > 1 + MAX_LIST_ROWS + 5; }, kWaitMs));
    Stop();

    const QStringList lines = FileLines(path);
    ASSERT_EQ(Rows()->rowCount(), MAX_LIST_ROWS);
    // With 300 lines in the file this takes those from index 50 on, which must be the listed rows
    // in the same order.
    const QStringList newest = lines.mid(lines.size() - MAX_LIST_ROWS);
    for (int row = 0; row < MAX_LIST_ROWS; ++row) {
        // ASSERT ends the test at the first mismatch, as a shifted window would otherwise report
        // hundreds.
        ASSERT_EQ(AsFileLine(Row(row)), newest[row]) << "row " << row;
    }
    // The run above takes about two seconds at 8 ms a row, long enough for the clock text, empty
    // at the start, to be filled.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(Control<QLabel>(CLogwellDlg::kClockTextId)->text())
                    .hasMatch())
        << "the status bar clock ticks every second";
    auto* view = Control<QTableView>(CLogwellDlg::kRecordListId);
    // visualRect is in viewport coordinates, so a row scrolled out of sight lies outside the
    // viewport's rectangle.
    const QRect last = view->visualRect(Rows()->index(MAX_LIST_ROWS - 1, 0));
    EXPECT_TRUE(view->viewport()->rect().intersects(last)) << "the newest row is in view";
}

TEST_F(LogwellDlgTest, ResetListEmptiesTheListWhileSamplingGoesOn) {
    StartFast();
    ASSERT_TRUE(WaitForRows(3));
    Control<QPushButton>(CLogwellDlg::kResetListButtonId)->click();
    // Checked straight after the click returns, before the test gives the event loop another turn
    // in which a tick could add a row.
    EXPECT_EQ(Rows()->rowCount(), 0);
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(Row(0)[1], "1000") << "the next tick fills row 0";
    EXPECT_EQ(StartStop()->text(), "Stop");
    Stop();
}

TEST_F(LogwellDlgTest, ASensorThatDoesNotAnswerAddsNoRowNorLineAndIsToldOnce) {
    const auto path = ChooseFileIn("reads.csv");
    // Set before Start, so the silence begins with the first tick.
    bus->SetReadsFail(kSerial, true);
    StartFast();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.messages.empty(); }, kWaitMs));
    // About twelve periods of 8 ms, enough for a repeated message or a stray row to appear.
    QTest::qWait(100);
    EXPECT_EQ(Rows()->rowCount(), 0) << "no made-up rows";
    ASSERT_EQ(prompts.messages.size(), 1u) << "told once";
    EXPECT_EQ(prompts.messages[0].text, "The sensor " + QString::fromStdU16String(kSerial) +
                                            " does not answer.\nNo samples are listed or "
                                            "recorded until it answers again.");

    bus->SetReadsFail(kSerial, false);
    // Answered reads end the first silence; without them the unplugging would belong to it and
    // bring no second message.
    ASSERT_TRUE(WaitForRows(2));
    bus->Unplug(kSerial);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.messages.size() == 2; }, kWaitMs));
    // Taken once the message is there. From then on the count must not move.
    const int afterUnplug = Rows()->rowCount();
    QTest::qWait(100);
    Stop();
    EXPECT_EQ(Rows()->rowCount(), afterUnplug) << "no rows once it went away";
    // The rows from before the unplugging must hold the real sample, with no zeros or NaN from a
    // failed read.
    for (int row = 0; row < afterUnplug; ++row) {
        EXPECT_EQ(Row(row).mid(1),
                  QStringList({"1000", "-2000", "7000", "-15.793°", "7.821°", "-17.715°"}));
    }
    const QStringList lines = FileLines(path);
    ASSERT_EQ(lines.size(), afterUnplug + 1) << "the header and a line per row";
    EXPECT_TRUE(lines[1].endsWith(";1000;-2000;7000;-15,793;7,821;-17,715;"))
        << lines[1].toStdString();
}

TEST_F(LogwellDlgTest, ARecordFileThatCannotBeOpenedIsReportedAndTheListStillFills) {
    const auto path = ChooseFileIn("held.csv");
    // Stands in for another program by holding the file's lock until the test ends.
    RecordFile otherProgram;
    ASSERT_FALSE(otherProgram.OpenForAppend(path));

    StartFast();
    // The file is opened while Start is handled, so the message is there without waiting.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Record File");
    EXPECT_EQ(prompts.messages[0].icon, ui::MessageIcon::Warning);
    EXPECT_EQ(prompts.messages[0].text.toStdString(),
              "The record file could not be opened:\n" + path.string() +
                  "\nThe file is in use by another program.\n"
                  "The data is only displayed in the list.");
    ASSERT_TRUE(WaitForRows(3));
    Stop();
    // The header alone: the samples went to the list and not to the held file.
    EXPECT_EQ(ReadBytes(path).size(), 60u);
    // The failed open is told at Start and not again at later ticks.
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(LogwellDlgTest, AFailingWriteIsReportedOnceAndTheListGoesOn) {
    if (!testing::FileSizeLimitAvailable()) {
        GTEST_SKIP() << "no file size limit on this system";
    }
    // Chosen before the limit is set, so the header is written without it.
    const auto path = ChooseFileIn("full.csv");
    // A line of this sensor has 49 characters, 98 bytes in UTF-16. The limit of 60 + 196 + 10 =
    // 266 bytes leaves 10 bytes for the third line.
    testing::FileSizeLimit limit(60 + 2 * 98 + 10);  // the third line is cut off in its middle
    StartFast();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.messages.empty(); }, kWaitMs));
    const int rowsAtFailure = Rows()->rowCount();
    // Five more rows show that sampling outlives the file, and give a repeated message the chance
    // to appear.
    ASSERT_TRUE(WaitForRows(rowsAtFailure + 5));
    Stop();

    ASSERT_EQ(prompts.messages.size(), 1u) << MessageTexts().join('\n').toStdString();
    EXPECT_EQ(prompts.messages[0].caption, "Record File");
    EXPECT_EQ(prompts.messages[0].text.toStdString(),
              "Writing the record file failed:\n" + std::system_category().message(EFBIG) +
                  "\nRecording to the file has stopped; the list goes on.");
    const QStringList lines = FileLines(path);
    // The 10 bytes of the third line must not stay behind, as a fragment would count as a fourth
    // line.
    EXPECT_EQ(lines.size(), 3) << "the header and the two lines that fitted";
    EXPECT_EQ(lines[1], AsFileLine(Row(0)));
}

TEST_F(LogwellDlgTest, AFileThatCannotBeCreatedKeepsThePreviousChoice) {
    const auto good = ChooseFileIn("good.csv");
    // The parent folder does not exist, so creating the file fails with ENOENT.
    ChooseFile(QString::fromStdString((dir / "missing-folder" / "bad.csv").string()));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Record File");
    EXPECT_EQ(prompts.messages[0].text.toStdString(),
              "The record file could not be created:\n" +
                  (dir / "missing-folder" / "bad.csv").string() + "\n" +
                  std::generic_category().message(ENOENT));
    EXPECT_EQ(RecordFileText().toStdString(), good.string());

    StartFast();
    ASSERT_TRUE(WaitForRows(1));
    Stop();
    EXPECT_EQ(prompts.messages.size(), 1u) << "no 'No File' message: a file is chosen";
    // The run writes to the earlier file, so the choice is kept in effect and not just in the text
    // field.
    EXPECT_EQ(FileLines(good).size(), Rows()->rowCount() + 1);
}

TEST_F(LogwellDlgTest, ExitWhileSamplingStopsTheTickAndReleasesTheFile) {
    const auto path = ChooseFileIn("exit.csv");
    StartFast();
    ASSERT_TRUE(WaitForRows(2));
    Control<QAction>(CLogwellDlg::kExitCommand)->trigger();
    EXPECT_FALSE(dialog->isVisible());

    const std::size_t size = ReadBytes(path).size();
    // About six periods of 8 ms, in which a tick still running would make the file grow.
    QTest::qWait(50);
    EXPECT_EQ(ReadBytes(path).size(), size) << "no tick after Exit";
    RecordFile next;
    // An empty error code means that the lock was obtained, which an open file of the dialog would
    // prevent.
    EXPECT_FALSE(next.OpenForAppend(path)) << "the lock is released";
}

TEST_F(LogwellDlgTest, EnterEscapeAndClosingEndTheDialogAndItsSamplingLikeExit) {
    // Each function gets the dialog as an argument because the loop builds a new one for every
    // way.
    const std::vector<std::function<void(CLogwellDlg&)>> ways = {
        [](CLogwellDlg& d) { QTest::keyClick(&d, Qt::Key_Return); },
        [](CLogwellDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](CLogwellDlg& d) { d.close(); },
    };
    for (std::size_t way = 0; way < ways.size(); ++way) {
        dialog = std::make_unique<CLogwellDlg>(*bus, prompts);
        dialog->show();
        // A file of its own for each way, so a lock left by one cannot disturb the next.
        const auto path = ChooseFileIn("end" + std::to_string(way) + ".csv");
        StartFast();
        ASSERT_TRUE(WaitForRows(1));
        ways[way](*dialog);
        EXPECT_FALSE(dialog->isVisible()) << "way " << way;
        RecordFile next;
        EXPECT_FALSE(next.OpenForAppend(path)) << "way " << way << ": the file is closed";
    }
}

// Stands outside the fixture because it needs a bus whose open can be refused, so it has to set up
// the application itself.
TEST(LogwellDlgOpenFailureTest, ARefusedOpenIsShownOnceAtItsSelectionAndAGoodOneShowsNothing) {
    testing::EnsureWidgetApplication();
    testing::ScriptedBus bus;
    testing::AddScriptedSensor(
        bus, "busy", u"B",
        platform::OpenFailure{platform::OpenFailure::Kind::Busy, "Device or resource busy"});
    testing::AddScriptedSensor(bus, "good", u"G");
    testing::ScriptedPrompts prompts;
    // Declared after the bus and the prompts it is given, so it is destroyed before them.
    CLogwellDlg dialog(bus, prompts);
    dialog.findChild<QPushButton*>(QString::number(CLogwellDlg::kSearchButtonId))->click();
    auto* list = dialog.findChild<QComboBox*>(QString::number(CLogwellDlg::kDeviceListId));
    ASSERT_EQ(list->count(), 2) << "a sensor that cannot be opened is still listed";

    // Selecting opens the sensor, and the refusal shows up here rather than at the search. The
    // message names the serial number B, the path "busy" and the reason passed along with the
    // refusal.
    Q_EMIT list->activated(list->findText("B"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "The Device B cannot be opened:\nbusy: another program holds the sensor (Device or "
              "resource busy)");
    EXPECT_EQ(prompts.messages[0].caption, "Tarvik Device");

    Q_EMIT list->activated(list->findText("G"));
    // Still the one message from before: opening G adds none.
    EXPECT_EQ(prompts.messages.size(), 1u);
}

}  // namespace
}  // namespace tarvik::recorder
