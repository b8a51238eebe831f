/*
 * Checks that a report log on disk is drawn to an image file just as the live view would draw the
 * same reports, and that bad sizes or formats are refused. LoggedReports supplies the reports,
 * LogText turns them into the log's text, and SetUp writes that as UTF-16LE for each fixture test.
 * Reports reads the file back, and its result goes to WriteReportLogImage. The expected picture
 * comes from DrawTracePass directly, so both ways must agree pixel by pixel. The last test covers
 * the parsing of view sizes and needs no log.
 */
#include "trace/display/report_log_image.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <fstream>
#include <string>
#include <vector>

#include "report_log/report_log_reader.h"
#include "tests/support/gui_application.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_bytes.h"
#include "trace/display/label_font.h"
#include "trace/display/trace_drawing.h"
#include "trace/display/trace_surface.h"

namespace tarvik::trace {
namespace {

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The reports of the log below, in file order.
std::vector<report_log::Report> LoggedReports() {
    std::vector<report_log::Report> reports;
    for (int i = 0; i < 12; ++i) {
        // X climbs by 300 a report, Y falls by 200 and Z stays put, so the three traces differ.
        // For i = 4 the offsets from neutral are -300, -800 and 900, and this is the one report
        // with a second mark, 17.
        reports.push_back({static_cast<std::uint16_t>(report_log::kNeutralCount + i * 300 - 1500),
                           static_cast<std::uint16_t>(report_log::kNeutralCount - i * 200),
                           static_cast<std::uint16_t>(report_log::kNeutralCount + 900),
                           static_cast<std::uint16_t>(i == 4 ? 17 : 0)});
    }
    return reports;
}

// The log holds offsets from the neutral count, not raw counts, and its counter starts at 1. The
// first logged report becomes "1;\t-1500;\t0;\t900;\t0;".
std::string LogText(const std::vector<report_log::Report>& reports) {
    std::string text =
        "---INFO---\r\n---Descriprion of report: Counter;X;Y;Z;Second;---\r\nDevice: 0\r\n"
        "Serial: \r\nDate: 14:03:27 05.11.2010\r\nRange: N/A\r\nBandwidth: N/A\r\n"
        "---BEGIN---\r\n";
    int counter = 0;
    for (const report_log::Report& r : reports) {
        text += std::to_string(++counter) + ";\t" +
                std::to_string(r.x - report_log::kNeutralCount) + ";\t" +
                std::to_string(r.y - report_log::kNeutralCount) + ";\t" +
                std::to_string(r.z - report_log::kNeutralCount) + ";\t" + std::to_string(r.second) +
                ";\r\n";
    }
    return text + "---END---";
}

class ReportLogImageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }

    void SetUp() override {
        // The temporary stream closes at the end of the statement, so the log is complete before a
        // test reads it. Binary mode keeps the UTF-16 bytes and the line ends unchanged.
        std::ofstream(log_, std::ios::binary) << testing::Utf16LeBytes(LogText(LoggedReports()));
    }

    // The store as Open puts the log in place.
    const report_log::ReportArray& Reports() {
        // The reading is kept in a member because the returned reference points into it; use the
        // reference only until the next call replaces the reading.
        reading_ = report_log::ReadReportLogFile(log_);
        EXPECT_FALSE(reading_.error);
        return *reading_.reports;
    }

    // Must stay declared before log_, whose initializer uses it.
    testing::TempDir dir_;
    std::filesystem::path log_ = dir_ / "run.csv";
    report_log::ReportLogReading reading_;
};

TEST_F(ReportLogImageTest, TheWholeSurfaceShowsTheLogAsTheLiveViewDrawsIt) {
    const QSize view(640, 300);
    const std::filesystem::path out = dir_ / "run.png";  // lossless, so pixels compare exactly
    ASSERT_EQ(WriteReportLogImage(Reports(), Text(out), view), std::nullopt);

    // The view's width of reports, the logged ones newest.
    std::vector<report_log::Report> shown(static_cast<std::size_t>(view.width()) -
                                          LoggedReports().size());
    // The vector already holds 640 - 12 = 628 default reports, which stand for the unfilled part
    // of the store. The twelve logged ones go behind them, as the newest comes last.
    for (const report_log::Report& report : LoggedReports()) {
        shown.push_back(report);
    }
    TracePass pass;
    pass.reports = shown;
    pass.view = view;
    // Moved by a quarter of the 300 rows lost; Z clamped to the view's height.
    pass.settings.posX = 75;
    // In a view 600 high the baselines lie at 150, 300 and 450. Less 75 each, they come to 75, 225
    // and 375, and 375 is cut to 300.
    pass.settings.posY = 225;
    pass.settings.posZ = 300;
    QImage expected = MakeTraceSurface();
    SecondMarkLabels labels(MakeLabelFont());
    DrawTracePass(expected, pass, labels);
    // The same pass with default reports only. If it matched the expected image, the comparison
    // below could succeed without the log having been drawn.
    std::vector<report_log::Report> neutral(shown.size());
    pass.reports = neutral;
    QImage neutralDrawing = MakeTraceSurface();
    DrawTracePass(neutralDrawing, pass, labels);
    ASSERT_NE(expected, neutralDrawing) << "the log's reports must show";

    // Brought to one pixel format, whichever one the PNG reader chose.
    const QImage written = QImageReader(Text(out)).read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), QSize(kTraceSurfaceWidth, kTraceSurfaceHeight));
    for (int y = 0; y < written.height(); ++y) {
        for (int x = 0; x < written.width(); ++x) {
            ASSERT_EQ(written.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
            // The file has the size of the whole surface, not of the view, and what lies right of
            // or below the view must stay white.
            if (x >= view.width() || y >= view.height()) {
                ASSERT_EQ(written.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    }
}

TEST_F(ReportLogImageTest, FailuresAreToldAndWriteNothing) {
    struct Case {
        const char* what;
        const char* out;
        QSize view;
        QString told;  // the start of the text
    };
    const Case cases[] = {
        {"no format", "a.trace", {640, 300}, QStringLiteral("Cannot save")},
        {"no width", "a.png", {0, 300}, QStringLiteral("View size 0x300 is outside")},
        {"too wide", "a.png", {1281, 600}, QStringLiteral("View size 1281x600 is outside")},
        {"too high", "a.png", {1280, 601}, QStringLiteral("View size 1280x601 is outside")},
    };
    for (const Case& c : cases) {
        // Cases may share a file name because none of them may create the file.
        const std::filesystem::path out = dir_ / c.out;
        const std::optional<QString> told = WriteReportLogImage(Reports(), Text(out), c.view);
        ASSERT_TRUE(told.has_value()) << c.what;
        EXPECT_TRUE(told->startsWith(c.told)) << c.what << ": " << told->toStdString();
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    }
}

// The limits are tested from both sides: 1x1 and 1280x600 are taken, while zero or one pixel more
// is refused. 99999999999 does not fit into 32 bits and must be refused, not wrapped into a small
// number. Signs, spaces, a capital X and a third number are refused too.
TEST(ViewSizeTest, OnlyDecimalSizesWithinTheSurfaceAreTaken) {
    struct Case {
        const char* text;
        std::optional<QSize> size;
    };
    const Case cases[] = {
        {"1280x600", QSize(1280, 600)}, {"640x300", QSize(640, 300)},
        {"1x1", QSize(1, 1)},           {"0x300", std::nullopt},
        {"640x0", std::nullopt},        {"1281x600", std::nullopt},
        {"1280x601", std::nullopt},     {"99999999999x300", std::nullopt},
        {"640X300", std::nullopt},      {"640x300x2", std::nullopt},
        {"640", std::nullopt},          {"x300", std::nullopt},
        {" 640x300", std::nullopt},     {"+640x300", std::nullopt},
        {"-640x300", std::nullopt},     {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseViewSize(QString::fromLatin1(c.text)), c.size) << c.text;
    }
}

}  // namespace
}  // namespace tarvik::trace
