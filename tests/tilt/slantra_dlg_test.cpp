/*
 * Runs the dialog through its own widgets, found by their ids, and checks labels, button text and
 * messages. Most tests use a simulated bus whose readings they change while the dialog ticks; the
 * last two use a scripted bus, which can refuse to open a sensor and records the exchanges. The
 * ticks need a running Qt event loop, so the tests wait with QTest instead of sleeping. A test
 * selects a sensor first and then clicks Run, because Run without a selection shows a message and
 * starts nothing.
 */
#include "tilt/slantra_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>

#include "sensor/identifiers.h"
#include "sim/simulated_bus.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/scripted_sensor.h"
#include "tests/support/simulated_sensors.h"
#include "tests/support/widget_application.h"
#include "ui/dialog_units.h"

namespace tarvik::tilt {
namespace {

using sim::SimulatedBus;
using sim::SimulationScenario;
using testing::FixedSensor;

constexpr int kWaitMs = 3000;         // for something that comes within a few ticks
constexpr int kSeveralTicksMs = 450;  // long enough for four ticks of 100 ms

// A widget's object name is its id in decimal. Each id must belong to a QLabel of the dialog,
// since the pointer found is used without a check.
QStringList Texts(const CSlantraDlg& dialog, std::initializer_list<int> ids) {
    QStringList texts;
    for (int id : ids) {
        texts << dialog.findChild<QLabel*>(QString::number(id))->text();
    }
    return texts;
}

// The six labels in the order: X, Y, Z counts, then the Roll, Pitch and Yaw angles.
QStringList Labels(const CSlantraDlg& dialog) {
    return Texts(dialog, {CSlantraDlg::kXAxisId, CSlantraDlg::kYAxisId, CSlantraDlg::kZAxisId,
                          CSlantraDlg::kRollId, CSlantraDlg::kPitchId, CSlantraDlg::kYawId});
}

// Gives each test a fresh, visible dialog on a simulated bus with three sensors, none of them
// selected yet.
class SlantraDlgTest : public ::testing::Test {
  protected:
    // Qt needs the application object before the first widget is built, so it is ensured ahead of
    // any SetUp.
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    // P-A reads 8191 on Z and P-B reads it on X, so the labels tell which of the two is being
    // read. B-X has another product id and must not turn up in the list.
    void SetUp() override {
        SimulationScenario scenario;
        scenario.sensors = {FixedSensor(u"P-A", PRODUCT_ID_TRKPRIM, {0, 0, 8191}),
                            FixedSensor(u"B-X", PRODUCT_ID_TRKBAS, {0, 0, 500}),
                            FixedSensor(u"P-B", PRODUCT_ID_TRKPRIM, {8191, 0, 0})};
        bus = std::make_unique<SimulatedBus>(std::move(scenario));
        dialog = std::make_unique<CSlantraDlg>(*bus, prompts);
        dialog->show();
    }

    QComboBox* DeviceList() {
        return dialog->findChild<QComboBox*>(QString::number(CSlantraDlg::kDeviceListId));
    }
    QPushButton* RunButton() {
        return dialog->findChild<QPushButton*>(QString::number(CSlantraDlg::kRunButtonId));
    }
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so it is emitted by hand. A failed ASSERT here leaves this helper but not the test
    // that called it.
    void Select(const QString& serial) {
        const int index = DeviceList()->findText(serial);
        ASSERT_GE(index, 0) << serial.toStdString();
        DeviceList()->setCurrentIndex(index);
        Q_EMIT DeviceList()->activated(index);
    }
    // Keeps the event loop running until the labels match, and returns false if they have not done
    // so in time.
    bool WaitForLabels(const QStringList& expected) {
        return QTest::qWaitFor([&] { return Labels(*dialog) == expected; }, kWaitMs);
    }

    // Members are destroyed in reverse order, so the dialog goes before the bus and the prompts it
    // was built with.
    testing::ScriptedPrompts prompts;
    std::unique_ptr<SimulatedBus> bus;
    std::unique_ptr<CSlantraDlg> dialog;
};

TEST_F(SlantraDlgTest, StartsWithTheTemplateTextsAndOnlyTrkPrimSensorsUnselected) {
    EXPECT_EQ(dialog->windowTitle(), "Slantra");
    EXPECT_EQ(dialog->windowIcon().pixmap(256, 256).size(), QSize(256, 256));  // from the SVG
    // Dialog units depend on the font, so the expected pixels are worked out from the dialog's own
    // font and not written as fixed numbers.
    const ui::DialogUnits units(dialog->font());
    EXPECT_EQ(dialog->size(), units.Size(419, 241));
    EXPECT_EQ(Texts(*dialog, {CSlantraDlg::kTitleId}),
              QStringList{"Slantra (Pitch, Roll and Angle)"});
    EXPECT_EQ(Labels(*dialog), (QStringList{"0", "0", "0", "00.00°", "00.00°", "00.00°"}));
    EXPECT_EQ(RunButton()->text(), "Run");
    EXPECT_EQ(RunButton()->geometry(), units.Rect(226, 56, 86, 15));

    auto* title = dialog->findChild<QLabel*>(QString::number(CSlantraDlg::kTitleId));
    EXPECT_EQ(title->palette().color(QPalette::Window), QColor(255, 133, 50));
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(title->font().bold());

    ASSERT_EQ(DeviceList()->count(), 2);
    EXPECT_EQ(DeviceList()->itemText(0), "P-A");
    EXPECT_EQ(DeviceList()->itemText(1), "P-B");
    EXPECT_EQ(DeviceList()->currentIndex(), -1);
}

TEST_F(SlantraDlgTest, RunBeforeASelectionShowsTheMessageAndKeepsRun) {
    RunButton()->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Please choose a TarvikPrime device from list.");
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_EQ(prompts.messages[0].buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(prompts.messages[0].icon, ui::MessageIcon::None);
    EXPECT_EQ(RunButton()->text(), "Run");
}

TEST_F(SlantraDlgTest, RunTwiceStartsAndStopsTheTicks) {
    Select("P-A");
    RunButton()->click();
    EXPECT_EQ(RunButton()->text(), "Stopp");
    EXPECT_TRUE(WaitForLabels({"0", "0", "8191", "X: 0.0 °", "Y: 0.0 °", "0.0 °"}));

    RunButton()->click();
    EXPECT_EQ(RunButton()->text(), "Run");
    // 450 / 4 gives 112 ms, a little more than one tick of 100 ms.
    QTest::qWait(kSeveralTicksMs / 4);  // lets a text handed over by the last tick arrive
    // The reading changes after the stop so that a tick still running would give itself away: the
    // X label would turn from 0 to 8191.
    bus->SetAcceleration(u"P-A", {8191, 0, 0});
    QTest::qWait(kSeveralTicksMs);
    EXPECT_EQ(Labels(*dialog)[0], "0") << "a tick ran after the stop";
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(SlantraDlgTest, LabelsShowEachReadingInTheDisplayFormats) {
    struct Case {
        AccelSample counts;
        QStringList labels;
    };
    // Each set of labels differs from the one shown before it, so a wait cannot be met by old
    // texts. This holds for the first case too, as the dialog starts with "00.00°".
    const Case cases[] = {
        {{0, 0, 8191}, {"0", "0", "8191", "X: 0.0 °", "Y: 0.0 °", "0.0 °"}},
        {{8191, 0, 0}, {"8191", "0", "0", "X: 90.0 °", "Y: 0.0 °", "90.0 °"}},
        {{-4096, 0, 4096}, {"-4096", "0", "4096", "X: -45.0 °", "Y: 0.0 °", "45.0 °"}},
    };
    Select("P-A");
    RunButton()->click();
    for (const Case& c : cases) {
        bus->SetAcceleration(u"P-A", c.counts);
        EXPECT_TRUE(WaitForLabels(c.labels)) << Labels(*dialog).join(" | ").toStdString();
    }
}

TEST_F(SlantraDlgTest, ATickWhoseReadFailsLeavesTheTextsAsTheyWere) {
    Select("P-B");
    RunButton()->click();
    const QStringList shown{"8191", "0", "0", "X: 90.0 °", "Y: 0.0 °", "90.0 °"};
    ASSERT_TRUE(WaitForLabels(shown));

    bus->SetReadsFail(u"P-B", true);
    QTest::qWait(kSeveralTicksMs / 4);  // a read under way may still succeed
    // The sensor gets a new reading while its reads fail. Without that, unchanged labels could
    // also mean that the reads still succeed and return the same values.
    bus->SetAcceleration(u"P-B", {0, 0, 8191});
    QTest::qWait(kSeveralTicksMs);
    EXPECT_EQ(Labels(*dialog), shown);

    // Run is not clicked again: the ticks must have gone on through the failures for the new
    // reading to appear.
    bus->SetReadsFail(u"P-B", false);
    EXPECT_TRUE(WaitForLabels({"0", "0", "8191", "X: 0.0 °", "Y: 0.0 °", "0.0 °"}));
}

TEST_F(SlantraDlgTest, ASelectionWhileRunningSwitchesToTheOtherSensor) {
    Select("P-A");
    RunButton()->click();
    ASSERT_TRUE(WaitForLabels({"0", "0", "8191", "X: 0.0 °", "Y: 0.0 °", "0.0 °"}));
    Select("P-B");
    EXPECT_TRUE(WaitForLabels({"8191", "0", "0", "X: 90.0 °", "Y: 0.0 °", "90.0 °"}));
    EXPECT_EQ(RunButton()->text(), "Stopp");

    // A sensor that has gone away keeps the connection as it was.
    bus->Unplug(u"P-A");
    // P-A is unplugged but still in the list, so it can be selected. The new reading of P-B must
    // reach the labels afterwards, which shows that the failed switch did not cost the dialog its
    // working sensor.
    Select("P-A");
    bus->SetAcceleration(u"P-B", {-4096, 0, 4096});
    EXPECT_TRUE(WaitForLabels({"-4096", "0", "4096", "X: -45.0 °", "Y: 0.0 °", "45.0 °"}));
}

TEST_F(SlantraDlgTest, EscapeAndEnterCloseTheDialogAndStopTheTick) {
    // Both keys are tried on the same dialog, so the second pass also shows that it can be
    // selected and run again after being closed.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        Select("P-A");
        RunButton()->click();
        ASSERT_EQ(RunButton()->text(), "Stopp");
        // Created anew in each pass, so it counts the finished signal of this key alone.
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        // The key goes to the device list and not to the dialog, so the combo box has to let it
        // through.
        QTest::keyClick(DeviceList(), key);
        EXPECT_EQ(finished.count(), 1) << key;
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(RunButton()->text(), "Run");
        dialog->show();
    }
    dialog.reset();  // a tick still under way would now touch a destroyed dialog
    QTest::qWait(kSeveralTicksMs / 2);
}

TEST(SlantraDlgOpenFailureTest, ARefusedOpenIsShownOnceAtItsSelectionAndAGoodOneShowsNothing) {
    testing::EnsureWidgetApplication();
    testing::ScriptedBus bus;
    testing::AddScriptedSensor(
        bus, "denied", u"D",
        platform::OpenFailure{platform::OpenFailure::Kind::PermissionDenied, "Permission denied"});
    testing::AddScriptedSensor(bus, "good", u"G");
    testing::ScriptedPrompts prompts;
    CSlantraDlg dialog(bus, prompts);
    auto* list = dialog.findChild<QComboBox*>(QString::number(CSlantraDlg::kDeviceListId));
    ASSERT_EQ(list->count(), 2) << "a sensor that cannot be opened is still listed";

    // Only the signal is emitted and the current index stays at -1, so the dialog has to act on
    // the index that the signal carries.
    Q_EMIT list->activated(list->findText("D"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "The Device D cannot be opened:\npermission denied: the udev rule is missing or "
              "does not match (see 'tarvik devices' and 'man tarvik')");
    EXPECT_EQ(prompts.messages[0].caption, "Tarvik Device");
    EXPECT_EQ(prompts.messages[0].buttons, ui::MessageButtons::Ok);

    // The count must stay at one: the good sensor opens without a message, and the earlier refusal
    // is not shown again.
    Q_EMIT list->activated(list->findText("G"));
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST(SlantraDlgSwitchTest, SelectionsWhileRunningNeverInterleaveExchangesOnAHandle) {
    testing::EnsureWidgetApplication();
    testing::ScriptedBus bus;
    testing::AddScriptedSensor(bus, "a", u"A");
    testing::AddScriptedSensor(bus, "b", u"B");
    testing::ScriptedPrompts prompts;
    {
        // The inner scope ends the dialog before the bus, so the handle count can be checked after
        // its destruction and no tick adds to the exchanges while they are examined.
        CSlantraDlg dialog(bus, prompts);
        auto* list = dialog.findChild<QComboBox*>(QString::number(CSlantraDlg::kDeviceListId));
        Q_EMIT list->activated(0);
        dialog.findChild<QPushButton*>(QString::number(CSlantraDlg::kRunButtonId))->click();
        // The index goes 1, 0, 1 and so on, so each step switches to the other sensor. Thirty
        // steps of 15 ms take about 450 ms, which puts several ticks of 100 ms among the switches.
        for (int i = 1; i <= 30; ++i) {
            Q_EMIT list->activated(i % 2);
            QTest::qWait(15);
        }
        // Each switch closed the handles it replaced; the selected sensor's two stay open.
        EXPECT_EQ(bus.OpenHandles(), 2);
    }
    EXPECT_EQ(bus.OpenHandles(), 0);

    // On every interface each written report is answered before the next one is written.
    std::map<std::string, testing::BusEvent::Kind> last;
    int writes = 0;
    for (const testing::BusEvent& event : bus.Exchanges()) {
        // A flush is neither a report written nor an answer, so it must not count in the
        // alternation checked below.
        if (event.kind == testing::BusEvent::Kind::Flush) {
            continue;
        }
        // Writes and answers have to take turns on each path. Write, read, write passes, while two
        // writes in a row mean that a second exchange began before the first was answered. The
        // first event on a path has nothing to be compared with.
        auto previous = last.find(event.path);
        if (previous != last.end()) {
            EXPECT_NE(previous->second, event.kind) << "torn exchange on " << event.path;
        }
        last[event.path] = event.kind;
        writes += event.kind == testing::BusEvent::Kind::Write;
    }
    // There were 31 selections, one before Run and thirty after it. The bound keeps the check
    // above from passing on a nearly empty record.
    EXPECT_GT(writes, 31) << "the mode reports and some ticks";
}

}  // namespace
}  // namespace tarvik::tilt
