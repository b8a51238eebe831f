/*
 * Checks the window that shows the extremes, from counted reports to label texts. Counting happens
 * on a separate thread, and changes reach the dialog as queued calls that run once the test
 * processes events. Each queued call carries the reset count from when its measurement began,
 * which lets the dialog drop changes from before a reset. The last test switches units over the
 * same stored values.
 */
#include "trace/detail_dlg.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <thread>

#include "sensor/identifiers.h"
#include "tests/support/widget_application.h"
#include "trace/core/min_max_values.h"
#include "trace/unit_choice.h"

namespace tarvik::trace {
namespace {

// An upper limit only; the wait ends as soon as the texts match.
constexpr int kWaitMs = 3000;

class DetailDlgTest : public ::testing::Test {
  protected:
    // Qt needs its application object before the first widget is constructed, and the fixture's
    // widgets are members built for each test.
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    // The six value texts: minimum X, Y, Z, then maximum X, Y, Z.
    QStringList Values() const {
        QStringList texts;
        // The labels are found by number, with X, Y and Z on consecutive ids.
        for (int id : {CDetailDlg::kMinXId, CDetailDlg::kMinXId + 1, CDetailDlg::kMinXId + 2,
                       CDetailDlg::kMaxXId, CDetailDlg::kMaxXId + 1, CDetailDlg::kMaxXId + 2}) {
            texts << dialog.findChild<QLabel*>(QString::number(id))->text();
        }
        return texts;
    }

    // One examined stride of reports counted on a thread of its own, the changes handed to the
    // window queued, as the view's tick does.
    void MeasureOnATickThread(std::uint16_t x, std::uint16_t y, std::uint16_t z,
                              std::uint16_t modelId) {
        // The reset count is read here on the window's thread, before the tick thread starts, so
        // it belongs to the whole measurement.
        std::thread tick([&, resets = dialog.Resets()] {
            for (int report = 0; report < MinMaxValues::kExaminedEvery; ++report) {
                const MinMaxChanges changes = values.Count(x, y, z, modelId);
                if (changes.Any()) {
                    // Copies `changes` and `resets`, because the call runs later, when this loop's
                    // variables are gone.
                    QMetaObject::invokeMethod(
                        &dialog, [this, changes, resets] { dialog.ShowChanges(changes, resets); },
                        Qt::QueuedConnection);
                }
            }
        });
        tick.join();
    }

    // As New does: the counting and the window start again.
    void Reset() {
        values.Reset();
        dialog.ResetMinMax();
    }

    QWidget view;
    // Must stay below `view`: the dialog is destroyed first and leaves its parent, which would
    // otherwise try to delete a member.
    CDetailDlg dialog{&view};
    MinMaxValues values;
    const QStringList allZero{"0", "0", "0", "0", "0", "0"};
};

TEST_F(DetailDlgTest, StartsHiddenWithEveryValueZero) {
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(dialog.windowTitle(), "Min / Max Values");
    EXPECT_EQ(Values(), allZero);
}

TEST_F(DetailDlgTest, ValuesFromTheTickThreadReachTheTextsThroughTheEventLoop) {
    MeasureOnATickThread(8200, 8192, 8000, PRODUCT_ID_TRKPRIM);
    EXPECT_EQ(Values(), allZero) << "the texts change on the window's own thread only";
    const QStringList expected{"0", "0", "-192", "8", "0", "0"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return Values() == expected; }, kWaitMs))
        << Values().join(' ').toStdString();

    // Counted from 512 this is 0, 18 and -12. The 18 is a new Y maximum, but -12 does not undercut
    // the earlier -192 on Z.
    MeasureOnATickThread(512, 530, 500, PRODUCT_ID_TRKBAS);
    QCoreApplication::processEvents();
    EXPECT_EQ(Values(), (QStringList{"0", "0", "-192", "8", "18", "0"}));
}

TEST_F(DetailDlgTest, ResetSetsEverythingBackToZeroAndDropsChangesStillQueued) {
    MeasureOnATickThread(9000, 7000, 8192, PRODUCT_ID_TRKPRIM);
    QCoreApplication::processEvents();
    ASSERT_NE(Values(), allZero);
    Reset();
    EXPECT_EQ(Values(), allZero);

    MeasureOnATickThread(9000, 7000, 8192, PRODUCT_ID_TRKPRIM);
    // The queued change still carries the old reset count, so processing events afterwards must
    // not show it.
    Reset();  // before the window saw the change
    QCoreApplication::processEvents();
    EXPECT_EQ(Values(), allZero);

    MeasureOnATickThread(8195, 8192, 8192, PRODUCT_ID_TRKPRIM);
    QCoreApplication::processEvents();
    EXPECT_EQ(Values(), (QStringList{"0", "0", "0", "3", "0", "0"}))
        << "the values start from 0 again, not from before the reset";
}

TEST_F(DetailDlgTest, ValuesFollowTheChosenUnitAndNameIt) {
    UnitChoice units;
    dialog.SetUnits(units);
    const auto unitText = [&] { return dialog.findChild<QLabel*>(QString::number(1016))->text(); };
    // Half a g up on X and one g down on Y at the 2 G range used below, where 4096 counts make one
    // g.
    MeasureOnATickThread(8192 + 2048, 8192 - 4096, 8192, PRODUCT_ID_TRKPRIM);
    QCoreApplication::processEvents();
    ASSERT_EQ(Values(), (QStringList{"0", "-4096", "0", "2048", "0", "0"}));

    units.Choose(AccelerationUnit::G);
    EXPECT_EQ(Values(), (QStringList{"0", "-4096", "0", "2048", "0", "0"}))
        << "no run with a known range yet: counts";
    EXPECT_EQ(unitText(), "");

    // The texts change at once, without new reports or an event loop pass: -4096 / 4096 = -1.0000.
    units.SetRunScale({AccelerationScale::Nominal(SensorModel::TRKPRIM, "2 G", {8192, 8192, 8192}),
                       std::nullopt,
                       {}});
    EXPECT_EQ(Values(), (QStringList{"0.0000", "-1.0000", "0.0000", "0.5000", "0.0000", "0.0000"}));
    EXPECT_EQ(unitText(), "Values in g (nominal)");

    units.Choose(AccelerationUnit::MetresPerSecondSquared);
    EXPECT_EQ(Values()[1], "-9.807");
    // The counts come back unchanged, so converting for display did not alter the stored values.
    units.Choose(AccelerationUnit::Counts);
    EXPECT_EQ(Values(), (QStringList{"0", "-4096", "0", "2048", "0", "0"}));
    EXPECT_EQ(unitText(), "");
}

}  // namespace
}  // namespace tarvik::trace
