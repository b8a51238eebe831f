#include "ui/program_icon.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>

#include "recorder/logwell_application_id.h"
#include "tests/support/widget_application.h"
#include "tilt/slantra_application_id.h"
#include "trace/quavern_application_id.h"

namespace tarvik {
namespace {

struct IconCase {
    const char* applicationId;
    QPoint gridPoint;  // on the icon's 32-unit grid, inside a flat area of the art
    QColor colour;     // the colour of that area
};

// Each program's own art, so a missing plug-in, a missing resource or icons swapped between
// the programs all show.
const IconCase kIconCases[] = {
    {recorder::kLogwellApplicationId, {14, 4}, QColor(0xc8, 0xd7, 0xeb)},  // sheet header
    {tilt::kSlantraApplicationId, {3, 16}, QColor(0xff, 0x85, 0x32)},      // orange tile
    {trace::kQuavernApplicationId, {3, 16}, QColor(0x46, 0x46, 0x50)},     // screen bezel
};

TEST(ProgramIconTest, EachProgramIconIsItsSvgArtSharpAtAnySize) {
    testing::EnsureWidgetApplication();
    constexpr int kSize = 256;  // far above any size a drawn bitmap set would hold
    for (const IconCase& iconCase : kIconCases) {
        SCOPED_TRACE(iconCase.applicationId);
        const QImage image = ui::ProgramIcon(QString::fromLatin1(iconCase.applicationId))
                                 .pixmap(kSize, kSize)
                                 .toImage();
        ASSERT_EQ(image.size(), QSize(kSize, kSize));
        const QPoint pixel = iconCase.gridPoint * (kSize / 32);
        EXPECT_EQ(image.pixelColor(pixel).rgba(), iconCase.colour.rgba());
    }
}

}  // namespace
}  // namespace tarvik
