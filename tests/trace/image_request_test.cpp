/*
 * Checks how command-line options and a log path become a request to draw an image.
 * ReadImageRequest has three outcomes: a request, a problem text, or neither if no image is asked
 * for. The tests take them in turn, with the options as a hash of names without their leading
 * dashes.
 */
#include "trace/image_request.h"

#include <gtest/gtest.h>

namespace tarvik::trace {
namespace {

TEST(ImageRequestTest, WithoutImageThereIsNothingToDraw) {
    const ImageRequestReading reading = ReadImageRequest({}, QStringLiteral("run.csv"));
    // A log path alone is valid, so the problem text must stay empty too; a caller cannot take a
    // missing request for an error.
    EXPECT_FALSE(reading.request);
    EXPECT_TRUE(reading.problem.isEmpty());
}

TEST(ImageRequestTest, TakesTheLogTheFileAndTheViewSize) {
    // Without a view size the default depends on the option: 1280x600 for the image, 1280x300 for
    // the overview. A given size replaces either.
    const struct {
        QHash<QString, QString> options;
        QSize viewSize;
    } cases[] = {
        {{{"image", "out.png"}}, QSize(1280, 600)},
        {{{"image", "out.png"}, {"view-size", "640x480"}}, QSize(640, 480)},
        {{{"image", "out.png"}, {"view-size", "1280x600"}}, QSize(1280, 600)},
        {{{"overview-image", "out.png"}}, QSize(1280, 300)},
        {{{"overview-image", "out.png"}, {"view-size", "800x200"}}, QSize(800, 200)},
    };
    for (const auto& c : cases) {
        const ImageRequestReading reading = ReadImageRequest(c.options, QStringLiteral("run.csv"));
        // Asserted because the lines below dereference the request; the problem text tells why it
        // is missing.
        ASSERT_TRUE(reading.request) << reading.problem.toStdString();
        EXPECT_EQ(reading.request->logPath, "run.csv");
        EXPECT_EQ(reading.request->imagePath, "out.png");
        EXPECT_EQ(reading.request->viewSize, c.viewSize);
        EXPECT_EQ(reading.request->overview, c.options.contains("overview-image"));
    }
}

TEST(ImageRequestTest, RefusesWhatCannotBeDrawnWithAProblem) {
    // Each case has a single fault. An image option with an empty value counts as given and is
    // refused, unlike an absent one, which is no problem.
    const struct {
        QHash<QString, QString> options;
        QString logPath;
        std::string problem;
    } cases[] = {
        {{{"image", "out.png"}}, "", "--image needs a LOGFILE to draw"},
        {{{"image", ""}}, "run.csv", "--image needs a file name"},
        {{{"view-size", "640x480"}}, "run.csv", "--view-size goes with --image"},
        {{{"image", "o.png"}, {"view-size", "640"}}, "run.csv", "not '640'"},
        {{{"image", "o.png"}, {"view-size", "0x480"}}, "run.csv", "not '0x480'"},
        {{{"image", "o.png"}, {"view-size", "640x16385"}}, "run.csv", "not '640x16385'"},
        {{{"image", "o.png"}, {"view-size", "-640x480"}}, "run.csv", "not '-640x480'"},
        {{{"image", "o.png"}, {"view-size", " 640x480"}}, "run.csv", "not ' 640x480'"},
        {{{"image", "o.png"}, {"view-size", "640X480"}}, "run.csv", "not '640X480'"},
        {{{"overview-image", "out.png"}}, "", "--overview-image needs a LOGFILE to draw"},
        {{{"image", "a.png"}, {"overview-image", "b.png"}},
         "run.csv",
         "--image and --overview-image exclude each other"},
    };
    for (const auto& c : cases) {
        const ImageRequestReading reading = ReadImageRequest(c.options, c.logPath);
        EXPECT_FALSE(reading.request) << c.problem;
        // Looks for a part of the text only, so a case can name just the rejected value, such as
        // "not '640'", whatever stands around it.
        EXPECT_NE(reading.problem.toStdString().find(c.problem), std::string::npos)
            << reading.problem.toStdString();
    }
}

}  // namespace
}  // namespace tarvik::trace
