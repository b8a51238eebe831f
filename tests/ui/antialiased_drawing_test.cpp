#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <set>

#include "tests/support/widget_application.h"

namespace tarvik::ui {
namespace {

// The number of grey levels (neither the white ground nor full black) inside `area`.
std::size_t GreyLevelsIn(const QImage& image, const QRect& area) {
    std::set<int> levels;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int level = qGray(image.pixel(x, y));
            if (level > 0 && level < 255) {
                levels.insert(level);
            }
        }
    }
    return levels.size();
}

// Qt's rasteriser takes its own paths for anti-aliased text and shapes, where Windows builds of
// Qt made with some MinGW compilers crashed: this draws through both and finds smoothed edges.
TEST(AntialiasedDrawingTest, TextAndAFilledShapeAreDrawnWithSmoothEdges) {
    testing::EnsureWidgetApplication();
    QImage image(240, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(10.5, 10.5, 55.0, 55.0));
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(32);
    painter.setFont(font);
    painter.drawText(QRect(80, 0, 160, 80), Qt::AlignCenter, QStringLiteral("Tarvik"));
    painter.end();

    EXPECT_GT(GreyLevelsIn(image, QRect(0, 0, 76, 80)), 4u) << "the disc's edge";
    EXPECT_GT(GreyLevelsIn(image, QRect(80, 0, 160, 80)), 4u) << "the text's edges";
}

}  // namespace
}  // namespace tarvik::ui
