/*
 * Checks that drawing a report log from the command line ends the same way as opening it in the
 * window. One table of good and bad logs is run through WriteImageOfReportLog, through the view's
 * OpenReportLog and through WriteOverviewImageOfReportLog. The messages that the scripted prompts
 * collect from the window are the expected text for both commands. Exit code and image file must
 * then fit whether the log can be drawn.
 */
#include "trace/image_command.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "report_log/report_log_reader.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_bytes.h"
#include "tests/support/widget_application.h"
#include "trace/core/live_record_file.h"
#include "trace/main_frame.h"
#include "trace/quavern_view.h"

namespace tarvik::trace {
namespace {

// Stops before the BEGIN line, so that cases can use the header alone or put an empty block after
// it.
constexpr std::string_view kHeader =
    "---INFO---\r\n---Descriprion of report: Counter;X;Y;Z;Second;---\r\nDevice: 0\r\n"
    "Serial: \r\nDate: 14:03:27 05.11.2010\r\nRange: N/A\r\nBandwidth: N/A\r\n";

std::string Block(std::size_t lines) {
    std::string text = std::string(kHeader) + "---BEGIN---\r\n";
    for (std::size_t i = 0; i < lines; ++i) {
        text += std::to_string(i) + ";\t" + std::to_string(i % 300) + ";\t1;\t2;\t0;\r\n";
    }
    return text + "---END---";
}

// Swaps the two bytes of each UTF-16 unit, so "-" goes from 2D 00 to 00 2D. It works on its own
// copy and leaves an odd last byte in place.
std::string BigEndian(std::string bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::swap(bytes[i], bytes[i + 1]);
    }
    return bytes;
}

std::string RandomBytes(std::size_t count) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 generator(18);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// Usable and unusable report logs, each drawn with --image and opened in the window.
class ImageCommandTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }
    void SetUp() override { frame = std::make_unique<CMainFrame>(bus, prompts); }
    // The frame was built on bus and prompts, so it goes before they do.
    void TearDown() override { frame.reset(); }

    // Returns the path with the file already closed, so a case can create its log inside the
    // table.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    testing::TempDir dir;
    testing::ScriptedBus bus;
    testing::ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(ImageCommandTest, EveryLogGivesTheOutcomeOfOpenOnStandardError) {
    // Lives until the test ends, so its file still has its writer when the last case tries to read
    // it.
    LiveRecordFile held;
    ASSERT_FALSE(held.Create(dir / "held.csv", {}));
    std::filesystem::create_directory(dir / "folder.csv");
    const std::string utf16 = testing::Utf16LeBytes(Block(3));
    struct Case {
        const char* what;
        std::filesystem::path log;
        bool drawn;
    };
    // A log one line longer than the store is still drawn. The odd byte count of 301 leaves 150
    // whole UTF-16 units and half of another.
    const Case cases[] = {
        {"a usable log", Write("good.csv", utf16), true},
        {"exactly as many lines as the store",
         Write("full.csv", testing::Utf16LeBytes(Block(report_log::kReportStoreSize))), true},
        {"more lines than the store",
         Write("many.csv", testing::Utf16LeBytes(Block(report_log::kReportStoreSize + 1))), true},
        {"empty", Write("empty.csv", ""), false},
        {"UTF-8", Write("utf8.csv", Block(3)), false},
        {"UTF-16BE", Write("be.csv", BigEndian(utf16)), false},
        {"an odd byte count", Write("odd.csv", utf16.substr(0, 301)), false},
        {"random bytes", Write("random.csv", RandomBytes(70000)), false},
        {"zeros", Write("zeros.csv", std::string(1 << 20, '\0')), false},
        {"only the header", Write("header.csv", testing::Utf16LeBytes(kHeader)), false},
        {"no BEGIN", Write("nobegin.csv", testing::Utf16LeBytes("1;\t2;\t3;\t4;\t0;\r\n---END---")),
         false},
        {"an empty block",
         Write("block.csv",
               testing::Utf16LeBytes(std::string(kHeader) + "---BEGIN---\r\n---END---")),
         false},
        {"missing", dir / "missing.csv", false},
        {"a folder", dir / "folder.csv", false},
        {"held by its writer", dir / "held.csv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString out = QString::fromStdString((dir / "out.png").string());
        // The cases share the output name, so an image from the case before must not count for
        // this one.
        std::filesystem::remove(dir / "out.png");
        const ImageOutcome outcome = WriteImageOfReportLog(
            {QString::fromStdString(c.log.string()), out, kDefaultImageViewSize});

        // The frame and its prompts serve the whole table; clearing leaves just the messages of
        // this log.
        prompts.messages.clear();
        frame->View().OpenReportLog(c.log);
        QStringList shown;
        for (const testing::ScriptedPrompts::Message& message : prompts.messages) {
            EXPECT_EQ(message.caption, "Quavern 1.0");
            // The window's text breaks lines with CRLF, the command's with LF.
            shown.append(
                QString(message.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        }
        EXPECT_EQ(outcome.told, shown);
        // The exit code follows the drawing, not the messages: a log that is drawn gives 0 even if
        // something was told.
        EXPECT_EQ(outcome.exitCode, c.drawn ? 0 : 1);
        EXPECT_EQ(std::filesystem::exists(dir / "out.png"), c.drawn);

        // The Overview of the whole log: the same outcome, without the store's limit.
        const QString overviewOut = QString::fromStdString((dir / "overview.png").string());
        std::filesystem::remove(dir / "overview.png");
        const ImageOutcome overview = WriteOverviewImageOfReportLog(
            {QString::fromStdString(c.log.string()), overviewOut, kDefaultOverviewImageSize, true});
        // The overview does not tell of too many lines, so that message is taken out of the
        // expected ones. Where it was not shown, removeAll changes nothing.
        shown.removeAll(QString::fromLatin1(report_log::kTooManyLinesMessage)
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(overview.told, shown);
        EXPECT_EQ(overview.exitCode, outcome.exitCode);
        // A QImage loaded from a missing file is null and has size 0x0, so this also shows that no
        // overview was written.
        EXPECT_EQ(QImage(overviewOut).size(), c.drawn ? kDefaultOverviewImageSize : QSize(0, 0));
        if (!c.drawn) {
            // A refused log gives exactly one message, which names the log's path. The size is
            // asserted first because the next line reads element 0.
            ASSERT_EQ(outcome.told.size(), 1);
            EXPECT_TRUE(outcome.told[0].contains(QString::fromStdString(c.log.string())))
                << outcome.told[0].toStdString();
        }
    }
}

}  // namespace
}  // namespace tarvik::trace
