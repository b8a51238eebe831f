/*
 * Drives a CToolsDlg through its child controls and checks that the settings, the texts and the
 * SettingsChanged signal agree. The fixture finds sliders, check boxes and labels by numeric
 * object name, reads back dialog.Settings() and counts announcements with a signal spy. Each test
 * gets a new fixture and so starts from the initial settings; the height cases go further and
 * build a dialog per row, because positions carry over from one height to the next.
 */
#include "trace/tools_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "tests/support/widget_application.h"

namespace tarvik::trace {
namespace {

class ToolsDlgTest : public ::testing::Test {
  protected:
    // The application must exist before the first fixture is built, since the members include
    // widgets; SetUp would run too late for them.
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    // Controls carry their decimal id as object name. findChild yields null for an id without a
    // slider, and the tests dereference the result at once, so pass ids of existing sliders.
    QSlider* Slider(int id) const { return dialog.findChild<QSlider*>(QString::number(id)); }
    // Axis 0, 1, 2 stands for X, Y, Z; this relies on the ids following each other from
    // kPositionXId, as ShowBox does from kShowXId.
    QSlider* Position(int axis) const { return Slider(CToolsDlg::kPositionXId + axis); }
    QCheckBox* ShowBox(int axis) const {
        return dialog.findChild<QCheckBox*>(QString::number(CToolsDlg::kShowXId + axis));
    }
    QString Text(int id) const { return dialog.findChild<QLabel*>(QString::number(id))->text(); }
    std::array<int, 3> Positions() const {
        const AxisDisplaySettings& settings = dialog.Settings();
        return {settings.posX, settings.posY, settings.posZ};
    }
    std::array<bool, 3> Shown() const {
        const AxisDisplaySettings& settings = dialog.Settings();
        return {settings.showX, settings.showY, settings.showZ};
    }

    // The order of these members counts: the dialog takes the view's address and the spy connects
    // to the dialog, and they are destroyed in reverse.
    QWidget view;
    CToolsDlg dialog{&view};
    QSignalSpy changes{&dialog, &CToolsDlg::SettingsChanged};
};

TEST_F(ToolsDlgTest, StartsHiddenWithTheInitialSettingsOnItsControls) {
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(dialog.windowTitle(), "Axis and Scale");
    const AxisDisplaySettings initial;
    EXPECT_EQ(Positions(), (std::array{initial.posX, initial.posY, initial.posZ}));
    EXPECT_EQ(Shown(), (std::array{true, true, true}));
    EXPECT_EQ(dialog.Settings().xScale, 1);
    EXPECT_EQ(dialog.Settings().yScale, 700);
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        EXPECT_EQ(Position(axis)->minimum(), 0);
        EXPECT_EQ(Position(axis)->maximum(), 600);
        EXPECT_EQ(Position(axis)->value(), Positions()[static_cast<std::size_t>(axis)]);
        EXPECT_TRUE(ShowBox(axis)->isChecked());
    }
    EXPECT_EQ(Slider(CToolsDlg::kXScaleId)->value(), 1);
    EXPECT_EQ(Slider(CToolsDlg::kYScaleId)->value(), 700);
    EXPECT_EQ(Text(CToolsDlg::kXScaleTextId), "x1");
    EXPECT_EQ(Text(CToolsDlg::kYScaleTextId), "0.700");
}

// A new height adds a quarter of the change to each position, then cuts positions to that height.
// From 600 to 300 the change is -75, so 150, 300, 450 become 75, 225, 375, and Z is cut to 300.
// Growing back adds 75 to that 300, giving 375 and not 450. The quarter is truncated toward zero,
// so 3 px less moves nothing. A height of 0 leaves range and positions alone.
TEST_F(ToolsDlgTest, PositionsMoveByAQuarterOfTheViewHeightChangeAndStayInside) {
    const struct {
        const char* name;
        std::vector<int> heights;
        std::array<int, 3> positions;
        int range;
    } cases[] = {
        {"first size 500", {500}, {125, 275, 425}, 500},
        {"back to 600", {500, 600}, {150, 300, 450}, 600},
        {"Z clamped to 300", {300}, {75, 225, 300}, 300},
        {"the clamp is not undone", {300, 600}, {150, 300, 375}, 600},
        {"minimised", {0}, {150, 300, 450}, 600},
        {"minimised keeps the last", {500, 0}, {125, 275, 425}, 500},
        {"1 px less", {599}, {150, 300, 450}, 599},
        {"3 px less", {597}, {150, 300, 450}, 597},
        {"3 px more", {603}, {150, 300, 450}, 603},
        {"1 px less clamps Z", {400, 399}, {100, 250, 399}, 399},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CToolsDlg fresh(&view);
        QSignalSpy announced(&fresh, &CToolsDlg::SettingsChanged);
        for (int height : c.heights) {
            fresh.FollowViewHeight(height);
        }
        const AxisDisplaySettings& settings = fresh.Settings();
        EXPECT_EQ((std::array{settings.posX, settings.posY, settings.posZ}), c.positions);
        for (int axis = 0; axis < 3; ++axis) {
            QSlider* slider =
                fresh.findChild<QSlider*>(QString::number(CToolsDlg::kPositionXId + axis));
            EXPECT_EQ(slider->maximum(), c.range) << axis;
            EXPECT_EQ(slider->value(), c.positions[static_cast<std::size_t>(axis)]) << axis;
        }
        // One signal is due per non-zero height, although a single resize can change three
        // positions and their ranges.
        const auto resizes = std::count_if(c.heights.begin(), c.heights.end(),
                                           [](int height) { return height != 0; });
        EXPECT_EQ(announced.count(), resizes) << "one repaint per resize, none when minimised";
    }
}

TEST_F(ToolsDlgTest, CheckBoxesToggleTheirAxisAloneAndAnnounceIt) {
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        std::array<bool, 3> expected{true, true, true};
        expected[static_cast<std::size_t>(axis)] = false;
        QTest::mouseClick(ShowBox(axis), Qt::LeftButton);
        EXPECT_EQ(Shown(), expected);
        EXPECT_FALSE(ShowBox(axis)->isChecked());
        ShowBox(axis)->click();
        EXPECT_EQ(Shown(), (std::array{true, true, true}));
        EXPECT_TRUE(ShowBox(axis)->isChecked());
    }
    // Three axes with two clicks each: one signal per toggle.
    EXPECT_EQ(changes.count(), 6);
}

TEST_F(ToolsDlgTest, EverySliderMoveReachesTheSettingsAndTheTextsAtOnce) {
    const struct {
        int id;
        int value;
        // std::function can call a pointer to a data member, so c.field(settings) simply reads
        // that member.
        std::function<int(const AxisDisplaySettings&)> field;
        int expected;
        int textId;
        const char* text;
    } cases[] = {
        {CToolsDlg::kYScaleId, 100, &AxisDisplaySettings::yScale, 100, CToolsDlg::kYScaleTextId,
         "0.100"},
        {CToolsDlg::kYScaleId, 1000, &AxisDisplaySettings::yScale, 1000, CToolsDlg::kYScaleTextId,
         "1.000"},
        {CToolsDlg::kYScaleId, 555, &AxisDisplaySettings::yScale, 555, CToolsDlg::kYScaleTextId,
         "0.555"},
        {CToolsDlg::kYScaleId, 50, &AxisDisplaySettings::yScale, 100, CToolsDlg::kYScaleTextId,
         "0.100"},
        {CToolsDlg::kXScaleId, 10, &AxisDisplaySettings::xScale, 10, CToolsDlg::kXScaleTextId,
         "x10"},
        {CToolsDlg::kXScaleId, 3, &AxisDisplaySettings::xScale, 3, CToolsDlg::kXScaleTextId, "x3"},
        {CToolsDlg::kXScaleId, 0, &AxisDisplaySettings::xScale, 1, CToolsDlg::kXScaleTextId, "x1"},
    };
    // The rows run in order on one dialog, and each must change its slider, as QSlider reports
    // nothing when the value stays the same. The Y scale goes 700, 100, 1000, 555, and then 50 is
    // clamped to 100; right after the 100 row it would give no signal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        changes.clear();
        Slider(c.id)->setValue(c.value);
        EXPECT_EQ(c.field(dialog.Settings()), c.expected);
        EXPECT_EQ(Text(c.textId), c.text);
        EXPECT_EQ(changes.count(), 1);
    }

    changes.clear();
    Position(2)->setValue(333);
    EXPECT_EQ(dialog.Settings().posZ, 333);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ToolsDlgTest, TheArrowUpMovesThumbAndBaselineUp) {
    Position(0)->setFocus();
    QTest::keyClick(Position(0), Qt::Key_Up);
    // Up lowers the value by one, from 150 to 149, and Page Down adds a fifth of the range, 120:
    // smaller positions lie higher.
    EXPECT_EQ(dialog.Settings().posX, 149);
    QTest::keyClick(Position(0), Qt::Key_PageDown);
    EXPECT_EQ(dialog.Settings().posX, 149 + 600 / 5);
}

TEST_F(ToolsDlgTest, CloseEscAndEnterOnlyHideItKeepingItsSettingsAndPlace) {
    view.show();
    const struct {
        const char* name;
        std::function<void(CToolsDlg&)> end;
    } endings[] = {
        {"close box", [](CToolsDlg& window) { window.close(); }},
        {"Esc", [](CToolsDlg& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"Enter", [](CToolsDlg& window) { QTest::keyClick(&window, Qt::Key_Return); }},
        {"Enter on a slider",
         [](CToolsDlg& window) {
             QTest::keyClick(window.findChild<QSlider*>(QString::number(CToolsDlg::kXScaleId)),
                             Qt::Key_Return);
         }},
    };
    int xScale = 1;
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        dialog.ShowWithoutActivating();
        ASSERT_TRUE(dialog.isVisible());
        // Moved as the window manager would move it, not by the program.
        dialog.windowHandle()->setFramePosition(QPoint(30 + 10 * xScale, 40 + 10 * xScale));
        // The move arrives as an event, so it has to be processed before pos() is read. The place
        // reached is recorded, not the one requested, since the window system may adjust it.
        QCoreApplication::processEvents();
        const QPoint place = dialog.pos();
        // Each round uses a new scale, 2 to 5, and a new frame position, so a value left from the
        // round before can't pass for a kept one.
        Slider(CToolsDlg::kXScaleId)->setValue(++xScale);

        ending.end(dialog);
        EXPECT_TRUE(dialog.isHidden());

        dialog.ShowWithoutActivating();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.pos(), place);
        EXPECT_EQ(dialog.Settings().xScale, xScale);
        EXPECT_EQ(Text(CToolsDlg::kXScaleTextId), QStringLiteral("x%1").arg(xScale));
        dialog.hide();
    }
}

}  // namespace
}  // namespace tarvik::trace
