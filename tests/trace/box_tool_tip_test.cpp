/*
 * Checks a tool tip that appears when the pointer rests on a box, and the line breaking of tip
 * texts. The first test sends Qt events straight to a shown combo box, so no real pointer is
 * needed; the second measures the broken lines with the tool tip font.
 */
#include "trace/box_tool_tip.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QTest>
#include <QToolTip>

#include "tests/support/widget_application.h"

namespace tarvik::trace {
namespace {

// An upper bound only: qWaitFor returns as soon as its condition holds.
constexpr int kWaitMs = 5000;

class BoxToolTipTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }
    // Qt shows one tool tip for the whole application, so a tip left open would still be visible
    // to the next test.
    void TearDown() override { QToolTip::hideText(); }
};

TEST_F(BoxToolTipTest, TheTitledTipComesOnceThePointerRestsOnTheBox) {
    QComboBox box;
    box.resize(120, 24);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    BoxToolTip::Attach(&box, QStringLiteral("Set the range"));
    EXPECT_EQ(box.toolTip(), "<b>Information:</b><br>Set the range");

    const QPoint at(5, 5);
    // This is the event Qt sends after the style's own delay. sendEvent returns once it is
    // handled, so the check below sees its effect.
    QHelpEvent asked(QEvent::ToolTip, at, box.mapToGlobal(at));
    QCoreApplication::sendEvent(&box, &asked);
    EXPECT_FALSE(QToolTip::isVisible()) << "not at the style's delay";

    QHoverEvent enter(QEvent::HoverEnter, at, box.mapToGlobal(at), QPointF(-1, -1));
    QCoreApplication::sendEvent(&box, &enter);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, kWaitMs));
    EXPECT_EQ(QToolTip::text(), box.toolTip());
}

TEST_F(BoxToolTipTest, TipTextIsBrokenIntoLinesOfTheGivenWidth) {
    const QFontMetrics metrics(QToolTip::font());
    // A word without spaces offers no place to break, so the width check below exempts it.
    const QString longWord(60, u'W');
    const QString text = QStringLiteral(
        "Set the bandwidth of the chosen sensor before starting a "
        "measurement, since it cannot change while measuring");
    struct Case {
        QString text;
        int width;
    };
    // The third width is exactly that of "measurement,", so a line holding just this word sits
    // right on the limit and must be accepted.
    const Case cases[] = {
        {QStringLiteral("Set the range"), BoxToolTip::kWidth},
        {text, BoxToolTip::kWidth},
        {text, metrics.horizontalAdvance(QStringLiteral("measurement,"))},
        {QStringLiteral("a ") + longWord + QStringLiteral(" b"), BoxToolTip::kWidth},
    };
    for (const Case& c : cases) {
        const QStringList lines = BreakIntoLines(c.text, metrics, c.width);
        EXPECT_EQ(lines.join(u' '), c.text) << c.text.toStdString();
        for (const QString& line : lines) {
            if (line != longWord) {
                EXPECT_LE(metrics.horizontalAdvance(line), c.width) << line.toStdString();
            }
        }
        // Lines must be filled greedily: if "Set the" is followed by "range", then "Set the range"
        // has to be wider than the limit.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            EXPECT_GT(metrics.horizontalAdvance(lines[i - 1] + u' ' + lines[i].section(u' ', 0, 0)),
                      c.width)
                << "the next word would have fitted: " << lines[i - 1].toStdString();
        }
    }
    EXPECT_EQ(BreakIntoLines(QStringLiteral("Set the range"), metrics, BoxToolTip::kWidth).size(),
              1);
    EXPECT_GT(BreakIntoLines(text, metrics, BoxToolTip::kWidth).size(), 1);
}

}  // namespace
}  // namespace tarvik::trace
